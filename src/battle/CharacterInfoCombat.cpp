// The combat members of CharacterInfo: gather the growth bonuses through their getters, in
// the order the sums are formed, and hand them to CombatFormulas.
#include "battle/BuffManager.h"
#include "battle/CombatFormulas.h"
#include "battle/SkillManager.h"
#include "data/CharacterInfo.h"
#include "growth/ArtifactManager.h"
#include "growth/CharacterLevelRewardManager.h"
#include "growth/CollectionManager.h"
#include "growth/CostumeManager.h"
#include "growth/DragonAltarManager.h"
#include "growth/InventoryManager.h"
#include "growth/PromotionManager.h"
#include "growth/UISkillManager.h"
#include "growth/UpgradeManager.h"

// The bonus indexes pair up with those of NormalMoveSpeed, one lower in each case: upgrades 1 and
// 14 here, 2 and 15 there. The sum, its 0.3 weight and the skill factor are applied in
// SpeedMultiplier.
float CharacterInfo::AttackSpeed() {
  CombatFormulas::SpeedBonus b;
  b.upgradeA = UpgradeManager::UpgradeValue(1);
  b.upgradeB = UpgradeManager::UpgradeValue(14);
  b.artifact = ArtifactManager::fArtifactAbilityStat(2);
  b.promotion = PromotionManager::PromotionApplyStat(2);
  b.altar = DragonAltarManager::DragonAltarApplyStat(2);
  b.costume = CostumeManager::iCostumeSpecialAbilityStat(5);
  b.skill07Per = SkillManager::fSkill_07_AttackSpeedPer;
  return CombatFormulas::SpeedMultiplier(b);
}

// The costume field is left at its default 0, so costumes add nothing to movement, unlike in
// AttackSpeed.
float CharacterInfo::NormalMoveSpeed() {
  CombatFormulas::SpeedBonus b;
  b.upgradeA = UpgradeManager::UpgradeValue(2);
  b.upgradeB = UpgradeManager::UpgradeValue(15);
  b.artifact = ArtifactManager::fArtifactAbilityStat(3);
  b.promotion = PromotionManager::PromotionApplyStat(3);
  b.altar = DragonAltarManager::DragonAltarApplyStat(3);
  b.skill07Per = SkillManager::fSkill_07_MoveSpeedPer;
  return CombatFormulas::SpeedMultiplier(b);
}

// The three chances are arguments, so they are all read before the first roll, even when that roll
// already decides the result. The returned 0 to 3 uses the same numbering as the switch in
// HitDamage.
int CharacterInfo::DamageType() {
  return CombatFormulas::DamageType(DragonAltarManager::DragonAltarApplyStat(10), UpgradeManager::UpgradeValue(5),
                                    UpgradeManager::UpgradeValue(3));
}

namespace {
// Kept between hits so that their big numbers keep their storage.
thread_local CombatFormulas::RankBonus t_rankBonus;
// The memo compares bonus values and not the object that asked, so it stays correct when several
// CharacterInfo objects use it on one thread.
thread_local CombatFormulas::RankDamageMemo t_rankMemo;
// The skill fields in here survive a basic attack and still hold the previous skill's numbers, so
// they may be read only after a call with skillindex > 0.
thread_local CombatFormulas::NormalResult t_normal;
const platform::BigInteger kZero;
}  // namespace

// First link of the damage chain. The getters run on each call, so a growth change counts from the
// next hit; the memo saves only the arithmetic. Each field of the bonus must be assigned here,
// because the struct lives on between calls and a skipped one would keep its last value.
const platform::BigInteger& CharacterInfo::RankDamage() {
  CombatFormulas::RankBonus& b = t_rankBonus;
  b.upgradeDamage0 = UpgradeManager::UpgradeDamage(0);
  b.upgradeDamage1 = UpgradeManager::UpgradeDamage(1);
  b.equip00 = InventoryManager::CharacterEquipStat(0, 0);
  b.artifact0 = ArtifactManager::fArtifactAbilityStat(0);
  b.promotion0 = PromotionManager::PromotionApplyStat(0);
  b.altar0 = DragonAltarManager::DragonAltarApplyStat(0);
  b.collection = CollectionManager::iCollectionAbilty();
  b.costumeBasic = CostumeManager::iCostumeBasicAbilityStat;
  b.costume1 = CostumeManager::iCostumeSpecialAbilityStat(1);
  b.costume6 = CostumeManager::iCostumeSpecialAbilityStat(6);
  b.rewardLevel = CharacterLevelRewardManager::iRewardLevelStat;
  // Copied out of the memo, so the returned reference does not point into thread-local storage.
  RankDamagereturnval = t_rankMemo.Get(b);
  return RankDamagereturnval;
}

// A skillindex of 0 or less is a basic attack: the skill bonuses are not fetched and
// NormalDamageInto skips its skill step.
const platform::BigInteger& CharacterInfo::NormalDamage(int skillindex) {
  const BigInteger& rank = RankDamage();
  CombatFormulas::NormalBonus b;
  b.promotionGrade = PromotionManager::iPromotionGradeIndex;
  b.attackBuff = BuffManager::bBuffActive(0);
  b.skill07DamagePer = SkillManager::fSkill_07_DamagePer;
  if (skillindex > 0) {
    b.altar7 = DragonAltarManager::DragonAltarApplyStat(7);
    b.equip20 = InventoryManager::CharacterEquipStat(2, 0);
    b.promotion7 = PromotionManager::PromotionApplyStat(7);
    b.skillDamagePercent =
        UISkillManager::fSkillAbilityStat(0, skillindex, UISkillManager::iSkillDamageStatAbillityIndex(skillindex));
  }
  // Kept apart from the value behind `rank`, because NormalDamageInto overwrites r.damage while it
  // works.
  CombatFormulas::NormalResult& r = t_normal;
  CombatFormulas::NormalDamageInto(rank, b, skillindex, r);
  if (skillindex > 0) {
    NormalDamage_skilloption = r.skilloption;
    NormalDamage_skilldamage = r.skilldamage;
    NormalDamage_skillmul = r.skillmul;
  }
  NormalDamagereturnval = r.damage;
  return NormalDamagereturnval;
}

// Recomputes the normal damage first, which also refreshes the members NormalDamage writes. Each
// stage stores into its own member, so the input is not overwritten while the output is formed.
const platform::BigInteger& CharacterInfo::CriDamage(int skillindex) {
  const BigInteger& d = NormalDamage(skillindex);
  CombatFormulas::CriBonus b;
  b.upgrade4 = UpgradeManager::UpgradeValue(4);
  b.upgrade11 = UpgradeManager::UpgradeValue(11);
  b.equip10 = InventoryManager::CharacterEquipStat(1, 0);
  b.artifact1 = ArtifactManager::fArtifactAbilityStat(1);
  b.altar1 = DragonAltarManager::DragonAltarApplyStat(1);
  b.promotion1 = PromotionManager::PromotionApplyStat(1);
  CombatFormulas::CriDamageInto(d, b, CriDamagereturnval);
  return CriDamagereturnval;
}

const platform::BigInteger& CharacterInfo::BlowDamage(int skillindex) {
  const BigInteger& d = CriDamage(skillindex);
  CombatFormulas::BlowDamageInto(d, UpgradeManager::UpgradeValue(6), BlowDamagereturnval);
  return BlowDamagereturnval;
}

// The stages multiply each other. With no bonuses, a normal damage of 1000 gives 1300 critical,
// 1820 as a deadly blow (140% of 1300) and 2730 here (150% of 1820).
const platform::BigInteger& CharacterInfo::DragonAngerDamage(int skillindex) {
  const BigInteger& d = BlowDamage(skillindex);
  CombatFormulas::DragonAngerDamageInto(d, DragonAltarManager::DragonAltarApplyStat(11), DragonAngerDamagereturnval);
  return DragonAngerDamagereturnval;
}

// Each case runs the chain from the base attack up to its own stage, so the higher types also
// refresh the results below them.
const platform::BigInteger& CombatFormulas::HitDamage(CharacterInfo& info, int hittype, int skillindex) {
  switch (hittype) {
    case 0: return info.NormalDamage(skillindex);
    case 1: return info.CriDamage(skillindex);
    case 2: return info.BlowDamage(skillindex);
    case 3: return info.DragonAngerDamage(skillindex);
    default: return kZero;  // no damage routine for other hit types
  }
}

CombatFormulas::BossBonus CombatFormulas::BossBonusNow() {
  BossBonus b;
  b.artifact12 = ArtifactManager::fArtifactAbilityStat(12);
  b.promotion8 = PromotionManager::PromotionApplyStat(8);
  b.altar8 = DragonAltarManager::DragonAltarApplyStat(8);
  return b;
}
