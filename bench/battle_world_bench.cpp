// The battle world's frame: the hero, a full wave of 15 enemies walking, sidestepping by rays,
// and taking swings, the boss object idle, ground and cloud scrolling, the camera follow,
// against an empty engine frame under it. Counters: game seconds simulated per wall second
// and heap allocations per frame once warmed up (global operator new replaced below).
//
//   BM_EmptyEngineFrame      the bare frame loop, the primitive under the others
//   BM_FullWaveFrame         one play-scene frame with a full wave that does not die (a stage
//                            far beyond the hero, so the wave stays and every swing lands)
//   BM_FullWaveHour          one hour of such play per iteration (3600 s at 60 frames a second)
//   BM_NewPlayerMinute       a new player's minute of real play: kills, rewards, store writes,
//                            waves, boss fights and stage moves (allocations counted, not zero:
//                            a kill writes the store)
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "battle/BattleWorldScreen.h"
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
#include "growth/InventoryManager.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "scenes/PlayScene.h"

static std::atomic<long> g_allocs{0};
// Kept out of line: inlined into a caller, GCC takes the malloc and free for a mismatched pair.
__attribute__((noinline)) void* operator new(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct WorldScene {
  std::unique_ptr<engine::HeadlessHost> host = std::make_unique<engine::HeadlessHost>();
  BattleWorld world;
  EnemyContainer* container = nullptr;

  explicit WorldScene(int stageIndex, bool autoBoss) {
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::Random::Seed(42);
    StageManager::iStageIndex = StageManager::iStageClearIndex = stageIndex;
    StageManager::bNormalBossChallengeFlag = StageManager::bNormalBossEffectFlag = false;
    CharacterController::fCharacterMoveDistance = 999;
    DataManager::BOSS_AUTO = autoBoss ? 1 : 0;
    DataManager::PLAYER_LEVEL = 1;
    engine::BuildScope scope;
    // The world and the managers it runs on; screens, missions, passes and the rest left out.
    PlaySceneSetup setup;
    setup.Only<CharacterInfo, StageManager, EnemyContainer, SkillManager, DungeonManager, InventoryManager,
               CharacterController, EnemyController, BossController>();
    PlayScene scene = BuildPlayScene(setup);
    scene.get<CharacterInfo>()->current_level = 1;
    container = scene.get<EnemyContainer>();
    world = scene.world;
  }
};

void Report(benchmark::State& state, long frames, long allocsBefore) {
  state.counters["game_s_per_wall_s"] = benchmark::Counter(static_cast<double>(frames) * kDt, benchmark::Counter::kIsRate);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(g_allocs.load() - allocsBefore) / static_cast<double>(frames ? frames : 1));
}

void BM_EmptyEngineFrame(benchmark::State& state) {
  engine::HeadlessHost host;
  host.Step(10, kDt);
  long before = g_allocs.load(), frames = 0;
  for (auto _ : state) {
    engine::Frame::Run(kDt);
    ++frames;
  }
  Report(state, frames, before);
}

// Stage 151: the hero deals 1 a swing, so the 15 enemies of the first wave stay and fight.
void BM_FullWaveFrame(benchmark::State& state) {
  WorldScene scene(150, false);
  scene.host->StepSeconds(20, kDt);  // the wave arrives and every enemy holds its places
  long before = g_allocs.load(), frames = 0;
  for (auto _ : state) {
    engine::Frame::Run(kDt);
    ++frames;
  }
  Report(state, frames, before);
  state.counters["enemies"] = static_cast<double>(scene.container->AliveCount());
}

void BM_FullWaveHour(benchmark::State& state) {
  WorldScene scene(150, false);
  scene.host->StepSeconds(20, kDt);
  long before = g_allocs.load(), frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < 3600 * 60; ++i) engine::Frame::Run(kDt);
    frames += 3600 * 60;
  }
  Report(state, frames, before);
}

void BM_NewPlayerMinute(benchmark::State& state) {
  WorldScene scene(0, true);
  scene.host->StepSeconds(5, kDt);
  long before = g_allocs.load(), frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < 60 * 60; ++i) engine::Frame::Run(kDt);
    frames += 60 * 60;
  }
  Report(state, frames, before);
  state.counters["stage"] = StageManager::iStageIndex;
}

}  // namespace

BENCHMARK(BM_EmptyEngineFrame);
BENCHMARK(BM_FullWaveFrame);
BENCHMARK(BM_FullWaveHour)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_NewPlayerMinute)->Unit(benchmark::kMillisecond)->Iterations(3);
