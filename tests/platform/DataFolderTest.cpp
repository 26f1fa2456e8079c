// The data folder: the instance lock when its file cannot be written, the write check at
// start, and the modes of what the game creates.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "OtherUser.h"
#include "TempDir.h"
#include "platform/DataFolder.h"
#include "platform/LocalGameService.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"

namespace fs = std::filesystem;
using testutil::AsOtherUser;
using testutil::TempDir;

namespace {

unsigned Mode(const std::string& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
}

// A folder the test's user can read but not write (it stays writable to root).
void ReadOnlyForOthers(const std::string& dir) { ::chmod(dir.c_str(), AsOtherUser::Root() ? 0755 : 0555); }

}  // namespace

TEST(FolderLock, ALockFileThatCannotBeOpenedForWritingRefusesTheStart) {
  TempDir dir;
  ::chmod(dir.path().c_str(), 0755);
  testutil::WriteFile(dir.File("harudan.lock"), "");
  ::chmod(dir.File("harudan.lock").c_str(), AsOtherUser::Root() ? 0644 : 0444);
  std::string message;
  bool taken;
  {
    AsOtherUser other;
    if (!other.ok()) GTEST_SKIP() << "running as root and cannot take other ids";
    taken = platform::AcquireFolderLock(dir.path(), &message);
  }
  EXPECT_FALSE(taken);
  EXPECT_NE(message.find("exists but cannot be opened for writing"), std::string::npos) << message;
  EXPECT_NE(message.find(dir.File("harudan.lock")), std::string::npos) << message;
  platform::ReleaseFolderLock();
}

TEST(FolderLock, AHeldLockRefusesAndAFolderThatCannotBeWrittenStartsWithoutOne) {
  TempDir held;
  ASSERT_TRUE(platform::AcquireFolderLock(held.path()));
  platform::ReleaseFolderLock();
  // The lock is per open file: a second open in this process meets it as another copy would.
  int fd = ::open(held.File("harudan.lock").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  std::string message;
  EXPECT_FALSE(platform::AcquireFolderLock(held.path(), &message));
  EXPECT_NE(message.find("another copy of the game is running"), std::string::npos) << message;
  ::close(fd);

  TempDir readOnly;
  ReadOnlyForOthers(readOnly.path());
  AsOtherUser other;
  if (!other.ok()) GTEST_SKIP() << "running as root and cannot take other ids";
  EXPECT_TRUE(platform::AcquireFolderLock(readOnly.path(), &message));
  EXPECT_FALSE(fs::exists(readOnly.File("harudan.lock")));
}

TEST(DataFolderCheck, TellsAFolderThatCannotBeWrittenFromAFullOne) {
  TempDir dir;
  EXPECT_TRUE(platform::ProbeDataFolder(dir.path()).ok());
  EXPECT_TRUE(fs::is_empty(dir.path()));  // the check leaves nothing behind

  platform::SetDataFolderFault(ENOSPC);
  EXPECT_EQ(platform::ProbeDataFolder(dir.path()).problem, platform::FolderProblem::kFull);
  platform::SetDataFolderFault(EROFS);
  EXPECT_EQ(platform::ProbeDataFolder(dir.path()).problem, platform::FolderProblem::kNotWritable);
  platform::SetDataFolderFault(0);

  TempDir readOnly;
  ReadOnlyForOthers(readOnly.path());
  AsOtherUser other;
  if (!other.ok()) GTEST_SKIP() << "running as root and cannot take other ids";
  platform::DataFolderState s = platform::ProbeDataFolder(readOnly.path());
  EXPECT_EQ(s.problem, platform::FolderProblem::kNotWritable);
  EXPECT_NE(s.detail.find("Permission denied"), std::string::npos) << s.detail;
}

// The folder, the save and its backups, the service file and the log: the player's alone.
TEST(DataFolderModes, WhatTheGameCreatesIsPrivate) {
  TempDir parent;
  const std::string dir = parent.File("data");
  platform::PrepareDataFolder(dir);
  EXPECT_EQ(Mode(dir), 0700u);
  platform::InitLog(dir);
  platform::LogWarn("a line");
  {
    auto store = platform::OpenSqlitePrefStore(dir + "/save.db");
    store->SetInt("A", 1);
    ASSERT_TRUE(store->Flush());
  }
  {
    auto store = platform::OpenSqlitePrefStore(dir + "/save.db");
    store->SetInt("A", 2);  // the first write of a run keeps the last run's file as a backup
    ASSERT_TRUE(store->Flush());
  }
  platform::LocalServiceOptions o;
  o.dataDir = dir;
  ASSERT_TRUE(platform::LocalGameService::Open(o));
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    ++files;
    EXPECT_EQ(Mode(e.path().string()), 0600u) << e.path().filename();
  }
  EXPECT_TRUE(fs::exists(dir + "/save.db.bak"));
  EXPECT_TRUE(fs::exists(dir + "/harudan.log"));
  EXPECT_GE(files, 4u);
}

TEST(DataFolderModes, FilesOfAnOlderRunAreTightened) {
  TempDir dir;
  for (const char* name : {"save.db", "save.db.bak.1", "service.db", "harudan.log", "settings.json"}) {
    testutil::WriteFile(dir.File(name), "x");
    ::chmod(dir.File(name).c_str(), 0644);
  }
  ::chmod(dir.path().c_str(), 0755);
  platform::PrepareDataFolder(dir.path());
  EXPECT_EQ(Mode(dir.path()), 0755u);  // a folder the player made stays as it is
  for (const char* name : {"save.db", "save.db.bak.1", "service.db", "harudan.log"})
    EXPECT_EQ(Mode(dir.File(name)), 0600u) << name;
  EXPECT_EQ(Mode(dir.File("settings.json")), 0644u);  // the player's own file
}

// harudan-admin opens the service file without the game's start: a file it creates is private
// all the same.
TEST(DataFolderModes, AServiceFileIsPrivateWhoeverCreatesIt) {
  ::umask(022);
  TempDir dir;
  platform::LocalServiceOptions o;
  o.dataDir = dir.path();
  ASSERT_TRUE(platform::LocalGameService::Open(o));
  EXPECT_EQ(Mode(dir.File("service.db")), 0600u);
}
