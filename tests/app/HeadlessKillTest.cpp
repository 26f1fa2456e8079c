// The program killed at random moments while it plays a data folder's save headless: after
// every kill the save opens as it is (nothing moved aside or restored), every stored value
// passes its check, and the player's level and experience, gold and cleared stage never fall.
// The moments cover the first start (the new player's set-up, the sign-in) as well as play.
// Skipped when the executable has not been built.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/GuardedStore.h"
#include "platform/BigInteger.h"
#include "platform/PrefStore.h"
#include "platform/Settings.h"

namespace fs = std::filesystem;
using platform::BigInteger;

namespace {

// The program on `dir`, playing far longer than it will live; its output is dropped.
pid_t StartHeadless(const std::string& exe, const std::string& dir) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  dup2(null, 2);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  execl(exe.c_str(), exe.c_str(), "--data-dir", dir.c_str(), "--headless", "1000000", static_cast<char*>(nullptr));
  _exit(127);
}

struct Progress {
  int level = 0;
  BigInteger exp, gold;
  int cleared = 0;
};

// What the save of `dir` holds, read from a copy (closing the store itself would write the
// folder's last-close copy). Fails the test when the save does not open as it is or a stored
// value does not pass its check.
bool ReadSave(const fs::path& dir, const fs::path& scratch, Progress& p, std::string& why) {
  std::error_code ec;
  fs::remove_all(scratch, ec);
  fs::create_directories(scratch);
  for (const char* f : {"save.db", "save.db-wal", "save.db-journal", "save.db-shm"})
    if (fs::exists(dir / f)) fs::copy_file(dir / f, scratch / f);
  if (!fs::exists(scratch / "save.db")) return true;  // killed before the store was made
  platform::StoreOpenReport report;
  platform::SetPrefs(platform::OpenSqlitePrefStore((scratch / "save.db").string(), &report));
  bool ok = true;
  if (!report.ok || report.movedAside || report.restored) {
    why = "the save did not open as it was: " + report.message;
    ok = false;
  }
  for (const StoredPropertyInfo& info : DataManager::kStoredProperties) {
    if (!GuardedStore::HasKey(info.key)) continue;
    bool holds = IsIntKind(info.kind)  ? GuardedStore::GetInt(info.key, INT_MIN) != INT_MIN
                 : IsTextKind(info.kind) ? GuardedStore::GetString(info.key, "\x01") != "\x01"
                                         : GuardedStore::GetFloat(info.key, -1.5e30f) != -1.5e30f;
    if (!holds) {
      why += std::string(" ") + info.key + " fails its check;";
      ok = false;
    }
  }
  p.level = DataManager::PLAYER_LEVEL.get();
  p.exp = BigInteger::Parse(DataManager::PLAYER_EXP.get());
  p.gold = BigInteger::Parse(DataManager::PLAYER_GOLD.get());
  p.cleared = DataManager::NORMAL_STAGE_CLEAR_INDEX.get();
  platform::SetPrefs(platform::MakeMemoryPrefStore());
  return ok;
}

}  // namespace

TEST(HeadlessKill, KillsAtRandomMomentsNeverLoseProgress) {
  const std::string exe = (fs::path(HARUDAN_TEST_BIN_DIR) / "harudan").string();
  if (!fs::exists(exe)) GTEST_SKIP() << "harudan not built";
  const fs::path root = fs::temp_directory_path() / ("harudan_kill_" + std::to_string(getpid()));
  const fs::path dir = root / "data", scratch = root / "copy";
  fs::create_directories(dir);
  platform::Settings::Reset();  // the program's keys: it finds no settings.json either

  std::mt19937 rng(20261228);
  // Most runs are short (the start and the first frames); some play for a while.
  std::uniform_int_distribution<int> shortRun(0, 600), longRun(600, 2500);
  Progress last;
  int kills = 0, withPlayer = 0;
  for (int run = 0; run < 24; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    pid_t pid = StartHeadless(exe, dir.string());
    ASSERT_GT(pid, 0);
    int ms = run % 3 == 2 ? longRun(rng) : shortRun(rng);
    usleep(static_cast<useconds_t>(ms) * 1000);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // A run that ended by itself before the kill failed to start.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    ++kills;

    Progress now;
    std::string why;
    EXPECT_TRUE(ReadSave(dir, scratch, now, why)) << why;
    if (now.level > 0) ++withPlayer;
    EXPECT_GE(now.level, last.level);
    if (now.level == last.level) {
      EXPECT_GE(now.exp, last.exp) << "at Lv." << now.level;
    }
    EXPECT_GE(now.gold, last.gold);
    EXPECT_GE(now.cleared, last.cleared);
    if (now.level > 0) last = now;
  }
  // The folder is still a good one to play: a clean run on it ends normally and goes on.
  std::string cmd = "env -u DISPLAY SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" + exe + "' --data-dir '" +
                    dir.string() + "' --headless 60 >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  Progress end;
  std::string why;
  EXPECT_TRUE(ReadSave(dir, scratch, end, why)) << why;
  EXPECT_GE(end.level, last.level);
  EXPECT_GE(end.gold, last.gold);
  EXPECT_GT(withPlayer, 0) << "some kills must come after the player was made (of " << kills << ")";
  EXPECT_GT(end.level, 1) << "the folder's player must have played, not only started";
  std::error_code ec;
  fs::remove_all(root, ec);
}
