#include "growth/PromotionManager.h"

#include "battle/StageManager.h"

int PromotionManager::PromotionApplyStat(int kind) {
  if (kind < 0 || kind >= static_cast<int>(iPromotionApplyStatCache.size())) return 0;
  return iPromotionApplyStatCache[kind];
}

std::string PromotionManager::sPromotionGradeName(int index) {
  return "승급 " + std::to_string(index + 1) + "단계";
}

std::string PromotionManager::sprt_PromotionGrade(int index) { return "promotion_grade_" + std::to_string(index); }

platform::BigInteger PromotionManager::bi_BossHP() { return BigInteger(0); }
platform::BigInteger PromotionManager::bi_BossDefense() { return BigInteger(0); }

void PromotionManager::PromotionChallengeFailed() {
  if (StageManager::instance) StageManager::instance->PromotionMapSet(false, false);
}
