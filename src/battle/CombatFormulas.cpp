/*
 * Computes the hero's speed, hit type and damage from bonuses handed in by the caller. A hit
 * starts from the rank damage and passes through the normal, critical, blow and dragon anger steps
 * as far as its type needs, each scaling the result before it by a whole percentage. The steps
 * share one thread-local scratch number, so none may expect it to survive a call to another.
 */
#include "battle/CombatFormulas.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "data/Utility.h"

namespace CombatFormulas {

// 2147483520 is the largest float below 2^31; the next one up no longer fits an int, and casting
// it would be undefined. NaN fails both comparisons, so it has to be caught first.
int WholeToInt(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483520.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// Bonuses adding up to 50 give (15 + 100) x 0.01 = 1.15, which the skill factor then multiplies.
float SpeedMultiplier(const SpeedBonus& b) {
  float sum = b.upgradeA + b.upgradeB;
  sum = sum + b.artifact;
  sum = sum + static_cast<float>(b.promotion);
  sum = sum + b.altar;
  sum = sum + b.costume;
  float mul = (sum * 0.3f + 100.0f) * 0.01f;
  return mul * b.skill07Per;
}

// A later chance is rolled only after the earlier ones fail. If each succeeded half the time,
// types 3, 2, 1 and 0 would come up in 1/2, 1/4, 1/8 and 1/8 of the hits.
int DamageType(float altar10, float upgrade5, float upgrade3) {
  if (Utility::b_Probability(altar10)) return 3;
  if (Utility::b_Probability(upgrade5)) return 2;
  if (Utility::b_Probability(upgrade3)) return 1;
  return 0;
}

float RankPercentSum(const RankBonus& b) {
  // In 64 bits: a restored artifact level is not clamped, and its whole value may be INT_MAX.
  int64_t whole = static_cast<int64_t>(b.equip00) + WholeToInt(b.artifact0) + b.promotion0;
  float sum = static_cast<float>(whole) + b.altar0;
  sum = sum + static_cast<float>(b.collection);
  sum = sum + static_cast<float>(b.costumeBasic);
  sum = sum + b.costume1;
  sum = sum + b.costume6;
  sum = sum + static_cast<float>(b.rewardLevel);
  return sum;
}

// The damage steps work in place on the caller's values (plain-integer factors, reused
// scratch), so a warm hit allocates nothing; the by-value forms wrap them.
namespace {
thread_local BigInteger t_scratch;
}

// Upgrade damages of 500 and 300 make 1000 with the fixed 200. A percent sum of 100 becomes 67, so
// the result is 1000 x 167 / 100 = 1670.
void RankDamageInto(const RankBonus& b, BigInteger& out) {
  out = b.upgradeDamage0;
  out += b.upgradeDamage1;
  out += 200;
  int p = Utility::F0Int(RankPercentSum(b) * 0.67f);
  out.SetMulDiv(out, static_cast<long>(p) + 100, 100);
}

namespace {
// Unlike ==, this finds a NaN equal to itself, so such a bonus does not force a new computation on
// each hit.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

bool SameBonus(const RankBonus& a, const RankBonus& b) {
  return a.equip00 == b.equip00 && SameBits(a.artifact0, b.artifact0) && a.promotion0 == b.promotion0 &&
         SameBits(a.altar0, b.altar0) && a.collection == b.collection && a.costumeBasic == b.costumeBasic &&
         SameBits(a.costume1, b.costume1) && SameBits(a.costume6, b.costume6) && a.rewardLevel == b.rewardLevel &&
         a.upgradeDamage0 == b.upgradeDamage0 && a.upgradeDamage1 == b.upgradeDamage1;
}
}  // namespace

// Without valid_, a first call with all-default bonuses would match the fresh last_ and return an
// empty value_ in place of the fixed 200.
const BigInteger& RankDamageMemo::Get(const RankBonus& b) {
  if (!valid_ || !SameBonus(b, last_)) {
    RankDamageInto(b, value_);
    last_ = b;
    valid_ = true;
  }
  return value_;
}

BigInteger RankDamage(const RankBonus& b) {
  BigInteger r;
  RankDamageInto(b, r);
  return r;
}

void NormalDamageInto(const BigInteger& rank, const NormalBonus& b, int skillindex, NormalResult& r) {
  BigInteger& d = r.damage;
  d = rank;
  // Grade 0 must skip the table, since its entry of 0 would wipe out the damage. Grade 3
  // multiplies by 8.
  if (b.promotionGrade > 0 && b.promotionGrade < static_cast<int>(kPromotionDamageIncrease.size()))
    d *= kPromotionDamageIncrease[b.promotionGrade];
  if (b.attackBuff) d *= 2;
  if (b.skill07DamagePer > 0) {
    Utility::F0Into(b.skill07DamagePer * 100.0f, t_scratch);
    d *= t_scratch;
    d /= 100;
  }
  if (skillindex > 0) {
    Utility::F0Into(b.altar7 + static_cast<float>(b.equip20 + b.promotion7), r.skilloption);
    Utility::F0Into(b.skillDamagePercent, r.skilldamage);
    // skilldamage x 10000 + (skilloption x 4) x (skilldamage x 5)
    r.skillmul = r.skilloption;
    r.skillmul *= 4;
    // Multiplied in the scratch number because skilldamage itself is a result the caller reads.
    t_scratch = r.skilldamage;
    t_scratch *= 5;
    r.skillmul *= t_scratch;
    t_scratch = r.skilldamage;
    t_scratch *= 10000;
    r.skillmul += t_scratch;
    // With skilldamage 300 and skilloption 50, skillmul is 3000000 + 200 x 1500 = 3300000, or 3.3
    // times the damage. Each point of skilloption thus adds 0.2% to the skill's percentage.
    d *= r.skillmul;
    d /= 1000000;
  }
}

NormalResult NormalDamage(const BigInteger& rank, const NormalBonus& b, int skillindex) {
  NormalResult r;
  NormalDamageInto(rank, b, skillindex, r);
  return r;
}

// The first four bonuses are cut to a whole number before promotion and altar join. A total of 100
// adds 30 to the base 130, so 1000 becomes 1600.
void CriDamageInto(const BigInteger& normal, const CriBonus& b, BigInteger& out) {
  float whole = b.upgrade4 + b.upgrade11;
  whole = whole + static_cast<float>(b.equip10);
  whole = whole + b.artifact1;
  int c = WholeToInt(whole);
  int x = Utility::F0Int((b.altar1 + static_cast<float>(c + b.promotion1)) * 0.3f);
  out.SetMulDiv(normal, static_cast<long>(x) + 130, 100);
}

BigInteger CriDamage(const BigInteger& normal, const CriBonus& b) {
  BigInteger r;
  CriDamageInto(normal, b, r);
  return r;
}

// An upgrade of 25 adds 10, for 150% of the critical damage.
void BlowDamageInto(const BigInteger& cri, float upgrade6, BigInteger& out) {
  int x = Utility::F0Int(static_cast<float>(WholeToInt(upgrade6)) * 0.4f);
  out.SetMulDiv(cri, static_cast<long>(x) + 140, 100);
}

BigInteger BlowDamage(const BigInteger& cri, float upgrade6) {
  BigInteger r;
  BlowDamageInto(cri, upgrade6, r);
  return r;
}

void DragonAngerDamageInto(const BigInteger& blow, float altar11, BigInteger& out) {
  int x = Utility::F0Int(static_cast<float>(WholeToInt(altar11)) * 0.7f);
  out.SetMulDiv(blow, static_cast<long>(x) + 150, 100);
}

BigInteger DragonAngerDamage(const BigInteger& blow, float altar11) {
  BigInteger r;
  DragonAngerDamageInto(blow, altar11, r);
  return r;
}

// A bonus sum of 50 gives 30, so the boss takes 130%.
void ApplyBossBonusInPlace(BigInteger& damage, const BossBonus& b) {
  float sum = b.artifact12 + static_cast<float>(b.promotion8);
  sum = sum + b.altar8;
  Utility::F0Into(sum * 0.6f, t_scratch);
  t_scratch += 100;
  damage *= t_scratch;
  damage /= 100;
}

BigInteger ApplyBossBonus(const BigInteger& damage, const BossBonus& b) {
  BigInteger r = damage;
  ApplyBossBonusInPlace(r, b);
  return r;
}

BigInteger ApplyDefence(const BigInteger& damage, const BigInteger& defence) { return damage - defence; }

BigInteger LiftNegative(const BigInteger& damage) { return LiftedNegative(damage); }

// Returns its argument by reference, so the caller must keep `damage` alive; LiftNegative copies
// and has no such rule.
const BigInteger& LiftedNegative(const BigInteger& damage) {
  static const BigInteger kOne(1);
  return damage.Sign() < 0 ? kOne : damage;
}

}  // namespace CombatFormulas
