// Desktop renderer and the game's main thread in a real SDL window (a private Xvfb when no
// DISPLAY is given; without either it says so and skips). Each figure reads against the floor
// measured in the same run: clearing and presenting the window.
//   Busy frame (about 40 texts, 100 sprites, 20 panels): our share (scene walk, text layout
//   and text cache, SDL's command queue) apart from the present, where a software GL driver
//   does most of the work; the text cache: an unchanged frame renders no text again.
//   Main screen of the game, mid-fight: main-thread CPU per frame split into the game frame,
//   our drawing and the present; then the paced window loop shown and hidden (a hidden
//   window plays on but draws nothing), as process CPU per frame against the floor's.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <memory>
#include <string>

#include "../tests/app/VirtualDisplay.h"
#include "engine/Engine.h"
#include "engine/sdl/SdlApp.h"
#include "engine/SpriteNames.h"
#include "engine/AudioRecipes.h"
#include "engine/Screen.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "online/OnlineSetup.h"
#include "scenes/IdlePlayer.h"
#include "scenes/Scenes.h"
#include "ui/SmallWidgets.h"

namespace {
using namespace engine;

enum class Built { None, Busy, MainScreen };

struct Fixture {
  std::unique_ptr<testing_support::VirtualDisplay> display;
  engine::sdl::App app;
  std::vector<Text*> counters;
  bool ok = false;
  Built built = Built::None;
};
Fixture* g = nullptr;

double Seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
double ThreadCpu() { return Seconds(CLOCK_THREAD_CPUTIME_ID); }
// The software GL driver draws on threads of its own, so window figures count the process.
double ProcessCpu() { return Seconds(CLOCK_PROCESS_CPUTIME_ID); }

benchmark::Counter PerFrameMs(double seconds) {
  return benchmark::Counter(seconds * 1e3, benchmark::Counter::kAvgIterations);
}

void BuildBusyScene() {
  BuildScope scope;
  GameObject* cam = GameObject::Create("Camera");
  cam->AddComponent<Camera>();
  for (int i = 0; i < 100; ++i) {
    GameObject* o = GameObject::Create("Sprite" + std::to_string(i));
    o->transform.SetLocalPosition({-5.5f + (i % 10) * 1.2f, -4.5f + (i / 10) * 1.0f});
    auto* s = o->AddComponent<SpriteRenderer>();
    const std::string names[5] = {sprites::HeroName(i % 8), sprites::EnemyName(i % 5, i % 4), "fx_hit",
                                  sprites::BossName(i % 5), "cloud_" + std::to_string(i % 5)};
    s->sprite = names[i % 5];
    s->size = {1.1f, 1.1f};
    s->sortingOrder = i % 7;
    if (i % 9 == 0) s->SetFloat("_HitEffectBlend", 0.5f);
  }
  GameObject* canvas = CreateCanvas("Canvas");
  for (int i = 0; i < 20; ++i) {
    GameObject* p = CreateUIObject("Panel" + std::to_string(i), canvas);
    p->rect->SetRect(12 + (i % 4) * 176, 770 + (i / 4) * 100, 168, 92);
    auto* img = p->AddComponent<Image>();
    img->color = Color::Hex(0x262B4F);
    img->cornerRadius = 16;
    img->outlineColor = Color::Hex(0x3A4172);
    img->outlineWidth = 2;
    for (int k = 0; k < 2; ++k) {
      GameObject* t = CreateUIObject("Text" + std::to_string(k), p);
      t->rect->SetRect(8, 6 + k * 42, 152, 40);
      auto* txt = t->AddComponent<Text>();
      txt->fontSize = k ? 22 : 26;
      txt->bold = k == 0;
      txt->SetText(k ? std::to_string(1250 * (i + 1)) + " 골드" : "강화 " + std::to_string(i + 1) + "단계");
      g->counters.push_back(txt);
    }
  }
}

void SetUpOnce() {
  if (g) return;
  g = new Fixture;
  g->display = std::make_unique<testing_support::VirtualDisplay>();
  std::string error;
  engine::sdl::AppOptions opt;
  opt.audio = false;
  if (!g->display->ok() || !g->app.Open(opt, &error)) {
    std::fprintf(stderr, "render_bench: no display (%s); skipped\n", error.empty() ? "no DISPLAY, no Xvfb" : error.c_str());
    return;
  }
  g->ok = true;
}

void EnsureBusy() {
  SetUpOnce();
  if (!g->ok || g->built == Built::Busy) return;
  Frame::ResetAll();
  g->counters.clear();
  BuildBusyScene();
  for (int i = 0; i < 3; ++i) g->app.StepFixed(1.0f / 60.0f);  // paints sprites, renders texts once
  g->built = Built::Busy;
}

// The game from a new player (memory store, fixed seed), played by the idle player until the
// main screen has been up for ten seconds: the hero fights, the gauge fills, numbers fly.
void EnsureMainScreen() {
  SetUpOnce();
  if (!g->ok || g->built == Built::MainScreen) return;
  Frame::ResetAll();
  g->counters.clear();
  platform::SetPrefs(platform::MakeMemoryPrefStore());
  platform::Random::Seed(1);
  AudioRecipes::RegisterAll();
  SceneManager::ClearRegistry();
  InstallMemoryOnline();  // the automatic play's in-memory service, fresh each run
  RegisterGameScenes();
  SceneManager::LoadScene(0);
  IdlePlayer player;
  auto* r = g->app.renderer();
  r->SetFramesOn(false);
  int upFor = 0;
  for (int i = 0; i < 60 * 120 && upFor < 60 * 10; ++i) {
    player.Act();
    g->app.StepFixed(1.0f / 60.0f);
    if (SceneManager::GetActiveScene().buildIndex == 2 && StageManager::instance) ++upFor;
  }
  r->SetFramesOn(true);
  g->app.StepFixed(1.0f / 60.0f);
  g->built = Built::MainScreen;
  if (upFor < 60 * 10) std::fprintf(stderr, "render_bench: the main screen never came up\n");
}

bool MainScreenUp(benchmark::State& state) {
  if (!g->ok) state.SkipWithError("no display");
  else if (!StageManager::instance || !CharacterInfo::instance) state.SkipWithError("the main screen is not up");
  else return true;
  return false;
}

void Label(benchmark::State& state) {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(g->app.renderer()->sdl(), &info);
  state.SetLabel(info.name ? info.name : "?");
}

// The busy frame with nothing changed: every text is drawn from its cached texture.
// ours_ms is our share (layout, scene walk, text cache, SDL's queue), present_ms the rest.
void BM_BusyFrame(benchmark::State& state) {
  EnsureBusy();
  if (!g->ok) { state.SkipWithError("no display"); return; }
  auto* r = g->app.renderer();
  int64_t renders = 0, draws = 0, sprites = 0, frames = 0;
  double ours = 0, present = 0;
  for (auto _ : state) {
    double t0 = ThreadCpu();
    ApplyLayouts();
    r->Draw();
    double t1 = ThreadCpu();
    SDL_RenderPresent(r->sdl());
    double t2 = ThreadCpu();
    ours += t1 - t0;
    present += t2 - t1;
    renders += r->stats().textRenders;
    draws += r->stats().textDraws;
    sprites += r->stats().sprites;
    ++frames;
  }
  state.counters["text_renders_per_frame"] = double(renders) / frames;
  state.counters["text_cache_hits_per_frame"] = double(draws) / frames;
  state.counters["sprites_per_frame"] = double(sprites) / frames;
  state.counters["ours_ms"] = PerFrameMs(ours);
  state.counters["present_ms"] = PerFrameMs(present);
  Label(state);
}

// Our share of the busy frame: the scene walk, text layout and SDL's command queue; the
// driver's work at present (a software GL under Xvfb) is left out of the timing.
void BM_BusyFrameSubmitOnly(benchmark::State& state) {
  EnsureBusy();
  if (!g->ok) { state.SkipWithError("no display"); return; }
  auto* r = g->app.renderer();
  for (auto _ : state) {
    ApplyLayouts();
    r->Draw();
    state.PauseTiming();
    SDL_RenderPresent(r->sdl());
    state.ResumeTiming();
  }
  Label(state);
}

// The same frame while ten labels change every frame (a ticking counter), for comparison.
void BM_BusyFrameTenTextsChanging(benchmark::State& state) {
  EnsureBusy();
  if (!g->ok) { state.SkipWithError("no display"); return; }
  auto* r = g->app.renderer();
  static int64_t tick = 0;  // unique texts across runs, so every change is a new text
  int64_t renders = 0, frames = 0;
  for (auto _ : state) {
    ++tick;
    for (int i = 0; i < 10; ++i) g->counters[i * 4 + 1]->SetText(std::to_string(tick * 10 + i) + " 골드");
    ApplyLayouts();
    r->RenderFrame();
    renders += r->stats().textRenders;
    ++frames;
  }
  state.counters["text_renders_per_frame"] = double(renders) / frames;
  Label(state);
}

// The floor under both: clearing and presenting the window.
void BM_ClearAndPresent(benchmark::State& state) {
  SetUpOnce();
  if (!g->ok) { state.SkipWithError("no display"); return; }
  SDL_Renderer* sdl = g->app.renderer()->sdl();
  double cpu0 = ProcessCpu();
  for (auto _ : state) {
    SDL_SetRenderDrawColor(sdl, 27, 31, 59, 255);
    SDL_RenderClear(sdl);
    SDL_RenderPresent(sdl);
  }
  state.counters["process_cpu_ms"] = PerFrameMs(ProcessCpu() - cpu0);
  Label(state);
}

// The game's main thread per frame on the main screen mid-fight, unpaced: game_ms is the
// engine frame (every phase, layouts), draw_ms our drawing and present_ms the present.
void BM_MainScreenFrame(benchmark::State& state) {
  EnsureMainScreen();
  if (!MainScreenUp(state)) return;
  auto* r = g->app.renderer();
  double game = 0, draw = 0, present = 0;
  for (auto _ : state) {
    double t0 = ThreadCpu();
    r->SetFramesOn(false);
    Frame::Run(1.0f / 60.0f);
    r->SetFramesOn(true);
    double t1 = ThreadCpu();
    r->Draw();
    double t2 = ThreadCpu();
    SDL_RenderPresent(r->sdl());
    double t3 = ThreadCpu();
    game += t1 - t0;
    draw += t2 - t1;
    present += t3 - t2;
  }
  state.counters["game_ms"] = PerFrameMs(game);
  state.counters["draw_ms"] = PerFrameMs(draw);
  state.counters["present_ms"] = PerFrameMs(present);
  state.counters["main_thread_ms"] = PerFrameMs(game + draw + present);
  state.counters["own_ms"] = PerFrameMs(game + draw);  // ours, apart from the present
  state.counters["own_ms_target"] = 1.0;
  Label(state);
}

// The window's own loop at 60 frames a second (pacing included), shown or hidden: process
// CPU per frame, and the share of one core it keeps busy.
void WindowLoop(benchmark::State& state, bool hidden) {
  EnsureMainScreen();
  if (!MainScreenUp(state)) return;
  Time::vSyncCount = 0;
  Time::targetFrameRate = 60;
  if (hidden) SDL_HideWindow(g->app.window());
  g->app.Step();  // the first delta covers the time since the last step
  double cpu0 = ProcessCpu(), wall0 = Seconds(CLOCK_MONOTONIC);
  for (auto _ : state) g->app.Step();
  double cpu = ProcessCpu() - cpu0, wall = Seconds(CLOCK_MONOTONIC) - wall0;
  if (hidden) SDL_ShowWindow(g->app.window());
  state.counters["process_cpu_ms"] = PerFrameMs(cpu);
  state.counters["core_share"] = wall > 0 ? cpu / wall : 0;
  if (hidden) state.counters["core_share_target"] = 0.05;  // a hidden window plays on, near idle
  Label(state);
}
void BM_ShownWindowLoop(benchmark::State& state) { WindowLoop(state, false); }
void BM_HiddenWindowLoop(benchmark::State& state) { WindowLoop(state, true); }

BENCHMARK(BM_ClearAndPresent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyFrameSubmitOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyFrameTenTextsChanging)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainScreenFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShownWindowLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HiddenWindowLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Own main, so the window closes (and a private Xvfb stops) after the runs.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g) {
    g->app.Close();
    g->display.reset();
  }
  return 0;
}
