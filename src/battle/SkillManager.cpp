#include "battle/SkillManager.h"

void SkillManager::SkillStopClear(int skill) {
  if (skill >= 0 && skill < static_cast<int>(bSkill_AttackTrigger.size())) bSkill_AttackTrigger[skill] = false;
}

void SkillManager::SkillAllStopClear() { SwingAttackSkllStopClear(); }

void SkillManager::SwingAttackSkllStopClear() { bSwingAttackSkillTrigger = false; }
