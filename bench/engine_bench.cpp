// Engine frame cost: an empty scene and 500 active components, with a heap-allocation count
// per idle frame (the engine itself must allocate nothing once warmed up).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/Engine.h"
#include "engine/HeadlessHost.h"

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
  long before = g_allocs.load();
  long frames = 0;
  for (auto _ : state) {
    engine::Frame::Run(1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(g_allocs.load() - before) / static_cast<double>(frames ? frames : 1));
}
}  // namespace

static void BM_IdleFrameEmptyScene(benchmark::State& state) { RunFrames(state, 0); }
static void BM_IdleFrame500Components(benchmark::State& state) { RunFrames(state, 500); }
BENCHMARK(BM_IdleFrameEmptyScene);
BENCHMARK(BM_IdleFrame500Components);
