// The enemy pool of the play scene, the lists of living, targetable and attackable enemies,
// the kill count with its event, the scene's one boss, and the stage balance formulas with
// the growth bonuses gathered from their getters.
//
// Pool contract: `_EnemyController` is a fixed list of pooled enemy objects placed by the
// scene (its length is the cap on living enemies). An enemy adds itself to the lists
// (EnemyList, TargetEnemyList, AttackEnemyList) and leaves them on death (RemoveFromLists),
// lowering iEnemyCreateCnt when it is above 0. EnemyClear hides every pool object, empties the lists and sets
// iEnemyCreateCnt to 0, so the created count always equals the enemies alive.
//
// Lifecycle: Awake reads the base sprite scale and collider radius from pool object 0;
// Update runs StageManager's challenge step while any challenge runs.
#pragma once
#include <string>
#include <vector>

#include "battle/StageFormulas.h"
#include "engine/Engine.h"
#include "platform/BigInteger.h"

class StageManager;
class CharacterController;
class SkillManager;
class EnemyController;
class BossController;

class EnemyContainer : public engine::Component {
 public:
  using BigInteger = platform::BigInteger;
  using OnStageApply = engine::Event<>;

  static inline EnemyContainer* instance = nullptr;  // the play scene's pool

  // Scene references.
  StageManager* _StageManager = nullptr;
  CharacterController* _CharacterController = nullptr;
  SkillManager* _SkillManager = nullptr;
  std::vector<EnemyController*> _EnemyController;  // the pool
  BossController* BossController_ = nullptr;         // the scene's single boss

  int iEnemyCreateIndex = 0;
  int iEnemyCreateCnt = 0;
  std::vector<EnemyController*> list_Enemy;
  std::vector<EnemyController*> list_TargetEnemy;
  std::vector<EnemyController*> list_AttackEnemy;
  BossController* TargetBoss = nullptr;
  BossController* AttackBoss = nullptr;

  OnStageApply onStageApply;
  int ienemykillcnt = 0;
  int iEnemyKillCnt() const { return ienemykillcnt; }
  // Stores the count and, outside challenges, raises onStageApply.
  void iEnemyKillCnt(int value);

  float fEnemySpriteScale = 1;
  float fEnemyColliderRadius = 0.5f;

  // Sprites by map (three each) and of the dungeons.
  std::vector<std::string> sprt_NormalStageEnemy_01, sprt_NormalStageEnemy_02, sprt_NormalStageEnemy_03,
      sprt_NormalStageEnemy_04, sprt_NormalStageEnemy_05;
  std::vector<std::string> sprt_NormalStageBoss_01, sprt_NormalStageBoss_02, sprt_NormalStageBoss_03,
      sprt_NormalStageBoss_04, sprt_NormalStageBoss_05;
  std::vector<std::string> sprt_AdventureEnemy, sprt_DragonKingsRoomEnemy, sprt_TrainingGroundEnemy;

  // Result fields of the formulas (each overwritten by its routine).
  BigInteger EnemyHPreturnval, BossHPreturnval, biEnemyDefensereturnval, biBossDefensereturnval;
  BigInteger EnemyGetBaseGoldreturnval, EnemyGetGoldreturnval, EnemyGetBaseExpreturnval, EnemyGetExpreturnval;
  BigInteger EnemyGetEnchantStonereturnval;
  float GetGoldAddreturnval = 0, GetExpAddreturnval = 0;
  int StageDropGradereturnval = 0, StageDropGradereturnval_02 = 0;
  float StageDropPerreturnval = 0, StageDropPerAddreturnval = 0;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // Pool.
  void EnemyCreate(int enemytype) { EnemyCreate(enemytype, 0); }
  void EnemyCreate(int enemytype, float pos);
  void EnemyClear();
  void BossCreate(int bosstype);
  void BossClear(bool a);
  void EnemyList(EnemyController* e);
  void TargetEnemyList(EnemyController* e);
  void AttackEnemyList(EnemyController* e);
  // Removes an enemy from the three lists (its death).
  void RemoveFromLists(EnemyController* e);
  int PoolSize() const { return static_cast<int>(_EnemyController.size()); }

  // Far enemies sleep. An enemy beyond its target distance with no timer running puts itself
  // to sleep here while the hero's controller runs (it moves the hero and calls WakeNear, and
  // it runs before the pool: the hero is built first). WakeNear wakes each sleeper the hero
  // is within reach of now; it follows every move of the hero or of the pool (the hero's
  // step, the rebase, the dragon's push) and starts the hero's step, for moves made from
  // outside between frames, so a sleeper is woken before its turn in any frame in which its
  // own step would have found the hero near.
  void SleepWhileFar(EnemyController* e);
  // An enemy that stands (in reach of the hero, or waiting beyond its walk distance) and can
  // join no list sleeps too: its step gives the same answer while neither it nor the hero
  // moved. The same checks wake it once either moved.
  void SleepWhileStanding(EnemyController* e, engine::Vec2 hero);
  void WakeNear();
  // The same after a move of the hero alone, since the last check (the hero's own step):
  // only the hero's x is compared with the gate.
  void WakeNearHeroMoved();
  void WakeAll();
  void ForgetSleeper(EnemyController* e);  // a hidden enemy leaves the list
  void SleeperWoke() { gateValid_ = false; }  // one woke itself (a timer): the next check measures all
  int SleeperCount() const;  // enemies asleep now
  int AliveCount() const;  // active pool objects not marked dead
  std::string NormalStageEnemySpriteGet(int chapter, int index) const;
  std::string NormalStageBossSpriteGet(int chapter, int index) const;

  // Balance formulas of the normal stages and their dungeon forwards.
  BigInteger EnemyHP(int enemytype, int stage);
  BigInteger BossHP(int bosstype, int stage);
  BigInteger biEnemyDefense(int enemytype, int stage);
  BigInteger biBossDefense(int bosstype, int stage);
  BigInteger EnemyGetBaseGold(int stage);
  BigInteger EnemyGetGold(int stage);
  BigInteger BossGetGold(int stage);
  float GetGoldAdd();
  BigInteger EnemyGetBaseExp(int stage);
  BigInteger EnemyGetExp(int stage);
  BigInteger BossGetExp(int stage);
  float GetExpAdd();
  BigInteger EnemyGetEnchantStone(int stage);
  int StageDropGrade();
  int StageDropGrade(int stage);
  float StageDropPer();
  float StageDropPerAdd();

 private:
  std::vector<EnemyController*> sleepers_;
  // The hero's x range in which every sleeper is farther than its target distance plus a
  // margin in x alone, as measured at the last full check; valid while no sleeper joined,
  // woke or moved since (each sleeper's transform stamp tells a move).
  bool gateValid_ = false;
  double gateLo_ = 0, gateHi_ = 0;
  struct SleeperStamp {
    const engine::Transform* transform;
    uint64_t stamp;  // at the last full check
  };
  std::vector<SleeperStamp> stamps_;  // of the sleepers, in a row for the cheap check
  struct Stander {
    EnemyController* enemy;
    const engine::Transform* transform;  // the enemy's
    uint64_t stamp;     // its transform's when it fell asleep
    engine::Vec2 hero;  // the hero's position then
  };
  std::vector<Stander> standers_;
  bool standersShareHero_ = false;  // every stander's hero position is standersHero_
  engine::Vec2 standersHero_{};
  bool CanSleep(const EnemyController* e) const;
  void CheckStanders(bool ownMoves);
  bool SleepersUnmoved() const;
  bool HeroInGate() const;
  void CheckSleepers();
  static StageFormulas::PenetrationBonus PenetrationNow();
  // The last normal enemy's hit points and defence with the stage and bonuses they were made
  // from (compared bit for bit): any change of them makes them again.
  struct {
    bool valid = false;
    int stage = 0;
    float cut = 0;  // fArtifactAbilityStat(11)
    BigInteger value;
  } hpMemo_;
  struct {
    bool valid = false;
    int stage = 0;
    StageFormulas::PenetrationBonus bonus;
    BigInteger value;
  } defMemo_;
  struct RewardMemo {
    bool valid = false;
    int stage = 0;
    float add = 0;  // the bonus factor (GetGoldAdd / GetExpAdd)
    BigInteger base, value;
    void Make(int s, float f, BigInteger (*baseOf)(int));
  };
  RewardMemo goldMemo_, expMemo_;
};
