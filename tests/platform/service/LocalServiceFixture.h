// A local game service in a temporary data folder with clocks the test moves by hand.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../TempDir.h"
#include "platform/DesktopGamesSignIn.h"
#include "platform/LocalGameService.h"

namespace testutil {

struct FakeClocks {
  int64_t wallMs = 1767225600000;  // 2026-01-01T00:00:00Z
  int64_t monoMs = 5000;
  std::string boot = "boot-1";
  // A new boot: the monotonic clock starts again.
  void Reboot(const std::string& id) {
    boot = id;
    monoMs = 1000;
  }
  void Pass(int64_t seconds) {  // real time passing moves both clocks
    wallMs += seconds * 1000;
    monoMs += seconds * 1000;
  }
};

class LocalServiceTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::shared_ptr<FakeClocks> clocks = std::make_shared<FakeClocks>();
  static constexpr const char* kAppId = "test-app";
  static constexpr const char* kKey = "test-signature-key-0123";
  static constexpr const char* kGamesKey = "test-games-key-4567";

  platform::LocalServiceOptions Options(const std::string& dataDir = {}) const {
    platform::LocalServiceOptions o;
    o.dataDir = dataDir.empty() ? dir.path() : dataDir;
    o.appId = kAppId;
    o.signatureKey = kKey;
    o.gamesSignInKey = kGamesKey;
    o.accessTokenSeconds = 3600;
    o.refreshTokenSeconds = 7200;
    o.boards = {{"stage-board", "stageranking", "stage"}, {"damage-board", "damageranking", "damage"}};
    auto c = clocks;
    o.clock.wallMs = [c] { return c->wallMs; };
    o.clock.monotonicMs = [c] { return c->monoMs; };
    o.clock.bootId = [c] { return c->boot; };
    return o;
  }
  // An opened and initialised service.
  std::unique_ptr<platform::LocalGameService> Open(const std::string& dataDir = {}) {
    platform::ServiceOpenReport report;
    auto s = platform::LocalGameService::Open(Options(dataDir), &report);
    EXPECT_TRUE(s) << report.message;
    if (s) {
      EXPECT_TRUE(s->ServiceInitialise({kAppId, kKey}).success);
    }
    return s;
  }
  // Signs in a new guest with a nickname; returns its gamer id.
  std::string NewGuest(platform::LocalGameService& s, const std::string& nick) {
    s.SignOut();
    s.GuestForget();
    EXPECT_TRUE(s.GuestSignIn().success);
    if (!nick.empty()) {
      EXPECT_TRUE(s.NicknameCreate(nick).success) << nick;
    }
    return s.UserInfo().body["row"].value("gamerId", "");
  }
  std::string IdToken(const std::string& user, int lifetime = 600) const {
    return platform::MakeIdToken(user, kGamesKey, clocks->wallMs / 1000, lifetime);
  }
};

}  // namespace testutil
