// Engine frame cost: an empty scene and 500 active components, with a heap-allocation count
// per idle frame (the engine itself must allocate nothing once warmed up).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/Engine.h"
#include "engine/HeadlessHost.h"

#include "alloc_counter.h"
using bench::Allocations;

namespace {
struct Spinner : engine::Component {
  float angle = 0;
  void Update() override { angle += engine::Time::deltaTime * 90.0f; }
};

void BuildScene(int components) {
  engine::BuildScope scope;
  auto* root = engine::GameObject::Create("Root");
  for (int i = 0; i < components; ++i) {
    auto* o = engine::GameObject::Create("obj", root);
    o->AddComponent<Spinner>();
  }
}

void RunFrames(benchmark::State& state, int components) {
  engine::HeadlessHost host;
  BuildScene(components);
  host.Step(10);  // warm up
  long before = Allocations();
  long frames = 0;
  for (auto _ : state) {
    engine::Frame::Run(1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(Allocations() - before) / static_cast<double>(frames ? frames : 1));
}
}  // namespace

static void BM_IdleFrameEmptyScene(benchmark::State& state) { RunFrames(state, 0); }
static void BM_IdleFrame500Components(benchmark::State& state) { RunFrames(state, 500); }
BENCHMARK(BM_IdleFrameEmptyScene);
BENCHMARK(BM_IdleFrame500Components);
