// One pooled enemy of the play scene, in one of four kinds (iEnemyType): 0 normal stage,
// 1 adventure dungeon, 2 dragon king's room, 3 five-elements mountain (blocks the way).
//
// Lifecycle: inactive (free in the pool) -> CreateEnemy dresses, places and shows it; the
// enable step reloads hit points and defence -> it walks, sidesteps by three rays, enters the
// container's target list (within 15) and attack list (inside the attack box) by itself ->
// TakeDamage with defence, skill-1 bypass and skill-4 stun -> EnemyDie pays its kind's
// rewards, leaves the lists -> fade (or crumble) -> hidden again.
// The fade, the end wait, the stun and the crumble are per-frame timers of this object: they
// stop when it is hidden, like routines, and a kill allocates nothing.
#pragma once
#include <array>
#include <string>

#include "engine/Animator.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "platform/BigInteger.h"

class EnemyContainer;
class InventoryManager;
class MissionManager;
class UISkillManager;
class StageManager;
class DungeonManager;
class QuestManager;
class RockPieceController;

class EnemyController : public engine::Component {
 public:
  using BigInteger = platform::BigInteger;

  // Scene references.
  EnemyContainer* _EnemyContainer = nullptr;
  InventoryManager* _InventoryManager = nullptr;
  MissionManager* _MissionManager = nullptr;
  UISkillManager* _UISkillManager = nullptr;
  StageManager* _StageManager = nullptr;
  DungeonManager* _DungeonManager = nullptr;
  QuestManager* _QuestManager = nullptr;
  EnemyController* _EnemyController = this;
  std::array<RockPieceController*, 3> _RockPieceController{};
  engine::Tween* _EnemyTweenScale = nullptr;
  engine::Animator* anim_Enemy = nullptr;
  std::array<engine::GameObject*, 3> obj_Mountain{};
  // The "Mountain"-tagged body the hero's trigger touches, shown with any mountain look (one
  // collider for the three looks keeps the physics step short).
  engine::GameObject* obj_MountainBody = nullptr;
  engine::GameObject* obj_Enemy = nullptr;
  engine::Transform* trs_Enemy = nullptr;
  engine::Transform* trs_Character = nullptr;
  engine::SpriteRenderer* render_Enemy = nullptr;
  engine::Collider2D* col_Enemy = nullptr;

  int iEnemyType = 0;
  int iEnemyIndex = 0;
  BigInteger biEnemyHPorg, biEnemyHP, biEnemyDefense;
  BigInteger biEnemyGold, biEnemyExp, biEnemyEnchantStone;
  BigInteger _gold, _exp, _playerdamage;
  bool bMountainDie = false;
  static const std::array<const char*, 22> sEnemyIdleAnimationName;
  float fCharacterDistance = 0;
  float fCharacterYAxisDistance = 0;
  float fEnemyMoveSpeed = 4.5f;
  float fEnemyStopDistance = 2.5f;
  float fEnemyMoveDistance = 10;
  float fEnemyTargetDistance = 15;
  bool bFirstHitFlag = false;
  static constexpr std::array<int, 3> tempMoveLogic{0, 1, 0};
  static constexpr std::array<float, 3> tempRayOrg{0.52f, 0.52f, 0.52f};
  static constexpr std::array<float, 3> tempRayDistance{2.45f, 0.4f, 0.4f};
  bool bTargetListEnemy = false, bAttackListEnemy = false;
  bool bEnemyDie = true;  // a pool object is free (dead) until created
  bool bSkill_04_SturnFlag = false;  // this enemy's stun mark
  bool bEnemyStopFlag = false;
  engine::RaycastHit2D Hit_forward, Hit_up, Hit_down;
  bool forwardFlag = false, upFlag = false, downFlag = false;
  float enemySize = 0, enemyColSize = 0;
  float tempalpha = 0;
  float ItemDropPerreturnval = 0;

  void CreateEnemy(int kind, float offset = 0);
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void EnemyMove();
  float fEnemyAttackDistance() const;
  float fEnemy_Y_Axis_AttackDistance() const;
  int iMoveLogic() const;
  float fRayOrg() const;
  float fRayDistance() const;
  bool TakeDamage(int hittype, int skill, bool hiteffect, float height, int hitsound);
  bool bDamageSet(int hittype, const BigInteger& damage, float height, bool hiteffect);
  void EnemyDie();
  void Cou_EnemyDie();
  float ItemDropPer();

  // The sidestep rays of a kind: where each starts relative to the enemy (its axis times the
  // ray origin) and its unit direction (its axis times the ray distance, normalised).
  struct RayShape {
    std::array<engine::Vec2, 3> offset{}, direction{};
  };
  static RayShape MakeRayShape(int kind);
  static const RayShape& RayShapeOf(int kind);  // the table made by MakeRayShape at start

  // The controller on a contact's object or its parents (nullptr when none).
  static EnemyController* FromCollider(engine::Collider2D* other);

  // Timers standing in for the death, crumble and stun routines (0 = not running).
  enum class DeathStep { None, Fading, EndWait, Crumble };
  DeathStep deathStep() const { return deathStep_; }
  bool stunRunning() const { return stunLeft_ > 0; }

 private:
  friend class EnemyContainer;
  // Beyond its target distance an idle enemy's step only measures the distance again, so it
  // sleeps in the Update phase; the pool wakes it once a move brings the hero within reach
  // (EnemyContainer::WakeNear), and it wakes itself when one of its timers starts.
  bool asleep_ = false;
  bool sleepListed_ = false;  // on the pool's list of far sleepers (entries awake leave at its next check)
  bool standListed_ = false;  // on its list of standing ones
  engine::Vec2 standHero_{};  // the hero's position at its last step that stood
  bool TimersRunning() const { return stunLeft_ > 0 || deathStep_ != DeathStep::None; }
  // The very test of EnemyMove, on the positions as they are now.
  bool FarFromHero() const {
    return engine::Vec2::Distance(trs_Character->position(), trs_Enemy->position()) >= fEnemyTargetDistance;
  }
  void Wake();
  void WakeForTimer();  // a timer starts: awake, and the pool's next check measures every sleeper

  void HideMountains();
  void ShowMountain(int look);
  void ApplySizes(bool collider);
  void PlaceAhead(float minAhead, float maxAhead, float yMin, float yMax, float offset);
  void LeaveLists();
  void NormalStageEenemyDie();
  void AdventureStageEenemyDie();
  void DragonKingsRoomEnemyDie();
  void MountainDestroydDie();
  void StartStun();
  void StopStun();
  void StepTimers();
  // Ray `ray` (0 forward, 1 up, 2 down) from an enemy at `pos`. Each of the three rays keeps
  // its last answer: a blocked enemy asks the same questions every frame, and they are
  // answered from the memo while nothing near the ray moved.
  engine::RaycastHit2D CastRay(const RayShape& shape, engine::Vec2 pos, int ray);
  std::array<engine::Physics2D::RayMemo, 3> rayMemo_{};
  // A blocked enemy that stopped: the hero's and its own position, its kind and what rays saw
  // (the ray version, 0: not kept) then. While all hold, its step asks the same rays of an
  // unchanged world, gets the kept answers and stops again, so it is skipped.
  struct StopMemo {
    engine::Vec2 hero{}, pos{};
    int kind = -1;
    uint64_t version = 0;
  } stop_;
  bool StillStopped(engine::Vec2 hero, engine::Vec2 pos) const;
  bool Blocks(const engine::RaycastHit2D& h) const;  // whether a ray's hit holds the enemy back
  void KeepStop(engine::Vec2 hero, engine::Vec2 pos, bool up, bool down);
  // EnemyMove within the target distance: the lists, the rays and the step.
  void EnemyMoveNear(engine::Vec2 hero, engine::Vec2 pos);

  DeathStep deathStep_ = DeathStep::None;
  float deathWait_ = 0;
  float stunLeft_ = 0;
};
