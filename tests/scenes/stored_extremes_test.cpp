// Stored artifact levels and copies at the ends of the int range (a hand-edited store with
// valid checks, or a cloud row): the title loader holds them to their ranges, and the sums that
// read unclamped values (a restore sets them directly) never wrap. Run under the sanitizers,
// a wrap stops the test.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "battle/CharacterController.h"
#include "battle/CombatFormulas.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/GuardedStore.h"
#include "data/Utility.h"
#include "economy/MissionManager.h"
#include "economy/ProbabilityTableManager.h"
#include "economy/ShopManager.h"
#include "economy/SummonManager.h"
#include "growth/ArtifactManager.h"
#include "growth/CollectionManager.h"
#include "growth/CostumeManager.h"
#include "growth/PromotionManager.h"
#include "growth/UISkillManager.h"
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

// Every stored count and level family at each hostile value, loaded through the title's load:
// each reads back inside its range, and the formulas that add to them saturate.
TEST(StoredExtremes, TheTitleLoadHoldsEveryCountAndLevelFamily) {
  struct Family {
    const char* key;
    std::function<int()> loaded;
    int lo, hi;
  };
  const std::vector<Family> families{
      {"SHOP_PACKAGE_BUY_COUNT_01", [] { return ShopManager::iPackageBuyCount[0]; }, 0, INT_MAX},
      {"SHOP_PACKAGE_BUY_COUNT_07", [] { return ShopManager::iPackageBuyCount[6]; }, 0, INT_MAX},
      {"SHOP_PASS_BUY_COUNT_03", [] { return ShopManager::iPassBuyCount[2]; }, 0, INT_MAX},
      {"SHOP_MILEAGE_BUY_COUNT_06", [] { return ShopManager::iMileageBuyCount[5]; }, 0, INT_MAX},
      {"SUMMON_ADS_GACHA_COUNT_2", [] { return SummonManager::iSummonAdsGachaCount[1]; }, 0, INT_MAX},
      {"COLLECTION_EXP", [] { return CollectionManager::iCollectionExp; }, 0, INT_MAX},
      {"COLLECTION_LEVEL", [] { return CollectionManager::iCollectionLevel; }, 0, CollectionManager::iCollectionLevelMax},
      {"COLLECTION_REWARD_STEP_05", [] { return CollectionManager::iCollectionRewardStep[4]; }, 0,
       CollectionManager::iCollectionRewardStepMaxLevel},
      {"COLLECTION_WEAPON_AMOUNT_01", [] { return CollectionManager::iCollectionWeaponAmount[0]; }, 0, INT_MAX},
      {"COLLECTION_RING_AMOUNT_01", [] { return CollectionManager::iCollectionRingAmount[0]; }, 0, INT_MAX},
      {"COLLECTION_NECK_AMOUNT_01", [] { return CollectionManager::iCollectionNeckAmount[0]; }, 0, INT_MAX},
      {"COLLECTION_TICKET_BUY_COUNT_02", [] { return CollectionManager::iShopBuyCount[1]; }, 0, INT_MAX},
      {"MISSION_COUNT_04", [] { return MissionManager::iMissionCount[3]; }, 0, INT_MAX},
      {"COSTUME_EQUIP_INDEX", [] { return CharacterController::iCharacterCostumeIndex; }, 0, CostumeManager::kCostumes},
      {"COSTUME_ENCHANT_03", [] { return CostumeManager::iCostumeEnchantStat[3]; }, 0, CostumeManager::iCostumeEnchantMaxLevel},
      {"PROMOTION_GRADE_INDEX", [] { return PromotionManager::iPromotionGradeIndex; }, 0, 7},
      {"NORMAL_STAGE_CLEAR_INDEX", [] { return StageManager::iStageClearIndex; }, 0, StageManager::kMaxStageIndex},
      {"UPGRADE_ENCHANT_LEVEL_02", [] { return UpgradeManager::GetUpgradeLevel(0, 1); }, 1, UpgradeManager::iUpgradeMaxLevel(0, 1)},
      {"UPGRADE_STAT_LEVEL_08", [] { return UpgradeManager::GetUpgradeLevel(1, 7); }, 1, UpgradeManager::iUpgradeMaxLevel(1, 7)},
      {"COLLECTION_NECK_AMOUNT_24", [] { return CollectionManager::iCollectionNeckAmount[23]; }, 0, INT_MAX},
      {"UPGRADE_STAT_POINT", [] { return UpgradeManager::iStatPoint; }, 0, INT_MAX},
  };
  for (const int hostile : {INT_MIN, -1, INT_MAX}) {
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    IntroManager::AwakeInit_All();  // the new player's set-up first, as a real first start
    for (const Family& f : families) GuardedStore::SetInt(f.key, hostile);
    for (const char* exp : {"WEAPON_SUMMON_EXP", "RING_SUMMON_EXP", "NECKLASE_SUMMON_EXP"}) GuardedStore::SetInt(exp, hostile);
    IntroManager::AwakeInit_All();
    for (const Family& f : families) {
      const int v = f.loaded();
      EXPECT_GE(v, f.lo) << f.key << " stored " << hostile;
      EXPECT_LE(v, f.hi) << f.key << " stored " << hostile;
      if (hostile >= f.lo && hostile <= f.hi) {
        EXPECT_EQ(v, hostile) << f.key << " in range is kept";
      }
      EXPECT_EQ(GuardedStore::GetInt(f.key), hostile) << f.key << ": the store is left as it is";
    }

    // Skill levels and books: levels 0..the last, books never below 0, and the sums on them hold.
    std::string list;
    for (int i = 0; i < 11; ++i) list += (i ? "," : "") + std::to_string(hostile);
    UISkillManager::sActiveSkill_LevelData = UISkillManager::sActiveSkill_AmountData = list;
    UISkillManager::DataLoad_ActiveSkillLevel();
    UISkillManager::DataLoad_ActiveSkillAmount();
    for (int n = 1; n <= 10; ++n) {
      EXPECT_EQ(UISkillManager::Level(0, n), hostile == INT_MAX ? UISkillManager::kMaxLevel : 0) << hostile;
      EXPECT_EQ(UISkillManager::iActiveSkill_Amount[static_cast<size_t>(n)], hostile == INT_MAX ? INT_MAX : 0) << hostile;
      EXPECT_EQ(UISkillManager::iEnchantMaterialAmount(0, n), UISkillManager::Level(0, n) + 1);
    }

    // The summon levels and their experience texts from the held experience.
    ProbabilityTableManager table;
    table.AwakeInit_ProbabilityData();
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(ProbabilityTableManager::iSummonExp[static_cast<size_t>(k)], 0) << hostile;
      EXPECT_EQ(table.iSummonLevel[static_cast<size_t>(k)], hostile == INT_MAX ? 14 : 0) << hostile;
    }
    // Summon experience and collection experience grow by saturating adds.
    EXPECT_EQ(Utility::SaturatingAdd(ProbabilityTableManager::iSummonExp[0], 35), hostile == INT_MAX ? INT_MAX : 35);
    CollectionManager collection;
    CollectionManager::iCollectionRewardStep[0] = 0;
    collection.CollectionStepData(0, 3);
    EXPECT_GT(CollectionManager::iCollectionExp, 0) << hostile;
    if (hostile == INT_MAX) {
      EXPECT_EQ(CollectionManager::iCollectionExp, INT_MAX);
    }
    // A claim from the held amounts: none from 0 copies, a bounded number from INT_MAX.
    CollectionManager::iCollectionRewardStep[0] = 0;
    EXPECT_EQ(collection.bClaimable(0), hostile == INT_MAX) << hostile;
    EXPECT_LE(collection.iClaimSteps(0), CollectionManager::iCollectionRewardStepMaxLevel) << hostile;
  }
}

TEST(StoredExtremes, SaturatingAddHoldsBothEnds) {
  EXPECT_EQ(Utility::SaturatingAdd(INT_MAX, 1), INT_MAX);
  EXPECT_EQ(Utility::SaturatingAdd(INT_MIN, -1), INT_MIN);
  EXPECT_EQ(Utility::SaturatingAdd(INT_MIN, LLONG_MAX), INT_MAX);
  EXPECT_EQ(Utility::SaturatingAdd(INT_MAX, LLONG_MIN), INT_MIN);
  EXPECT_EQ(Utility::SaturatingAdd(-5, 7), 2);
}
