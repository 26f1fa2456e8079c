// The summon draw against the primitive under it, in the same run: 10^6 draws of one item
// (a grade roll and a star roll over the odds table) against 2 x 10^6 raw uniform integers
// of the platform's random source. The ratio should stay at most about 1.5; the counter
// "allocs_per_draw" must read 0.
//
//   BM_SummonDraw      10^6 iProbabilityGrade at LV.15 (top-item flags set)
//   BM_RawRandomRange  2 x 10^6 platform::Random::Range(1, 1000001)
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "economy/ProbabilityTableManager.h"
#include "economy/SummonManager.h"
#include "platform/Random.h"

namespace {

constexpr int kDraws = 1000000;

void BM_SummonDraw(benchmark::State& state) {
  platform::Random::ClearScript();
  platform::Random::Seed(5);
  SummonManager::iGacha_24_Flag = {1, 1, 1};
  long allocs = 0;
  for (auto _ : state) {
    const long before = bench::Allocations();
    int sum = 0;
    for (int i = 0; i < kDraws; ++i) sum += ProbabilityTableManager::iProbabilityGrade(i % 3, 14);
    allocs += bench::Allocations() - before;
    benchmark::DoNotOptimize(sum);
  }
  state.counters["allocs_per_draw"] = static_cast<double>(allocs) / (static_cast<double>(state.iterations()) * kDraws);
}
BENCHMARK(BM_SummonDraw)->Unit(benchmark::kMillisecond);

void BM_RawRandomRange(benchmark::State& state) {
  platform::Random::ClearScript();
  platform::Random::Seed(5);
  for (auto _ : state) {
    int sum = 0;
    for (int i = 0; i < 2 * kDraws; ++i) sum += platform::Random::Range(1, 1000001);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_RawRandomRange)->Unit(benchmark::kMillisecond);

}  // namespace
