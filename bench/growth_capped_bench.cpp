// The play scene's full-wave frame with every growth source capped (promotion grade 7 with
// every slot at grade 5 in every preset, the altar's nine slots at grade 5, collection level
// 200, all seven costumes at their last level, all forty milestones claimed at level 14300)
// against a new player's, in the same run: time per frame of each and their ratio (the goal is
// within 1.1x). Both stand at a far stage, where even the capped hero leaves the wave alive.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "battle/EnemyContainer.h"
#include "battle/StageManager.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "engine/Scene.h"
#include "growth/CostumeManager.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "scenes/Scenes.h"
#include "../tests/online/SignInSupport.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFarStage = 3000;  // far enough that even the capped hero leaves the wave alive

void StoreCapped() {
  DataManager::PLAYER_LEVEL = 14300;
  DataManager::PROMOTION_GRADE_INDEX = 7;
  const std::string kinds = "{\"t\":[0,1,2,3,4,5,6,7,8,9]}", grades = "{\"t\":[5,5,5,5,5,5,5,5,5,5]}";
  for (const TextProperty* p : {&DataManager::PROMOTION_OPTION_STAT_INDEX_01, &DataManager::PROMOTION_OPTION_STAT_INDEX_02,
                                &DataManager::PROMOTION_OPTION_STAT_INDEX_03})
    *p = kinds;
  for (const TextProperty* p : {&DataManager::PROMOTION_OPTION_STAT_GRADE_01, &DataManager::PROMOTION_OPTION_STAT_GRADE_02,
                                &DataManager::PROMOTION_OPTION_STAT_GRADE_03})
    *p = grades;
  DataManager::DRAGON_ALTAR_DRAGON_STONE_EXP = 3427750;
  DataManager::DRAGON_ALTAR_OPTION_INDEX = "{\"t\":[0,1,2,3,10,11,6,7,8]}";
  DataManager::DRAGON_ALTAR_OPTION_GRADE = "{\"t\":[5,5,5,5,5,5,5,5,5]}";
  DataManager::COLLECTION_LEVEL = 199;
  for (int n = 1; n <= 7; ++n) {
    const std::string s = (n < 10 ? "0" : "") + std::to_string(n);
    DataManager::SetInt(*DataManager::FindByKey("COLLECTION_COSTUME_GET_" + s), 1);
    DataManager::SetInt(*DataManager::FindByKey("COSTUME_ENCHANT_" + s), CostumeManager::iCostumeEnchantMaxLevel);
  }
  std::string all = "{\"t\":[1";
  for (int i = 1; i < 40; ++i) all += ",1";
  DataManager::LEVEL_REWARD_GET = all + "]}";
}

struct Scene {
  engine::HeadlessHost host;
  explicit Scene(bool capped) {
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::Random::Seed(42);
    engine::SceneManager::ClearRegistry();
    RegisterGameScenes();
    testing_support::InstallScriptedOnline();
    DataManager::NEW_PLAYER = 1;
    DataManager::NORMAL_STAGE_INDEX = kFarStage;
    DataManager::NORMAL_STAGE_CLEAR_INDEX = kFarStage;
    DataManager::BOSS_AUTO = 0;
    for (const TextProperty* p : {&DataManager::PLAYER_GOLD, &DataManager::PLAYER_RUBY, &DataManager::PLAYER_SAPPHIRE,
                                  &DataManager::PLAYER_ENCHANTSTONE, &DataManager::PLAYER_DRAGONCRYSTAL,
                                  &DataManager::PLAYER_MILEAGE, &DataManager::PLAYER_MEDAL, &DataManager::PLAYER_EXP})
      *p = "0";
    if (capped) StoreCapped();
    else DataManager::PLAYER_LEVEL = 1;
    host.LoadScene(1);
    host.Step(30);
    testing_support::SignInToGameStart(host);
    host.Click("IntroCanvas/GameStartBtn");
    host.StepUntil([] { return engine::SceneManager::GetActiveScene().buildIndex == 2; }, 10, kDt);
    host.StepSeconds(20, kDt);
  }
  ~Scene() { engine::SceneManager::ClearRegistry(); }
};

double SecondsFor(int frames) {
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) engine::Frame::Run(kDt);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double Alive() {
  auto* c = engine::FindObjectOfType<EnemyContainer>();
  return c ? static_cast<double>(c->AliveCount()) : -1;
}

void BM_CappedGrowthVsNewPlayer(benchmark::State& state) {
  constexpr int kFrames = 1200;
  double fresh = 0, capped = 0, freshAlive = 0, cappedAlive = 0;
  long frames = 0;
  {
    Scene warm(false);  // first-build costs (fonts, glyphs, caches) fall on neither side
    SecondsFor(kFrames);
  }
  for (auto _ : state) {
    {
      Scene s(false);
      fresh += SecondsFor(kFrames);
      freshAlive = Alive();
    }
    {
      Scene s(true);
      capped += SecondsFor(kFrames);
      cappedAlive = Alive();
    }
    frames += kFrames;
  }
  const double n = static_cast<double>(frames ? frames : 1);
  state.counters["new_player_us_per_frame"] = fresh / n * 1e6;
  state.counters["capped_us_per_frame"] = capped / n * 1e6;
  state.counters["capped_over_new_player"] = fresh > 0 ? capped / fresh : 0;
  state.counters["new_player_enemies"] = freshAlive;
  state.counters["capped_enemies"] = cappedAlive;
}

}  // namespace

BENCHMARK(BM_CappedGrowthVsNewPlayer)->Unit(benchmark::kMillisecond)->Iterations(3);
