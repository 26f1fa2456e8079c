// Stage loop costs: the per-frame challenge step against a bare frame, and the balance
// formulas over stages 1..10000 against the single-precision curves under them.
#include <benchmark/benchmark.h>

#include <cmath>

#include "battle/BossController.h"
#include "battle/EnemyContainer.h"
#include "battle/EnemyController.h"
#include "battle/StageFormulas.h"
#include "battle/StageManager.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "platform/PrefStore.h"
#include "scenes/PlayScene.h"

namespace {

struct BenchScene {
  engine::HeadlessHost host;
  StageManager* sm = nullptr;
  EnemyContainer* pool = nullptr;

  BenchScene() {
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    StageManager::iStageIndex = 99;
    engine::BuildScope scope;
    // The stage loop, the pool and a bare boss; no hero, no enemies, no other manager.
    PlaySceneSetup setup;
    setup.Only<StageManager, EnemyContainer, BossController>();
    setup.customWorld = [](PlayScene&) {
      BattleWorld w;
      w.root = engine::GameObject::Create("Battle");
      engine::GameObject* bossObj = engine::GameObject::Create("Boss", w.root);
      w.boss = bossObj->AddComponent<BossController>();
      bossObj->SetActive(false);
      return w;
    };
    PlayScene scene = BuildPlayScene(setup);
    pool = scene.get<EnemyContainer>();
    sm = scene.get<StageManager>();
    BuildStageScreen(sm, engine::CreateCanvas("BattleCanvas", 0), engine::CreateCanvas("PopupCanvas", 20));
  }
  void StartBoss() {
    pool->iEnemyKillCnt(sm->StageClearKill(StageManager::iStageIndex));
    sm->BossChallengeBtn();
  }
};

// The challenge step alone, with the bar easing and the timer running; the limit is
// stretched so the fight never ends during the run.
void BM_ChallengeStep(benchmark::State& state) {
  BenchScene s;
  s.StartBoss();
  StageManager::iBossHPFillPer = 0.3f;
  engine::Time::deltaTime = 1.0f / 60.0f;
  for (auto _ : state) {
    StageManager::fBossClearTimer[0] = 0;
    s.sm->BossChallengeUpdate();
    benchmark::DoNotOptimize(s.sm->image_StageClearFill->fillAmount);
  }
}
BENCHMARK(BM_ChallengeStep);

// A whole headless frame of the same scene during the boss fight, and an idle one.
void BM_FrameDuringBossFight(benchmark::State& state) {
  BenchScene s;
  s.StartBoss();
  for (auto _ : state) {
    StageManager::fBossClearTimer[0] = 0;
    s.host.Step(1);
  }
}
BENCHMARK(BM_FrameDuringBossFight);

void BM_FrameIdle(benchmark::State& state) {
  BenchScene s;
  for (auto _ : state) s.host.Step(1);
}
BENCHMARK(BM_FrameIdle);

// Every balance formula of one stage, for stages 1..10000.
void BM_StageFormulas_1_to_10000(benchmark::State& state) {
  BenchScene s;
  for (auto _ : state) {
    for (int st = 1; st <= 10000; ++st) {
      const int index = st - 1;
      benchmark::DoNotOptimize(s.sm->StageClearKill(index));
      benchmark::DoNotOptimize(StageManager::NormalStageMapIndex(index));
      benchmark::DoNotOptimize(s.pool->EnemyHP(0, st));
      benchmark::DoNotOptimize(s.pool->BossHP(0, st));
      benchmark::DoNotOptimize(s.pool->biEnemyDefense(0, st));
      benchmark::DoNotOptimize(s.pool->EnemyGetGold(st));
      benchmark::DoNotOptimize(s.pool->EnemyGetExp(st));
      benchmark::DoNotOptimize(s.pool->EnemyGetEnchantStone(st));
      benchmark::DoNotOptimize(s.pool->StageDropGrade(index));
      benchmark::DoNotOptimize(s.pool->StageDropPer());
    }
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_StageFormulas_1_to_10000)->Unit(benchmark::kMillisecond);

// The primitive under them: the same float curves without F0 or big integers.
void BM_FloatCurves_1_to_10000(benchmark::State& state) {
  for (auto _ : state) {
    for (int st = 1; st <= 10000; ++st) {
      const float s = static_cast<float>(st);
      benchmark::DoNotOptimize(powf(s * 0.55f, 3.36f));
      benchmark::DoNotOptimize(powf(s * 0.6f, 2.6f));
      benchmark::DoNotOptimize(ceilf(powf(s * 1.06f, 1.015f) + 2.0f));
      benchmark::DoNotOptimize(floorf(s * 0.2f + 2.0f));
    }
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FloatCurves_1_to_10000)->Unit(benchmark::kMillisecond);

// The chapter walk alone (it loops over chapters).
void BM_ChapterWalk_1_to_10000(benchmark::State& state) {
  for (auto _ : state)
    for (int index = 0; index < 10000; ++index) benchmark::DoNotOptimize(StageFormulas::NormalStageChapterIndex(index));
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ChapterWalk_1_to_10000)->Unit(benchmark::kMicrosecond);

}  // namespace
