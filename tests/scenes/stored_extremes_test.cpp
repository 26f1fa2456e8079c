// Stored artifact levels and copies at the ends of the int range (a hand-edited store with
// valid checks, or a cloud row): the title loader holds them to their ranges, and the sums that
// read unclamped values (a restore sets them directly) never wrap. Run under the sanitizers,
// a wrap stops the test.
#include <gtest/gtest.h>

#include <climits>

#include "battle/CombatFormulas.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/GuardedStore.h"
#include "economy/SummonManager.h"
#include "growth/ArtifactManager.h"
#include "growth/UpgradeManager.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "scenes/IntroManager.h"

TEST(StoredExtremes, TheLoaderHoldsArtifactLevelsAndCopiesToTheirRanges) {
  platform::SetPrefs(platform::MakeMemoryPrefStore());
  GuardedStore::SetInt("ARTIFACT_LEVEL_01", INT_MAX);
  GuardedStore::SetInt("ARTIFACT_COUNT_01", INT_MIN);
  GuardedStore::SetInt("ARTIFACT_LEVEL_02", INT_MIN);
  GuardedStore::SetInt("ARTIFACT_COUNT_02", INT_MAX);
  GuardedStore::SetInt("ARTIFACT_LEVEL_03", 7);
  GuardedStore::SetInt("ARTIFACT_COUNT_03", 2);
  IntroManager::AwakeInit_ArtifactData();
  EXPECT_EQ(ArtifactManager::m_iSetArtifactLevel[0], 3000);
  EXPECT_EQ(ArtifactManager::m_iSetArtifactCount[0], INT_MIN);  // below 0: frozen, kept
  EXPECT_EQ(ArtifactManager::ArtifactRoom(0), 3000LL - 3000 - INT_MIN);
  EXPECT_EQ(ArtifactManager::m_iSetArtifactLevel[1], INT_MIN);
  EXPECT_EQ(ArtifactManager::m_iSetArtifactCount[1], INT_MAX - 1000);
  EXPECT_EQ(ArtifactManager::GetArtifactTotalCount(1), INT_MIN + (INT_MAX - 1000));
  EXPECT_EQ(ArtifactManager::m_iSetArtifactLevel[2], 7);  // values in range are kept as they are
  EXPECT_EQ(ArtifactManager::m_iSetArtifactCount[2], 2);
  EXPECT_FLOAT_EQ(ArtifactManager::fArtifactAbilityStat(0), 900000.0f);
}

TEST(StoredExtremes, RoomAndAttackSumsOfUnclampedValuesDoNotWrap) {
  // Artifact 0 at the top of the range with copies at the bottom: its room is 3000 - INT_MIN
  // wrapped in 32 bits; artifact 1 the other way round.
  ArtifactManager::m_iSetArtifactLevel[0] = 0;
  ArtifactManager::m_iSetArtifactCount[0] = INT_MIN;
  ArtifactManager::m_iSetArtifactLevel[1] = INT_MAX;
  ArtifactManager::m_iSetArtifactCount[1] = INT_MAX;
  for (int i = 2; i < ArtifactManager::kCount; ++i)
    ArtifactManager::m_iSetArtifactLevel[static_cast<size_t>(i)] = ArtifactManager::iArtifactMaxLevel[static_cast<size_t>(i)];
  EXPECT_EQ(ArtifactManager::ArtifactRoom(0), 3000LL - INT_MIN);
  EXPECT_LT(ArtifactManager::ArtifactRoom(1), 0);
  SummonManager summon;
  EXPECT_EQ(summon.ArtifactSummonPrice(0), 500);
  EXPECT_EQ(summon.ArtifactSummonPrice(1), 5000);
  EXPECT_TRUE(ArtifactManager::bSummonPossibleFlag(1));
  platform::Random::Seed(1);
  EXPECT_EQ(ArtifactManager::GetSummonGetIndex(1), std::vector<int>(11, 0));

  // The attack percent: an artifact level of INT_MAX reads as INT_MAX whole percent, and the
  // equipment and promotion parts add to it instead of wrapping below zero.
  ArtifactManager::m_iSetArtifactLevel[0] = INT_MAX;
  CombatFormulas::RankBonus b;
  b.artifact0 = ArtifactManager::fArtifactAbilityStat(0);
  b.equip00 = 500;
  b.promotion0 = 300;
  EXPECT_GT(CombatFormulas::RankPercentSum(b), 2147483647.0f);
  EXPECT_GT(ArtifactManager::fArtifactAbilityStat(0, 1), 0.0f);
}

// Stat points raised near the top by rewards, then a level gain: the points saturate. A
// negative stored count reads as 0 at load.
TEST(StoredExtremes, StatPointsOfALevelGainSaturate) {
  platform::SetPrefs(platform::MakeMemoryPrefStore());
  DataManager::UPGRADE_STAT_POINT = INT_MIN;
  UpgradeManager::LoadStoredLevels();
  EXPECT_EQ(UpgradeManager::iStatPoint, 0);
  UpgradeManager::iStatPoint = INT_MAX - 1;
  CharacterInfo info;
  info.current_level = 1;
  info.CurrentLevel(5);
  EXPECT_EQ(UpgradeManager::iStatPoint, INT_MAX);
  EXPECT_EQ(DataManager::UPGRADE_STAT_POINT.get(), INT_MAX);
}
