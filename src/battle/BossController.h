// The single boss object of the play scene. iBossType is the challenge kind it was created
// for: 0 normal stage boss, 1 promotion boss, 3 dragon's nest (the dragon), 6 training dummy.
//
// Lifecycle: inactive -> CreateBoss dresses and places it, EnableSet loads the fight's values
// -> fighting (bBossAttack) -> BossDie starts the death routine: dying (bBossDie, fade on
// unscaled time; kind 0 runs the game in slow motion) -> the owner's end -> hidden (a beaten
// training dummy stays shown). The disable step restores the time scale and clears the
// stun flag, so a boss hidden mid-stun never freezes the next fight's timer.
#pragma once
#include <array>
#include <string>

#include "engine/Animator.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "platform/BigInteger.h"
#include "platform/Statics.h"

class EnemyContainer;
class UIManager;
class InventoryManager;
class StageManager;
class PromotionManager;
class MissionManager;
class UISkillManager;
class QuestManager;
class DungeonManager;
class PassSystemManager;

class BossController : public engine::Component {
 public:
  using BigInteger = platform::BigInteger;

  // Scene references.
  UIManager* _UIManager = nullptr;
  InventoryManager* _InventoryManager = nullptr;
  StageManager* _StageManager = nullptr;
  PromotionManager* _PromotionManager = nullptr;
  MissionManager* _MissionManager = nullptr;
  EnemyContainer* _EnemyContainer = nullptr;
  UISkillManager* _UISkillManager = nullptr;
  QuestManager* _QuestManager = nullptr;
  DungeonManager* _DungeonManager = nullptr;        // unlock notices, training-ground end
  PassSystemManager* _PassSystemManager = nullptr;  // stage-pass notice
  BossController* _BossController = this;
  engine::Tween* TweenScale_Boss = nullptr;
  engine::Animator* anim_Boss = nullptr;
  engine::Animator* anim_BossDragon = nullptr;
  std::array<engine::GameObject*, 2> obj_BossSprite{};
  engine::GameObject* obj_DieEffect = nullptr;
  engine::GameObject* obj_TrainingGround = nullptr;
  engine::Transform* trs_Boss = nullptr;
  engine::Transform* trs_DragonBoss = nullptr;
  engine::Transform* trs_Character = nullptr;
  engine::SpriteRenderer* render_Boss = nullptr;

  int iBossType = 0;
  int iBossIndex = 0;
  BigInteger biBossHPorg, biBossHP, biBossDefense;
  BigInteger biBossGold, biBossExp;
  BigInteger _gold, _exp, _playerdamage;
  BigInteger bonus_;  // the boss-damage factor, kept so a hit allocates nothing
  static const std::array<const char*, 15> sBossIdleAnimationName;
  float fCharacterDistance = 100;
  float fBossMoveSpeed = 10;
  float fBossStopDistance = 2;
  float fBossMoveDistance = 10;
  float fBossTargetDistance = 15;
  bool bTargetListBoss = false, bAttackListBoss = false;
  bool bBossDie = true;     // dead or dying (and before the first creation)
  bool bBossAttack = false; // takes hits: from creation until its death routine starts
  bool bFirstHitFlag = false;
  engine::RoutineHandle cou_FlashDuration = 0, cou_skill_04_Sturn = 0;
  float ItemDropPerreturnval = 0;

  // The boss's skill stun; the stage loop pauses the challenge timer while it is set.
  static inline bool bSkill_04_SturnFlag = false;

  void CreateBoss(int kind);
  void EnableSet();
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  float fBossAttackDistance() const;
  engine::Transform* trs_BossPos() const;
  bool TakeDamage(int hittype, int skill, bool hiteffect, float height, int hitsound);
  bool bDamageSet(int hittype, const BigInteger& damage, float height, bool hiteffect);
  void BossDie(int kind, bool success);
  float ItemDropPer();
  int GetItemType();
  int GetItemIndex();

  // The boss component on a "Boss"-tagged contact's object or its parents; nullptr when the
  // object carries none (such a contact is ignored).
  static BossController* FromCollider(engine::Collider2D* other);
  // hp / full as a fraction 0..1, exact for any size; no hit points (the stage-1 boss starts at
  // 0) is none left. `scratch` lets a per-frame caller reuse its digits.
  static float HPFraction(const BigInteger& hp, const BigInteger& full, BigInteger& scratch);
  static float HPFraction(const BigInteger& hp, const BigInteger& full) {
    BigInteger scratch;
    return HPFraction(hp, full, scratch);
  }

  // Whether a normal boss killed in time is still in its death routine; the stage loop must
  // not fail such a fight (time-out or give-up) while this holds.
  bool bKilledInTime() const { return killedInTime_; }
  bool flashRunning() const { return flashLeft_ > 0; }
  bool dyingRoutineRunning() const { return dying_; }

 private:
  engine::Routine Cou_BossDie(int kind, bool success);
  void NormalBossEnd();
  void StageAdvance();
  void Place();
  void StartFlash();
  void StartStun();
  void StepTimers();

  float flashLeft_ = 0;
  float stunLeft_ = 0;
  bool dying_ = false;
  bool killedInTime_ = false;
  engine::RoutineHandle dieRoutine_ = 0;
};

// Back to a new start with the other statics (platform/Statics.h); the fight and skill
// flags also each time the title scene starts.
inline const platform::StaticsRegistration kBossControllerVisitStatics{
    "BossController", platform::StaticsScope::Visit,
    BossController::bSkill_04_SturnFlag};
