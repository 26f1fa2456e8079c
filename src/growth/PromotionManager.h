// Promotion grades and their option slots. For now only what battle reads: the summed option
// values per kind (0 until the option slots land), the grade and its damage multiplier, the
// trial boss's values and the failed trial's hand-back.
#pragma once
#include <array>
#include <string>

#include "engine/Object.h"
#include "platform/BigInteger.h"
#include "platform/Statics.h"

class PromotionManager : public engine::Component {
 public:
  // Play-scene initialiser (empty until the promotion screen lands).
  void AwakeInit_PromotionData() {}
  using BigInteger = platform::BigInteger;

  static inline int iPromotionGradeIndex = 0;
  static constexpr std::array<int, 8> iPromotionDamageIncrease{0, 2, 4, 8, 14, 22, 32, 44};
  // Summed option values by kind 0..9 of the current preset.
  static inline std::array<int, 10> iPromotionApplyStatCache{};

  static int PromotionApplyStat(int kind);
  // Name and picture of promotion grade `index` (0-based).
  static std::string sPromotionGradeName(int index);
  static std::string sprt_PromotionGrade(int index);
  static BigInteger bi_BossHP();
  static BigInteger bi_BossDefense();
  // A lost or abandoned trial: leave the trial's map.
  static void PromotionChallengeFailed();
  // A won trial (the promotion boss's death routine). No-op until promotion lands.
  static void PromotionChallengeSuccese() {}
  // Rerolls the unlocked option slots; `ignore` skips the top-grade question.
  // Virtual so a test can stand in.
  virtual void PromotionStatChange(bool /*ignore*/) {}
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kPromotionManagerStatics{
    "PromotionManager", platform::StaticsScope::Run,
    PromotionManager::iPromotionGradeIndex,
    PromotionManager::iPromotionApplyStatCache};
