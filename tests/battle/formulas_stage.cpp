// Stage balance formulas on their own examples, computed in single precision.
#include <gtest/gtest.h>

#include "battle/EnemyContainer.h"
#include "battle/StageFormulas.h"
#include "battle/StageManager.h"
#include "growth/ArtifactManager.h"
#include "growth/CollectionManager.h"
#include "growth/CostumeManager.h"
#include "growth/DragonAltarManager.h"
#include "growth/PromotionManager.h"
#include "growth/UpgradeManager.h"

using platform::BigInteger;
namespace SF = StageFormulas;

// The table follows 14 + 0.27 x index, rounded: index 2 gives 14.54 and so 15 kills, index 5 gives
// 15.35 and stays at 15. The arguments are zero-based stage indexes, not the stage numbers used by
// the hit-point and reward formulas.
TEST(StageFormulas, KillsPerStage) {
  struct Case { int index, kills; };
  // Index 50 gives 27.5 after the float product: halves round away from zero.
  for (Case c : {Case{0, 14}, {1, 14}, {2, 15}, {5, 15}, {6, 16}, {10, 17}, {50, 28}, {100, 41}})
    EXPECT_EQ(SF::StageClearKill(c.index), c.kills) << "index " << c.index;
}

// Each pair brackets the first index of a chapter, so an off-by-one in a boundary fails on one
// side. The maps repeat every five chapters: chapter 5 is back on map 0 and chapter 7 on map 2.
TEST(StageFormulas, ChapterBoundaries) {
  struct Case { int index, chapter, map; };
  for (Case c : {Case{0, 0, 0}, {198, 0, 0}, {199, 1, 1}, {498, 1, 1}, {499, 2, 2}, {998, 2, 2}, {999, 3, 3},
                 {1798, 3, 3}, {1799, 4, 4}, {2998, 4, 4}, {2999, 5, 0}, {4699, 6, 1}, {6999, 7, 2}}) {
    EXPECT_EQ(SF::NormalStageChapterIndex(c.index), c.chapter) << "index " << c.index;
    EXPECT_EQ(SF::NormalStageMapIndex(c.index), c.map) << "index " << c.index;
    EXPECT_EQ(StageManager::NormalStageChapterIndex(c.index), c.chapter);
    // The static result field is filled by the call just above, so it has to be read after that
    // call and before the next one.
    EXPECT_EQ(StageManager::NormalStageChapterIndexreturnval, c.chapter);
  }
}

// The first index of chapter 23 is searched for instead of written down: strides of 100 until the
// chapter reaches 23, then single steps back while the previous index is still in it. This relies
// on the chapter not falling as the index grows.
TEST(StageFormulas, DropGradeStopsAt23) {
  int first23 = 0;
  while (SF::NormalStageChapterIndex(first23) < 23) first23 += 100;
  while (SF::NormalStageChapterIndex(first23 - 1) >= 23) --first23;
  EXPECT_EQ(SF::StageDropGrade(first23 - 1), 22);
  EXPECT_EQ(SF::StageDropGrade(first23), 23);
  // Three times the index lies deeper in the stages, yet the grade must stay at its cap of 23.
  EXPECT_EQ(SF::StageDropGrade(first23 * 3), 23);
  EXPECT_EQ(SF::StageDropGrade(0), 0);
}

// The argument is the stage number, which starts at 1 and is one more than the stage index. Stage
// 1 gives zero hit points and zero defence.
TEST(StageFormulas, HitPointsAndDefence) {
  struct Case { int s; int hp; int def; };
  for (Case c : {Case{1, 0, 0}, {10, 307, 105}}) {
    EXPECT_EQ(SF::NormalEnemyBaseHP(c.s), BigInteger(c.hp)) << "stage " << c.s;
    EXPECT_EQ(SF::NormalEnemyBaseDefense(c.s), BigInteger(c.def)) << "stage " << c.s;
  }
  EnemyContainer pool;
  // A boss has eight times a normal enemy's hit points: 307 x 8 = 2456.
  EXPECT_EQ(pool.BossHP(0, 10), BigInteger(2456));
  EXPECT_EQ(pool.BossHP(0, 1), BigInteger(0));
  EXPECT_EQ(pool.biBossDefense(0, 10), BigInteger(105));  // a normal enemy's, not 8x
  EXPECT_EQ(pool.biEnemyDefense(3, 10), BigInteger(0));   // mountain rocks
  // Kind 5 has no boss hit points in this formula, even at a stage where kind 0 has 2456.
  EXPECT_EQ(pool.BossHP(5, 10), BigInteger(0));
}

// Artifact value 10 cuts 60 per mille: 307 x 60 / 1000 is 18 after the fraction is dropped,
// leaving 289. Value 166.6 gives 999.6, which rounds to a full cut of 1000.
TEST(StageFormulas, MonsterHitPointCut) {
  struct Case { float artifact11; int hp; };
  // cut = F0(a x 0.6 x 10) per mille; 1000 and more must not go negative.
  for (Case c : {Case{0, 307}, {10, 289}, {166.6f, 0}, {200, 0}, {100000, 0}})
    EXPECT_EQ(SF::ApplyMonsterHPCut(BigInteger(307), c.artifact11), BigInteger(c.hp)) << c.artifact11;
  ArtifactManager::m_iSetArtifactLevel[11] = 100;  // 10 % listed, 6 % applied
  EnemyContainer pool;
  EXPECT_EQ(pool.EnemyHP(0, 10), BigInteger(289));
  // The cut comes before the multiplication by eight, and the order shows in the result: cutting
  // 2456 directly would leave 2309 instead of 2312.
  EXPECT_EQ(pool.BossHP(0, 10), BigInteger(289 * 8));
  ArtifactManager::m_iSetArtifactLevel[11] = 5000;
  EXPECT_EQ(pool.EnemyHP(0, 10), BigInteger(0));
  EXPECT_EQ(pool.BossHP(0, 10), BigInteger(0));
}

// Points count in ten-thousandths of the defence, and the four sources are added before they are
// applied: 2500 + 1500 + 500 + 500.4 acts like 5000. The removed part is truncated, so half of 105
// takes 52 and leaves 53.
TEST(StageFormulas, Penetration) {
  struct Case { SF::PenetrationBonus b; int def; };
  Case cases[] = {
      {{0, 0, 0, 0}, 105},
      {{5000, 0, 0, 0}, 53},   // 105 - 105 x 5000 / 10000 = 105 - 52
      {{2500, 1500, 500, 500.4f}, 53},
      {{10000, 0, 0, 0}, 0},
      {{20000, 0, 0, 0}, 0},  // never negative
  };
  for (const Case& c : cases)
    EXPECT_EQ(SF::ApplyPenetration(BigInteger(105), SF::PenetrationPoints(c.b)), BigInteger(c.def));
  UpgradeManager::InitUpgradeLevel(1, 7, 999);  // shown level 1000: 5000 points
  EnemyContainer pool;
  EXPECT_EQ(pool.biEnemyDefense(0, 10), BigInteger(53));
  EXPECT_EQ(pool.biBossDefense(0, 10), BigInteger(53));
  // Upgrade levels are static and outlive the test, so they are cleared for the tests that follow.
  UpgradeManager::ResetStatics();
}

// The pool keeps a normal enemy's hit points, defence and rewards between calls: a change of
// the stage or of any bonus they are made from must reach the next enemy, as the plain
// formulas give it.
TEST(StageFormulas, PoolEnemyValuesFollowEveryInput) {
  // One pool serves every check below, because values kept from an earlier call are what could go
  // stale.
  EnemyContainer pool;
  // Expected values are rebuilt from the managers' current statics at every check, so a step only
  // has to change one input and call this again.
  auto check = [&](int s, const char* step) {
    SF::PenetrationBonus b;
    b.upgrade17 = UpgradeManager::UpgradeValue(17);
    b.artifact13 = ArtifactManager::fArtifactAbilityStat(13);
    b.promotion9 = PromotionManager::PromotionApplyStat(9);
    b.altar9 = DragonAltarManager::DragonAltarApplyStat(9);
    const BigInteger hp = SF::ApplyMonsterHPCut(SF::NormalEnemyBaseHP(s), ArtifactManager::fArtifactAbilityStat(11));
    const BigInteger def = SF::ApplyPenetration(SF::NormalEnemyBaseDefense(s), SF::PenetrationPoints(b));
    // The bonus comes from the pool itself, so this line tests that the reward follows the bonus,
    // not how the bonus is summed.
    const BigInteger gold = SF::ApplyRewardBonus(SF::EnemyGetBaseGold(s), pool.GetGoldAdd());
    const BigInteger exp = SF::ApplyRewardBonus(SF::EnemyGetBaseExp(s), pool.GetExpAdd());
    // The first round meets the changed input and the second asks again with nothing changed; both
    // must agree with the formulas. Each result field is read right after its own call.
    for (int twice = 0; twice < 2; ++twice) {
      EXPECT_EQ(pool.EnemyGetGold(s), gold) << step << " stage " << s;
      EXPECT_EQ(pool.EnemyGetBaseGoldreturnval, SF::EnemyGetBaseGold(s)) << step;
      EXPECT_EQ(pool.EnemyGetExp(s), exp) << step << " stage " << s;
      EXPECT_EQ(pool.EnemyGetBaseExpreturnval, SF::EnemyGetBaseExp(s)) << step;
      EXPECT_EQ(pool.EnemyHP(0, s), hp) << step << " stage " << s;
      EXPECT_EQ(pool.EnemyHPreturnval, hp) << step;
      EXPECT_EQ(pool.biEnemyDefense(0, s), def) << step << " stage " << s;
      EXPECT_EQ(pool.biEnemyDefensereturnval, def) << step;
    }
  };
  check(40, "start");
  check(41, "next stage");
  // Returning to 40 after 41 shows that the values are not still those of the stage asked for
  // last.
  check(40, "stage back");
  // From here the stage stays at 40 and the changes pile up, so only the altered bonus can make
  // the pool recompute. The statics are written directly and nothing notifies the pool.
  ArtifactManager::m_iSetArtifactLevel[11] = 37;
  check(40, "hit-point cut");
  ArtifactManager::m_iSetArtifactLevel[13] = 250;
  check(40, "artifact penetration");
  UpgradeManager::InitUpgradeLevel(1, 7, 300);
  check(40, "upgrade penetration");
  PromotionManager::iPromotionApplyStat[9] = 700;
  check(40, "promotion penetration");
  DragonAltarManager::fDragonAltarApplyStat[9] = 12.5f;
  check(40, "altar penetration");
  ArtifactManager::m_iSetArtifactLevel[4] = 90;
  check(40, "gold bonus");
  DragonAltarManager::fDragonAltarApplyStat[5] = 40;
  check(40, "experience bonus");
  // Another kind between two normal enemies leaves the normal values as they were.
  EXPECT_EQ(pool.biEnemyDefense(3, 40), BigInteger(0));
  check(40, "after a rock");
  check(1000000, "a huge stage");
  // The bonuses are static; left in place, they would raise the plain amounts the next test
  // expects.
  UpgradeManager::ResetStatics();
  ArtifactManager::ResetStatics();
  PromotionManager::iPromotionApplyStat = {};
  DragonAltarManager::fDragonAltarApplyStat = {};
}

// Gold is 13 x stage + 20, so stage 10 pays 150 and stage 100 pays 1320. A boss pays eight times
// the gold and experience of a normal enemy of its stage.
TEST(StageFormulas, GoldExperienceAndStones) {
  struct Case { int s, gold, exp, stones; };
  EnemyContainer pool;
  for (Case c : {Case{1, 33, 4, 2}, {10, 150, 13, 4}, {100, 1320, 116, 22}}) {
    EXPECT_EQ(pool.EnemyGetGold(c.s), BigInteger(c.gold)) << "stage " << c.s;
    EXPECT_EQ(pool.EnemyGetExp(c.s), BigInteger(c.exp)) << "stage " << c.s;
    EXPECT_EQ(pool.EnemyGetEnchantStone(c.s), BigInteger(c.stones)) << "stage " << c.s;
    EXPECT_EQ(pool.BossGetGold(c.s), BigInteger(c.gold) * BigInteger(8));
    EXPECT_EQ(pool.BossGetExp(c.s), BigInteger(c.exp) * BigInteger(8));
  }
}

// The sum is weighted by 0.35 and added to 100, then rounded to a whole percentage before it
// multiplies the reward.
TEST(StageFormulas, RewardBonusesRoundWithF0) {
  // A gold sum of 12 gives F0(104.2) = 104.
  SF::GoldBonus g;
  g.upgrade12 = 2;
  g.artifact4 = 3;
  g.promotion4 = 4;
  g.necklace = 3;
  EXPECT_FLOAT_EQ(SF::GoldAddSum(g), 12);
  EXPECT_EQ(SF::ApplyRewardBonus(BigInteger(1000), SF::AddFactor(SF::GoldAddSum(g))), BigInteger(1040));
  // 10 gives 103.5 -> 104 (half away from zero).
  EXPECT_EQ(SF::ApplyRewardBonus(BigInteger(1000), SF::AddFactor(10)), BigInteger(1040));
  EXPECT_EQ(SF::ApplyRewardBonus(BigInteger(1000), SF::AddFactor(0)), BigInteger(1000));

  PromotionManager::iPromotionApplyStat[4] = 12;
  PromotionManager::iPromotionApplyStat[5] = 12;
  EnemyContainer pool;
  // Only the percentage is rounded; the final division truncates, so 1372.8 becomes 1372.
  EXPECT_EQ(pool.EnemyGetGold(100), BigInteger(1320 * 104 / 100));
  // The result field holds the plain sum of 12, not the factor made from it.
  EXPECT_FLOAT_EQ(pool.GetGoldAddreturnval, 12);
  EXPECT_EQ(pool.EnemyGetExp(100), BigInteger(116 * 104 / 100));
  EXPECT_FLOAT_EQ(pool.GetExpAddreturnval, 12);
}

TEST(StageFormulas, DropChance) {
  EXPECT_FLOAT_EQ(SF::StageDropPer(SF::StageDropPerAdd(0)), 0.14f);
  EXPECT_FLOAT_EQ(SF::StageDropPer(SF::StageDropPerAdd(50)), 0.5f * 0.14f + 0.14f);
  // owned costume 5 at level 3: 7 + 0.4 x 3 = 8.2 %
  CollectionManager::iCollectionCostumeGet[4] = 1;
  // The collection list counts from 0 and the enchant list is indexed by costume number, so entry
  // 4 there and entry 5 here are the same costume.
  CostumeManager::iCostumeEnchantStat[5] = 3;
  EnemyContainer pool;
  EXPECT_FLOAT_EQ(pool.StageDropPer(), 0.082f * 0.14f + 0.14f);
  EXPECT_FLOAT_EQ(pool.StageDropPerAddreturnval, 0.082f);
}

// The gauge is kills divided by the stage's need, 14 at index 0. It is not clamped: 20 kills give
// about 1.43.
TEST(StageFormulas, GaugeFill) {
  EXPECT_FLOAT_EQ(SF::StageFillAmount(0, 0), 0);
  EXPECT_FLOAT_EQ(SF::StageFillAmount(7, 0), 0.5f);
  EXPECT_FLOAT_EQ(SF::StageFillAmount(14, 0), 1);
  EXPECT_GT(SF::StageFillAmount(20, 0), 1);  // extra kills pass 1
}
