// The skill runtime: one cooldown per quick slot, use by hand (a slot tap) or by itself
// (auto-use), the start of each skill's timed sequence, the camera shake per skill, the skill
// balloon, the cycle-mission count, and the stops a stage move or a challenge switch asks for.
//
// Families: swing skills 1, 4, 8 hold the hero's skill animation and exclude each other and
// skill 10; the cooldown of skills 7..10 counts only after the skill has ended, that of 1..6 from
// its start. Sequences 2, 3, 5..10 are routines of this object (SkillSequences.cpp); their hits
// go through ColliderAttackInfo (battle/ColliderAttackInfo.h) or direct ticks.
//
// Lifecycle: the screen builder sets the scene references (any may be absent headless); the
// per-frame step runs in Update. Statics are shared with the hero, enemies, bosses and the
// damage chain; the fight flags and the speed and damage factors go back at each title visit.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "platform/Statics.h"

class UISkillManager;
class CharacterController;
class QuickSlotSkillManager;
class EnemyContainer;
class EnemyController;
class MissionManager;
class CharacterCloneManager;
class ColliderAttackInfo;

class SkillManager : public engine::Component {
 public:
  static inline SkillManager* instance = nullptr;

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
  // Cooldown of each quick slot 0..5: its length (0 = not in use) and the time left.
  static inline std::array<float, 6> fSkillCoolTime{};
  static inline std::array<float, 6> fSkillDelayTimer{};

  // Scene references.
  UISkillManager* _UISkillManager = nullptr;
  CharacterController* _CharacterController = nullptr;
  QuickSlotSkillManager* _QuickSlotSkillManager = nullptr;
  EnemyContainer* _EnemyContainer = nullptr;
  MissionManager* _MissionManager = nullptr;
  engine::Camera* _cameraShaker = nullptr;  // the world camera (null: Camera::main)
  std::vector<CharacterCloneManager*> _CharacterCloneManager;
  std::vector<std::string> preset_Trail;  // trail presets by index (0, 3 and 7 used)
  std::vector<engine::Color> color_TrailPreset;  // the look of each preset (none: unchanged)
  engine::TrailRenderer* trail_Character = nullptr;
  engine::TrailRenderer* trail_Cloud = nullptr;
  engine::Tween* tween_Skill_07 = nullptr;
  std::vector<engine::GameObject*> obj_SkillEffect;  // by skill number, 11 entries
  engine::GameObject* obj_Skill_02_Effect = nullptr;
  std::vector<engine::GameObject*> obj_Skill_02_EffectPool;
  std::vector<engine::GameObject*> obj_Skill_05_EffectPool;
  engine::GameObject* obj_Skill_10_Attack_Collider = nullptr;
  engine::GameObject* obj_Skill_10_Attack_ColliderEffect = nullptr;
  engine::GameObject* obj_SkillBalloon = nullptr;
  engine::Text* text_SkillBalloon = nullptr;
  engine::Transform* trs_Skill_09_Target = nullptr;
  engine::ParticleSystem* Particle_Skill_09 = nullptr;
  std::vector<engine::GameObject*> obj_SkillEffectAllParticle;
  float fTestSkill_03 = 0;
  bool bSkillAttack_03_PresetFlag = false;
  bool bSkillAttack_07_PresetFlag = false;
  engine::RoutineHandle cou_SkillBalloon = 0;
  std::array<engine::RoutineHandle, 11> cou_skillattack{};  // by skill number (2..10 used)
  float PlayShake_magnitude = 0, PlayShake_roughness = 0, PlayShake_fadeInTime = 0, PlayShake_fadeOutTime = 0;
  int Update_skillindex = 0;
  // The trail preset each trail shows now (the engine's trails draw one look).
  std::string sTrailPreset_Character, sTrailPreset_Cloud;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void SkillAttack(int slot, int skill, bool autoUse);
  // For every open slot reloads its cooldown length; unless cooltimeset also sets the time left
  // (0 when delayinit, else the full cooldown). Virtual so a test can count the calls.
  virtual void SkillDelayTimerSet(bool delayinit, bool cooltimeset);
  void SkillDelayTimerSet(int slot, bool delayinit);
  void CoolTimeUISet(int slot);
  // Stops one skill and undoes its effects.
  void SkillStopClear(int skill);
  // Stops the swing skill and every skill of the current set's slots.
  void SkillAllStopClear();
  void SwingAttackSkllStopClear();
  // Moves the effects that live in world space (skill 2's projectile and impacts, skill 5's
  // strikes) with the scene when it is shifted back by dx.
  void ShiftWorldEffects(float dx);
  void PlayShake(int skill);
  void TrailPresetSet(int index, int initindex);
  // Skill 8's hit tick.
  void Skill_08_Attack();
  void Skill_10_Collider_Hide_Delay();
  engine::Routine Cou_Skill_10_Collider_Hide_Delay();  // 0.1 s after skill 10's stop

  // The sequences (SkillSequences.cpp).
  engine::Routine cou_SkillAttack_02();
  engine::Routine cou_SkillAttack_03();
  engine::Routine cou_SkillAttack_05();
  engine::Routine cou_SkillAttack_06();
  engine::Routine cou_SkillAttack_07();
  engine::Routine cou_SkillAttack_08();
  engine::Routine cou_SkillAttack_09();
  engine::Routine cou_SkillAttack_10();
  engine::Routine Cou_SkillBalloon(int skill);

  // The fight's targets, copied into reused lists (kills remove from the live ones).
  std::vector<EnemyController*>& TargetSnapshot();
  std::vector<EnemyController*>& AttackSnapshot();

 private:
  void StopRoutine(int skill);
  bool AutoUseBlockedThisFrame() const;
  std::vector<EnemyController*> targetSnapshot_, attackSnapshot_, seqCopy02_, seqCopy05_;
};

// Back to a new start with the other statics (platform/Statics.h); the fight and skill
// flags, and the speed and damage factors a skill sets while it runs, also each time the title
// scene starts (a return mid-skill must not leave them raised).
inline const platform::StaticsRegistration kSkillManagerVisitStatics{
    "SkillManager", platform::StaticsScope::Visit,
    SkillManager::bAwakeSkillAttack,
    SkillManager::bSkill_04_SturnFlag,
    SkillManager::bSkill_10_AttackTrigger,
    SkillManager::bSkillAttack_07_Flag,
    SkillManager::bSkillAttack_08_Flag,
    SkillManager::bSwingAttackSkillTrigger,
    SkillManager::bSkill_AttackTrigger,
    SkillManager::fSkill_03_MoveSpdPer,
    SkillManager::fSkill_07_DamagePer,
    SkillManager::fSkill_07_MoveSpeedPer,
    SkillManager::fSkill_07_AttackSpeedPer};
inline const platform::StaticsRegistration kSkillManagerStatics{
    "SkillManager", platform::StaticsScope::Run,
    SkillManager::fSkillCoolTime,
    SkillManager::fSkillDelayTimer};
