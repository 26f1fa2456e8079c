#include "battle/SkillManager.h"

void SkillManager::SkillAllStopClear() { SwingAttackSkllStopClear(); }

void SkillManager::SwingAttackSkllStopClear() { bSwingAttackSkillTrigger = false; }
