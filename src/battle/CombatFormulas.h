// The hero's combat numbers as plain functions: the two speed multipliers, the hit-type roll
// and the damage chain (base attack -> normal -> critical -> deadly blow -> dragon anger).
// Bonuses come in as arguments in the order the sums are formed; CharacterInfo's combat
// members (battle/CharacterInfoCombat.cpp) gather them from the growth getters.
//
// Sums are single precision, turned whole by Utility::F0 / F0Int; damage values are big
// integers and every division truncates. Values that are always whole ("taken as an int")
// are converted directly, saturating, never through text.
#pragma once
#include <array>

#include "platform/BigInteger.h"

class CharacterInfo;

namespace CombatFormulas {

using platform::BigInteger;

// A float that is always whole, as a 32-bit int (saturating; NaN gives 0).
int WholeToInt(float v);

struct SpeedBonus {
  float upgradeA = 0;    // UpgradeValue(1) or (2)
  float upgradeB = 0;    // UpgradeValue(14) or (15)
  float artifact = 0;    // fArtifactAbilityStat(2) or (3)
  int promotion = 0;     // PromotionApplyStat(2) or (3)
  float altar = 0;       // DragonAltarApplyStat(2) or (3)
  float costume = 0;     // iCostumeSpecialAbilityStat(5); 0 for the move speed
  float skill07Per = 1;  // fSkill_07_AttackSpeedPer or fSkill_07_MoveSpeedPer
};
// (sum x 0.3 + 100) x 0.01 x skill-7 factor; exactly 1 with no bonus.
float SpeedMultiplier(const SpeedBonus& b);

// Hit type 0..3 from the dragon-anger, deadly-blow and critical chances, rolled in that
// order with Utility::b_Probability.
int DamageType(float altar10, float upgrade5, float upgrade3);

struct RankBonus {
  BigInteger upgradeDamage0, upgradeDamage1;  // UpgradeDamage(0), (1)
  int equip00 = 0;       // CharacterEquipStat(0, 0)
  float artifact0 = 0;   // fArtifactAbilityStat(0), whole
  int promotion0 = 0;    // PromotionApplyStat(0)
  float altar0 = 0;      // DragonAltarApplyStat(0)
  int collection = 0;    // iCollectionAbilty()
  int costumeBasic = 0;  // iCostumeBasicAbilityStat
  float costume1 = 0;    // iCostumeSpecialAbilityStat(1)
  float costume6 = 0;    // iCostumeSpecialAbilityStat(6)
  int rewardLevel = 0;   // iRewardLevelStat
};
float RankPercentSum(const RankBonus& b);
BigInteger RankDamage(const RankBonus& b);
// The same into an existing value; the *Into forms below allocate nothing once their outputs
// have room for the result.
void RankDamageInto(const RankBonus& b, BigInteger& out);
// The last bonuses and their rank damage: the bonuses change only with growth, so most hits
// find them equal (bit for bit) and take the kept result instead of the sum and its rounding.
class RankDamageMemo {
 public:
  const BigInteger& Get(const RankBonus& b);

 private:
  RankBonus last_;
  BigInteger value_;
  bool valid_ = false;
};

inline constexpr std::array<int, 8> kPromotionDamageIncrease{0, 2, 4, 8, 14, 22, 32, 44};

struct NormalBonus {
  int promotionGrade = 0;        // iPromotionGradeIndex
  bool attackBuff = false;       // bBuffActive(0)
  float skill07DamagePer = 0;    // fSkill_07_DamagePer
  float altar7 = 0;              // DragonAltarApplyStat(7)
  int equip20 = 0;               // CharacterEquipStat(2, 0)
  int promotion7 = 0;            // PromotionApplyStat(7)
  float skillDamagePercent = 0;  // fSkillAbilityStat(0, skill, iSkillDamageStatAbillityIndex(skill))
};
struct NormalResult {
  BigInteger damage, skilloption, skilldamage, skillmul;
};
NormalResult NormalDamage(const BigInteger& rank, const NormalBonus& b, int skillindex);
// `rank` must not be one of r's fields. skilloption, skilldamage and skillmul are set only
// for a skill (skillindex > 0).
void NormalDamageInto(const BigInteger& rank, const NormalBonus& b, int skillindex, NormalResult& r);

struct CriBonus {
  float upgrade4 = 0, upgrade11 = 0;  // UpgradeValue(4), (11)
  int equip10 = 0;                    // CharacterEquipStat(1, 0)
  float artifact1 = 0;                // fArtifactAbilityStat(1)
  float altar1 = 0;                   // DragonAltarApplyStat(1)
  int promotion1 = 0;                 // PromotionApplyStat(1)
};
BigInteger CriDamage(const BigInteger& normal, const CriBonus& b);
BigInteger BlowDamage(const BigInteger& cri, float upgrade6);
BigInteger DragonAngerDamage(const BigInteger& blow, float altar11);
void CriDamageInto(const BigInteger& normal, const CriBonus& b, BigInteger& out);
void BlowDamageInto(const BigInteger& cri, float upgrade6, BigInteger& out);
void DragonAngerDamageInto(const BigInteger& blow, float altar11, BigInteger& out);

// Damage intake of enemies and bosses.
// The damage routine of a hit type 0..3 (normal, critical, deadly blow, dragon anger); any
// other hit type deals 0 before defence.
// The result stays valid until the next damage call on `info`.
const BigInteger& HitDamage(CharacterInfo& info, int hittype, int skillindex);
// Whether a hit with this hit-sound number plays the hit cue.
inline bool HitPlaysSound(int hitsound) {
  return hitsound == 0 || hitsound == 1 || hitsound == 3 || hitsound == 6 || hitsound == 8;
}
struct BossBonus {
  float artifact12 = 0;  // fArtifactAbilityStat(12)
  int promotion8 = 0;    // PromotionApplyStat(8)
  float altar8 = 0;      // DragonAltarApplyStat(8)
};
BossBonus BossBonusNow();  // from the growth getters
// damage x (F0((sum) x 0.6) + 100) / 100.
BigInteger ApplyBossBonus(const BigInteger& damage, const BossBonus& b);
void ApplyBossBonusInPlace(BigInteger& damage, const BossBonus& b);
// damage - defence (may go negative; LiftNegative turns that into 1).
BigInteger ApplyDefence(const BigInteger& damage, const BigInteger& defence);
// A negative damage becomes 1; 0 stays 0.
BigInteger LiftNegative(const BigInteger& damage);
// The same without a copy: `damage` itself, or a shared 1.
const BigInteger& LiftedNegative(const BigInteger& damage);

}  // namespace CombatFormulas
