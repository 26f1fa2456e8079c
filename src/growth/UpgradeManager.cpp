#include "growth/UpgradeManager.h"

float UpgradeManager::UpgradeValue(int index) {
  if (index < 0 || index >= static_cast<int>(fUpgradeValueCache.size())) return 0;
  return fUpgradeValueCache[index];
}

platform::BigInteger UpgradeManager::UpgradeDamage(int index) {
  if (index < 0 || index >= static_cast<int>(biUpgradeDamageCache.size())) return BigInteger(0);
  return biUpgradeDamageCache[index];
}
