// A warm frame allocates nothing: the battle world alone and the whole play scene, each with a
// full wave that does not die (a stage far beyond the hero, so every swing lands and every
// damage number shows), counted by the benchmarks' counter (global operator new and GMP's
// allocator) over a few seconds of frames after the wave has arrived.
#include <gtest/gtest.h>

#include <memory>

#include "../../bench/alloc_counter.h"

#include "battle/BossController.h"
#include "battle/CharacterController.h"
#include "battle/DungeonManager.h"
#include "battle/EnemyContainer.h"
#include "battle/EnemyController.h"
#include "battle/SkillManager.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "engine/Scene.h"
#include "growth/InventoryManager.h"
#include "online/SignInSupport.h"
#include "platform/BigInteger.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "scenes/PlayScene.h"
#include "scenes/Scenes.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kStage = 150;  // the hero deals 1 a swing: the 15 of the first wave stay

long AllocationsOver(int frames) {
  long before = bench::Allocations();
  for (int i = 0; i < frames; ++i) engine::Frame::Run(kDt);
  return bench::Allocations() - before;
}

}  // namespace

TEST(WarmFrameAllocations, TheCounterSeesOperatorNewAndGmp) {
  long before = bench::Allocations();
  auto boxed = std::make_unique<int>(1);
  EXPECT_EQ(bench::Allocations() - before, 1);
  platform::BigInteger big = platform::BigInteger::Pow(10, 60);
  EXPECT_GE(bench::Allocations() - before, 2) << big.ToDouble();
}

TEST(WarmFrameAllocations, TheBattleWorldWithAFullWaveAllocatesNothing) {
  engine::HeadlessHost host;
  platform::SetPrefs(platform::MakeMemoryPrefStore());
  platform::Random::Seed(42);
  StageManager::iStageIndex = StageManager::iStageClearIndex = kStage;
  StageManager::bNormalBossChallengeFlag = StageManager::bNormalBossEffectFlag = false;
  CharacterController::fCharacterMoveDistance = 999;
  DataManager::BOSS_AUTO = 0;
  DataManager::PLAYER_LEVEL = 1;
  EnemyContainer* container = nullptr;
  {
    engine::BuildScope scope;
    PlaySceneSetup setup;
    setup.Only<CharacterInfo, StageManager, EnemyContainer, SkillManager, DungeonManager, InventoryManager,
               CharacterController, EnemyController, BossController>();
    PlayScene scene = BuildPlayScene(setup);
    scene.get<CharacterInfo>()->current_level = 1;
    container = scene.get<EnemyContainer>();
  }
  host.StepSeconds(20, kDt);
  ASSERT_GE(container->AliveCount(), 15);
  EXPECT_EQ(AllocationsOver(300), 0);
  EXPECT_GE(container->AliveCount(), 15) << "the wave stayed and fought";
}

TEST(WarmFrameAllocations, ThePlaySceneWithAFullWaveAllocatesNothing) {
  platform::Settings::Reset();
  platform::SetPrefs(platform::MakeMemoryPrefStore());
  platform::Random::Seed(42);
  engine::SceneManager::ClearRegistry();
  RegisterGameScenes();
  testing_support::InstallScriptedOnline();
  DataManager::NORMAL_STAGE_INDEX = kStage;
  DataManager::NORMAL_STAGE_CLEAR_INDEX = kStage;
  DataManager::BOSS_AUTO = 0;
  {
    engine::HeadlessHost host;
    host.LoadScene(1);
    host.Step();
    ASSERT_TRUE(testing_support::SignInToGameStart(host));
    ASSERT_TRUE(host.Click("IntroCanvas/GameStartBtn"));
    ASSERT_TRUE(host.StepUntil([] { return engine::SceneManager::GetActiveScene().buildIndex == 2; }, 10, kDt));
    host.StepSeconds(20, kDt);
    auto* container = engine::FindObjectOfType<EnemyContainer>();
    ASSERT_NE(container, nullptr);
    ASSERT_GE(container->AliveCount(), 15);
    EXPECT_EQ(AllocationsOver(300), 0);
    EXPECT_GE(container->AliveCount(), 15);
  }
  engine::SceneManager::ClearRegistry();
}

// The adventure's forest fight: 40 enemies of map 1 EASY that a new hero hurts by 1 a hit, so
// all of them stay; its time limit held so the fight goes on while frames are counted.
TEST(WarmFrameAllocations, TheForestFightWithFortyEnemiesAllocatesNothing) {
  engine::HeadlessHost host;
  platform::SetPrefs(platform::MakeMemoryPrefStore());
  platform::Random::Seed(42);
  DataManager::PLAYER_LEVEL = 1;
  EnemyContainer* container = nullptr;
  StageManager* stage = nullptr;
  {
    engine::BuildScope scope;
    PlaySceneSetup setup;
    setup.Only<CharacterInfo, StageManager, EnemyContainer, SkillManager, DungeonManager, InventoryManager,
               CharacterController, EnemyController, BossController>();
    setup.poolSize = 40;
    PlayScene scene = BuildPlayScene(setup);
    scene.get<CharacterInfo>()->current_level = 1;
    container = scene.get<EnemyContainer>();
    stage = scene.get<StageManager>();
  }
  host.Step(2, kDt);
  StageManager::iBossChallengeType = 2;
  stage->AdventureMapSet(true, false);
  host.StepSeconds(0.3f, kDt);
  StageManager::bBossChallengeTimerFlag[2] = false;
  ASSERT_EQ(container->AliveCount(), 40);
  host.StepSeconds(10, kDt);  // every enemy has come to the hero
  EXPECT_EQ(AllocationsOver(300), 0);
  EXPECT_EQ(container->AliveCount(), 40) << "the forest's enemies stayed and fought";
  EXPECT_TRUE(StageManager::bAdventureChallengeFlag);
}
