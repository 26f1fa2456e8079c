// The growth sources battle reads on every frame and hit (upgrade caches, artifact values,
// skill values and cooldowns) at high levels against a new player's, in the same run: one
// play-scene frame of a full wave each. The stage is far enough beyond the hero that the
// wave stays in both cases, so the two frames do the same work but for the bonus reads.
//
//   BM_FullWaveFrameNewPlayer   growth at a new player's levels
//   BM_FullWaveFrameHighGrowth  every artifact at its cap, every upgrade kind near its cap,
//                               every skill at level 50 with 5 quick slots holding skills
#include <benchmark/benchmark.h>

#include <memory>

#include "battle/BattleWorldScreen.h"
#include "battle/BossController.h"
#include "battle/CharacterController.h"
#include "battle/DungeonManager.h"
#include "battle/EnemyContainer.h"
#include "battle/EnemyController.h"
#include "battle/QuickSlotSkillManager.h"
#include "battle/SkillManager.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/GuardedStore.h"
#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "growth/ArtifactManager.h"
#include "growth/InventoryManager.h"
#include "growth/UISkillManager.h"
#include "growth/UpgradeManager.h"
#include "online/OnlineSetup.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Statics.h"
#include "scenes/GameManager.h"
#include "scenes/PlayScene.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kStage = 400000;  // hit points of about 10^18: no hero build kills them here

void HighGrowth() {
  for (int i = 0; i < ArtifactManager::kCount; ++i)
    ArtifactManager::SetArtifactLevel(i, ArtifactManager::iArtifactMaxLevel[static_cast<size_t>(i)]);
  for (int i = 0; i < 7; ++i) UpgradeManager::InitUpgradeLevel(0, i, UpgradeManager::iUpgradeMaxLevel(0, i) - 2);
  for (int i = 0; i < 8; ++i) UpgradeManager::InitUpgradeLevel(1, i, UpgradeManager::iUpgradeMaxLevel(1, i) - 2);
  DataManager::ACTIVE_SKILL_LEVEL = "0,50,50,50,50,50,50,50,50,50,50";
  DataManager::PASSIVE_SKILL_LEVEL = "0,50,50,50,50,50,50,50,50,50,50";
  DataManager::QUICK_SKILL_OPEN_INDEX = 5;
  for (int s = 0; s < 6; ++s)
    GuardedStore::SetInt("QUICK_SKILL_INDEX_01_0" + std::to_string(s + 1), s + 1);
}

struct Scene {
  std::unique_ptr<engine::HeadlessHost> host = std::make_unique<engine::HeadlessHost>();
  EnemyContainer* container = nullptr;

  explicit Scene(bool high) {
    platform::ResetAllStatics();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    InstallMemoryOnline();  // the managers' start asks the service (its clock) as in play
    platform::Random::Seed(42);
    StageManager::iStageIndex = StageManager::iStageClearIndex = kStage;
    CharacterController::fCharacterMoveDistance = 999;
    DataManager::BOSS_AUTO = 0;
    DataManager::PLAYER_LEVEL = 1;
    if (high) HighGrowth();
    UpgradeManager::LoadStoredLevels();
    engine::BuildScope scope;
    PlaySceneSetup setup;
    setup.Only<CharacterInfo, StageManager, EnemyContainer, SkillManager, QuickSlotSkillManager, DungeonManager,
               InventoryManager, ArtifactManager, UpgradeManager, UISkillManager, CharacterController, EnemyController,
               BossController, GameManager>();
    PlayScene scene = BuildPlayScene(setup);
    scene.get<CharacterInfo>()->current_level = 1;
    container = scene.get<EnemyContainer>();
  }
};

void Run(benchmark::State& state, bool high) {
  Scene scene(high);
  scene.host->StepSeconds(20, kDt);
  if (scene.container->AliveCount() == 0) {
    state.SkipWithError("no wave stands before the hero: the frame would measure an empty field");
    return;
  }
  long frames = 0;
  for (auto _ : state) {
    engine::Frame::Run(kDt);
    ++frames;
  }
  state.counters["enemies"] = static_cast<double>(scene.container->AliveCount());
  state.counters["attack_bonus_0"] = UpgradeManager::UpgradeDamage(0).ToDouble();
  state.counters["game_s_per_wall_s"] = benchmark::Counter(static_cast<double>(frames) * kDt, benchmark::Counter::kIsRate);
}

void BM_FullWaveFrameNewPlayer(benchmark::State& state) { Run(state, false); }
void BM_FullWaveFrameHighGrowth(benchmark::State& state) { Run(state, true); }

}  // namespace

BENCHMARK(BM_FullWaveFrameNewPlayer);
BENCHMARK(BM_FullWaveFrameHighGrowth);
