#include "battle/StageFormulas.h"

#include <algorithm>
#include <cmath>

#include "data/Utility.h"

namespace StageFormulas {

int StageClearKill(int index) { return Utility::F0Int(static_cast<float>(index) * 0.27f + 14.0f); }

ChapterWalk NormalStageChapterWalk(int index) {
  // Chapter lengths 200, 300, 500, 800, ...: each 100 x its chapter number longer.
  ChapterWalk w;
  long long n = static_cast<long long>(index) + 1;
  long long length = 200;
  for (;;) {
    length += static_cast<long long>(w.chapter) * 100;
    n -= length;
    if (n < 0) break;
    ++w.chapter;
  }
  w.length = static_cast<int>(std::min<long long>(length, 0x7fffffff));
  return w;
}

int NormalStageChapterIndex(int index) { return NormalStageChapterWalk(index).chapter; }

int NormalStageMapIndex(int index) { return NormalStageChapterIndex(index) % 5; }

float StageFillAmount(int kills, int index) {
  return static_cast<float>(kills) / static_cast<float>(StageClearKill(index));
}

BigInteger NormalEnemyBaseHP(int s) { return Utility::F0(Utility::Powf(static_cast<float>(s) * 0.55f, 3.36f)); }

BigInteger NormalEnemyBaseDefense(int s) { return Utility::F0(Utility::Powf(static_cast<float>(s) * 0.6f, 2.6f)); }

BigInteger ApplyMonsterHPCut(const BigInteger& hp, float artifact11) {
  BigInteger cut = Utility::F0(artifact11 * 0.6f * 10.0f);
  BigInteger out = hp - hp * cut / BigInteger(1000);
  // A cut of 100 % or more would turn the hit points negative.
  if (out.Sign() < 0) return BigInteger(0);
  return out;
}

BigInteger PenetrationPoints(const PenetrationBonus& b) {
  float sum = b.upgrade17 + b.artifact13;
  sum = sum + static_cast<float>(b.promotion9);
  sum = sum + b.altar9;
  return Utility::F0(sum);
}

BigInteger ApplyPenetration(const BigInteger& defence, const BigInteger& penetration) {
  BigInteger out = defence - defence * penetration / BigInteger(10000);
  if (out.Sign() < 0) return BigInteger(0);
  return out;
}

float GoldAddSum(const GoldBonus& b) {
  float sum = b.upgrade12 + b.artifact4;
  sum = sum + static_cast<float>(b.promotion4);
  sum = sum + b.altar4;
  sum = sum + static_cast<float>(b.necklace);
  sum = sum + b.costume0;
  sum = sum + b.costume3;
  return sum;
}

float ExpAddSum(const ExpBonus& b) {
  float sum = b.upgrade13 + b.artifact5;
  sum = sum + static_cast<float>(b.promotion5);
  sum = sum + b.altar5;
  sum = sum + static_cast<float>(b.ring);
  sum = sum + b.costume2;
  return sum;
}

float AddFactor(float sum) { return sum * 0.35f; }

BigInteger EnemyGetBaseGold(int s) { return Utility::F0(static_cast<float>(s) * 13.0f + 20.0f); }

BigInteger EnemyGetBaseExp(int s) {
  return Utility::F0(ceilf(Utility::Powf(static_cast<float>(s) * 1.06f, 1.015f) + 2.0f));
}

BigInteger ApplyRewardBonus(const BigInteger& base, float add) {
  return base * Utility::F0(add + 100.0f) / BigInteger(100);
}

BigInteger EnemyGetEnchantStone(int s) { return Utility::F0(floorf(static_cast<float>(s) * 0.2f + 2.0f)); }

int StageDropGrade(int index) { return std::min(NormalStageChapterIndex(index), 23); }

float StageDropPerAdd(float costume4) { return costume4 * 0.01f; }

float StageDropPer(float dropPerAdd) { return dropPerAdd * 0.14f + 0.14f; }

}  // namespace StageFormulas
