// Desktop renderer: CPU time of a busy frame (about 40 texts, 100 sprites, 20 panels) in a
// real SDL window, against the frame's floor (clear and present of an empty canvas), and the
// text cache: a frame whose texts did not change renders none of them again.
// Runs under the DISPLAY given, or a private Xvfb; without either it says so and skips.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "../tests/app/VirtualDisplay.h"
#include "engine/Engine.h"
#include "engine/sdl/SdlApp.h"
#include "engine/SpriteNames.h"

namespace {
using namespace engine;

struct Fixture {
  std::unique_ptr<testing_support::VirtualDisplay> display;
  engine::sdl::App app;
  std::vector<Text*> counters;
  bool ok = false;
};
Fixture* g = nullptr;

void BuildBusyScene() {
  BuildScope scope;
  GameObject* cam = GameObject::Create("Camera");
  cam->AddComponent<Camera>();
  for (int i = 0; i < 100; ++i) {
    GameObject* o = GameObject::Create("Sprite" + std::to_string(i));
    o->transform.localPosition = {-5.5f + (i % 10) * 1.2f, -4.5f + (i / 10) * 1.0f};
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
      txt->text = k ? std::to_string(1250 * (i + 1)) + " 골드" : "강화 " + std::to_string(i + 1) + "단계";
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
  BuildBusyScene();
  for (int i = 0; i < 3; ++i) g->app.StepFixed(1.0f / 60.0f);  // paints sprites, renders texts once
  g->ok = true;
}

void Label(benchmark::State& state) {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(g->app.renderer()->sdl(), &info);
  state.SetLabel(info.name ? info.name : "?");
}

// The busy frame with nothing changed: every text is drawn from its cached texture.
void BM_BusyFrame(benchmark::State& state) {
  SetUpOnce();
  if (!g->ok) { state.SkipWithError("no display"); return; }
  auto* r = g->app.renderer();
  int64_t renders = 0, draws = 0, sprites = 0, frames = 0;
  for (auto _ : state) {
    ApplyLayouts();
    r->RenderFrame();
    renders += r->stats().textRenders;
    draws += r->stats().textDraws;
    sprites += r->stats().sprites;
    ++frames;
  }
  state.counters["text_renders_per_frame"] = double(renders) / frames;
  state.counters["text_cache_hits_per_frame"] = double(draws) / frames;
  state.counters["sprites_per_frame"] = double(sprites) / frames;
  Label(state);
}

// Our share of the busy frame: the scene walk, text layout and SDL's command queue; the
// driver's work at present (a software GL under Xvfb) is left out of the timing.
void BM_BusyFrameSubmitOnly(benchmark::State& state) {
  SetUpOnce();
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
  SetUpOnce();
  if (!g->ok) { state.SkipWithError("no display"); return; }
  auto* r = g->app.renderer();
  static int64_t tick = 0;  // unique texts across runs, so every change is a new text
  int64_t renders = 0, frames = 0;
  for (auto _ : state) {
    ++tick;
    for (int i = 0; i < 10; ++i) g->counters[i * 4 + 1]->text = std::to_string(tick * 10 + i) + " 골드";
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
  for (auto _ : state) {
    SDL_SetRenderDrawColor(sdl, 27, 31, 59, 255);
    SDL_RenderClear(sdl);
    SDL_RenderPresent(sdl);
  }
  Label(state);
}

BENCHMARK(BM_ClearAndPresent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyFrameSubmitOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyFrameTenTextsChanging)->Unit(benchmark::kMillisecond);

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
