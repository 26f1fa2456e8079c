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
//   BM_ForestFightVsFullWave one frame of an adventure fight (the forest map, 40 live enemies of
//                            map 1 EASY, which a new hero hurts by 1 a hit) against
//                            BM_FullWaveFrame's frame in the same run: time per frame of each,
//                            their ratio, and the forest's allocations per warm frame
//   BM_FullWaveSkillFrame    BM_FullWaveFrame's world with the skill runtime at work: six open
//                            slots, auto-use on, every skill at level 50, the preset set switched
//                            every 10 s so all ten skills fire, slot lengths cut to 1 s; against
//                            the plain frame in the same run (skill_over_plain), with the skill
//                            frame's allocations per warm frame and game seconds per wall second
//   BM_PlaySceneVsWorld      the whole play scene (main screen and battle world, built as the
//                            program builds it, after Game Start) against the battle world alone
//                            in the same run, both with a full wave that does not die: time per
//                            frame of each, their ratio, the play scene's allocations per
//                            warm frame and the interface's share of its frame (ui_share,
//                            with its target)
//   BM_PlaySceneStageCost    the play-scene frame at stages 10,000 and 1,000,000 against stage 1
//                            (target: within 1.3)
//   The skill frame's figures are its own time per frame and zero allocations; its ratio to
//   the plain frame is shown for reading, not held to a bound.
// Allocations count global operator new and GMP's allocator (alloc_counter.h).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <ctime>
#include <memory>

#include "alloc_counter.h"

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
#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "engine/Scene.h"
#include "growth/InventoryManager.h"
#include "growth/UISkillManager.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/Statics.h"
#include "scenes/PlayScene.h"
#include "scenes/Scenes.h"

#include "../tests/online/SignInSupport.h"

using bench::Allocations;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct WorldScene {
  std::unique_ptr<engine::HeadlessHost> host = std::make_unique<engine::HeadlessHost>();
  BattleWorld world;
  EnemyContainer* container = nullptr;

  explicit WorldScene(int stageIndex, bool autoBoss, int poolSize = 20, bool withSkills = false) {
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
    setup.poolSize = poolSize;
    if (withSkills) setup.Only<QuickSlotSkillManager>();
    PlayScene scene = BuildPlayScene(setup);
    scene.get<CharacterInfo>()->current_level = 1;
    container = scene.get<EnemyContainer>();
    world = scene.world;
    skills = scene.get<SkillManager>();
  }
  SkillManager* skills = nullptr;
};

// Every skill at level 50, six open slots filled from three sets that between them hold all ten
// skills, auto-use on. Skill 10 and skill 8 hold off 1 and 4 (and each other) while they run,
// some 10 and 12 s at this level: each has a set of its own, 10's before 8's, and 8's before
// the set of 1 and 4, so every one of them gets its turn.
void EquipAllSkills() {
  for (int k = 1; k <= 10; ++k) {
    UISkillManager::iActiveSkill_Level[static_cast<size_t>(k)] = 50;
    UISkillManager::iPassiveSkill_Level[static_cast<size_t>(k)] = 50;
  }
  QuickSlotSkillManager::iQuickSlotOpenIndex = 5;
  QuickSlotSkillManager::iQuickSlotSkillIndex = {{{1, 2, 3, 4, 5, 6}, {10, 9, 7, 2, 5, 6}, {8, 9, 3, 7, 2, 5}}};
  QuickSlotSkillManager::iSkillFreeSetIndex = 0;
  UISkillManager::bSKillAutoEnable = true;
}

// Back to a fresh start (the run flags of skills cut off mid-way, the slots and levels), so the
// next run and the benchmarks after this one start clean.
void UnequipAllSkills() { platform::ResetAllStaticsBut({"DataManager"}); }

// One frame of the skill run: every 10 s of game time the next set, its slots on their full
// (cut) length; lengths cut to 1 s.
struct SkillDriver {
  SkillManager* skills;
  long frame = 0;
  void Cut() {
    for (size_t i = 0; i < 6; ++i) {
      SkillManager::fSkillCoolTime[i] = 1;
      if (SkillManager::fSkillDelayTimer[i] > 1) SkillManager::fSkillDelayTimer[i] = 1;
    }
  }
  void Step() {
    if (frame % 600 == 0) {
      QuickSlotSkillManager::iSkillFreeSetIndex = static_cast<int>(frame / 600 % 3);
      if (skills) skills->SkillDelayTimerSet(false, false);
      Cut();
    }
    ++frame;
    engine::Frame::Run(kDt);
  }
};

// This thread's processor time: on a shared machine the ratio of two runs stays fair.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Report(benchmark::State& state, long frames, long allocsBefore) {
  // Read before the counters below add their own entries.
  const long allocs = Allocations() - allocsBefore;
  state.counters["game_s_per_wall_s"] = benchmark::Counter(static_cast<double>(frames) * kDt, benchmark::Counter::kIsRate);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(frames ? frames : 1));
}

void BM_EmptyEngineFrame(benchmark::State& state) {
  engine::HeadlessHost host;
  host.Step(10, kDt);
  long before = Allocations(), frames = 0;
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
  bench::TraceAllocations();
  long before = Allocations(), frames = 0;
  for (auto _ : state) {
    engine::Frame::Run(kDt);
    ++frames;
  }
  Report(state, frames, before);
  state.counters["enemies"] = static_cast<double>(scene.container->AliveCount());
}

// The plain frame and the skill frame, each in its own world, timed over the same number of
// frames in the same run. The skill world first plays 60 s so every skill has run (its pools,
// lists and routine frames are warm).
void BM_FullWaveSkillFrame(benchmark::State& state) {
  constexpr int kFrames = 1800;
  double plain = 0, withSkills = 0;
  long frames = 0, allocs = 0;
  double enemies = 0, plainEnemies = 0;
  std::array<int, 11> used{};
  for (auto _ : state) {
    {
      WorldScene scene(150, false);
      scene.host->StepSeconds(20, kDt);
      const double p0 = ThreadSeconds();
      for (int i = 0; i < kFrames; ++i) engine::Frame::Run(kDt);
      plain += ThreadSeconds() - p0;
      plainEnemies = static_cast<double>(scene.container->AliveCount());
    }
    {
      UnequipAllSkills();
      EquipAllSkills();
      WorldScene scene(150, false, 20, true);
      SkillDriver drive{scene.skills};
      for (int i = 0; i < 20 * 60; ++i) engine::Frame::Run(kDt);  // the wave arrives
      drive.Cut();
      for (int i = 0; i < 60 * 60; ++i) drive.Step();
      for (auto& u : used) u = 0;
      bench::TraceAllocations();
      const long before = Allocations();
      const double t0 = ThreadSeconds();
      for (int i = 0; i < kFrames; ++i) {
        drive.Step();
        for (size_t k = 1; k <= 10; ++k) used[k] += SkillManager::bSkill_AttackTrigger[k] ? 1 : 0;
      }
      withSkills += ThreadSeconds() - t0;
      allocs += Allocations() - before;
      enemies = static_cast<double>(scene.container->AliveCount());
    }
    UnequipAllSkills();
    frames += kFrames;
  }
  const double n = static_cast<double>(frames ? frames : 1);
  state.counters["plain_us_per_frame"] = plain / n * 1e6;
  state.counters["skill_us_per_frame"] = withSkills / n * 1e6;
  state.counters["skill_over_plain"] = plain > 0 ? withSkills / plain : 0;
  state.counters["skill_game_s_per_wall_s"] = withSkills > 0 ? n * kDt / withSkills : 0;
  state.counters["skill_allocs_per_frame"] = static_cast<double>(allocs) / n;
  state.counters["enemies"] = enemies;
  state.counters["plain_enemies"] = plainEnemies;
  int fired = 0, missing = 0;
  for (size_t k = 1; k <= 10; ++k) {
    fired += used[k] > 0;
    if (used[k] == 0) missing = missing * 100 + static_cast<int>(k);
  }
  state.counters["skills_running_seen"] = fired;
  state.counters["skills_not_seen"] = missing;  // their numbers, two digits each
}

void BM_FullWaveHour(benchmark::State& state) {
  WorldScene scene(150, false);
  scene.host->StepSeconds(20, kDt);
  long before = Allocations(), frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < 3600 * 60; ++i) engine::Frame::Run(kDt);
    frames += 3600 * 60;
  }
  Report(state, frames, before);
}

void BM_NewPlayerMinute(benchmark::State& state) {
  WorldScene scene(0, true);
  scene.host->StepSeconds(5, kDt);
  long before = Allocations(), frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < 60 * 60; ++i) engine::Frame::Run(kDt);
    frames += 60 * 60;
  }
  Report(state, frames, before);
  state.counters["stage"] = StageManager::iStageIndex;
}

// The play scene as the program builds it: the title, Game Start, then the main screen over
// the battle world, at the same far stage as WorldScene so the wave stays.
struct WholePlayScene {
  engine::HeadlessHost host;
  explicit WholePlayScene(int stageIndex) {
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::Random::Seed(42);
    engine::SceneManager::ClearRegistry();
    RegisterGameScenes();
    testing_support::InstallScriptedOnline();  // the title signs in as a guest before Game Start
    DataManager::NORMAL_STAGE_INDEX = stageIndex;
    DataManager::NORMAL_STAGE_CLEAR_INDEX = stageIndex;
    DataManager::BOSS_AUTO = 0;
    host.LoadScene(1);
    host.Step();
    testing_support::SignInToGameStart(host);
    host.Click("IntroCanvas/GameStartBtn");
    host.StepUntil([] { return engine::SceneManager::GetActiveScene().buildIndex == 2; }, 10, kDt);
  }
  ~WholePlayScene() { engine::SceneManager::ClearRegistry(); }
};

double SecondsFor(int frames) {
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) engine::Frame::Run(kDt);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_PlaySceneVsWorld(benchmark::State& state) {
  constexpr int kFrames = 1200;
  double world = 0, play = 0;
  long frames = 0, playAllocs = 0;
  double worldEnemies = 0, playEnemies = 0;
  for (auto _ : state) {
    {
      WorldScene scene(150, false);
      scene.host->StepSeconds(20, kDt);
      world += SecondsFor(kFrames);
      worldEnemies = static_cast<double>(scene.container->AliveCount());
    }
    {
      WholePlayScene scene(150);
      scene.host.StepSeconds(20, kDt);
      bench::TraceAllocations();
      long before = Allocations();
      play += SecondsFor(kFrames);
      playAllocs += Allocations() - before;
      auto* container = engine::FindObjectOfType<EnemyContainer>();
      playEnemies = container ? static_cast<double>(container->AliveCount()) : -1;
    }
    frames += kFrames;
  }
  double n = static_cast<double>(frames ? frames : 1);
  state.counters["world_us_per_frame"] = world / n * 1e6;
  state.counters["play_us_per_frame"] = play / n * 1e6;
  state.counters["play_over_world"] = world > 0 ? play / world : 0;
  state.counters["play_game_s_per_wall_s"] = play > 0 ? n * kDt / play : 0;
  state.counters["play_allocs_per_frame"] = static_cast<double>(playAllocs) / n;
  state.counters["world_enemies"] = worldEnemies;
  state.counters["play_enemies"] = playEnemies;
  // What the main screen adds to the world's frame: the interface's share of the frame. The
  // world alone runs near 16,000 game-seconds a processor-second; the play frame's goal of
  // 10,000 leaves the interface at most 1 - 10,000 / 16,000 of it.
  state.counters["ui_share"] = play > 0 ? (play - world) / play : 0;
  state.counters["ui_share_target"] = 1.0 - 10000.0 / 16000.0;
}

// The play-scene frame as the game grows: stages 10,000 and 1,000,000 (hit points and
// rewards of hundreds of digits) against stage 1, each with its whole wave on the field, in
// processor time in the same run; each ratio should stay within 1.3.
void BM_PlaySceneStageCost(benchmark::State& state) {
  constexpr int kFrames = 600;
  constexpr int kStages[] = {0, 9999, 999999};
  double seconds[3] = {}, enemies[3] = {};
  for (auto _ : state) {
    for (int k = 0; k < 3; ++k) {
      WholePlayScene scene(kStages[k]);
      scene.host.StepSeconds(20, kDt);
      const double t0 = ThreadSeconds();
      for (int i = 0; i < kFrames; ++i) engine::Frame::Run(kDt);
      seconds[k] += ThreadSeconds() - t0;
      auto* container = engine::FindObjectOfType<EnemyContainer>();
      enemies[k] = container ? static_cast<double>(container->AliveCount()) : -1;
    }
  }
  const double n = static_cast<double>(state.iterations() ? state.iterations() : 1) * kFrames;
  state.counters["stage1_us_per_frame"] = seconds[0] / n * 1e6;
  state.counters["stage10k_over_stage1"] = seconds[0] > 0 ? seconds[1] / seconds[0] : 0;
  state.counters["stage1m_over_stage1"] = seconds[0] > 0 ? seconds[2] / seconds[0] : 0;
  state.counters["ratio_target"] = 1.3;
  state.counters["stage1_enemies"] = enemies[0];
  state.counters["stage10k_enemies"] = enemies[1];
  state.counters["stage1m_enemies"] = enemies[2];
}

// The forest fight: entered as the battle button does, its time limit held so it never ends.
struct ForestScene : WorldScene {
  ForestScene() : WorldScene(0, false, 40) {
    DungeonManager::iAdventureSelectStage = DungeonManager::iAdventureSelectChapter = 0;
    StageManager::iBossChallengeType = 2;
    if (StageManager* stage = StageManager::instance) stage->AdventureMapSet(true, false);
    host->StepSeconds(0.3f, kDt);                 // the fade; the 40 enemies appear
    StageManager::bBossChallengeTimerFlag[2] = false;  // no 20 s limit in a benchmark
  }
  // The fight's flags go with it, or the next scene of the run would be still in the forest.
  ~ForestScene() {
    StageManager::bAdventureChallengeFlag = StageManager::bAdventureEscape = false;
    StageManager::iBossChallengeType = 0;
    StageManager::fBossClearTimer[2] = 0;
  }
};

void BM_ForestFightVsFullWave(benchmark::State& state) {
  constexpr int kFrames = 600;
  double wave = 0, forest = 0;
  long frames = 0, forestAllocs = 0;
  double forestEnemies = 0;
  for (auto _ : state) {
    {
      WorldScene scene(150, false);
      scene.host->StepSeconds(20, kDt);
      wave += SecondsFor(kFrames);
    }
    {
      ForestScene scene;
      scene.host->StepSeconds(10, kDt);  // every enemy has come to the hero
      bench::TraceAllocations();
      long before = Allocations();
      forest += SecondsFor(kFrames);
      forestAllocs += Allocations() - before;
      forestEnemies = static_cast<double>(scene.container->AliveCount());
    }
    frames += kFrames;
  }
  double n = static_cast<double>(frames ? frames : 1);
  state.counters["wave_us_per_frame"] = wave / n * 1e6;
  state.counters["forest_us_per_frame"] = forest / n * 1e6;
  state.counters["forest_over_wave"] = wave > 0 ? forest / wave : 0;
  state.counters["forest_allocs_per_frame"] = static_cast<double>(forestAllocs) / n;
  state.counters["forest_enemies"] = forestEnemies;
}

}  // namespace

BENCHMARK(BM_EmptyEngineFrame);
BENCHMARK(BM_FullWaveFrame);
BENCHMARK(BM_FullWaveSkillFrame)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FullWaveHour)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_NewPlayerMinute)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ForestFightVsFullWave)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PlaySceneStageCost)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlaySceneVsWorld)->Unit(benchmark::kMillisecond)->Iterations(2);
