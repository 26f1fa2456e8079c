// The hero of the play scene and his companions.
//
//   CharacterController  walks, scrolls ground and clouds, spawns a wave of 15 enemies every 20
//                        units outside challenges, targets and reaches, starts the attack clip,
//                        routes the clip's hit to the attack list or the boss, rebases the scene
//                        at local x 1000, equips costumes, answers the skill runtime's use test.
//   CharacterAnimInfo    receives the hero clips' events (by id, from the animator on its
//                        object) and forwards them.
//   CharacterColliderInfo  the hero's trigger that crumbles a destroyed mountain.
//   WeaponInfo           one drawn weapon: scale by weapon index, pivot per costume.
//   WeaponAbility        turns a weapon-effect object slowly about z.
//   CameraController     the camera group follows the hero's x (LateUpdate, after every step).
//   Billboard            keeps an object's rotation while its parent turns.
//
// Lifecycle: the play scene's composition links the references, then Awake records the start
// positions and equips the stored costume. The hero never takes damage. Statics survive scene loads.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "platform/Statics.h"

class EnemyContainer;
class EnemyController;
class InventoryManager;
class DungeonManager;
class SkillManager;
class CharacterCloneManager;

class CharacterController : public engine::Component {
 public:
  // Scene references.
  EnemyContainer* _EnemyContainer = nullptr;
  InventoryManager* _InventoryManager = nullptr;
  DungeonManager* _DungeonManager = nullptr;
  SkillManager* _SkillManager = nullptr;
  std::vector<CharacterCloneManager*> _CharacterCloneManager;
  engine::Animator* anim_Character = nullptr;
  std::array<const std::map<std::string, engine::AnimStateDef>*, 8> overrideanim_Character{};
  engine::GameObject* obj_WeaponParent = nullptr;
  engine::Transform* trs_Character = nullptr;
  std::array<engine::Transform*, 3> trs_StageMap{};
  std::array<engine::Transform*, 3> trs_CloudMap_01{};
  std::array<engine::Transform*, 3> trs_CloudMap_02{};
  std::array<engine::Transform*, 3> trs_CloudMap_03{};
  engine::Transform* trs_CharacterCostume_Body = nullptr;
  engine::Transform* trs_CharacterCostume_Arm = nullptr;
  engine::Transform* trs_CharacterCostume_Arm_Left = nullptr;
  engine::SpriteRenderer* sprtrender_CharacterCostumre_Arm_Left = nullptr;
  std::array<std::string, 8> sprt_CharacterCostume_Arm_Left{};
  // The body's renderer, given the costume's sprite on equip; the slash shown mid-swing.
  engine::SpriteRenderer* sprtrender_CharacterCostume_Body = nullptr;
  engine::GameObject* obj_SwingEffect = nullptr;

  float fCharacterOrgPos_X = 0;
  std::array<float, 12> fMapOrgPos_X{};
  float fMoveDistance = 15;
  float fStopDistance = 1.5f;
  float fTargetDistance = 0;
  float MAP_PER_SIZE = 28.18f;
  int iMapIndex = 0, iCloudIndex_01 = 0, iCloudIndex_02 = 0, iCloudIndex_03 = 0;
  float fMoveSpeed = 12;
  float fAttackSpeed = 1;
  float fAllPositionReset_X_Distance = 0;
  float fCreateXAxis = 0;
  float fEnemyCreateDistance = 20;
  int iAttackEnemyCntLength = 0;
  bool bSkillAttackDistanceFlagreturnval = false;

  static inline int iCharacterCostumeIndex = 0;
  static inline float fCharacterMoveDistance = 999;
  static const std::array<engine::Vec2, 8> v3_CostumeBodyPos;
  static const std::array<engine::Vec2, 8> v3_CostumeRightArmPos;
  static const std::array<engine::Vec2, 8> v3_CostumeLeftArmPos;

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

  void MapUpdate();
  void CloudUpdate();
  void CharacterEnemyUpdate();
  void CharacterBossUpdate();
  static int MapIndexSort(int cursor);
  void AllPositionReset(int flag = 0);
  float MoveSpeed() const;
  float AttackSpeed() const;
  void AttackSpeedSet();
  float fAttackMotionDistance() const;
  void CharacterAnimationSet(int index);
  void CharacterSkillAnimationSet(int skill);
  bool bCharacterAnimationFlag(int index) const;
  bool bCharacterAnimationSwingAttackFlag() const;
  void CharacterAttackSwing();
  void CharacterAttackMiddle(int skill);
  void NormalEnemyAttack(int skill);
  void BossEnemyAttack(int skill);
  bool bSkillAttackDistanceFlag(int skill);
  void CharacterCostumeEquip(int index);

 private:
  void Walk();
  void MoveTowards(engine::Vec2 target, float step);
  bool InReach() const { return fTargetDistance < fStopDistance + fAttackMotionDistance(); }
  bool BossStepRuns() const;
  void ShowWeaponHideLeftArm();
  void CloudLayerUpdate(std::array<engine::Transform*, 3>& layer, int& cursor, float speed, float y);
  void SwingPose();
  // Snapshot of the attack list for one swing, reused so a swing allocates nothing.
  std::vector<EnemyController*> attackSnapshot_;
};

class CharacterAnimInfo : public engine::Component {
 public:
  SkillManager* _SkillManager = nullptr;
  CharacterController* _CharacterController = nullptr;  // absent: hit events are ignored
  engine::RoutineHandle cou_skillend_01 = 0;
  engine::RoutineHandle cou_skillend_04 = 0;

  void Awake() override;
  void OnDestroy() override;
  // An event of the animator on this object (taken while this component is enabled).
  void OnAnimEvent(engine::AnimId event);
  void CharacterAttackSkillEffectStart(int index);
  void CharacterAttackSkillEnd(int index);

 private:
  engine::Animator* anim_ = nullptr;
  int subscription_ = 0;
};

class CharacterColliderInfo : public engine::Component {
 public:
  EnemyController* _TempEnemyController = nullptr;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

class WeaponInfo : public engine::Component {
 public:
  engine::Transform* trs_Weapon = nullptr;
  engine::Transform* trs_AttackEffect = nullptr;  // optional
  engine::Transform* trs_CostumePivot = nullptr;  // optional
  engine::SpriteRenderer* sprt_weapon = nullptr;
  std::vector<std::string> sprt_weapons;
  engine::Vec2 v3_WeaponScaleOrg{1, 1};
  engine::Vec2 v3_AttackEffectScaleOrg{1, 1};
  bool bAwakeFlag = false;
  static const std::array<engine::Vec2, 8> v3_CostumeWeaponPos;

  void weaponChange(int index);
  void WeaponCostumePosSet();
};

class WeaponAbility : public engine::Component {
 public:
  float v3_WeaponOrg = 0;  // local z angle at creation
  float testspeed = 0;
  void Awake() override;
  void Update() override;
  void OnDisable() override;
};

class CameraController : public engine::Component {
 public:
  engine::Transform* trs_CameraGroup = nullptr;
  engine::Transform* trs_Character = nullptr;
  void LateUpdate() override;
};

class Billboard : public engine::Component {
 public:
  engine::Transform* Trs_Target = nullptr;
  float target_angle = 0;
  void Start() override;
  void Update() override;
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kCharacterControllerStatics{
    "CharacterController", platform::StaticsScope::Run,
    CharacterController::iCharacterCostumeIndex,
    CharacterController::fCharacterMoveDistance};
