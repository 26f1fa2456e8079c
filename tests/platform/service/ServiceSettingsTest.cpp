/*
 * Checks how settings reach the local game service and the desktop sign-in. Settings::Load fills
 * the shared settings, which LocalServiceOptions::FromSettings and the sign-in then draw on, so
 * loading has to come first. Each test loads from its own temporary folder.
 */
#include <gtest/gtest.h>

#include "../TempDir.h"
#include "platform/DesktopGamesSignIn.h"
#include "platform/LocalGameService.h"
#include "platform/Settings.h"

using namespace platform;
using testutil::TempDir;
using testutil::WriteFile;

TEST(ServiceSettings, TokenLifetimesAndTheSignInKeyAreSettingsCheckedForRange) {
  TempDir dir;
  WriteFile(dir.File("settings.json"),
            R"({"accessTokenSeconds": 120, "refreshTokenSeconds": 5, "idTokenSeconds": "60",
                "gamesSignInKey": "my-games-key"})");
  std::string msg;
  // Load still succeeds with bad entries: each is replaced by a fallback and named in the message,
  // while good ones are kept.
  ASSERT_TRUE(Settings::Load(dir.path(), &msg));
  const SettingsData& s = Settings::Get();
  EXPECT_EQ(s.accessTokenSeconds, 120);
  EXPECT_EQ(s.refreshTokenSeconds, 30 * 86400);  // 5 is below the least allowed
  // "60" is a string, not a number, so it is refused rather than converted, and 3600 is used.
  EXPECT_EQ(s.idTokenSeconds, 3600);
  EXPECT_EQ(s.gamesSignInKey, "my-games-key");
  EXPECT_NE(msg.find("refreshTokenSeconds"), std::string::npos);
  EXPECT_NE(msg.find("idTokenSeconds"), std::string::npos);
  // The message may name a setting, but must not reveal the key's value.
  EXPECT_EQ(msg.find("my-games-key"), std::string::npos);
  LocalServiceOptions o = LocalServiceOptions::FromSettings();
  EXPECT_EQ(o.accessTokenSeconds, 120);
  EXPECT_EQ(o.boards.size(), 2u);
  EXPECT_EQ(o.boards[0].table, "stageranking");
  EXPECT_EQ(o.boards[1].column, "damage");
}

TEST(ServiceSettings, TheServiceFromSettingsAcceptsTheDesktopSignInOfTheSameSettings) {
  TempDir dir;
  Settings::Load(dir.path());
  auto service = LocalGameService::Open(LocalServiceOptions::FromSettings());
  ASSERT_TRUE(service);
  const SettingsData& s = Settings::Get();
  ASSERT_TRUE(service->ServiceInitialise({s.serviceAppId, s.signatureKey}).success);
  EXPECT_TRUE(service->GuestSignIn().success);
  EXPECT_TRUE(std::filesystem::exists(dir.File("service.db")));
  EXPECT_TRUE(std::filesystem::exists(dir.File("client.json")));
  DesktopGamesSignIn games;
  bool answered = false;
  games.Authenticate([&](bool ok) { answered = ok; });
  games.Poll();
  ASSERT_TRUE(answered);
  // Succeeds because the token is made and checked with the same settings; the account that began
  // as a guest then reports federation.
  EXPECT_TRUE(service->FederatedSignIn(games.IdToken()).success);
  EXPECT_EQ(service->UserInfo().body["row"]["subscriptionType"], "federation");
}
