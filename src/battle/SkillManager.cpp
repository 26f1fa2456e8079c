#include "battle/SkillManager.h"

#include <algorithm>

#include "battle/QuickSlotSkillManager.h"
#include "growth/UISkillManager.h"

void SkillManager::SkillStopClear(int skill) {
  if (skill >= 0 && skill < static_cast<int>(bSkill_AttackTrigger.size())) bSkill_AttackTrigger[skill] = false;
}

void SkillManager::SkillAllStopClear() { SwingAttackSkllStopClear(); }

void SkillManager::SwingAttackSkllStopClear() { bSwingAttackSkillTrigger = false; }

void SkillManager::SkillDelayTimerSet(bool delayinit, bool cooltimeset) {
  const int open = std::clamp(QuickSlotSkillManager::iQuickSlotOpenIndex, 0, 5);
  for (int i = 0; i <= open; ++i) {
    fSkillCoolTime[static_cast<size_t>(i)] = UISkillManager::fQuickSlotSkillCoolTime(i);
    if (!cooltimeset) fSkillDelayTimer[static_cast<size_t>(i)] = delayinit ? 0 : fSkillCoolTime[static_cast<size_t>(i)];
  }
}
