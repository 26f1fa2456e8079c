#include "growth/DragonAltarManager.h"

float DragonAltarManager::DragonAltarApplyStat(int kind) {
  if (kind < 0 || kind >= static_cast<int>(fDragonAltarApplyStatCache.size())) return 0;
  return fDragonAltarApplyStatCache[kind];
}
