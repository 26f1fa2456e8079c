// The store file under damage, a full disk, a read-only file and a second copy of the game:
// progress comes back from a backup, no later start rotates the last good copy away, and a
// failure to write is reported once and retried.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "TempDir.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"

using namespace platform;
using testutil::ReadFile;
using testutil::TempDir;
using testutil::WriteFile;
namespace fs = std::filesystem;

namespace {

constexpr int kFillKeys = 300;  // enough entries for a file of several pages

// One run of the game: open, check what came back, write the run's progress, close.
struct RunResult {
  StoreOpenReport report;
  int gold = -1;
};

RunResult Start(const std::string& path, int newGold) {
  RunResult r;
  auto s = OpenSqlitePrefStore(path, &r.report);
  r.gold = s->GetInt("gold", 0);
  if (newGold >= 0) {
    std::vector<PrefEntry> e;
    e.push_back({"gold", newGold});
    for (int k = 0; k < kFillKeys; ++k) e.push_back({"fill" + std::to_string(k), std::string(40, 'a' + k % 26)});
    s->SetBatch(e);
  }
  return r;
}

// The best gold among the store and every backup generation (read from copies).
int BestGoldAnywhere(const std::string& path, const TempDir& dir) {
  int best = 0;
  std::vector<std::string> files{path};
  for (int g = 0; g < kBackupGenerations; ++g) files.push_back(BackupPath(path, g));
  for (const auto& f : files) {
    if (!fs::exists(f)) continue;
    std::string copy = dir.File("probe.db");
    fs::remove(copy);
    fs::copy_file(f, copy);
    if (fs::exists(f + "-wal")) fs::copy_file(f + "-wal", copy + "-wal", fs::copy_options::overwrite_existing);
    else fs::remove(copy + "-wal");
    StoreOpenReport rep;
    auto s = OpenSqlitePrefStore(copy, &rep);
    if (rep.ok) best = std::max(best, s->GetInt("gold", 0));
    s.reset();
    for (auto& e : fs::directory_iterator(dir.path()))
      if (e.path().filename().string().rfind("probe.db", 0) == 0) fs::remove(e.path());
  }
  return best;
}

int CountAside(const TempDir& dir, const std::string& marker) {
  int n = 0;
  for (auto& e : fs::directory_iterator(dir.path()))
    n += e.path().filename().string().find(marker) != std::string::npos &&
         e.path().filename().string().find("-wal") == std::string::npos &&
         e.path().filename().string().find("-shm") == std::string::npos;
  return n;
}

void Truncate4096(const std::string& p) { fs::resize_file(p, 4096); }
void ZeroBytes(const std::string& p) { WriteFile(p, ""); }
void GarbagePages(const std::string& p) {
  std::string bytes = ReadFile(p);
  ASSERT_GT(bytes.size(), 3u * 4096);
  for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5 ^ (i & 0xFF));
  WriteFile(p, bytes);
}
// A writer that dies with its commits still in the WAL, whose WAL is then lost.
void RemovedWal(const std::string& p) {
  pid_t pid = fork();
  if (pid == 0) {
    auto s = OpenSqlitePrefStore(p);
    s->SetInt("gold", 999);
    s.release();  // no close: the commit stays in the WAL
    _exit(0);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  fs::remove(p + "-wal");
  fs::remove(p + "-shm");
}

struct Damage {
  const char* name;
  void (*apply)(const std::string&);
  bool detectable;  // a lost WAL leaves a valid, older file
};

const Damage kDamages[] = {
    {"truncated to 4096 bytes", Truncate4096, true},
    {"zero bytes", ZeroBytes, true},
    {"garbage pages", GarbagePages, true},
    {"removed -wal", RemovedWal, false},
};

}  // namespace

TEST(SaveDamage, ProgressComesBackAndNoStartLosesTheLastGoodCopy) {
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.name);
    TempDir dir;
    const std::string path = dir.File("save.db");
    Start(path, 100);
    Start(path, 200);  // the backup holds 100; the store and its last clean close 200
    d.apply(path);

    RunResult first = Start(path, -1);
    if (d.detectable) {
      EXPECT_TRUE(first.report.movedAside);
      EXPECT_TRUE(first.report.restored) << first.report.message;
      EXPECT_EQ(first.gold, 200);
      EXPECT_EQ(first.report.restoredFrom, LastClosePath(path));
      EXPECT_FALSE(first.report.restoredTime.empty());
      EXPECT_GE(CountAside(dir, ".corrupt-"), 1);
    } else {
      EXPECT_GE(first.gold, 100);  // the file as it was before the lost commits
    }
    // The player plays on and starts again, twice; the good copies never go.
    Start(path, first.gold + 1);
    RunResult second = Start(path, first.gold + 2);
    RunResult third = Start(path, -1);
    EXPECT_EQ(second.gold, first.gold + 1);
    EXPECT_EQ(third.gold, first.gold + 2);
    EXPECT_GE(BestGoldAnywhere(path, dir), first.gold + 2);
  }
}

// A first start killed between making the file and its first write leaves an empty file and
// nothing beside it: the next start carries on with it as a new save, with no damage to report.
TEST(SaveDamage, AnEmptyFileWithNoCopyIsAFirstStartCutShort) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  WriteFile(path, "");
  RunResult first = Start(path, 5);
  EXPECT_TRUE(first.report.ok) << first.report.message;
  EXPECT_FALSE(first.report.movedAside);
  EXPECT_TRUE(first.report.message.empty()) << first.report.message;
  EXPECT_EQ(CountAside(dir, ".corrupt-"), 0);
  EXPECT_EQ(Start(path, -1).gold, 5);
}

TEST(SaveDamage, RestartsAfterARestoreNeverRotateTheGoodBackupAway) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  Start(path, 100);
  Start(path, 200);
  Truncate4096(path);
  // Start twice without playing: the restored copy and its backup both stay.
  Start(path, -1);
  Start(path, -1);
  Truncate4096(path);
  RunResult r = Start(path, -1);
  EXPECT_TRUE(r.report.restored);
  EXPECT_EQ(r.gold, 200);
}

TEST(SaveDamage, WithoutAGoodBackupEveryDamagedFileIsKept) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  Start(path, 100);
  Start(path, 200);
  GarbagePages(path);
  WriteFile(BackupPath(path, 0), std::string(8192, 'x'));  // the copies are damaged too
  WriteFile(LastClosePath(path), "");
  RunResult first = Start(path, -1);
  EXPECT_TRUE(first.report.movedAside);
  EXPECT_FALSE(first.report.restored);
  EXPECT_EQ(first.gold, 0);
  EXPECT_EQ(CountAside(dir, ".corrupt-"), 3);
  for (int i = 0; i < 3; ++i) Start(path, 10 + i);  // new progress rotates only its own copies
  EXPECT_EQ(CountAside(dir, ".corrupt-"), 3);
  EXPECT_EQ(Start(path, -1).gold, 12);
}

TEST(SaveDamage, RestoreBackupPicksTheNewestGoodGeneration) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  for (int g = 1; g <= 4; ++g) Start(path, g * 100);  // generations hold 300, 200, 100
  WriteFile(BackupPath(path, 0), "not a database");
  std::string msg;
  ASSERT_TRUE(RestoreBackup(path, &msg)) << msg;
  EXPECT_EQ(Start(path, -1).gold, 200);
}

// A disk that fills up mid-play: the first failure is reported, later attempts stay quiet and
// are spaced out, nothing saved before is lost, and the waiting writes land once there is room.
TEST(SaveDamage, FullDiskIsReportedOnceAndRetried) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  Start(path, 100);
  auto s = OpenSqlitePrefStore(path);
  s->SetInt("gold", 101);  // takes the run's backup while there is room
  s->SetDeferred(true);

  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit tight = old;
  tight.rlim_cur = static_cast<rlim_t>(fs::file_size(path) + (fs::exists(path + "-wal") ? fs::file_size(path + "-wal") : 0) + 8192);
  SetLogCapture(true);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  int frames = 0;
  for (; frames < 600; ++frames) {
    s->SetString("big" + std::to_string(frames % 50), std::string(3000, 'z'));
    s->SetInt("gold", 1000 + frames);
    s->Flush();
  }
  bool failing = s->WriteFailing();
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
  signal(SIGXFSZ, oldHandler);
  std::string log = CapturedLog();
  SetLogCapture(false);

  EXPECT_TRUE(failing);
  EXPECT_EQ(s->WriteFailures(), 1);
  EXPECT_EQ(s->GetInt("gold"), 1599);  // the game keeps playing on what it wrote
  EXPECT_EQ(log.find("ROLLBACK"), std::string::npos) << log;
  size_t reports = 0;
  for (size_t at = log.find("saving failed"); at != std::string::npos; at = log.find("saving failed", at + 1)) ++reports;
  EXPECT_EQ(reports, 1u);
  EXPECT_LT(s->Commits(), 30);  // retries are spaced out, not made every frame

  for (int i = 0; i < 61 && s->WriteFailing(); ++i) s->Flush();
  EXPECT_FALSE(s->WriteFailing());
  s.reset();
  EXPECT_EQ(Start(path, -1).gold, 1599);
}

// Run as root the file mode does not stop writes, so the check runs as another user.
TEST(SaveDamage, ReadOnlySaveIsReportedAndLosesNothing) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  Start(path, 100);
  chmod(dir.path().c_str(), 0777);
  chmod(path.c_str(), 0444);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (geteuid() == 0 && setuid(65534) != 0) _exit(10);
    StoreOpenReport rep;
    auto s = OpenSqlitePrefStore(path, &rep);
    if (!rep.readOnly || rep.ok) _exit(11);
    if (s->GetInt("gold") != 100) _exit(12);
    for (int i = 0; i < 200; ++i) s->SetInt("gold", 200 + i);
    if (s->WriteFailures() != 1) _exit(13);
    if (s->GetInt("gold") != 399) _exit(14);
    s.release();
    _exit(0);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 0);
  chmod(path.c_str(), 0644);
  EXPECT_EQ(Start(path, -1).gold, 100);
}

TEST(SaveDamage, SecondCopyOnOneFolderIsRefused) {
  TempDir dir;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    if (!AcquireFolderLock(dir.path())) _exit(1);
    char c = 1;
    (void)!write(fds[1], &c, 1);
    pause();
    _exit(0);
  }
  close(fds[1]);
  char c = 0;
  ASSERT_EQ(read(fds[0], &c, 1), 1);
  std::string msg;
  EXPECT_FALSE(AcquireFolderLock(dir.path(), &msg));
  EXPECT_NE(msg.find("another copy"), std::string::npos) << msg;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  EXPECT_TRUE(AcquireFolderLock(dir.path(), &msg)) << msg;  // the lock dies with its holder
  ReleaseFolderLock();
}

TEST(SaveDamage, GroupedWritesCommitOnceAndReadsSeeThemBefore) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  auto s = OpenSqlitePrefStore(path);
  s->SetDeferred(true);
  for (int i = 0; i < 100; ++i) s->SetInt("k" + std::to_string(i % 10), i);
  s->DeleteKey("k3");
  EXPECT_EQ(s->GetInt("k9", -1), 99);
  EXPECT_FALSE(s->HasKey("k3"));
  EXPECT_EQ(s->Commits(), 0);
  ASSERT_TRUE(s->Flush());
  EXPECT_EQ(s->Commits(), 1);
  s->SetDeferred(false);
  {
    PrefGroup g(*s);
    s->SetInt("a", 1);
    s->SetInt("b", 2);
    EXPECT_EQ(s->Commits(), 1);
  }
  EXPECT_EQ(s->Commits(), 2);
  s.reset();
  auto again = OpenSqlitePrefStore(path);
  EXPECT_EQ(again->GetInt("k9", -1), 99);
  EXPECT_FALSE(again->HasKey("k3"));
  EXPECT_EQ(again->GetInt("b"), 2);
}

TEST(SaveDamage, HeldWritesNeverReachTheFile) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  Start(path, 100);
  Start(path, 100);
  {
    auto s = OpenSqlitePrefStore(path);
    s->HoldWrites(true);
    s->SetInt("gold", 0);
    EXPECT_EQ(s->GetInt("gold"), 0);
    EXPECT_FALSE(s->Flush());
    EXPECT_EQ(s->WriteFailures(), 0);  // held on purpose: not a failure
  }
  EXPECT_FALSE(fs::exists(BackupPath(path, 1)));  // nothing written, nothing rotated
  EXPECT_EQ(Start(path, -1).gold, 100);
}

// Frames of writes killed at random moments: the file always holds one whole frame, the last
// committed or the one before, never a mix.
TEST(SaveDamage, KilledDuringFramesLeavesOneWholeFrame) {
  std::mt19937 rng(4242);
  TempDir dir;
  const std::string path = dir.File("save.db");
  constexpr int kKeys = 30;
  int lastSeen = 0;
  for (int round = 0; round < 30; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      auto s = OpenSqlitePrefStore(path);
      s->SetDeferred(true);
      int base = s->GetInt("frame", 0);
      for (int frame = base + 1;; ++frame) {
        s->SetInt("frame", frame);
        for (int k = 0; k < kKeys; ++k) s->SetString("v" + std::to_string(k), std::to_string(frame));
        s->Flush();
        if (frame == base + 1) {
          char c = 1;
          (void)!write(fds[1], &c, 1);
        }
      }
    }
    close(fds[1]);
    char c = 0;
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    close(fds[0]);
    usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(rng));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);

    StoreOpenReport rep;
    auto s = OpenSqlitePrefStore(path, &rep);
    ASSERT_TRUE(rep.ok) << rep.message;
    int frame = s->GetInt("frame", 0);
    EXPECT_GT(frame, lastSeen);  // the first frame of each child was committed before the kill
    for (int k = 0; k < kKeys; ++k) ASSERT_EQ(s->GetString("v" + std::to_string(k)), std::to_string(frame)) << k;
    lastSeen = frame;
  }
}
