// The skill runtime. Shell: the run flags and factors battle reads, and the stop calls of the
// stage loop, until the skill sequences land.
#pragma once
#include <array>

#include "engine/Object.h"

class SkillManager : public engine::Component {
 public:
  static inline std::array<bool, 11> bSkill_AttackTrigger{};
  static inline bool bSwingAttackSkillTrigger = false;
  static inline bool bSkillAttack_08_Flag = false;
  static inline bool bSkill_10_AttackTrigger = false;
  static inline bool bSkillAttack_07_Flag = false;
  static inline float fSkill_03_MoveSpdPer = 1;
  static inline float fSkill_07_DamagePer = 0;
  static inline float fSkill_07_MoveSpeedPer = 1;
  static inline float fSkill_07_AttackSpeedPer = 1;
  static inline bool bSkill_04_SturnFlag = false;
  static inline bool bAwakeSkillAttack = false;

  // Stops the swing skill and every skill of the current set's slots.
  void SkillAllStopClear();
  void SwingAttackSkllStopClear();
};
