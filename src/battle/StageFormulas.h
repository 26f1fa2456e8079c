// Balance formulas of the normal stages as plain functions: kills per stage, the chapter walk
// and map, hit points, defence, gold, experience, enchant stones and drops.
//
// Everything is single precision (Utility::Powf, ceilf, floorf, float constants) and turns a float into
// a whole number only through the F0 rule (Utility::F0 / F0Int). Bonuses come in as arguments,
// in the order the sums are formed, so the formulas can be tested without a scene;
// EnemyContainer and StageManager gather the bonuses from the growth getters and call these.
//
// Stage index = 0-based (kills, chapter, map, drop grade); stage number s = index + 1
// (hit points, defence, gold, experience, enchant stones).
#pragma once
#include "platform/BigInteger.h"

namespace StageFormulas {

using platform::BigInteger;

// Kills that fill the gauge of stage index `index`.
int StageClearKill(int index);

// The chapter walk: chapter of a stage index and the length of that chapter's last step.
struct ChapterWalk {
  int chapter = 0;
  int length = 0;
};
ChapterWalk NormalStageChapterWalk(int index);
int NormalStageChapterIndex(int index);
int NormalStageMapIndex(int index);  // chapter % 5
// Gauge fill: kills / StageClearKill(index); passes 1 with extra kills.
float StageFillAmount(int kills, int index);

// Hit points and defence of a normal-stage enemy before the bonuses.
BigInteger NormalEnemyBaseHP(int s);
BigInteger NormalEnemyBaseDefense(int s);
// The artifact's monster hit-point cut (artifact ability 11), in steps of 0.1 %. Never
// below 0, however large the cut.
BigInteger ApplyMonsterHPCut(const BigInteger& hp, float artifact11);

struct PenetrationBonus {
  float upgrade17 = 0;   // UpgradeValue(17)
  float artifact13 = 0;  // fArtifactAbilityStat(13)
  int promotion9 = 0;    // PromotionApplyStat(9)
  float altar9 = 0;      // DragonAltarApplyStat(9)
};
BigInteger PenetrationPoints(const PenetrationBonus& b);
// Each penetration point removes 0.01 % of the defence; never below 0.
BigInteger ApplyPenetration(const BigInteger& defence, const BigInteger& penetration);

struct GoldBonus {
  float upgrade12 = 0;   // UpgradeValue(12)
  float artifact4 = 0;   // fArtifactAbilityStat(4)
  int promotion4 = 0;    // PromotionApplyStat(4)
  float altar4 = 0;      // DragonAltarApplyStat(4)
  int necklace = 0;      // CharacterEquipStat(2, 1)
  float costume0 = 0;    // iCostumeSpecialAbilityStat(0)
  float costume3 = 0;    // iCostumeSpecialAbilityStat(3)
};
struct ExpBonus {
  float upgrade13 = 0;   // UpgradeValue(13)
  float artifact5 = 0;   // fArtifactAbilityStat(5)
  int promotion5 = 0;    // PromotionApplyStat(5)
  float altar5 = 0;      // DragonAltarApplyStat(5)
  int ring = 0;          // CharacterEquipStat(1, 1)
  float costume2 = 0;    // iCostumeSpecialAbilityStat(2)
};
float GoldAddSum(const GoldBonus& b);  // the percent sum before the factor 0.35
float ExpAddSum(const ExpBonus& b);
float AddFactor(float sum);            // sum x 0.35

BigInteger EnemyGetBaseGold(int s);
BigInteger EnemyGetBaseExp(int s);
// base x F0(add + 100) / 100, add being AddFactor(sum).
BigInteger ApplyRewardBonus(const BigInteger& base, float add);
BigInteger EnemyGetEnchantStone(int s);

// Equipment item index dropped on a stage index: min(chapter, 23).
int StageDropGrade(int index);
float StageDropPerAdd(float costume4);  // iCostumeSpecialAbilityStat(4) x 0.01
float StageDropPer(float dropPerAdd);   // add x 0.14 + 0.14

}  // namespace StageFormulas
