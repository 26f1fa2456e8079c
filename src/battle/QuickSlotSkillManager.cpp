#include "battle/QuickSlotSkillManager.h"

#include <algorithm>

int QuickSlotSkillManager::iSkillQuickSlotOpenLevelIndex(int level) {
  if (level < 40) return 0;
  if (level < 70) return 1;
  if (level < 150) return 2;
  if (level < 250) return 3;
  if (level < 400) return 4;
  return 5;
}

int QuickSlotSkillManager::iCurrenSlotOpenLevel() {
  int next = std::clamp(iQuickSlotOpenIndex + 1, 0, static_cast<int>(iSkillSlotOpenLevel.size()) - 1);
  return iSkillSlotOpenLevel[static_cast<size_t>(next)];
}

void QuickSlotSkillManager::SkillQuickSlotInit() {
  // The slot buttons belong to the bar's screen, which redraws them here.
}
