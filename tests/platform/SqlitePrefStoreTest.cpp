// The file store under damage, crashes and restore.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "TempDir.h"
#include "platform/PrefStore.h"
#include "platform/Text.h"

using namespace platform;
using testutil::ReadFile;
using testutil::TempDir;
using testutil::WriteFile;
namespace fs = std::filesystem;

namespace {

// Reads the copy of a store file without touching the original (opening writes WAL files).
int ReadIntFromCopy(const std::string& file, const std::string& key, const TempDir& dir) {
  std::string copy = dir.File("copy-" + std::to_string(::getpid()) + ".db");
  fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
  int v = OpenSqlitePrefStore(copy)->GetInt(key, -1);
  fs::remove(copy);
  return v;
}

TEST(SqlitePrefStore, GarbageFileIsReportedAndKeptAside) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  std::string garbage;
  for (int i = 0; i < 300; ++i) garbage += "not a database, just bytes " + std::to_string(i) + "\n";
  WriteFile(path, garbage);

  StoreOpenReport report;
  auto store = OpenSqlitePrefStore(path, &report);
  EXPECT_FALSE(report.ok);
  EXPECT_TRUE(report.movedAside);
  EXPECT_FALSE(report.message.empty());
  EXPECT_NE(report.movedAsidePath.find("save.db.corrupt-"), std::string::npos);
  ASSERT_TRUE(fs::exists(report.movedAsidePath));
  EXPECT_EQ(ReadFile(report.movedAsidePath), garbage);  // kept byte for byte
  // A fresh store is usable in its place.
  store->SetInt("k", 1);
  EXPECT_EQ(store->GetInt("k"), 1);
  store.reset();
  StoreOpenReport again;
  EXPECT_EQ(OpenSqlitePrefStore(path, &again)->GetInt("k"), 1);
  EXPECT_TRUE(again.ok);
}

TEST(SqlitePrefStore, DamagedPagesFailQuickCheck) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  {
    auto s = OpenSqlitePrefStore(path);
    std::vector<PrefEntry> many;
    for (int i = 0; i < 3000; ++i) many.push_back({"key" + std::to_string(i), std::string(40, 'v')});
    s->SetBatch(many);
  }
  // Smash the middle of the file, past the header, so SQLite opens it but its b-tree is broken.
  std::string bytes = ReadFile(path);
  ASSERT_GT(bytes.size(), 16384u);
  for (size_t i = 4096; i < bytes.size() - 4096; i += 4096) bytes.replace(i, 64, std::string(64, '\xA5'));
  WriteFile(path, bytes);

  StoreOpenReport report;
  auto store = OpenSqlitePrefStore(path, &report);
  EXPECT_FALSE(report.ok);
  EXPECT_TRUE(report.movedAside);
  EXPECT_TRUE(fs::exists(report.movedAsidePath));
  EXPECT_TRUE(store->Keys().empty());
}

TEST(SqlitePrefStore, UnopenablePathIsNotMovedAside) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  fs::create_directory(path);  // a folder where the file should be
  StoreOpenReport report;
  auto store = OpenSqlitePrefStore(path, &report);
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(report.ok);
  EXPECT_FALSE(report.movedAside);
  EXPECT_FALSE(report.message.empty());
  EXPECT_TRUE(fs::is_directory(path));
  store->SetInt("k", 2);  // this run still works, in memory
  EXPECT_EQ(store->GetInt("k"), 2);
}

TEST(SqlitePrefStore, BackupTakenBeforeFirstWriteOfRunAndRestorable) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  const std::string bak = path + ".bak";
  { OpenSqlitePrefStore(path)->SetInt("gold", 100); }
  EXPECT_FALSE(fs::exists(bak));  // a new store has no previous contents to keep
  { EXPECT_EQ(OpenSqlitePrefStore(path)->GetInt("gold"), 100); }
  EXPECT_FALSE(fs::exists(bak));  // reading alone takes no backup
  {
    auto s = OpenSqlitePrefStore(path);
    s->SetInt("gold", 200);
    ASSERT_TRUE(fs::exists(bak));
    s->SetInt("gold", 300);  // one backup per run: still the contents at open
    EXPECT_EQ(ReadIntFromCopy(bak, "gold", dir), 100);
  }
  {
    auto s = OpenSqlitePrefStore(path);
    s->SetInt("gold", 400);  // the next run rotates the backup
    EXPECT_EQ(ReadIntFromCopy(bak, "gold", dir), 300);
  }
  std::string msg;
  ASSERT_TRUE(RestoreBackup(path, &msg)) << msg;
  EXPECT_EQ(OpenSqlitePrefStore(path)->GetInt("gold"), 300);
  // The save that was replaced is kept as well.
  bool keptReplaced = false;
  for (const auto& e : fs::directory_iterator(dir.path()))
    keptReplaced |= e.path().filename().string().rfind("save.db.replaced-", 0) == 0;
  EXPECT_TRUE(keptReplaced);
}

TEST(SqlitePrefStore, BackupSurvivesDamageAndFreshStart) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  { OpenSqlitePrefStore(path)->SetInt("stage", 42); }
  { OpenSqlitePrefStore(path)->SetInt("stage", 43); }  // .bak holds 42
  WriteFile(path, std::string(8192, '\x7F'));
  StoreOpenReport report;
  {
    auto fresh = OpenSqlitePrefStore(path, &report);
    EXPECT_TRUE(report.movedAside);
    EXPECT_TRUE(report.backupAvailable);
    fresh->SetInt("stage", 1);  // the empty fresh store must not overwrite the good backup
  }
  std::string msg;
  ASSERT_TRUE(RestoreBackup(path, &msg)) << msg;
  EXPECT_EQ(OpenSqlitePrefStore(path)->GetInt("stage"), 42);
}

TEST(SqlitePrefStore, RestoreWithoutBackupChangesNothing) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  { OpenSqlitePrefStore(path)->SetInt("k", 5); }
  std::string msg;
  EXPECT_FALSE(RestoreBackup(path, &msg));
  EXPECT_FALSE(msg.empty());
  EXPECT_EQ(OpenSqlitePrefStore(path)->GetInt("k"), 5);
}

// A guarded write stores value, check and key index together. A writer killed at any moment
// must leave each key either absent or with a value that matches its check.
std::string CheckOf(const std::string& key, int v) { return Md5Hex(key + ":" + std::to_string(v)); }

[[noreturn]] void GuardedWriterLoop(const std::string& path, int readyFd) {
  auto store = OpenSqlitePrefStore(path);
  for (int round = 0; round < 2000000; ++round) {
    for (int k = 0; k < 8; ++k) {
      std::string key = "K" + std::to_string(k);
      int v = round * 8 + k;
      store->SetBatch({{key, v}, {key + "_check", CheckOf(key, v)}, {key + "_idx", k}});
    }
    if (round == 0) {
      char c = 1;
      (void)!write(readyFd, &c, 1);
    }
  }
  _exit(0);
}

TEST(SqlitePrefStore, KilledWriterNeverLeavesValueWithoutCheck) {
  TempDir dir;
  const std::string path = dir.File("save.db");
  { OpenSqlitePrefStore(path)->SetInt("seed", 1); }  // previous contents, so a backup is taken too
  for (int delayMs : {0, 3, 17, 40, 90}) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      GuardedWriterLoop(path, fds[1]);
    }
    close(fds[1]);
    char c;
    ASSERT_EQ(read(fds[0], &c, 1), 1);  // the writer has committed at least one round
    close(fds[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    StoreOpenReport report;
    auto store = OpenSqlitePrefStore(path, &report);
    ASSERT_TRUE(report.ok) << report.message;
    EXPECT_EQ(store->GetInt("seed"), 1);
    for (int k = 0; k < 8; ++k) {
      std::string key = "K" + std::to_string(k);
      ASSERT_TRUE(store->HasKey(key)) << key;
      int v = store->GetInt(key, -1);
      EXPECT_EQ(store->GetString(key + "_check"), CheckOf(key, v)) << key << " after " << delayMs << " ms";
      EXPECT_EQ(store->GetInt(key + "_idx", -1), k);
    }
  }
}

// Rows edited outside the game (a wider integer, an unknown kind, text in an integer row) read
// the same key by key, several at once and inside a read scope.
TEST(SqlitePrefStore, EditedRowsReadAlikeByEveryReadPath) {
  TempDir dir;
  const std::string path = dir.File("prefs.db");
  OpenSqlitePrefStore(path)->SetInt("plain", 3);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO prefs(key, kind, value) VALUES('wide', 0, 5000000000), ('low', 0, -5000000000),"
                         " ('odd', 9, 'x'), ('texty', 0, 'abc'), ('halftext', 2, 12)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  auto store = OpenSqlitePrefStore(path);
  const std::vector<std::string_view> keys = {"plain", "wide", "low", "odd", "texty", "halftext"};
  const int32_t ints[] = {3, INT32_MAX, INT32_MIN, -1, 0, -1};
  const char* texts[] = {"fb", "fb", "fb", "fb", "fb", "12"};
  for (bool scoped : {false, true}) {
    std::optional<PrefReadScope> scan;
    if (scoped) scan.emplace(*store);
    std::vector<PrefSlot> slots(keys.size());
    store->GetMany(keys, slots);
    for (size_t k = 0; k < keys.size(); ++k) {
      const std::string key(keys[k]);
      EXPECT_TRUE(store->HasKey(key)) << key << scoped;
      EXPECT_EQ(store->GetInt(key, -1), ints[k]) << key << scoped;
      EXPECT_EQ(store->GetString(key, "fb"), texts[k]) << key << scoped;
      ASSERT_EQ(slots[k].found, key != "odd") << key << scoped;
      if (!slots[k].found) continue;
      const PrefValue& v = slots[k].value;
      EXPECT_EQ(std::holds_alternative<int32_t>(v) ? std::get<int32_t>(v) : -1, ints[k]) << key;
      EXPECT_EQ(std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : "fb", texts[k]) << key;
    }
  }
}

}  // namespace
