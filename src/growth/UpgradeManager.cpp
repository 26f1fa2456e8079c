#include "growth/UpgradeManager.h"

float UpgradeManager::UpgradeValue(int index) {
  if (index < 0 || index >= static_cast<int>(fUpgradeValueCache.size())) return 0;
  return fUpgradeValueCache[index];
}

const platform::BigInteger& UpgradeManager::UpgradeDamage(int index) {
  static const BigInteger kNone;
  if (index < 0 || index >= static_cast<int>(biUpgradeDamageCache.size())) return kNone;
  return biUpgradeDamageCache[index];
}
