#include "growth/CostumeManager.h"

float CostumeManager::iCostumeSpecialAbilityStat(int index) {
  if (index < 0 || index >= static_cast<int>(fCostumeSpecialAbilityCache.size())) return 0;
  return fCostumeSpecialAbilityCache[index];
}
