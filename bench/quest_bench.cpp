// Kills through the quest and mission hooks on the SQLite store: each kill counts daily 2,
// repeat 5, cycle mission 2 and guide step 1 and redraws the banner, as a normal-stage enemy's
// death does. Measured against one guarded write (value, check and key index in one commit)
// on the same store in the same run; the figure is the cost of a kill in guarded writes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/DataManager.h"
#include "data/GuardedStore.h"
#include "economy/MissionManager.h"
#include "economy/QuestManager.h"
#include "economy/QuestScreen.h"
#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "engine/TextMetrics.h"
#include "platform/PrefStore.h"
#include "platform/Settings.h"
#include "platform/Statics.h"

namespace {

struct Folder {
  std::string dir;
  Folder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "harudan-questbench-XXXXXX").string();
    char* p = mkdtemp(tmpl.data());
    dir = p ? p : tmpl;
  }
  ~Folder() {
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

constexpr int kKills = 100000;
constexpr int kWrites = 300;

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_QuestKillHooks_VsGuardedWrite(benchmark::State& state) {
  Folder folder;
  platform::Settings::Reset();
  platform::ResetAllStatics();
  platform::SetPrefs(platform::OpenSqlitePrefStore(folder.dir + "/save.db"));
  engine::HeadlessHost host;
  QuestManager* quest = nullptr;
  MissionManager* mission = nullptr;
  MissionManager::iTutorialIndex = 1;
  MissionManager::iMissionIndex = 2;
  {
    engine::BuildScope scope;
    engine::GameObject* root = engine::GameObject::Create("Managers");
    quest = root->AddComponent<QuestManager>();
    mission = root->AddComponent<MissionManager>();
    BuildMissionBanner(mission);
  }
  quest->AwakeInit_QuestData();
  const int64_t commitsBefore = platform::Prefs().Commits();
  double killSeconds = 0, writeSeconds = 0;
  int64_t kills = 0, writes = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kKills; ++i) {
      quest->IncreaseCount(0, 2, 1);
      quest->IncreaseCount(1, 5, 1);
      mission->MissionCondtionApply(1, 2, 1);
      mission->MissionCondtionApply(0, 1, 1);
    }
    auto t1 = std::chrono::steady_clock::now();
    for (int i = 0; i < kWrites; ++i) GuardedStore::SetInt("BENCH_GUARDED_WRITE", i);
    auto t2 = std::chrono::steady_clock::now();
    killSeconds += Seconds(t1 - t0);
    writeSeconds += Seconds(t2 - t1);
    kills += kKills;
    writes += kWrites;
  }
  const double perKill = killSeconds / static_cast<double>(kills);
  const double perWrite = writeSeconds / static_cast<double>(writes);
  state.counters["guarded_writes_per_kill"] = perKill / perWrite;
  state.counters["ns_per_kill"] = perKill * 1e9;
  state.counters["ns_per_guarded_write"] = perWrite * 1e9;
  // Commits the hooks made, per kill (the throttled writes).
  state.counters["store_commits_per_kill"] =
      static_cast<double>(platform::Prefs().Commits() - commitsBefore - writes) / static_cast<double>(kills);
  benchmark::DoNotOptimize(mission->text_MissionTitle->text().data());
}

}  // namespace

BENCHMARK(BM_QuestKillHooks_VsGuardedWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
