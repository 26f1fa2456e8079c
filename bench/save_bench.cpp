// Commits the save makes in a game-hour of headless play: today's per-frame transaction
// against one commit per guarded write (the store's immediate mode), on the same SQLite file
// layout. The idle player of the headless program plays (it signs in as a new guest on the
// in-memory service, presses Game Start and switches on the automatic boss); each iteration
// plays one game-minute of the play scene, and the counters scale to a game-hour. A run that
// does not reach the play scene, or saves nothing there, fails.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/AudioRecipes.h"
#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "engine/TextMetrics.h"
#include "online/OnlineSetup.h"
#include "platform/PrefStore.h"
#include "platform/Settings.h"
#include "scenes/IdlePlayer.h"
#include "scenes/SaveStore.h"
#include "scenes/Scenes.h"

namespace {

struct Folder {
  std::string dir;
  Folder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "harudan-savebench-XXXXXX").string();
    char* p = mkdtemp(tmpl.data());
    dir = p ? p : tmpl;
  }
  ~Folder() {
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void PlayMinutes(benchmark::State& state, bool perFrame) {
  Folder folder;
  platform::Settings::Reset();
  engine::TextMetrics::Init();
  engine::AudioRecipes::RegisterAll();
  SaveStore::Open(folder.dir);
  (void)SaveStore::TakePendingNotice();
  platform::Prefs().SetDeferred(perFrame);
  engine::SceneManager::ClearRegistry();
  InstallMemoryOnline();
  RegisterGameScenes();
  engine::HeadlessHost host;
  host.LoadScene(0);
  const float dt = 1.0f / 60.0f;
  IdlePlayer player;
  auto frame = [&] {
    player.Act();
    engine::Frame::Run(dt);
  };
  for (int f = 0; f < 60 * 60 && !(engine::SceneManager::GetActiveScene().buildIndex == 2 && player.bossAutoOn()); ++f)
    frame();
  if (engine::SceneManager::GetActiveScene().buildIndex != 2) {
    state.SkipWithError("the play scene was not reached within a game-minute");
    engine::TextMetrics::Shutdown();
    return;
  }
  const int64_t start = platform::Prefs().Commits();
  double minutes = 0;
  for (auto _ : state) {
    for (int f = 0; f < 3600; ++f) frame();
    minutes += 1;
  }
  const double commits = static_cast<double>(platform::Prefs().Commits() - start);
  if (commits <= 0) state.SkipWithError("the play scene saved nothing");
  state.counters["commits_per_game_hour"] = commits / minutes * 60.0;
  state.counters["game_minutes"] = minutes;
  engine::TextMetrics::Shutdown();
}

void BM_SaveCommits_PerFrame(benchmark::State& state) { PlayMinutes(state, true); }
void BM_SaveCommits_PerWrite(benchmark::State& state) { PlayMinutes(state, false); }

}  // namespace

BENCHMARK(BM_SaveCommits_PerFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaveCommits_PerWrite)->Unit(benchmark::kMillisecond)->Iterations(5);
