/*
 * Spawns enemies from a fixed pool, lets enemies with nothing to do skip their steps, and computes
 * hit points, defence, rewards and drop values for stages and dungeons. Idle enemies are held in
 * two lists: sleepers, which are far from the hero, and standers, whose step would repeat its
 * answer. Moves of the hero or the pool must be followed by WakeNear or WakeNearHeroMoved, which
 * wake whoever has to act again. The formulas read the growth bonuses on each call, pass them to
 * StageFormulas and leave the result in a public field as well; values for normal enemies are
 * remembered until the stage or a bonus changes.
 */
#include "battle/EnemyContainer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

#include "battle/BossController.h"
#include "battle/CharacterController.h"
#include "battle/DungeonManager.h"
#include "battle/EnemyController.h"
#include "battle/SkillManager.h"
#include "battle/StageFormulas.h"
#include "battle/StageManager.h"
#include "data/Kinds.h"
#include "engine/Scene.h"
#include "growth/ArtifactManager.h"
#include "growth/CostumeManager.h"
#include "growth/DragonAltarManager.h"
#include "growth/InventoryManager.h"
#include "growth/PromotionManager.h"
#include "growth/UpgradeManager.h"

using platform::BigInteger;

// The first container to wake stays the instance. With an empty pool, or a null first entry, the
// scale and radius keep their defaults of 1 and 0.5.
void EnemyContainer::Awake() {
  if (!instance) instance = this;
  if (!_EnemyController.empty() && _EnemyController[0]) {
    EnemyController* first = _EnemyController[0];
    fEnemySpriteScale = first->gameObject->transform.localScale().x;
    if (first->col_Enemy) fEnemyColliderRadius = first->col_Enemy->radius;
  }
}

// Clears the instance only if it is this one, so destroying a second container does not unhook the
// live one.
void EnemyContainer::OnDestroy() {
  if (instance == this) instance = nullptr;
  // While the scene goes, its enemies go too (some may already be gone).
  if (!engine::SceneManager::IsUnloading()) WakeAll();
}

void EnemyContainer::Update() {
  if (StageManager::bDungeonChallengeFlag() && _StageManager) _StageManager->BossChallengeUpdate();
}

// The count is stored before the event goes out, so listeners that read it see the new value.
void EnemyContainer::iEnemyKillCnt(int value) {
  ienemykillcnt = value;
  if (!StageManager::bDungeonChallengeFlag()) onStageApply.Invoke();
}

// ---- Pool.

void EnemyContainer::EnemyCreate(int enemytype, float pos) {
  // The pool size is the cap: with as many enemies created as there are objects, the request is
  // dropped without a sign to the caller.
  int n = PoolSize();
  if (n == 0 || iEnemyCreateCnt >= n) return;
  if (iEnemyCreateIndex < 0 || iEnemyCreateIndex >= n) iEnemyCreateIndex = 0;
  // Searches round the ring from the last position, at most once through. With a pool of 3 and
  // index 2 where object 2 is active, the index wraps to 0; if that one is free it is used and the
  // next search starts at 1.
  for (int checked = 0; checked < n; ++checked) {
    EnemyController* e = _EnemyController[iEnemyCreateIndex];
    if (e && !e->gameObject->activeSelf()) {
      e->CreateEnemy(enemytype, pos);
      EnemyList(e);
      ++iEnemyCreateCnt;
      iEnemyCreateIndex = (iEnemyCreateIndex + 1) % n;
      return;
    }
    iEnemyCreateIndex = (iEnemyCreateIndex + 1) % n;
  }
}

// Stops a running swing attack first, then hides the pool. The target and attack flags of each
// enemy go down together with the lists, so no enemy believes it is still listed.
void EnemyContainer::EnemyClear() {
  if (_CharacterController && _CharacterController->bCharacterAnimationSwingAttackFlag()) {
    if (_SkillManager) _SkillManager->SwingAttackSkllStopClear();
    _CharacterController->CharacterAnimationSet(1);
  }
  for (EnemyController* e : _EnemyController) {
    if (!e) continue;
    e->gameObject->SetActive(false);
    e->bEnemyDie = true;
    e->bTargetListEnemy = false;
    e->bAttackListEnemy = false;
  }
  list_Enemy.clear();
  list_TargetEnemy.clear();
  list_AttackEnemy.clear();
  // Every pool object is free again; a count left behind would block later waves.
  iEnemyCreateCnt = 0;
}

void EnemyContainer::BossCreate(int bosstype) {
  if (BossController_) BossController_->CreateBoss(bosstype);
}

// The boss type is read from StageManager at this moment, so call it before the challenge type is
// changed.
void EnemyContainer::BossClear(bool a) {
  if (BossController_) BossController_->BossDie(StageManager::iBossChallengeType, a);
}

// These three add without looking for duplicates; the caller must add an enemy once.
// RemoveFromLists would erase repeated entries too.
void EnemyContainer::EnemyList(EnemyController* e) { list_Enemy.push_back(e); }
void EnemyContainer::TargetEnemyList(EnemyController* e) { list_TargetEnemy.push_back(e); }
void EnemyContainer::AttackEnemyList(EnemyController* e) { list_AttackEnemy.push_back(e); }

// Touches the lists only: iEnemyCreateCnt and the enemy's own flags are left to the caller.
void EnemyContainer::RemoveFromLists(EnemyController* e) {
  std::erase(list_Enemy, e);
  std::erase(list_TargetEnemy, e);
  std::erase(list_AttackEnemy, e);
}

// Sleep is allowed only while the hero's controller runs, since that is what wakes the sleepers,
// and only for an enemy that follows this same hero. The wake checks measure against the one hero
// position and rely on it.
bool EnemyContainer::CanSleep(const EnemyController* e) const {
  const CharacterController* hero = _CharacterController;
  return hero && hero->isActiveAndEnabled() && hero->trs_Character == e->trs_Character && !e->asleep_;
}

// An enemy that woke itself may still be listed here with an old stamp. It is refused until
// CheckStanders has dropped that entry, so no enemy is listed twice.
void EnemyContainer::SleepWhileStanding(EnemyController* e, engine::Vec2 hero) {
  if (!CanSleep(e) || e->standListed_) return;
  e->asleep_ = true;
  e->SleepUpdate();
  e->standListed_ = true;
  // True while all entries were made at one hero position. If two fell asleep with the hero at x 2
  // and a third at x 3, it turns false and stays so until the next check goes through the entries.
  standersShareHero_ = standers_.empty() || (standersShareHero_ && engine::bits::Same(hero, standersHero_));
  standersHero_ = hero;
  // Position and stamp are kept per entry, because later standers may have fallen asleep at
  // another hero position.
  standers_.push_back({e, e->trs_Enemy, e->trs_Enemy->stamp(), hero});
}

// A stander wakes once the hero's position or its own changed, bit for bit (its own is not
// looked at after the hero's step, which moves no enemy). Standers share the hero (CanSleep).
void EnemyContainer::CheckStanders(bool ownMoves) {
  if (!_CharacterController || !_CharacterController->trs_Character) {  // the hero went: all take their steps
    WakeAll();
    return;
  }
  const engine::Vec2 hero = _CharacterController->trs_Character->position();
  // All fell asleep with this hero position and it holds: after the hero's step nothing to do.
  if (!ownMoves && standersShareHero_ && engine::bits::Same(hero, standersHero_)) return;
  // Packs the kept entries to the front in place: of A, B and C with B woken, A stays at 0, C
  // moves to 1 and the list is cut to 2. The write position never passes the one being read.
  size_t kept = 0;
  for (const Stander& s : standers_) {
    EnemyController* e = s.enemy;
    // An entry whose enemy is no longer asleep has woken itself and is dropped here as well.
    if (e->asleep_ && engine::bits::Same(hero, s.hero) && (!ownMoves || s.transform->stamp() == s.stamp)) {
      standers_[kept++] = s;
      continue;
    }
    e->standListed_ = false;
    e->Wake();
  }
  standers_.resize(kept);
  standersShareHero_ = true;  // every stander kept has this hero position
  standersHero_ = hero;
}

// Unlike a stander, a sleeper that woke itself and is still listed may sleep again at once: its
// entry holds no position that could be out of date.
void EnemyContainer::SleepWhileFar(EnemyController* e) {
  if (!CanSleep(e)) return;
  e->asleep_ = true;
  e->SleepUpdate();
  if (!e->sleepListed_) {
    e->sleepListed_ = true;
    sleepers_.push_back(e);
  }
  // The gate was measured without this sleeper, so the next check has to measure all of them.
  gateValid_ = false;
}

namespace {
// A sleeper whose x lies this much beyond its target distance from the hero's is far whatever
// the rows: the float distance is at least the float x difference, which is within a few
// millionths of the exact one, far less than the margin.
constexpr double kGateMargin = 0.01;
}  // namespace

bool EnemyContainer::SleepersUnmoved() const {
  for (const SleeperStamp& s : stamps_)
    if (s.transform->stamp() != s.stamp) return false;
  return true;
}

// The comparisons also fail for a position that is not a number, which leads to the full check.
bool EnemyContainer::HeroInGate() const {
  if (!_CharacterController || !_CharacterController->trs_Character) return false;
  const double x = _CharacterController->trs_Character->position().x;
  return x >= gateLo_ && x <= gateHi_;  // every sleeper still far: nothing to measure
}

void EnemyContainer::WakeNear() {
  if (!standers_.empty()) CheckStanders(true);
  if (sleepers_.empty()) return;
  // The order matters: gateValid_ is tested first because stamps_ may still name enemies that have
  // left the list. ForgetSleeper and WakeAll clear only the flag, not the stamps.
  if (gateValid_ && HeroInGate() && SleepersUnmoved()) return;
  CheckSleepers();
}

// Skips the sleepers' stamps, so it fits only when no enemy was moved since the last check; after
// any other move use WakeNear.
void EnemyContainer::WakeNearHeroMoved() {
  if (!standers_.empty()) CheckStanders(false);
  // A sleeper that woke itself meanwhile takes its steps anyway; the next full check drops it.
  if (sleepers_.empty() || (gateValid_ && HeroInGate())) return;
  CheckSleepers();
}

// Measures every sleeper by its own step's test, wakes those near and makes the gate again.
void EnemyContainer::CheckSleepers() {
  // Each sleeper narrows the range in which the hero may walk without a new check. With a target
  // distance of 5 the reach is 5.01: a sleeper at x 20 sets the upper end to 14.99, one at x -8
  // the lower end to -2.99.
  size_t kept = 0;
  double lo = -std::numeric_limits<double>::infinity(), hi = std::numeric_limits<double>::infinity();
  stamps_.clear();
  for (EnemyController* e : sleepers_) {
    // Drops sleepers that woke themselves along with those now near; clearing sleepListed_ lets
    // them join again later.
    if (!e->asleep_ || !e->FarFromHero()) {
      e->sleepListed_ = false;
      e->Wake();
      continue;
    }
    sleepers_[kept++] = e;
    stamps_.push_back({e->trs_Enemy, e->trs_Enemy->stamp()});
    const double hx = e->trs_Character->position().x, px = e->trs_Enemy->position().x;
    const double reach = static_cast<double>(e->fEnemyTargetDistance) + kGateMargin;
    // An infinite lower end makes the gate empty, and std::max keeps it so whatever the later
    // sleepers add. HeroInGate then answers false and the full check runs each time.
    if (px >= hx + reach)
      hi = std::min(hi, px - reach);
    else if (px <= hx - reach)
      lo = std::max(lo, px + reach);
    else
      lo = std::numeric_limits<double>::infinity();  // far only by the rows (or not a number): measured each time
  }
  sleepers_.resize(kept);
  gateLo_ = lo;
  gateHi_ = hi;
  gateValid_ = _CharacterController && _CharacterController->trs_Character;
}

// Both lists are emptied and each flag is cleared before its enemy wakes, so it can list itself
// again in its next step.
void EnemyContainer::WakeAll() {
  for (EnemyController* e : sleepers_) {
    e->sleepListed_ = false;
    e->Wake();
  }
  sleepers_.clear();
  gateValid_ = false;
  for (const Stander& s : standers_) {
    s.enemy->standListed_ = false;
    s.enemy->Wake();
  }
  standers_.clear();
}

// The flags say which list to search. Removing a stander leaves standersShareHero_ alone, since
// the remaining entries still agree if all did before.
void EnemyContainer::ForgetSleeper(EnemyController* e) {
  if (e->sleepListed_) {
    std::erase(sleepers_, e);
    e->sleepListed_ = false;
    gateValid_ = false;
  }
  if (e->standListed_) {
    std::erase_if(standers_, [e](const Stander& s) { return s.enemy == e; });
    e->standListed_ = false;
  }
}

// Listed enemies may have woken themselves, so the list sizes alone would count too many.
int EnemyContainer::SleeperCount() const {
  int n = 0;
  for (const EnemyController* e : sleepers_) n += e->asleep_ ? 1 : 0;
  for (const Stander& s : standers_) n += s.enemy->asleep_ ? 1 : 0;
  return n;
}

// Goes through the pool and not list_Enemy; an object still shown but already marked dead is left
// out.
int EnemyContainer::AliveCount() const {
  int n = 0;
  for (EnemyController* e : _EnemyController)
    if (e && e->gameObject->activeSelf() && !e->bEnemyDie) ++n;
  return n;
}

// The chapter counts from 0 while the lists count from 01: chapter 2, index 1 gives the second
// entry of sprt_NormalStageEnemy_03. Anything out of range gives an empty string.
std::string EnemyContainer::NormalStageEnemySpriteGet(int chapter, int index) const {
  const std::vector<std::string>* maps[5] = {&sprt_NormalStageEnemy_01, &sprt_NormalStageEnemy_02,
                                             &sprt_NormalStageEnemy_03, &sprt_NormalStageEnemy_04,
                                             &sprt_NormalStageEnemy_05};
  if (chapter < 0 || chapter > 4) return {};
  const auto& list = *maps[chapter];
  if (index < 0 || index >= static_cast<int>(list.size())) return {};
  return list[index];
}

// Same rules as for the enemies, with the boss lists; the index is checked against the real length
// of the list.
std::string EnemyContainer::NormalStageBossSpriteGet(int chapter, int index) const {
  const std::vector<std::string>* maps[5] = {&sprt_NormalStageBoss_01, &sprt_NormalStageBoss_02,
                                             &sprt_NormalStageBoss_03, &sprt_NormalStageBoss_04,
                                             &sprt_NormalStageBoss_05};
  if (chapter < 0 || chapter > 4) return {};
  const auto& list = *maps[chapter];
  if (index < 0 || index >= static_cast<int>(list.size())) return {};
  return list[index];
}

// ---- Balance formulas.

namespace {
// Compares the stored bits so that a value that is not a number still matches itself and does not
// rebuild a memo on each call. 0 and -0 count as different, which costs only a recalculation.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
}  // namespace

// Type 0 is the normal stage enemy and the only one that uses the stage argument. Types 1 to 3
// take their hit points from DungeonManager and its current selection or kill count, and are
// worked out anew on each call.
BigInteger EnemyContainer::EnemyHP(int enemytype, int stage) {
  if (enemytype == 0) {
    // A wave's enemies share the stage and the bonus: the power and the cut are made once for them.
    const float cut = ArtifactManager::fArtifactAbilityStat(11);
    if (!hpMemo_.valid || hpMemo_.stage != stage || !SameBits(hpMemo_.cut, cut)) {
      BigInteger hp = StageFormulas::ApplyMonsterHPCut(StageFormulas::NormalEnemyBaseHP(stage), cut);
      hpMemo_ = {true, stage, {cut}, std::move(hp)};
    }
    EnemyHPreturnval = hpMemo_.value;
    return EnemyHPreturnval;
  }
  BigInteger hp;
  switch (enemytype) {
    case 1: hp = DungeonManager::bi_AdventureEnemyHP(); break;
    case 2: hp = DungeonManager::bi_DragonKingsRoomBossHP(DungeonManager::iDragonKingsRoomSelectStage); break;
    case 3: hp = DungeonManager::bi_MontainDestroyHP(DungeonManager::iMountainDestroydKillCnt); break;
    default: break;
  }
  // The dungeon enemies get the same artifact cut as the normal ones.
  EnemyHPreturnval = StageFormulas::ApplyMonsterHPCut(hp, ArtifactManager::fArtifactAbilityStat(11));
  return EnemyHPreturnval;
}

BigInteger EnemyContainer::BossHP(int bosstype, int stage) {
  switch (bosstype) {
    // Eight times the enemy's hit points after the cut: 500 gives 4000. The call also overwrites
    // EnemyHPreturnval.
    case BossKind::kNormal: BossHPreturnval = EnemyHP(0, stage) * BigInteger(8); break;
    case BossKind::kPromotion: BossHPreturnval = PromotionManager::bi_BossHP(); break;
    // Both dragon kinds take their hit points from the attack count and ignore the stage.
    case BossKind::kDragonNest:
    case BossKind::kDragonKingsRoom: BossHPreturnval = DungeonManager::bi_DragonBossHP(DungeonManager::iDragonAttackCount); break;
    case BossKind::kTrainingGround: BossHPreturnval = DungeonManager::bi_TrainingGroundBossHP(DungeonManager::iTrainingGroundClearStage); break;
    default: BossHPreturnval = BigInteger(0); break;
  }
  return BossHPreturnval;
}

BigInteger EnemyContainer::biEnemyDefense(int enemytype, int stage) {
  if (enemytype == 0) {
    // The bonuses are gathered on each call so that a change in growth is noticed; the memo saves
    // only the calculation with big numbers.
    const StageFormulas::PenetrationBonus b = PenetrationNow();
    const StageFormulas::PenetrationBonus& m = defMemo_.bonus;
    if (!defMemo_.valid || defMemo_.stage != stage || !SameBits(m.upgrade17, b.upgrade17) ||
        !SameBits(m.artifact13, b.artifact13) || m.promotion9 != b.promotion9 || !SameBits(m.altar9, b.altar9)) {
      BigInteger def = StageFormulas::ApplyPenetration(StageFormulas::NormalEnemyBaseDefense(stage),
                                                       StageFormulas::PenetrationPoints(b));
      defMemo_ = {true, stage, b, std::move(def)};
    }
    biEnemyDefensereturnval = defMemo_.value;
    return biEnemyDefensereturnval;
  }
  BigInteger def;
  switch (enemytype) {
    case 1: def = DungeonManager::bi_AdventureEnemyDefense(); break;
    case 2: def = DungeonManager::bi_DragonKingsRoomBossDefence(DungeonManager::iDragonKingsRoomSelectStage); break;
    case 3:  // mountain rocks: no defence, no penetration step
      biEnemyDefensereturnval = BigInteger(0);
      return biEnemyDefensereturnval;
    default: break;
  }
  biEnemyDefensereturnval = StageFormulas::ApplyPenetration(def, StageFormulas::PenetrationPoints(PenetrationNow()));
  return biEnemyDefensereturnval;
}

// The numbers are stat indices of each manager and must stay in step with the field names, which
// the formula and the memo comparison rely on.
StageFormulas::PenetrationBonus EnemyContainer::PenetrationNow() {
  StageFormulas::PenetrationBonus b;
  b.upgrade17 = UpgradeManager::UpgradeValue(17);
  b.artifact13 = ArtifactManager::fArtifactAbilityStat(13);
  b.promotion9 = PromotionManager::PromotionApplyStat(9);
  b.altar9 = DragonAltarManager::DragonAltarApplyStat(9);
  return b;
}

BigInteger EnemyContainer::biBossDefense(int bosstype, int stage) {
  switch (bosstype) {
    // Unlike the hit points, the defence is not multiplied: a stage boss has that of a normal
    // enemy, penetration included. Kinds without a case, such as the training ground, get 0.
    case BossKind::kNormal: biBossDefensereturnval = biEnemyDefense(0, stage); break;
    case BossKind::kPromotion: biBossDefensereturnval = PromotionManager::bi_BossDefense(); break;
    case BossKind::kDragonNest: biBossDefensereturnval = DungeonManager::bi_DragonBossDefense(); break;
    default: biBossDefensereturnval = BigInteger(0); break;
  }
  return biBossDefensereturnval;
}

BigInteger EnemyContainer::EnemyGetBaseGold(int stage) {
  EnemyGetBaseGoldreturnval = StageFormulas::EnemyGetBaseGold(stage);
  return EnemyGetBaseGoldreturnval;
}

// The field keeps the plain sum of the bonuses, while the caller gets the factor made from it; the
// two are not interchangeable.
float EnemyContainer::GetGoldAdd() {
  StageFormulas::GoldBonus b;
  b.upgrade12 = UpgradeManager::UpgradeValue(12);
  b.artifact4 = ArtifactManager::fArtifactAbilityStat(4);
  b.promotion4 = PromotionManager::PromotionApplyStat(4);
  b.altar4 = DragonAltarManager::DragonAltarApplyStat(4);
  b.necklace = InventoryManager::CharacterEquipStat(2, 1);
  b.costume0 = CostumeManager::iCostumeSpecialAbilityStat(0);
  b.costume3 = CostumeManager::iCostumeSpecialAbilityStat(3);
  GetGoldAddreturnval = StageFormulas::GoldAddSum(b);
  return StageFormulas::AddFactor(GetGoldAddreturnval);
}

// A kill's reward comes from the stage and the bonus factor only; kills on one stage share them.
void EnemyContainer::RewardMemo::Make(int s, float f, BigInteger (*baseOf)(int)) {
  // The base function is not part of the comparison, so one memo must always be used with the same
  // function. That is why gold and exp each have their own.
  if (valid && stage == s && SameBits(add, f)) return;
  base = baseOf(s);
  value = StageFormulas::ApplyRewardBonus(base, f);
  valid = true;
  stage = s;
  add = f;
}

BigInteger EnemyContainer::EnemyGetGold(int stage) {
  const float add = GetGoldAdd();
  goldMemo_.Make(stage, add, StageFormulas::EnemyGetBaseGold);
  // Both fields are set even when the memo was still good, because EnemyGetBaseGold may have left
  // another stage's value there.
  EnemyGetBaseGoldreturnval = goldMemo_.base;
  EnemyGetGoldreturnval = goldMemo_.value;
  return EnemyGetGoldreturnval;
}

// Multiplies after the bonus: 120 gold for an enemy gives 960 for the boss.
BigInteger EnemyContainer::BossGetGold(int stage) { return EnemyGetGold(stage) * BigInteger(8); }

BigInteger EnemyContainer::EnemyGetBaseExp(int stage) {
  EnemyGetBaseExpreturnval = StageFormulas::EnemyGetBaseExp(stage);
  return EnemyGetBaseExpreturnval;
}

// Built like GetGoldAdd, sum in the field and factor returned, but with the ring in place of the
// necklace and a single costume stat.
float EnemyContainer::GetExpAdd() {
  StageFormulas::ExpBonus b;
  b.upgrade13 = UpgradeManager::UpgradeValue(13);
  b.artifact5 = ArtifactManager::fArtifactAbilityStat(5);
  b.promotion5 = PromotionManager::PromotionApplyStat(5);
  b.altar5 = DragonAltarManager::DragonAltarApplyStat(5);
  b.ring = InventoryManager::CharacterEquipStat(1, 1);
  b.costume2 = CostumeManager::iCostumeSpecialAbilityStat(2);
  GetExpAddreturnval = StageFormulas::ExpAddSum(b);
  return StageFormulas::AddFactor(GetExpAddreturnval);
}

BigInteger EnemyContainer::EnemyGetExp(int stage) {
  const float add = GetExpAdd();
  expMemo_.Make(stage, add, StageFormulas::EnemyGetBaseExp);
  EnemyGetBaseExpreturnval = expMemo_.base;
  EnemyGetExpreturnval = expMemo_.value;
  return EnemyGetExpreturnval;
}

BigInteger EnemyContainer::BossGetExp(int stage) { return EnemyGetExp(stage) * BigInteger(8); }

// No growth bonus enters here; the amount depends on the stage alone.
BigInteger EnemyContainer::EnemyGetEnchantStone(int stage) {
  EnemyGetEnchantStonereturnval = StageFormulas::EnemyGetEnchantStone(stage);
  return EnemyGetEnchantStonereturnval;
}

int EnemyContainer::StageDropGrade() {
  StageDropGradereturnval = StageFormulas::StageDropGrade(StageManager::iStageIndex);
  return StageDropGradereturnval;
}

// Has its own result field, so asking about another stage does not overwrite the grade stored for
// the current one.
int EnemyContainer::StageDropGrade(int stage) {
  StageDropGradereturnval_02 = StageFormulas::StageDropGrade(stage);
  return StageDropGradereturnval_02;
}

float EnemyContainer::StageDropPerAdd() {
  StageDropPerAddreturnval = StageFormulas::StageDropPerAdd(CostumeManager::iCostumeSpecialAbilityStat(4));
  return StageDropPerAddreturnval;
}

// Goes through StageDropPerAdd, so one call refreshes both result fields.
float EnemyContainer::StageDropPer() {
  StageDropPerreturnval = StageFormulas::StageDropPer(StageDropPerAdd());
  return StageDropPerreturnval;
}
