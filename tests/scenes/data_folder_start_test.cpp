// A start on a data folder that takes no writes (no write access, or a full disk): the title
// says what failed and where, the save and the service file stay byte for byte as they were,
// and the next start on a writable folder signs in as usual.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cerrno>
#include <filesystem>
#include <map>

#include "data/DataManager.h"
#include "engine/HeadlessHost.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "online/OnlineSetup.h"
#include "platform/DataFolder.h"
#include "platform/GameService.h"
#include "platform/OtherUser.h"
#include "platform/PrefStore.h"
#include "platform/Settings.h"
#include "platform/TempDir.h"
#include "scenes/SaveStore.h"
#include "scenes/Scenes.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> Files(const std::string& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out[e.path().filename().string()] = testutil::ReadFile(e.path().string());
  return out;
}

// The title's notice once the title scene is up, or "" when none shows.
std::string TitleNotice() {
  engine::HeadlessHost host;
  engine::SceneManager::ClearRegistry();
  RegisterGameScenes();
  host.LoadScene(0);
  if (!host.StepUntil([] { return engine::SceneManager::GetActiveScene().buildIndex == 1; }, 10)) return "no title";
  host.StepSeconds(4);  // past the sign-in attempt
  engine::GameObject* popup = host.Find("IntroCanvas/SaveNoticePopUp");
  if (!popup || !popup->activeSelf()) return "";
  return host.Find("IntroCanvas/SaveNoticePopUp/Panel/Body/Message")->GetComponent<engine::Text>()->text();
}

bool SignsIn() {
  const platform::SettingsData& s = platform::Settings::Get();
  return platform::Service().ServiceInitialise({s.serviceAppId, s.signatureKey}).success &&
         platform::Service().GuestSignIn().success;
}

struct Case {
  const char* name;
  int fault;  // 0: the folder's own modes stop the writes
  const char* says;
};

}  // namespace

TEST(DataFolderStart, AFolderThatTakesNoWritesIsToldOnTheTitleAndLeftAsItWas) {
  for (const Case& c : {Case{"read-only folder", 0, "폴더에 쓸 수 없습니다"},
                        Case{"full disk", ENOSPC, "디스크 공간이 가득 찼습니다"}}) {
    SCOPED_TRACE(c.name);
    testutil::TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    platform::Settings::Reset();
    platform::Settings::Get().dataDir = dir.path();
    ASSERT_TRUE(SaveStore::Open(dir.path()));
    ASSERT_TRUE(InstallLocalOnline());
    ASSERT_TRUE(SignsIn());
    DataManager::PLAYER_GOLD = std::string("12345");
    platform::SetPrefs(nullptr);
    platform::SetService(nullptr);
    (void)SaveStore::TakePendingNotice();
    const auto before = Files(dir.path());
    ASSERT_TRUE(before.count("save.db") && before.count("service.db"));

    {
      if (c.fault == 0) ::chmod(dir.path().c_str(), testutil::AsOtherUser::Root() ? 0755 : 0555);
      testutil::AsOtherUser other;
      if (c.fault == 0 && !other.ok()) GTEST_SKIP() << "running as root and cannot take other ids";
      platform::SetDataFolderFault(c.fault);
      EXPECT_FALSE(SaveStore::Open(dir.path()));
      EXPECT_FALSE(InstallLocalOnline());
      EXPECT_EQ(DataManager::PLAYER_GOLD.get(), "12345");  // the save is read
      DataManager::PLAYER_GOLD = std::string("99");          // and what the run changes stays in memory
      std::string notice = TitleNotice();
      EXPECT_NE(notice.find(c.says), std::string::npos) << notice;
      EXPECT_NE(notice.find(dir.path()), std::string::npos) << notice;
      EXPECT_EQ(notice.find("service.db"), std::string::npos) << "told once, by the folder: " << notice;
      EXPECT_FALSE(SignsIn());
      platform::SetPrefs(nullptr);
      platform::SetService(nullptr);
    }
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(Files(dir.path()), before);

    // Space is back, or the folder writable: the next start signs in as usual.
    platform::SetDataFolderFault(0);
    ASSERT_TRUE(SaveStore::Open(dir.path()));
    EXPECT_EQ(DataManager::PLAYER_GOLD.get(), "12345");
    ASSERT_TRUE(InstallLocalOnline());
    EXPECT_TRUE(SignsIn());
    EXPECT_TRUE(SaveStore::TakePendingNotice().empty());
    platform::SetPrefs(nullptr);
    platform::SetService(nullptr);
  }
}

// The case: a service file whose table lost a column. The start reaches the title,
// which says once that a new file was made and the old one kept.
TEST(DataFolderStart, AServiceFileOfAnotherShapeIsToldOnceAndSignInWorks) {
  testutil::TempDir dir;
  platform::Settings::Reset();
  platform::Settings::Get().dataDir = dir.path();
  ASSERT_TRUE(SaveStore::Open(dir.path()));
  ASSERT_TRUE(InstallLocalOnline());
  ASSERT_TRUE(SignsIn());
  platform::SetService(nullptr);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("service.db").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "ALTER TABLE sessions RENAME COLUMN refresh_hash TO x", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  ASSERT_TRUE(InstallLocalOnline());
  std::string notice = TitleNotice();
  EXPECT_NE(notice.find("service.db"), std::string::npos) << notice;
  EXPECT_NE(notice.find("service.db.corrupt-"), std::string::npos) << notice;
  EXPECT_TRUE(TakeServiceNotice().empty());
  bool kept = false;
  for (const auto& e : fs::directory_iterator(dir.path()))
    kept = kept || e.path().filename().string().rfind("service.db.corrupt-", 0) == 0;
  EXPECT_TRUE(kept);
  EXPECT_TRUE(SignsIn());
  platform::SetPrefs(nullptr);
  platform::SetService(nullptr);
}
