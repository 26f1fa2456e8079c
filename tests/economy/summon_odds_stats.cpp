// The draw against its table over a million seeded draws per level: every grade within 5σ
// of N·p (LV.5-8's 신화 band counted as 전설), grades of 0 ppm never drawn, star tiers in
// their weights, and the same seed giving the same items.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "economy/ProbabilityTableManager.h"
#include "economy/SummonManager.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Statics.h"

namespace {

constexpr int kDraws = 1000000;

void ExpectWithinFiveSigma(int64_t seen, double p, const char* what, int level) {
  const double mean = kDraws * p, sigma = std::sqrt(kDraws * p * (1 - p));
  if (p == 0) {
    EXPECT_EQ(seen, 0) << what << " at level " << level;
    return;
  }
  EXPECT_LE(std::abs(static_cast<double>(seen) - mean), 5 * sigma)
      << what << " at level " << level << ": " << seen << " against " << mean;
}

}  // namespace

TEST(SummonOdds, MillionDrawsPerLevelFollowTheTable) {
  platform::ResetAllStatics();
  platform::Random::ClearScript();
  SummonManager::iGacha_24_Flag = {1, 1, 1};  // no first-top replacement in the count
  for (int level : {0, 4, 8, 14}) {
    platform::Random::Seed(1000 + static_cast<uint64_t>(level));
    std::array<int64_t, 6> grades{};
    std::array<int64_t, 4> tiers{};
    for (int i = 0; i < kDraws; ++i) {
      const int item = ProbabilityTableManager::iProbabilityGrade(0, level);
      ++grades[static_cast<size_t>(item / 4)];
      ++tiers[static_cast<size_t>(item % 4)];
    }
    std::array<double, 6> p{};
    for (int g = 0; g < 6; ++g) p[static_cast<size_t>(g)] = ProbabilityTableManager::iProbabilityValue_01(level, g) / 1e6;
    if (level >= 4 && level <= 7) {
      p[4] += p[5];
      p[5] = 0;
    }
    for (int g = 0; g < 6; ++g) ExpectWithinFiveSigma(grades[static_cast<size_t>(g)], p[static_cast<size_t>(g)], "grade", level);
    for (int t = 0; t < 4; ++t)
      ExpectWithinFiveSigma(tiers[static_cast<size_t>(t)], ProbabilityTableManager::iProbabilityValue_02(t) / 100.0, "tier", level);
  }
}

TEST(SummonOdds, SameSeedSameItems) {
  platform::SetPrefs(platform::MakeMemoryPrefStore());  // the first top item is stored
  platform::ResetAllStatics();
  platform::Random::ClearScript();
  auto run = [] {
    SummonManager::iGacha_24_Flag = {0, 0, 0};
    platform::Random::Seed(99);
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < 20000; ++i) h = (h ^ static_cast<uint64_t>(ProbabilityTableManager::iProbabilityGrade(i % 3, 14))) * 1099511628211ull;
    return h;
  };
  EXPECT_EQ(run(), run());
}
