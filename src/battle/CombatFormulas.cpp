#include "battle/CombatFormulas.h"

#include <cmath>
#include <limits>

#include "data/Utility.h"

namespace CombatFormulas {

int WholeToInt(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483520.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

float SpeedMultiplier(const SpeedBonus& b) {
  float sum = b.upgradeA + b.upgradeB;
  sum = sum + b.artifact;
  sum = sum + static_cast<float>(b.promotion);
  sum = sum + b.altar;
  sum = sum + b.costume;
  float mul = (sum * 0.3f + 100.0f) * 0.01f;
  return mul * b.skill07Per;
}

int DamageType(float altar10, float upgrade5, float upgrade3) {
  if (Utility::b_Probability(altar10)) return 3;
  if (Utility::b_Probability(upgrade5)) return 2;
  if (Utility::b_Probability(upgrade3)) return 1;
  return 0;
}

float RankPercentSum(const RankBonus& b) {
  int whole = b.equip00 + WholeToInt(b.artifact0) + b.promotion0;
  float sum = static_cast<float>(whole) + b.altar0;
  sum = sum + static_cast<float>(b.collection);
  sum = sum + static_cast<float>(b.costumeBasic);
  sum = sum + b.costume1;
  sum = sum + b.costume6;
  sum = sum + static_cast<float>(b.rewardLevel);
  return sum;
}

BigInteger RankDamage(const RankBonus& b) {
  BigInteger flat = BigInteger(200) + (b.upgradeDamage0 + b.upgradeDamage1);
  int p = Utility::F0Int(RankPercentSum(b) * 0.67f);
  return flat * BigInteger(p + 100) / BigInteger(100);
}

NormalResult NormalDamage(const BigInteger& rank, const NormalBonus& b, int skillindex) {
  NormalResult r;
  BigInteger d = rank;
  if (b.promotionGrade > 0 && b.promotionGrade < static_cast<int>(kPromotionDamageIncrease.size()))
    d *= BigInteger(kPromotionDamageIncrease[b.promotionGrade]);
  if (b.attackBuff) d *= BigInteger(2);
  if (b.skill07DamagePer > 0) d = d * Utility::F0(b.skill07DamagePer * 100.0f) / BigInteger(100);
  if (skillindex > 0) {
    r.skilloption = Utility::F0(b.altar7 + static_cast<float>(b.equip20 + b.promotion7));
    r.skilldamage = Utility::F0(b.skillDamagePercent);
    r.skillmul = r.skilldamage * BigInteger(10000) + (r.skilloption * BigInteger(4)) * (r.skilldamage * BigInteger(5));
    d = d * r.skillmul / BigInteger(1000000);
  }
  r.damage = d;
  return r;
}

BigInteger CriDamage(const BigInteger& normal, const CriBonus& b) {
  float whole = b.upgrade4 + b.upgrade11;
  whole = whole + static_cast<float>(b.equip10);
  whole = whole + b.artifact1;
  int c = WholeToInt(whole);
  int x = Utility::F0Int((b.altar1 + static_cast<float>(c + b.promotion1)) * 0.3f);
  return normal * BigInteger(x + 130) / BigInteger(100);
}

BigInteger BlowDamage(const BigInteger& cri, float upgrade6) {
  int x = Utility::F0Int(static_cast<float>(WholeToInt(upgrade6)) * 0.4f);
  return cri * BigInteger(x + 140) / BigInteger(100);
}

BigInteger DragonAngerDamage(const BigInteger& blow, float altar11) {
  int x = Utility::F0Int(static_cast<float>(WholeToInt(altar11)) * 0.7f);
  return blow * BigInteger(x + 150) / BigInteger(100);
}

BigInteger ApplyBossBonus(const BigInteger& damage, const BossBonus& b) {
  float sum = b.artifact12 + static_cast<float>(b.promotion8);
  sum = sum + b.altar8;
  BigInteger bonus = Utility::F0(sum * 0.6f);
  return damage * (bonus + BigInteger(100)) / BigInteger(100);
}

BigInteger ApplyDefence(const BigInteger& damage, const BigInteger& defence) { return damage - defence; }

BigInteger LiftNegative(const BigInteger& damage) { return damage.Sign() < 0 ? BigInteger(1) : damage; }

}  // namespace CombatFormulas
