// The title on the local game service in a temporary folder: a first guest through the
// nickname to play, the service's own nickname rule, and the same guest signing in again.
#include <gtest/gtest.h>

#include "data/CharacterInfo.h"
#include "data/DataManager.h"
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
  std::string Toast() const { return GlobalToast::instance->Text_Toast->text; }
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
