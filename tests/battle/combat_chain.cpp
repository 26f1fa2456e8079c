// The damage chain, speeds and hit-type roll, with no bonus and with each kind of bonus.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "battle/BuffManager.h"
#include "battle/CombatFormulas.h"
#include "battle/SkillManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "growth/ArtifactManager.h"
#include "growth/CharacterLevelRewardManager.h"
#include "growth/CollectionManager.h"
#include "growth/CostumeManager.h"
#include "growth/DragonAltarManager.h"
#include "growth/InventoryManager.h"
#include "growth/PromotionManager.h"
#include "growth/UISkillManager.h"
#include "growth/UpgradeManager.h"
#include "platform/Random.h"

using platform::BigInteger;

namespace {

// One kind's 24 records as the inventory holds them: `owned` items owned at LV.1 with one copy,
// `equipped` equipped at enchant level `level`.
void EquipRecords(int kind, std::initializer_list<int> owned, int equipped, int level = 0) {
  // Works on the inventory's own vector by reference, so the records below replace the live ones
  // and stay until something resets them.
  std::vector<ITEM_DATA>& items = *InventoryManager::Items(kind);
  items.assign(24, ITEM_DATA{});
  // The comma makes both assignments one loop body. Each record gets its position as index, so a
  // record's slot and its iIndex agree.
  for (int i = 0; i < 24; ++i) items[static_cast<size_t>(i)].iIndex = i, items[static_cast<size_t>(i)].iType = kind;
  for (int i : owned) items[static_cast<size_t>(i)].iGet = items[static_cast<size_t>(i)].iAmount = 1;
  // Sets the enchant level whether or not the item is in `owned`. The subscript is unchecked, so
  // `equipped` must lie in 0 to 23.
  items[static_cast<size_t>(equipped)].iUpgrade = level;
  (kind == 0 ? DataManager::equip_weapon_index : kind == 1 ? DataManager::equip_ring_index
                                                           : DataManager::equip_necklase_index) = equipped;
  // Runs last, because the refresh has to see the finished records and the new equipped index.
  InventoryManager::RefreshPossession(kind);
}

// Puts an upgrade kind at shown level `shown` and evaluates it, as drawing its row does.
void UpgradeAt(int type, int index, int shown) {
  // Levels are stored from zero and shown from one, so shown level 10 is stored as 9.
  UpgradeManager::InitUpgradeLevel(type, index, shown - 1);
}

// The results of the damage chain in the order in which they build on each other. The expectation
// tables fill this by position, so reordering the fields would silently shift every expected
// number.
struct Chain {
  int rank, normal, cri, blow, anger;
};

// Takes one reading of the whole chain. The CharacterInfo is new on each call, so bonuses reach it
// only through the managers' static state, which must be set beforehand. The rank step takes no
// skill index; the other four do. Results are narrowed to 32 bits, which suits the values compared
// here, the largest being 1829646.
Chain Measure(int skill = 0) {
  CharacterInfo info;
  Chain c{};
  c.rank = info.RankDamage().ToInt32();
  c.normal = info.NormalDamage(skill).ToInt32();
  c.cri = info.CriDamage(skill).ToInt32();
  c.blow = info.BlowDamage(skill).ToInt32();
  c.anger = info.DragonAngerDamage(skill).ToInt32();
  return c;
}

}  // namespace

// The baseline for the other tests: 200, then x 130 % = 260, x 140 % = 364, x 150 % = 546. It
// neither sets nor clears a bonus, so it needs the static state at its defaults on entry.
TEST(CombatChain, NoBonus) {
  Chain c = Measure();
  EXPECT_EQ(c.rank, 200);
  EXPECT_EQ(c.normal, 200);
  EXPECT_EQ(c.cri, 260);
  EXPECT_EQ(c.blow, 364);
  EXPECT_EQ(c.anger, 546);
  CharacterInfo info;
  // On a new object this one call must run the earlier steps too, since the lines below find their
  // results kept in its fields.
  info.DragonAngerDamage(0);
  EXPECT_EQ(info.RankDamagereturnval, BigInteger(200));
  EXPECT_EQ(info.CriDamagereturnval, BigInteger(260));
  EXPECT_EQ(info.BlowDamagereturnval, BigInteger(364));
  EXPECT_EQ(info.DragonAngerDamagereturnval, BigInteger(546));
}

// Each bonus alone, set through its owner's state, read back through the getters.
TEST(CombatChain, EachBonusKind) {
  // One bonus source: a label for failure messages, the action that switches it on, and the five
  // results expected with nothing else active.
  struct Case {
    const char* name;
    std::function<void()> set;
    Chain expect;
  };
  // Each step drops its fraction before the next one starts. For the equipped weapon: 200 x 159 %
  // = 318, x 130 % = 413.4 -> 413, x 140 % = 578.2 -> 578, x 150 % = 867. Rows that change `rank`
  // feed the sum behind rank damage; those that leave it at 200 act on a later step, and the first
  // column that differs shows which one.
  const Case cases[] = {
      {"gold-track attack", [] { UpgradeAt(0, 0, 10); }, {300, 300, 390, 546, 819}},
      {"stat-track attack", [] { UpgradeAt(1, 0, 1); }, {215, 215, 279, 390, 585}},
      // weapon 0 equipped and owned: 80 + 8 = 88 -> F0(58.96) = 59
      {"equipped weapon", [] { EquipRecords(0, {0}, 0); }, {318, 318, 413, 578, 867}},
      // 300 -> F0(201) = 201
      {"artifact attack", [] { ArtifactManager::m_iSetArtifactLevel[0] = 1; }, {602, 602, 782, 1094, 1641}},
      {"promotion option", [] { PromotionManager::iPromotionApplyStat[0] = 10; }, {214, 214, 278, 389, 583}},
      {"altar option", [] { DragonAltarManager::fDragonAltarApplyStat[0] = 10; }, {214, 214, 278, 389, 583}},
      // 150 x 0.67f = 100.5000025 -> 7 digits 100.5000 -> 101
      {"collection", [] { CollectionManager::iCollectionLevel = 1; }, {402, 402, 522, 730, 1095}},
      {"costume basic", [] { CostumeManager::iCostumeBasicAbilityStat = 10; }, {214, 214, 278, 389, 583}},
      // owned costume 2 at level 0: 5000 % -> F0(3350)
      {"costume 2 special", [] { CollectionManager::iCollectionCostumeGet[1] = 1; }, {6900, 6900, 8970, 12558, 18837}},
      // owned costume 7 at level 0: 500000 % -> F0(335000)
      {"costume 7 special", [] { CollectionManager::iCollectionCostumeGet[6] = 1; }, {670200, 670200, 871260, 1219764, 1829646}},
      {"level rewards", [] { CharacterLevelRewardManager::iRewardLevelStat = 1000; }, {1540, 1540, 2002, 2802, 4203}},
      {"promotion grade 1", [] { PromotionManager::iPromotionGradeIndex = 1; }, {200, 400, 520, 728, 1092}},
      {"promotion grade 7", [] { PromotionManager::iPromotionGradeIndex = 7; }, {200, 8800, 11440, 16016, 24024}},
      {"attack buff", [] { BuffManager::iAdsBuff[0] = 1; }, {200, 400, 520, 728, 1092}},
      {"skill 7 factor", [] { SkillManager::fSkill_07_DamagePer = 1.5f; }, {200, 300, 390, 546, 819}},
      // critical: c = 10 -> x = F0(3) -> 133 %
      {"critical upgrade", [] { UpgradeAt(0, 4, 10); }, {200, 200, 266, 372, 558}},
      // ring 0 equipped: 16 -> x = F0(4.8) = 5 -> 135 %
      {"ring critical", [] { EquipRecords(1, {0}, 0); }, {200, 200, 270, 378, 567}},
      {"artifact critical", [] { ArtifactManager::m_iSetArtifactLevel[1] = 3; }, {200, 200, 268, 375, 562}},
      {"promotion critical", [] { PromotionManager::iPromotionApplyStat[1] = 10; }, {200, 200, 266, 372, 558}},
      // deadly blow: x = F0(4) -> 144 %
      {"deadly-blow upgrade", [] { UpgradeAt(0, 6, 10); }, {200, 200, 260, 374, 561}},
      // dragon anger: x = F0(7) -> 157 %
      {"altar anger", [] { DragonAltarManager::fDragonAltarApplyStat[11] = 10; }, {200, 200, 260, 364, 571}},
  };
  for (const Case& c : cases) {
    // Clearing comes before each case, so the first starts from the same state as the rest and
    // none inherits the previous bonus. A new kind of bonus in the table needs its state cleared
    // here as well.
    UpgradeManager::ResetStatics();
    InventoryManager::ResetStatics();
    ArtifactManager::m_iSetArtifactLevel = {};
    PromotionManager::iPromotionApplyStat = {};
    PromotionManager::iPromotionGradeIndex = 0;
    DragonAltarManager::fDragonAltarApplyStat = {};
    CollectionManager::iCollectionLevel = 0;
    CostumeManager::iCostumeBasicAbilityStat = 0;
    CollectionManager::iCollectionCostumeGet = {};
    CostumeManager::iCostumeEnchantStat = {};
    CharacterLevelRewardManager::iRewardLevelStat = 0;
    BuffManager::iAdsBuff = {};
    // Zero means no factor rather than a multiplication by zero: the other cases run with it and
    // still expect full damage.
    SkillManager::fSkill_07_DamagePer = 0;
    c.set();
    Chain got = Measure();
    EXPECT_EQ(got.rank, c.expect.rank) << c.name;
    EXPECT_EQ(got.normal, c.expect.normal) << c.name;
    EXPECT_EQ(got.cri, c.expect.cri) << c.name;
    EXPECT_EQ(got.blow, c.expect.blow) << c.name;
    EXPECT_EQ(got.anger, c.expect.anger) << c.name;
  }
}

// The two bonuses multiply: x 44 for the grade and x 2 for the buff give 17600. Adding their
// percentages would give only x 45, or 9000.
TEST(CombatChain, PromotionAndBuffStack) {
  PromotionManager::iPromotionGradeIndex = 7;
  BuffManager::iAdsBuff[0] = 1;
  EXPECT_EQ(Measure().normal, 200 * 44 * 2);
}

TEST(CombatChain, SkillHits) {
  namespace CF = CombatFormulas;
  // The first half passes bonuses straight to the formula, so static state plays no part until the
  // getters are used further down.
  CF::NormalBonus b;
  b.skillDamagePercent = 300;
  CF::NormalResult r = CF::NormalDamage(BigInteger(200), b, 3);
  EXPECT_EQ(r.damage, BigInteger(600));  // exactly x3
  // The multiplier is kept as a scaled whole number, 300 % as 300 x 10000.
  EXPECT_EQ(r.skillmul, BigInteger(3000000));
  b.altar7 = 30;
  b.equip20 = 15;
  b.promotion7 = 5;  // skill option 50: a further 10 %
  r = CF::NormalDamage(BigInteger(200), b, 3);
  // The three sources are summed first: 30 + 15 + 5 = 50.
  EXPECT_EQ(r.skilloption, BigInteger(50));
  // The option raises the skill's own damage, 600 + 60. Adding 50 points to the 300 % would give
  // 700 instead.
  EXPECT_EQ(r.damage, BigInteger(660));
  // Skill index 0 ignores the skill terms.
  EXPECT_EQ(CF::NormalDamage(BigInteger(200), b, 0).damage, BigInteger(200));

  // Through the getters: skill 6 at level 41 deals 60 + 40 x 6 = 300 %.
  UISkillManager::iActiveSkill_Level[6] = 41;
  EXPECT_FLOAT_EQ(UISkillManager::fSkillAbilityStat(0, 6, 0), 300);
  CharacterInfo info;
  EXPECT_EQ(info.NormalDamage(6), BigInteger(600));
  EXPECT_EQ(info.NormalDamage_skilldamage, BigInteger(300));
  EquipRecords(2, {1}, 1, 24);  // necklace 1 at LV.25: 22 + 24 + F0(3.696) = 50
  // An ASSERT, because the two damages below mean nothing unless the necklace gives exactly 50.
  ASSERT_EQ(InventoryManager::CharacterEquipStat(2, 0), 50);
  // The same 660 as the direct call above, this time with the whole 50 coming from one source.
  EXPECT_EQ(info.NormalDamage(6), BigInteger(660));
  // The skill index carries through to the critical step: 660 x 130 % = 858.
  EXPECT_EQ(info.CriDamage(6), BigInteger(858));
  // Skills 7 to 10 keep their damage percent in ability 1.
  UISkillManager::iActiveSkill_Level[9] = 1;
  EXPECT_FLOAT_EQ(UISkillManager::fSkillAbilityStat(0, 9, UISkillManager::iSkillDamageStatAbillityIndex(9)), 180);
}

TEST(CombatChain, WholeValuesConvertDirectly) {
  // 10^7 and more would fail a text round trip; they are converted directly.
  ArtifactManager::m_iSetArtifactLevel[0] = 40000;  // 12,000,000 %
  CombatFormulas::RankBonus b;
  b.artifact0 = ArtifactManager::fArtifactAbilityStat(0);
  // 40000 levels x 300 = 12,000,000, which a float still holds exactly, being below 2^24.
  EXPECT_FLOAT_EQ(CombatFormulas::RankPercentSum(b), 12000000.0f);
  CharacterInfo info;
  // 67 % of 12,000,000 is 8,040,000, and the base 100 goes on top. Multiplying before dividing
  // keeps the integer result exact: 16,080,200.
  EXPECT_EQ(info.RankDamage(), BigInteger(200) * BigInteger(8040000 + 100) / BigInteger(100));
  // Too large a value stops at the int maximum and NaN becomes 0. A plain cast of either is
  // undefined in C++.
  EXPECT_EQ(CombatFormulas::WholeToInt(1e12f), 2147483647);
  EXPECT_EQ(CombatFormulas::WholeToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(CombatChain, Speeds) {
  CharacterInfo info;
  EXPECT_EQ(info.AttackSpeed(), 1.0f);  // exactly
  EXPECT_EQ(info.NormalMoveSpeed(), 1.0f);
  UpgradeAt(0, 1, 100);
  // owned costume 6 at level 4: 8 + 0.5 x 4 = 10 %
  CollectionManager::iCollectionCostumeGet[5] = 1;
  // The two arrays count differently: ownership of costume 6 sits at index 5, its enchant level at
  // index 6.
  CostumeManager::iCostumeEnchantStat[6] = 4;
  // Upgrade and costume give 10 each, and 30 % of the sum counts: 20 x 0.3 = 6, so the speed is
  // 1.06.
  EXPECT_FLOAT_EQ(info.AttackSpeed(), (20 * 0.3f + 100.0f) * 0.01f);
  EXPECT_EQ(info.NormalMoveSpeed(), 1.0f);  // no costume term
  // Upgrade and costume are cleared so that the skill factor is measured from 1.0 again.
  UpgradeManager::ResetStatics();
  CollectionManager::iCollectionCostumeGet = {};
  CostumeManager::iCostumeEnchantStat = {};
  // This is a factor, not an added percentage: 2 doubles the speed. Movement has its own factor,
  // set below.
  SkillManager::fSkill_07_AttackSpeedPer = 2;  // skill 7 with +100 %
  EXPECT_FLOAT_EQ(info.AttackSpeed(), 2);
  SkillManager::fSkill_07_MoveSpeedPer = 1.5f;
  EXPECT_FLOAT_EQ(info.NormalMoveSpeed(), 1.5f);
}

TEST(CombatChain, HitTypeRoll) {
  // A fixed seed makes the rolls repeat from run to run.
  platform::Random::Seed(7);
  CharacterInfo info;
  DragonAltarManager::fDragonAltarApplyStat[10] = 0.8f;  // counts by its whole part: never
  // Were 0.8 taken as a percentage, about 16 of 2000 rolls would give type 3, enough to show the
  // mistake.
  for (int i = 0; i < 2000; ++i) EXPECT_NE(info.DamageType(), 3);
  DragonAltarManager::fDragonAltarApplyStat[10] = 100;
  UpgradeAt(0, 5, 1000);
  // Types 3 and 2 are both certain here, and 3 wins. Once the altar value is zero, the same
  // upgrade gives 2 on every roll.
  for (int i = 0; i < 200; ++i) EXPECT_EQ(info.DamageType(), 3);
  DragonAltarManager::fDragonAltarApplyStat[10] = 0;
  for (int i = 0; i < 200; ++i) EXPECT_EQ(info.DamageType(), 2);
  // Removes the type 2 chance, so that the next upgrade is rolled without it.
  UpgradeManager::ResetStatics();
  UpgradeAt(0, 3, 1000);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(info.DamageType(), 1);
  UpgradeManager::ResetStatics();
  for (int i = 0; i < 200; ++i) EXPECT_EQ(info.DamageType(), 0);
}

TEST(CombatChain, Intake) {
  namespace CF = CombatFormulas;
  // 60 % of the sum counts: 10 x 0.6 = 6, added to 100.
  CF::BossBonus b{6, 2, 2};  // sum 10 -> x 106 / 100
  EXPECT_EQ(CF::ApplyBossBonus(BigInteger(1000), b), BigInteger(1060));
  EXPECT_EQ(CF::ApplyBossBonus(BigInteger(1000), CF::BossBonus{}), BigInteger(1000));
  // Damage below the defence goes negative (100 - 105 = -5) and is lifted to 1, while an exact
  // match, next line, stays at 0.
  EXPECT_EQ(CF::LiftNegative(CF::ApplyDefence(BigInteger(100), BigInteger(105))), BigInteger(1));
  EXPECT_EQ(CF::LiftNegative(CF::ApplyDefence(BigInteger(105), BigInteger(105))), BigInteger(0));
  EXPECT_EQ(CF::LiftNegative(CF::ApplyDefence(BigInteger(200), BigInteger(105))), BigInteger(95));
  CharacterInfo info;
  EXPECT_EQ(CF::HitDamage(info, 0, 0), BigInteger(200));
  EXPECT_EQ(CF::HitDamage(info, 1, 0), BigInteger(260));
  EXPECT_EQ(CF::HitDamage(info, 2, 0), BigInteger(364));
  EXPECT_EQ(CF::HitDamage(info, 3, 0), BigInteger(546));
  // A hit type without a damage routine deals nothing (not a normal hit).
  EXPECT_EQ(CF::HitDamage(info, 4, 0), BigInteger(0));
  EXPECT_EQ(CF::HitDamage(info, -1, 0), BigInteger(0));
}

// The kept rank damage equals the computed one through a run of bonuses where each field
// changes alone, changes back, and takes huge, negative and signed-zero values.
TEST(CombatChain, RankDamageMemoEqualsTheComputedValue) {
  using CombatFormulas::RankBonus;
  // The steps build on one another, since they all change the same set. The two values near 10^90
  // differ only in the last digit, so an approximate comparison would return a stale result. NaN
  // is unequal even to itself, and the two zeros compare equal despite their signs.
  std::vector<std::function<void(RankBonus&)>> steps = {
      [](RankBonus&) {},
      [](RankBonus& b) { b.upgradeDamage0 = 150; },
      [](RankBonus& b) { b.upgradeDamage1 = BigInteger::Pow(10, 90) + BigInteger(7); },
      [](RankBonus& b) { b.upgradeDamage1 = BigInteger::Pow(10, 90) + BigInteger(8); },
      [](RankBonus& b) { b.equip00 = 88; },
      [](RankBonus& b) { b.artifact0 = 300; },
      [](RankBonus& b) { b.artifact0 = 300.5f; },
      [](RankBonus& b) { b.promotion0 = 10; },
      [](RankBonus& b) { b.altar0 = 10; },
      [](RankBonus& b) { b.altar0 = -0.0f; },
      [](RankBonus& b) { b.altar0 = 0.0f; },
      [](RankBonus& b) { b.collection = 150; },
      [](RankBonus& b) { b.costumeBasic = 10; },
      [](RankBonus& b) { b.costume1 = 5000; },
      [](RankBonus& b) { b.costume6 = 500000; },
      [](RankBonus& b) { b.rewardLevel = 1000; },
      [](RankBonus& b) { b.artifact0 = std::numeric_limits<float>::quiet_NaN(); },
      [](RankBonus& b) { b.artifact0 = 0; },
      [](RankBonus& b) { b.upgradeDamage0 = -BigInteger::Pow(3, 200); },
      [](RankBonus& b) { b.upgradeDamage0 = 0; },
  };
  // One memo serves the whole run; a new one per step could never return a stale value.
  CombatFormulas::RankDamageMemo memo;
  RankBonus b;
  for (size_t i = 0; i < steps.size(); ++i) {
    steps[i](b);
    // The second call repeats the same input, so it also checks what the first one left behind.
    for (int again = 0; again < 2; ++again) EXPECT_EQ(memo.Get(b), CombatFormulas::RankDamage(b)) << i;
  }
  // Back to an earlier set after others: not the last kept value.
  RankBonus first;
  EXPECT_EQ(memo.Get(first), CombatFormulas::RankDamage(first));
  // Switches back to the set used before `first`, so the value just kept for `first` must not be
  // returned.
  EXPECT_EQ(memo.Get(b), CombatFormulas::RankDamage(b));
}
