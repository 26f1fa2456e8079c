// The periodic access-token refresh of the overlay: its timing on unscaled time, the retry
// after an ordinary failure, the stop on a refused refresh token, and one routine per sign-in.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "online/SignInSupport.h"
#include "platform/Log.h"
#include "ui/GlobalToast.h"

using platform::ServiceOp;
using platform::ServiceResult;

namespace {

// Holds the overlay and a scripted service with a signed-in guest. Run moves the clock and fills
// tries, with times relative to started, which a test sets just before the routine whose timing it
// checks.
class TokenRefreshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    online = testing_support::InstallScriptedOnline();
    online.service->GuestSignIn();
    // The sign-in's own calls are dropped, so counts in the tests start from the refresh alone.
    online.service->ClearCalls();
    gt = BuildGlobalToast();
    host.Step();
    // With the scale at 0 scaled time stands still, so a routine that waited on it would never
    // make a try.
    engine::Time::timeScale = 0;  // the refresh runs on unscaled time
    platform::SetLogCapture(true);
  }
  // Steps whole seconds and records the unscaled time of each refresh try.
  void Run(int seconds) {
    // A try is noticed at the end of its one-second step and can be stamped up to a second late,
    // hence the 1.01 s tolerance in the tests.
    for (int i = 0; i < seconds; ++i) {
      host.Step(1, 1.0f);
      while (static_cast<int>(tries.size()) < online.service->CallCount(ServiceOp::TokenRefresh))
        tries.push_back(engine::Time::unscaledTime - started);
    }
  }

  engine::HeadlessHost host;
  testing_support::ScriptedOnline online;
  GlobalToast* gt = nullptr;
  float started = 0;
  std::vector<float> tries;
};

}  // namespace

TEST_F(TokenRefreshTest, TwoFailuresThenSuccess) {
  online.service->QueueFailure(ServiceOp::TokenRefresh, "500", "busy");
  online.service->QueueFailure(ServiceOp::TokenRefresh, std::nullopt, "no network");
  started = engine::Time::unscaledTime;
  gt->RefreshBackEndToken();
  // Two periods and 60 s hold four tries, at about 28800, 28815, 28830 and 57630 s. After the
  // success the wait is the full period again.
  Run(28800 * 2 + 60);
  ASSERT_EQ(tries.size(), 4u);
  EXPECT_NEAR(tries[0], 28800, 1.01f);
  EXPECT_NEAR(tries[1] - tries[0], 15, 1.01f);
  EXPECT_NEAR(tries[2] - tries[1], 15, 1.01f);
  EXPECT_NEAR(tries[3] - tries[2], 28800, 1.01f);
  EXPECT_FALSE(gt->Obj_ShowToast->activeSelf()) << "nothing is shown";
}

TEST_F(TokenRefreshTest, OrdinaryFailuresRetryEveryFifteenSeconds) {
  online.service->Stick(ServiceOp::TokenRefresh, ServiceResult::Fail("500", "busy"));
  gt->RefreshBackEndToken();
  // The first try is at 28800 s and ten more follow, 15 s apart, up to 28950 s. The run stops at
  // 28955 s, before a twelfth.
  Run(28800 + 15 * 10 + 5);
  EXPECT_EQ(tries.size(), 11u);
  EXPECT_TRUE(gt->RefreshRunning());
}

TEST_F(TokenRefreshTest, RefusedRefreshTokenStopsWithOneLogLine) {
  online.service->Stick(ServiceOp::TokenRefresh, ServiceResult::Fail("401", "bad refreshToken"));
  gt->RefreshBackEndToken();
  // The extra 100 s would hold six more tries at the 15 s pace, so a single try shows that the
  // routine has ended.
  Run(28800 + 100);
  EXPECT_EQ(tries.size(), 1u);
  EXPECT_FALSE(gt->RefreshRunning());
  const std::string& log = platform::CapturedLog();
  size_t first = log.find("RefreshToken:");
  ASSERT_NE(first, std::string::npos);
  // Searches on from just behind the first hit, so a second log line would be found.
  EXPECT_EQ(log.find("RefreshToken:", first + 1), std::string::npos);
  // A new sign-in starts it again.
  online.service->Unstick(ServiceOp::TokenRefresh);
  gt->RefreshBackEndToken();
  EXPECT_TRUE(gt->RefreshRunning());
}

TEST_F(TokenRefreshTest, ASecondSignInRestartsTheOneRoutine) {
  gt->RefreshBackEndToken();
  Run(100);
  gt->RefreshBackEndToken();
  started = engine::Time::unscaledTime;
  // The first routine would be due 28700 s after the restart and the new one at 28800 s. The run
  // covers both, so exactly one try proves that the old routine was replaced.
  Run(28800 + 10);
  ASSERT_EQ(tries.size(), 1u) << "the first routine would have tried 100 s earlier";
  EXPECT_NEAR(tries[0], 28800, 1.01f);
}
