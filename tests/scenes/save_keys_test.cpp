// The save against changed check keys, a kill during the new player's set-up, and the
// title's notices.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "data/DataManager.h"
#include "scenes/IntroManager.h"
#include "platform/PrefStore.h"
#include "platform/Settings.h"
#include "platform/TempDir.h"
#include "scenes/SaveStore.h"

namespace fs = std::filesystem;

namespace {

// The store that Open installed is dropped here for an empty memory store, so the save's file is
// let go before a test reads its bytes or opens it again.
void Close() { platform::SetPrefs(platform::MakeMemoryPrefStore()); }

// A player at level 17 with gold, saved with the default keys.
void SaveLevel17(const std::string& dir) {
  platform::Settings::Reset();
  ASSERT_TRUE(SaveStore::Open(dir));
  // The folder is new, so this call sets up a new player, whose gold starts at "0". The values
  // below are set after it so that they are what the file ends up holding.
  IntroManager::AwakeInit_PlayerData();
  DataManager::PLAYER_LEVEL = 17;
  DataManager::PLAYER_GOLD = "987654321";
  DataManager::NORMAL_STAGE_INDEX = 44;
  // From here on the file is final, since later writes go to the memory store. The notice is taken
  // too, so a test sees only what its own Open leaves.
  Close();
  (void)SaveStore::TakePendingNotice();
}

}  // namespace

TEST(SaveKeys, ChangedKeysRewriteNothingAndTheSaveComesBackWhenTheyMatch) {
  for (const char* changed : {"privateKey", "checkKeys"}) {
    SCOPED_TRACE(changed);
    testutil::TempDir dir;
    SaveLevel17(dir.path());
    // The whole file is compared later, not just a few values, so a new fingerprint or a rewritten
    // check would show as well.
    std::string before = testutil::ReadFile(SaveStore::SavePath(dir.path()));

    // Reset first, so exactly one key differs from those the save was made with. The change has to
    // come before Open, which is where the mismatch is found.
    platform::Settings::Reset();
    if (std::string(changed) == "privateKey") platform::Settings::Get().privateKey = "ZZZZZZZZZZZZZZZZZZZZ";
    else platform::Settings::Get().checkKeys[2] = "ZZZZZZZZ";
    // A key mismatch is not a failed open: Open still returns true and reports it through the
    // notice and the held writes.
    ASSERT_TRUE(SaveStore::Open(dir.path()));
    std::string notice = SaveStore::TakePendingNotice();
    EXPECT_NE(notice.find("보안 키"), std::string::npos) << notice;
    EXPECT_TRUE(platform::Prefs().WritesHeld());
    // The title loader runs and the player plays a little: all of it stays in memory.
    IntroManager::AwakeInit_PlayerData();
    // With another private key every check fails (one changed check key fails only some).
    if (std::string(changed) == "privateKey") {
      // The stored "987654321" reads as "0" once its check fails. The other case asserts nothing
      // here, because which values fail depends on the check key that changed.
      EXPECT_EQ(DataManager::PLAYER_GOLD.get(), "0");
    }
    DataManager::PLAYER_GOLD = "5";
    // Frame ends follow the write, so a save made at the end of a frame would have had its chance
    // to reach the file.
    for (int i = 0; i < 3; ++i) SaveStore::EndOfFrame();
    Close();
    // Close has run by now, so anything the store wrote while closing would be caught too.
    EXPECT_EQ(testutil::ReadFile(SaveStore::SavePath(dir.path())), before);

    platform::Settings::Reset();
    ASSERT_TRUE(SaveStore::Open(dir.path()));
    EXPECT_TRUE(SaveStore::TakePendingNotice().empty());
    EXPECT_FALSE(platform::Prefs().WritesHeld());
    // The loader has to find the existing player and keep it; a second set-up would put the gold
    // back to "0".
    IntroManager::AwakeInit_PlayerData();
    EXPECT_EQ(DataManager::PLAYER_LEVEL.get(), 17);
    EXPECT_EQ(DataManager::PLAYER_GOLD.get(), "987654321");
    EXPECT_EQ(DataManager::NORMAL_STAGE_INDEX.get(), 44);
    Close();
  }
}

TEST(SaveKeys, ASaveFromBeforeFingerprintsIsJudgedByItsChecks) {
  testutil::TempDir dir;
  SaveLevel17(dir.path());
  {
    // Drop the fingerprint the way an older program would have left the file.
    auto s = platform::OpenSqlitePrefStore(SaveStore::SavePath(dir.path()));
    // Only the meta entry changes. The player's values and their checks stay as SaveLevel17 wrote
    // them, and the inner scope closes this store before Open reads the same file.
    s->SetMeta(SaveStore::kFingerprintMeta, "");
  }
  platform::Settings::Reset();
  // The private key is the one changed because that makes every check fail, not just some of them.
  platform::Settings::Get().privateKey = "YYYYYYYYYYYYYYYYYYYY";
  ASSERT_TRUE(SaveStore::Open(dir.path()));
  EXPECT_TRUE(platform::Prefs().WritesHeld());
  Close();
  (void)SaveStore::TakePendingNotice();
  platform::Settings::Reset();
  ASSERT_TRUE(SaveStore::Open(dir.path()));
  EXPECT_FALSE(platform::Prefs().WritesHeld());
  // Read straight after Open, without the title loader, so the 17 can only come from the file.
  EXPECT_EQ(DataManager::PLAYER_LEVEL.get(), 17);
  Close();
}

TEST(SaveKeys, TheFingerprintNeverShowsAKey) {
  platform::Settings::Reset();
  std::string fp = SaveStore::KeyFingerprint();
  const auto& s = platform::Settings::Get();
  EXPECT_EQ(fp.find(s.privateKey), std::string::npos);
  for (const auto& k : s.checkKeys) EXPECT_EQ(fp.find(k), std::string::npos);
  // One changed key out of the list must already give another fingerprint, or Open could not tell
  // the save's keys from the changed ones.
  platform::Settings::Get().checkKeys[4] = "00000000";
  EXPECT_NE(SaveStore::KeyFingerprint(), fp);
  platform::Settings::Reset();
}

// A child makes one new player after another, each in its own folder, until it is killed.
// Every folder must hold either no player at all or a whole one.
TEST(SaveKeys, KillsDuringTheNewPlayersSetUpNeverLeaveHalfAPlayer) {
  // The fixed seed repeats the same delays on each run, though where a kill lands still depends on
  // the machine's speed.
  std::mt19937 rng(20261227);
  int halfMade = 0, whole = 0;
  for (int kill = 0; kill < 40; ++kill) {
    testutil::TempDir dir;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child never leaves this loop except by the kill, so it cannot go on into the checks
    // below or delete the shared folder through TempDir.
    if (pid == 0) {
      close(fds[0]);
      platform::Settings::Reset();
      for (int i = 0;; ++i) {
        std::string sub = dir.path() + "/" + std::to_string(i);
        SaveStore::Open(sub);
        IntroManager::AwakeInit_PlayerData();
        DataManager::PLAYER_LEVEL = 2;  // play goes on after the set-up
        SaveStore::EndOfFrame();
        // One byte, after the first player is whole, tells the parent that it may start its timer.
        if (i == 0) {
          char c = 1;
          (void)!write(fds[1], &c, 1);
        }
      }
    }
    // The parent gives up its own write end, so if the child dies early the read returns 0 and the
    // assertion fails instead of waiting forever.
    close(fds[1]);
    char c = 0;
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    close(fds[0]);
    // A wait of 0 to 30 ms spreads the kills over different points of a later player's set-up.
    usleep(std::uniform_int_distribution<useconds_t>(0, 30000)(rng));
    ::kill(pid, SIGKILL);
    // Waiting until the child is gone means nothing else has the saves open while they are read.
    waitpid(pid, nullptr, 0);

    platform::Settings::Reset();
    for (auto& e : fs::directory_iterator(dir.path())) {
      std::string save = SaveStore::SavePath(e.path().string());
      if (!fs::exists(save)) continue;
      auto s = platform::OpenSqlitePrefStore(save);
      // SetPrefs takes ownership of the store, so this pointer is good only until Close replaces
      // it at the end of the loop body.
      platform::PrefStore* raw = s.get();
      platform::SetPrefs(std::move(s));
      bool started = raw->HasKey(DataManager::NEW_PLAYER.key);
      if (started) {
        // The level is tested as at least 1, not as 2, because the kill can land after the set-up
        // but before play raises it.
        bool ok = DataManager::NEW_PLAYER.get() == 1 && DataManager::PLAYER_LEVEL.get() >= 1 &&
                  DataManager::WEAPON_DATA.get() == IntroManager::kStartItemText &&
                  DataManager::NECKLASE_DATA.get() == IntroManager::kStartItemText &&
                  DataManager::PLAYER_GOLD.get() == "0" && DataManager::PLAYER_MEDAL.get() == "0";
        halfMade += ok ? 0 : 1;
        whole += ok ? 1 : 0;
      } else {
        // No value may be stored ahead of the new-player key, or a folder would hold part of a
        // player without looking started.
        EXPECT_FALSE(raw->HasKey(DataManager::PLAYER_LEVEL.key)) << save;
      }
      Close();
    }
  }
  EXPECT_EQ(halfMade, 0);
  EXPECT_GE(whole, 40);  // at least the player made before each kill; more when the machine is idle
}

TEST(SaveKeys, RefusedSettingsAreNamed) {
  testutil::TempDir dir;
  testutil::WriteFile(dir.File("settings.json"),
                      R"({"privateKey": "short", "checkKeys": ["a"], "colour": "red", "fontPath": "/x"})");
  std::string msg;
  // Load succeeds although three entries are refused: those are listed by name, and the good
  // fontPath is still applied.
  EXPECT_TRUE(platform::Settings::Load(dir.path(), &msg));
  const auto& refused = platform::Settings::Refused();
  ASSERT_EQ(refused.size(), 3u);
  std::string all;
  for (const auto& r : refused) all += r + ";";
  for (const char* name : {"privateKey", "checkKeys", "colour"}) EXPECT_NE(all.find(name), std::string::npos) << all;
  EXPECT_EQ(all.find("short"), std::string::npos);  // names, never values
  EXPECT_EQ(platform::Settings::Get().fontPath, "/x");
  EXPECT_NE(msg.find("privateKey"), std::string::npos);
  platform::Settings::Reset();
}

TEST(SaveKeys, SettingsAreReadOnlyFromABoundedRegularFile) {
  struct Case {
    const char* name;
    void (*make)(const std::string& path);
  };
  const Case cases[] = {
      {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
      {"link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
      {"folder", [](const std::string& p) { fs::create_directory(p); }},
      {"too large", [](const std::string& p) {
         // The text around the run of letters adds 16 bytes, so the file is just over the limit.
         // It is otherwise well-formed JSON, which leaves its size as the reason to refuse it.
         testutil::WriteFile(p, "{\"fontPath\": \"" + std::string(platform::kMaxSettingsBytes, 'a') + "\"}");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testutil::TempDir dir;
    c.make(dir.File("settings.json"));
    std::string msg;
    // Opening a fifo for reading normally waits for a writer, and /dev/zero has no end, so a plain
    // open and read to the end would not return for these two.
    EXPECT_FALSE(platform::Settings::Load(dir.path(), &msg));  // returns at once, never hangs
    EXPECT_FALSE(msg.empty());
    // A file refused as a whole counts as one entry, however many settings it might hold.
    ASSERT_EQ(platform::Settings::Refused().size(), 1u);
    EXPECT_EQ(platform::Settings::Get().fontPath, "");
  }
  platform::Settings::Reset();
}
