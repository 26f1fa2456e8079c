// The title on the local game service in a temporary folder: a first guest through the
// nickname to play, the service's own nickname rule, the same guest signing in again, and a
// guest on another device linked to a games account that is further on.
#include <gtest/gtest.h>

#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/SaveDataManager.h"
#include "online/CloudSaveFormat.h"
#include "platform/Device.h"
#include "ui/OptionManager.h"
#include "ui/SceneLoading.h"
#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "online/LoginManager.h"
#include "online/SignInSupport.h"
#include "platform/DesktopGamesSignIn.h"
#include "platform/LocalGameService.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "platform/Settings.h"
#include "platform/TempDir.h"
#include "scenes/Scenes.h"
#include "ui/GlobalToast.h"

namespace title = testing_support::title;

namespace {

class LocalTitleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Settings::Reset();
    platform::Settings::Get().dataDir = dir.path();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::SetLogCapture(true);
    engine::SceneManager::ClearRegistry();
    RegisterGameScenes();
    platform::SetGamesSignIn(std::make_unique<platform::DesktopGamesSignIn>(std::string(), 0, "tester"));
    platform::SetService(Open());
  }
  std::unique_ptr<platform::LocalGameService> Open(const std::string& clientFile = {}) {
    platform::LocalServiceOptions o = platform::LocalServiceOptions::FromSettings();
    o.clientFile = clientFile;
    auto s = platform::LocalGameService::Open(o);
    EXPECT_TRUE(s);
    return s;
  }
  bool Shown(const char* p) const { return testing_support::Shown(host, p); }
  std::string Toast() const { return GlobalToast::instance->Text_Toast->text(); }
  int Active() const { return engine::SceneManager::GetActiveScene().buildIndex; }

  testutil::TempDir dir;
  engine::HeadlessHost host;
};

}  // namespace

TEST_F(LocalTitleTest, FirstGuestToPlayThenTheSameGuestAgain) {
  // Another player holds "가나다" already.
  {
    auto other = Open(dir.File("other-client.json"));
    platform::ServiceConfig cfg{platform::Settings::Get().serviceAppId, platform::Settings::Get().signatureKey};
    ASSERT_TRUE(other->ServiceInitialise(cfg).IsSuccess());
    ASSERT_TRUE(other->GuestSignIn().IsSuccess());
    ASSERT_TRUE(other->NicknameCreate("가나다").IsSuccess());
  }
  host.LoadScene(1);
  ASSERT_TRUE(host.StepUntil([&] { return Shown(title::kLoginGroup); }, 5));
  EXPECT_NEAR(engine::Time::time, 2.0f, 2.0f / 60);
  ASSERT_TRUE(host.Click(title::kGuestBtn));
  host.Step();
  ASSERT_TRUE(Shown(title::kNickPopup));

  // The service's answers to names the client lets through, and to one it would not.
  testing_support::EnterNickname(host, "가나다");
  EXPECT_EQ(Toast(), "중복된 닉네임입니다");
  EXPECT_TRUE(Shown(title::kNickPopup));
  LoginManager::instance->CreateNick("a b");  // past the client's own check
  EXPECT_TRUE(Shown(title::kNickPopup));
  EXPECT_NE(Toast(), "") << "refused by the service with a nickname toast";
  LoginManager::instance->CreateNick("x'); DROP TABLE accounts;--");
  EXPECT_TRUE(Shown(title::kNickPopup));

  testing_support::EnterNickname(host, "새용사");
  EXPECT_FALSE(Shown(title::kNickPopup));
  const float readAt = engine::Time::time;
  ASSERT_TRUE(host.StepUntil([&] { return Shown(title::kGameStartBtn); }, 4));
  EXPECT_NEAR(engine::Time::time - readAt, LoginManager::kStartGroupDelay, 1.5f / 60);
  EXPECT_EQ(DataManager::PLAYER_NAME.get(), "새용사");
  const std::string guest = DataManager::PLAYER_CODE.get();
  EXPECT_FALSE(guest.empty());
  ASSERT_TRUE(host.Click(title::kGameStartBtn));
  ASSERT_TRUE(host.StepUntil([&] { return Active() == 2 && CharacterInfo::instance; }, 5));

  // A new process on the same folder: the client file keeps the guest, the store its kind.
  platform::SetService(Open());
  engine::SceneManager::LoadScene(1);
  ASSERT_TRUE(host.StepUntil([&] { return Shown(title::kGameStartBtn); }, 6));
  EXPECT_FALSE(Shown(title::kNickPopup));
  EXPECT_EQ(DataManager::PLAYER_CODE.get(), guest);
  EXPECT_EQ(platform::CapturedLog().find(platform::Settings::Get().signatureKey), std::string::npos);
}

TEST_F(LocalTitleTest, DesktopGamesSignInReachesGameStart) {
  host.LoadScene(1);
  ASSERT_TRUE(host.StepUntil([&] { return Shown(title::kLoginGroup); }, 5));
  ASSERT_TRUE(host.Click(title::kGoogleBtn));
  ASSERT_TRUE(host.StepUntil([&] { return Shown(title::kNickPopup); }, 2)) << Toast();
  testing_support::EnterNickname(host, "데스크탑");
  ASSERT_TRUE(host.StepUntil([&] { return Shown(title::kGameStartBtn); }, 4)) << Toast();
  EXPECT_EQ(DataManager::LOGIN_INDEX.get(), 1);
  EXPECT_EQ(DataManager::PLAYER_CODE.get(), "tester");
}

// The games account holds a save at level 50 from one device; a guest at level 1 on another
// device links to it. The account's own save comes first: the title reloads (through the loading
// screen), signs in to the account and restores its further-on row over the guest's, so the
// next manual save writes level 50 back and never the guest's level 1.
TEST_F(LocalTitleTest, LinkingAGuestToAFurtherOnAccountKeepsTheAccountsSave) {
  auto savedLevel = [] {
    platform::ServiceResult r = platform::Service().OwnRows(SaveDataManager::sDataTableName(0), platform::Json::object());
    if (!r.IsSuccess() || r.Rows().empty()) return -1;
    auto cell = r.Rows()[0].find(SaveDataManager::sDataColumnName(0, 0));  // {"S": text}
    if (cell == r.Rows()[0].end() || !cell->is_object() || !cell->contains("S")) return -2;
    std::string why;
    auto login = cloudsave::ParseLoginData((*cell)["S"].get<std::string>(), why);
    return login ? login->level : -3;
  };
  auto upload = [&] {
    platform::Device::AdvanceSeconds(11 * 60);  // past the ten-minute gate
    auto* save = engine::FindObjectOfType<SaveDataManager>(true);
    ASSERT_TRUE(save);
    save->DataSaveBtn();
    host.StepSeconds(3);
    EXPECT_EQ(Toast(), SaveDataManager::kSavedText);
  };
  auto toPlay = [&] {
    ASSERT_TRUE(host.StepUntil([&] { return Shown(title::kGameStartBtn); }, 8)) << Toast();
    ASSERT_TRUE(host.Click(title::kGameStartBtn));
    ASSERT_TRUE(host.StepUntil([&] { return Active() == 2 && CharacterInfo::instance; }, 8));
    host.Step(2);
  };

  // Device one: the games account, played to level 50 and saved.
  host.LoadScene(1);
  ASSERT_TRUE(host.StepUntil([&] { return Shown(title::kLoginGroup); }, 5));
  ASSERT_TRUE(host.Click(title::kGoogleBtn));
  ASSERT_TRUE(host.StepUntil([&] { return Shown(title::kNickPopup); }, 2)) << Toast();
  testing_support::EnterNickname(host, "계정주");
  toPlay();
  ASSERT_FALSE(HasFatalFailure());
  CharacterInfo::instance->CurrentLevel(50);
  upload();
  ASSERT_EQ(savedLevel(), 50);

  // Device two: a new guest on a fresh store.
  platform::SetPrefs(platform::MakeMemoryPrefStore());
  platform::SetService(Open(dir.File("second-device.json")));
  engine::SceneManager::LoadScene(1);
  ASSERT_TRUE(host.StepUntil([&] { return Shown(title::kLoginGroup); }, 6));
  ASSERT_TRUE(host.Click(title::kGuestBtn));
  host.Step();
  ASSERT_TRUE(host.StepUntil([&] { return Shown(title::kNickPopup); }, 3)) << Toast();
  testing_support::EnterNickname(host, "손님");
  toPlay();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(CharacterInfo::instance->current_level, 1);
  ASSERT_EQ(DataManager::LOGIN_INDEX.get(), 2);

  // The link finds the account: signed in to it, the popup asks for the restart.
  auto* options = engine::FindObjectOfType<OptionManager>(true);
  ASSERT_TRUE(options);
  options->FederationConnectBtn();
  platform::GamesSignInService().Poll();
  host.Step();
  ASSERT_TRUE(options->obj_alreadySignUpPopUp && options->obj_alreadySignUpPopUp->activeSelf()) << Toast();
  EXPECT_EQ(savedLevel(), 50) << "the link itself writes nothing";
  options->AlreadySignUpConfirmBtn();
  host.Step(2);
  ASSERT_TRUE(SceneLoading::instance);
  EXPECT_TRUE(SceneLoading::instance->obj_ProgressBar && SceneLoading::instance->obj_ProgressBar->activeInHierarchy())
      << "the title reload goes through the loading screen";
  ASSERT_TRUE(host.StepUntil([&] { return Active() == 1; }, 8));
  toPlay();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(CharacterInfo::instance->current_level, 50) << "the account's further-on save was restored";
  EXPECT_EQ(DataManager::LOGIN_INDEX.get(), 1);

  // The next manual save keeps the account where it was.
  upload();
  EXPECT_EQ(savedLevel(), 50);
}
