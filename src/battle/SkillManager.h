// The skill runtime. Shell: the run flags and factors battle reads, and the stop calls of the
// stage loop, until the skill sequences land.
#pragma once
#include <array>
#include <vector>

#include "engine/Object.h"
#include "engine/Render.h"
#include "platform/Statics.h"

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

  engine::TrailRenderer* trail_Character = nullptr;
  engine::TrailRenderer* trail_Cloud = nullptr;
  std::vector<engine::GameObject*> obj_SkillEffect;
  // Every skill particle object; the battery saver hides them while it is shown.
  std::vector<engine::GameObject*> obj_SkillEffectAllParticle;

  // Stops one skill and undoes its effects.
  void SkillStopClear(int skill);
  // Skill 8's hit tick.
  void Skill_08_Attack() {}
  // Stops the swing skill and every skill of the current set's slots.
  void SkillAllStopClear();
  void SwingAttackSkllStopClear();

  // Cooldown of each quick slot 0..5: its length and the time left. The battle skills build
  // on these; for now only the reload the growth screens ask for.
  static inline std::array<float, 6> fSkillCoolTime{};
  static inline std::array<float, 6> fSkillDelayTimer{};
  // For every open slot reloads its cooldown length; unless cooltimeset also sets the time left
  // (0 when delayinit, else the full cooldown). Virtual so a test can count the calls.
  virtual void SkillDelayTimerSet(bool delayinit, bool cooltimeset);
};

// Back to a new start with the other statics (platform/Statics.h); the fight and skill
// flags also each time the title scene starts.
inline const platform::StaticsRegistration kSkillManagerVisitStatics{
    "SkillManager", platform::StaticsScope::Visit,
    SkillManager::bAwakeSkillAttack,
    SkillManager::bSkill_04_SturnFlag,
    SkillManager::bSkill_10_AttackTrigger,
    SkillManager::bSkillAttack_07_Flag,
    SkillManager::bSkillAttack_08_Flag,
    SkillManager::bSwingAttackSkillTrigger,
    SkillManager::bSkill_AttackTrigger};
inline const platform::StaticsRegistration kSkillManagerStatics{
    "SkillManager", platform::StaticsScope::Run,
    SkillManager::fSkill_03_MoveSpdPer,
    SkillManager::fSkill_07_DamagePer,
    SkillManager::fSkill_07_MoveSpeedPer,
    SkillManager::fSkill_07_AttackSpeedPer,
    SkillManager::fSkillCoolTime,
    SkillManager::fSkillDelayTimer};
