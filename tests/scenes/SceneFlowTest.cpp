// Scene flow headless: logo -> "Intro" -> "Game" with the loader's held activation.
#include <gtest/gtest.h>

#include "engine/HeadlessHost.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "online/SignInSupport.h"
#include "scenes/Scenes.h"
#include "ui/CommonPopUpManager.h"
#include "ui/GlobalToast.h"
#include "ui/LogoManager.h"
#include "ui/SceneLoading.h"
#include "ui/SoundManager.h"
#include "ui/UIPoolManager.h"

namespace {

// Drives the registered scenes frame by frame without a window, checking when each load activates
// and what survives it. SetUp clears the registry before registering the scenes, installs the
// scripted online support and loads scene 0, so each fixture test begins at the logo. From there
// the tests step the host until the active build index changes: 0 is the logo, 1 "Intro", 2
// "Game". Loads pass through the one SceneLoading instance, whose fLoadingValue has to reach 1
// before the new scene becomes active.
class SceneFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::ClearRegistry();
    RegisterGameScenes();
    testing_support::InstallScriptedOnline();
    host.LoadScene(0);
  }
  int Active() const { return engine::SceneManager::GetActiveScene().buildIndex; }

  engine::HeadlessHost host;
};

TEST_F(SceneFlowTest, LogoShowsTitleAtOneSecondAndReachesIntroAfterTheHeldLoad) {
  auto* logo = engine::FindObjectOfType<LogoManager>(true);
  ASSERT_NE(logo, nullptr);
  engine::GameObject* title = logo->g_ConpanyTitle[0];
  ASSERT_FALSE(title->activeSelf());
  SceneLoading* loader = SceneLoading::instance;
  ASSERT_NE(loader, nullptr);

  float titleAt = -1, loadAt = -1;
  while (Active() == 0 && engine::Time::time < 10) {
    host.Step();
    // The load takes the logo scene away, so logo and title must not be read once the index has
    // changed.
    if (Active() != 0) break;
    if (titleAt < 0 && title->activeSelf()) titleAt = logo->timer;
    if (loadAt < 0 && logo->flagStep == 2) loadAt = logo->timer;
    EXPECT_LT(loader->fLoadingValue, 1.0f) << "the scene activates in the frame its value reaches 1";
  }
  ASSERT_EQ(Active(), 1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Intro");
  EXPECT_GT(titleAt, 1.0f);
  // The timer is sampled once a frame, so the title is seen slightly late: 1.5f / 60 is 0.025,
  // which allows 1.0 to 1.025.
  EXPECT_LT(titleAt, 1.0f + 1.5f / 60);
  EXPECT_GT(loadAt, 4.5f);
  EXPECT_LT(loadAt, 4.5f + 1.5f / 60);
  EXPECT_EQ(loader->fLoadingValue, 1.0f);
  // About one second of catching up and rising from 0.9 to 1.
  EXPECT_GT(engine::Time::time, 5.0f);
  EXPECT_LT(engine::Time::time, 6.0f);
  EXPECT_NE(host.Find("IntroCanvas/GameStartBtn"), nullptr);
}

TEST_F(SceneFlowTest, ServicesSurviveLoadsAsSingleInstances) {
  GlobalToast* toast = GlobalToast::instance;
  SoundManager* sound = SoundManager::instance;
  UIPoolManager* pools = UIPoolManager::instance;
  SceneLoading* loader = SceneLoading::instance;
  ASSERT_TRUE(toast && sound && pools && loader);
  ASSERT_TRUE(host.StepUntil([&] { return Active() == 1; }, 10));
  EXPECT_EQ(GlobalToast::instance, toast);
  EXPECT_EQ(SoundManager::instance, sound);
  EXPECT_EQ(UIPoolManager::instance, pools);
  EXPECT_EQ(SceneLoading::instance, loader);
  int toasts = 0;
  // Adds one for each matching root, so a second toast object shows up here even if instance still
  // points at the first.
  for (auto* r : engine::RootObjects()) toasts += r->name == "GlobalToast";
  EXPECT_EQ(toasts, 1);
  EXPECT_EQ(host.Find("LogoCanvas"), nullptr);
}

TEST_F(SceneFlowTest, GameStartLoadsThePlayScene) {
  ASSERT_TRUE(host.StepUntil([&] { return Active() == 1; }, 10));
  host.Step();
  ASSERT_TRUE(testing_support::SignInToGameStart(host));
  ASSERT_TRUE(host.Click("IntroCanvas/GameStartBtn"));
  host.Step();
  EXPECT_EQ(Active(), 1) << "held until the smoothed value reaches 1";
  ASSERT_TRUE(host.StepUntil([&] { return Active() == 2; }, 3));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Game");
  EXPECT_NE(CommonPopUpManager::instance, nullptr);
  EXPECT_EQ(SceneLoading::instance->fLoadingValue, 1.0f);
}

// A double click, a second click a frame later and clicks while the bar fills: one press
// starts one load, and the play scene is built once.
TEST_F(SceneFlowTest, GameStartPressedAgainBuildsThePlaySceneOnce) {
  int builds = 0;
  // Takes the place of the builder from SetUp while scene 2 is still unloaded, so the real scene
  // is built and counted.
  engine::SceneManager::Register(2, "Game", [&] {
    ++builds;
    BuildGameScene();
  });
  ASSERT_TRUE(host.StepUntil([&] { return Active() == 1; }, 10));
  host.Step();
  ASSERT_TRUE(testing_support::SignInToGameStart(host));
  ASSERT_TRUE(host.Click("IntroCanvas/GameStartBtn"));
  ASSERT_TRUE(host.Click("IntroCanvas/GameStartBtn"));
  host.Step();
  for (int i = 0; i < 20 && Active() == 1; ++i) {
    // The result is ignored: whether this press lands doesn't matter, only that it starts no
    // further load.
    host.Click("IntroCanvas/GameStartBtn");
    host.Step();
  }
  ASSERT_TRUE(host.StepUntil([&] { return Active() == 2; }, 3));
  // Leaves time for a second load, if one was started, to activate and raise builds to 2.
  host.StepSeconds(3);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(Active(), 2);
}

TEST_F(SceneFlowTest, TimeScaleZeroHoldsTheLogo) {
  engine::Time::timeScale = 0;
  // Ten seconds is the limit within which the other tests reach Intro, so staying at step 0 shows
  // that the logo follows scaled time.
  host.StepSeconds(10);
  EXPECT_EQ(Active(), 0);
  auto* logo = engine::FindObjectOfType<LogoManager>(true);
  EXPECT_EQ(logo->flagStep, 0);
  EXPECT_FALSE(logo->g_ConpanyTitle[0]->activeSelf());
}

TEST_F(SceneFlowTest, HeldLoadIsNeverActivatedWhileTimeIsStopped) {
  ASSERT_TRUE(host.StepUntil([&] { return Active() == 1; }, 10));
  engine::Time::timeScale = 0;
  SceneLoading::instance->LoadingScene(2);
  host.StepSeconds(5);
  EXPECT_EQ(Active(), 1);
  // The stopped load must resume from here without a new LoadingScene call.
  engine::Time::timeScale = 1;
  EXPECT_TRUE(host.StepUntil([&] { return Active() == 2; }, 3));
}

TEST(SceneLoading, SceneNames) {
  struct Case { int index; const char* name; };
  // Index 0 and the out-of-range 3 and -1 give an empty name.
  const Case cases[] = {{0, ""}, {1, "Intro"}, {2, "Game"}, {3, ""}, {-1, ""}};
  for (const Case& c : cases) EXPECT_EQ(SceneLoading::SceneName(c.index), c.name) << c.index;
}

}  // namespace
