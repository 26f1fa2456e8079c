// One pooled enemy. Depends on: the pool's lists and formulas (EnemyContainer), the stage and
// dungeon statics, the damage chain and currencies of CharacterInfo, the chance rolls and unit
// texts of Utility, the damage texts and feed of UIPoolManager, sounds, quests and missions.
#include "battle/CombatFormulas.h"
#include "battle/EnemyController.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "battle/BuffManager.h"
#include "battle/DungeonManager.h"
#include "battle/EnemyContainer.h"
#include "battle/RockPieceController.h"
#include "battle/SkillManager.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/Kinds.h"
#include "data/Utility.h"
#include "economy/MissionManager.h"
#include "economy/QuestManager.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "growth/ArtifactManager.h"
#include "growth/DragonAltarManager.h"
#include "growth/InventoryManager.h"
#include "growth/PromotionManager.h"
#include "growth/UISkillManager.h"
#include "platform/Random.h"
#include "ui/BatterySafeModeManager.h"
#include "ui/SoundManager.h"
#include "ui/UIPoolManager.h"

using engine::Vec2;
using platform::BigInteger;
using platform::Random;

// Indexed by iEnemyIndex: 0 to 14 are three looks for each of five normal-stage chapters, 15 to 17
// the adventure enemies, 18 to 21 the dragon king's room. Mountains use 22 to 24 and have no
// entry, so CreateEnemy checks the range before it plays one.
const std::array<const char*, 22> EnemyController::sEnemyIdleAnimationName{
    "Idle_01_01", "Idle_01_02", "Idle_01_03", "Idle_02_01", "Idle_02_02", "Idle_02_03",
    "Idle_03_01", "Idle_03_02", "Idle_03_03", "Idle_04_01", "Idle_04_02", "Idle_04_03",
    "Idle_05_01", "Idle_05_02", "Idle_05_03", "Idle_06_01", "Idle_06_02", "Idle_06_03",
    "Idle_07_01", "Idle_07_02", "Idle_07_03", "Idle_07_04"};

namespace {

// The enemy's own axes: it faces the hero, towards -x.
constexpr Vec2 kRight{-1, 0};
constexpr Vec2 kUp{0, 1};
// The reach of a cast comes from this length, since MakeRayShape normalises the directions. With a
// ray origin of 0.52 the forward ray covers 0.52 to 1.02 ahead of the enemy.
constexpr float kRayLength = 0.5f;

// The three rays of one kind, made once: their starts relative to the enemy and their unit
// directions depend on the kind only, so a frame adds the position and casts.
const std::array<EnemyController::RayShape, 3> kRayShapes = [] {
  std::array<EnemyController::RayShape, 3> shapes{};
  // MakeRayShape reads nothing but constexpr tables, so building this at start-up does not depend
  // on the order in which files are initialised.
  for (int kind = 0; kind < 3; ++kind) shapes[kind] = EnemyController::MakeRayShape(kind);
  return shapes;
}();

// The material's parameter names, made once: the fade sets one every frame of a death.
const std::string kFadeAmount = "_FadeAmount";
const std::string kHitEffectBlend = "_HitEffectBlend";

// Returns a reference, so the fallback for an index outside the list has to be static to outlive
// the call.
const std::string& SpriteAt(const std::vector<std::string>& list, int i) {
  static const std::string kNone;
  return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : kNone;
}

}  // namespace

// ---- creation --------------------------------------------------------------------------------

void EnemyController::HideMountains() {
  for (auto* m : obj_Mountain)
    if (m && m->activeSelf()) m->SetActive(false);
  if (obj_MountainBody && obj_MountainBody->activeSelf()) obj_MountainBody->SetActive(false);
}

void EnemyController::ShowMountain(int look) {
  // The look is iEnemyIndex - 22, so an index that belongs to another kind falls outside 0 to 2
  // and shows nothing, not even the shared body.
  if (look < 0 || look >= 3) return;
  if (obj_Mountain[look]) obj_Mountain[look]->SetActive(true);
  if (obj_MountainBody) obj_MountainBody->SetActive(true);
}

// Only x is relative to the hero; y is a map height. With the hero at x = 10, a range of 30 to 35
// and no offset, the enemy lands between x = 40 and 45. Without a hero the origin stands in.
void EnemyController::PlaceAhead(float minAhead, float maxAhead, float yMin, float yMax, float offset) {
  Vec2 hero = trs_Character ? trs_Character->position() : Vec2{};
  float x = hero.x + Random::Range(minAhead, maxAhead) + offset;
  float y = Random::Range(yMin, yMax);
  trs_Enemy->SetPosition(Vec2(x, y));
  fCharacterDistance = Vec2::Distance(hero, trs_Enemy->position());
}

void EnemyController::ApplySizes(bool collider) {
  const float base = _EnemyContainer->fEnemySpriteScale;
  const float radius = _EnemyContainer->fEnemyColliderRadius;
  // The same product is computed for the test and for the write, so the exact float compare holds
  // on reuse at the same size and the transform is left untouched.
  if (obj_Enemy && obj_Enemy->transform.localScale().x != base * enemySize)
    obj_Enemy->transform.SetLocalScale(Vec2(base * enemySize, base * enemySize));
  if (collider && col_Enemy && col_Enemy->radius != radius * enemyColSize) col_Enemy->radius = radius * enemyColSize;
}

// Dresses a pooled object for its next life. Kind, index, look and position are all set while it
// is still hidden, because showing it runs OnEnable, which reads iEnemyType and iEnemyIndex.
void EnemyController::CreateEnemy(int kind, float offset) {
  if (!trs_Enemy) trs_Enemy = &gameObject->transform;
  iEnemyType = kind;
  if (render_Enemy) render_Enemy->SetFloat(kFadeAmount, 0);
  // Provisional: this is the maximum of the object's previous life. OnEnable replaces both values
  // with those of the new kind and stage.
  biEnemyHP = biEnemyHPorg;
  bEnemyDie = false;
  bMountainDie = false;
  const Vec2 band = StageManager::v2_MapLimitSize;  // (top, bottom)
  // Default spot, used as it is by the normal stage. The other three kinds overwrite it below. The
  // band holds the top in x and the bottom in y, hence the swapped order of the arguments.
  PlaceAhead(30, 35, band.y, band.x, 0);
  HideMountains();
  enemySize = enemyColSize = 0;
  const int chapter = StageManager::iNormalStageChapterIndex;
  switch (kind) {
    case 0: {
      int s = Random::Range(0, 3);
      enemySize = 1.1f;
      enemyColSize = 1.2f;
      ApplySizes(true);
      if (render_Enemy && _EnemyContainer) render_Enemy->sprite = _EnemyContainer->NormalStageEnemySpriteGet(chapter, s);
      // Three looks per chapter: chapter 2 with s = 1 gives 7, which plays "Idle_03_02".
      iEnemyIndex = s + 3 * chapter;
      break;
    }
    case 1:
      iEnemyIndex = Random::Range(15, 18);
      enemySize = enemyColSize = 0.8f;
      ApplySizes(true);
      if (render_Enemy && _EnemyContainer) render_Enemy->sprite = SpriteAt(_EnemyContainer->sprt_AdventureEnemy, iEnemyIndex - 15);
      PlaceAhead(15, 20, band.y, band.x, 0);
      break;
    case 2: {
      static constexpr float kSize[4] = {1.6f, 1.3f, 1.2f, 1.2f};
      // Relies on Range leaving out its upper bound: 18 to 21 map to the four entries of kSize and
      // of the sprite list, while 22 would read past kSize.
      iEnemyIndex = Random::Range(18, 22);
      enemySize = kSize[iEnemyIndex - 18];
      enemyColSize = 0.6f;
      ApplySizes(true);
      if (render_Enemy && _EnemyContainer)
        render_Enemy->sprite = SpriteAt(_EnemyContainer->sprt_DragonKingsRoomEnemy, iEnemyIndex - 18);
      // The height band is narrowed by 1 at the bottom and 2 at the top, and the offset moves the
      // enemy further along x.
      PlaceAhead(15, 20, band.y + 1, band.x - 2, offset);
      break;
    }
    case 3: {
      // Counts this mountain before it is shown; MountainDestroydDie computes the distance of the
      // next one from this total.
      DungeonManager::iMountainDestroydCreateCnt += 1;
      iEnemyIndex = Random::Range(22, 25);
      enemySize = 1;
      if (obj_Enemy) obj_Enemy->SetActive(false);
      ShowMountain(iEnemyIndex - 22);
      // A mountain leaves the radius of col_Enemy alone: enemyColSize is still 0 here and would
      // shrink the collider to nothing.
      ApplySizes(false);
      float x = _DungeonManager->v3_MountainCreatePos.x;
      // Mountains stand at a fixed map position plus the offset, not relative to the hero.
      // fCharacterDistance still describes the default spot until EnemyMove measures it again.
      trs_Enemy->SetPosition(Vec2(x + offset, 0.37f));
      break;
    }
    default:
      break;
  }
  gameObject->SetActive(true);
  if (anim_Enemy && iEnemyIndex >= 0 && iEnemyIndex < 22) anim_Enemy->Play(sEnemyIdleAnimationName[iEnemyIndex]);
}

void EnemyController::OnEnable() {
  // The object may have been a mountain with another look in its last life, so every look is
  // cleared before the right one is shown.
  HideMountains();
  if (iEnemyType == 3) {
    if (obj_Enemy) obj_Enemy->SetActive(false);
    if (_EnemyTweenScale) _EnemyTweenScale->SetEnabled(false);
    ShowMountain(iEnemyIndex - 22);
  } else {
    if (obj_Enemy) obj_Enemy->SetActive(true);
    if (_EnemyTweenScale) _EnemyTweenScale->SetEnabled(true);
  }
  bFirstHitFlag = false;
  bSkill_04_SturnFlag = false;
  if (render_Enemy) render_Enemy->SetFloat(kHitEffectBlend, 0);
  fEnemyMoveSpeed = 4.5f;
  fEnemyStopDistance = 2.5f;
  fEnemyMoveDistance = 10;
  fEnemyTargetDistance = 15;
  // The index counts from 0 and the formulas take the stage number from 1. Hit points and defence
  // are fixed here, so a stage change during this enemy's life does not alter them.
  biEnemyHPorg = _EnemyContainer->EnemyHP(iEnemyType, StageManager::iStageIndex + 1);
  biEnemyHP = biEnemyHPorg;
  biEnemyDefense = _EnemyContainer->biEnemyDefense(iEnemyType, StageManager::iStageIndex + 1);
}

void EnemyController::OnDisable() {
  // A hidden enemy takes no step and is shown again awake; the pool forgets it (a hidden
  // object may be destroyed), but not while the scene goes, the pool with it.
  Wake();
  // Version 0 marks the stop memo as not kept, so an enemy shown again casts its rays afresh.
  stop_ = {};
  if ((sleepListed_ || standListed_) && _EnemyContainer && !engine::SceneManager::IsUnloading())
    _EnemyContainer->ForgetSleeper(this);
  deathStep_ = DeathStep::None;
  deathWait_ = 0;
  // A stun cut short by hiding must not keep pausing the challenge timer.
  if (stunLeft_ > 0 || bSkill_04_SturnFlag) StopStun();
}

// ---- per frame -------------------------------------------------------------------------------

void EnemyController::Update() {
  // Most frames run no timer; kept out of line, the timers cost the walk's frames nothing.
  if (TimersRunning()) [[unlikely]]
    StepTimers();
  // Tested after the timers because StepTimers may just have hidden the object at the end of its
  // death, and a hidden enemy must not move or enter a list.
  if (gameObject->activeInHierarchy()) EnemyMove();
}

void EnemyController::Wake() {
  if (!asleep_) return;
  // The list flags stay set: the pool drops entries that are awake at its next check.
  asleep_ = false;
  WakeUpdate();
}

// A sleeping enemy gets no Update, and the timers are counted there, so a stun or a death started
// without this would never run out.
void EnemyController::WakeForTimer() {
  if (!asleep_) return;
  Wake();
  if (sleepListed_ && _EnemyContainer) _EnemyContainer->SleeperWoke();
}

// With the skill-7 flag both limits grow by half. An enemy 2 to the side and 1.6 above is about
// 2.56 away: outside the normal 2.5 and 1.5, inside 3.75 and 2.25.
float EnemyController::fEnemyAttackDistance() const { return SkillManager::bSkillAttack_07_Flag ? 3.75f : 2.5f; }
float EnemyController::fEnemy_Y_Axis_AttackDistance() const { return SkillManager::bSkillAttack_07_Flag ? 2.25f : 1.5f; }
// The per-kind tables have three entries, so a mountain reads those of kind 2; it does not walk,
// so the value has no effect on it.
int EnemyController::iMoveLogic() const { return tempMoveLogic[std::clamp(iEnemyType, 0, 2)]; }
float EnemyController::fRayOrg() const { return tempRayOrg[std::clamp(iEnemyType, 0, 2)]; }
float EnemyController::fRayDistance() const { return tempRayDistance[std::clamp(iEnemyType, 0, 2)]; }

EnemyController::RayShape EnemyController::MakeRayShape(int kind) {
  const int k = std::clamp(kind, 0, 2);
  const float o = tempRayOrg[k], l = tempRayDistance[k];
  // Forward is -x, so for an origin of 0.52 the forward ray starts at (-0.52, 0) and the upper one
  // at about (-0.36, 0.36).
  const Vec2 diagUp = (kRight + kUp) * 0.7f, diagDown = (kRight - kUp) * 0.7f;
  const Vec2 axes[3] = {kRight, diagUp, diagDown};
  RayShape shape;
  for (int r = 0; r < 3; ++r) {
    shape.offset[r] = axes[r] * o;
    const Vec2 dir = axes[r] * l;
    shape.direction[r] = dir / dir.Length();  // every ray of the table has a length
  }
  return shape;
}

const EnemyController::RayShape& EnemyController::RayShapeOf(int kind) { return kRayShapes[std::clamp(kind, 0, 2)]; }

engine::RaycastHit2D EnemyController::CastRay(const RayShape& shape, Vec2 pos, int ray) {
  // Each ray index has its own memo. Mixing the indices would overwrite one ray's kept answer with
  // another's and lose the saving.
  return engine::Physics2D::Raycast(rayMemo_[ray], pos + shape.offset[ray], shape.direction[ray], kRayLength, gameObject);
}

void EnemyController::EnemyMove() {
  // A dead enemy stays where it fell; its fade or crumble goes on in StepTimers, which Update
  // calls first.
  if (bEnemyDie || !trs_Character || !_EnemyContainer) return;
  const Vec2 hero = trs_Character->position();
  const Vec2 pos = trs_Enemy->position();
  fCharacterDistance = Vec2::Distance(hero, pos);
  fCharacterYAxisDistance = std::fabs(hero.y - pos.y);
  if (fCharacterDistance >= fEnemyTargetDistance) {
    // Sleeping also stops StepTimers, so an enemy with a running stun or death step has to stay
    // awake.
    if (!TimersRunning()) _EnemyContainer->SleepWhileFar(this);
    return;
  }
  EnemyMoveNear(hero, pos);
}

// Most enemies of a wave wait beyond their target distance, so the test above runs for each
// every frame; kept apart, this step's registers and locals cost that test nothing.
[[gnu::noinline]] void EnemyController::EnemyMoveNear(const Vec2 hero, const Vec2 pos) {
  // The flag keeps the enemy from being listed twice. Within this class LeaveLists alone clears
  // it, so an enemy stays a target even if the hero moves away again.
  if (!bTargetListEnemy) {
    _EnemyContainer->TargetEnemyList(this);
    bTargetListEnemy = true;
  }
  if (fCharacterDistance < fEnemyAttackDistance() && fCharacterYAxisDistance <= fEnemy_Y_Axis_AttackDistance() &&
      !bAttackListEnemy) {
    _EnemyContainer->AttackEnemyList(this);
    bAttackListEnemy = true;
  }
  // It walks while it is further than 2.5 or more than 1.5 above or below, but nearer than 10. At
  // distance 12 it is already a target and can be hurt, yet stands; at distance 2 with a height
  // gap of 1.8 it still walks.
  if (!((fCharacterDistance > fEnemyStopDistance || fCharacterYAxisDistance > 1.5f) &&
        fCharacterDistance < fEnemyMoveDistance && iEnemyType != 3)) {
    // It stands. Listed for attacks, or out of the attack box whichever the skill-7 flag (the
    // one outside value the test reads), the same positions give the same answer.
    // Only once the hero stood still for a frame: a walking hero would wake it every frame.
    const bool boxed = bAttackListEnemy || !(fCharacterDistance < 3.75f && fCharacterYAxisDistance <= 2.25f);
    // A mountain at distance 3 on the hero's level is outside the normal box but inside the
    // skill-7 one. It has to stay awake, because the flag alone could list it without anyone
    // moving.
    if (boxed && !TimersRunning() && engine::bits::Same(hero, standHero_)) _EnemyContainer->SleepWhileStanding(this, hero);
    standHero_ = hero;
    return;
  }

  // Rays are cast only where their answer can change the move below; a ray not cast keeps
  // no hit and its flag stays clear, as its branch is never reached.
  if (StillStopped(hero, pos)) return;
  // Drops the old memo before new rays are cast; only a stop reached below writes it again.
  stop_.version = 0;
  auto blocked = [this](const engine::RaycastHit2D& h) { return Blocks(h); };
  const RayShape& shape = kRayShapes[std::clamp(iEnemyType, 0, 2)];
  Hit_forward = CastRay(shape, pos, 0);
  Hit_up = Hit_down = {};
  // All flags are read while bEnemyStopFlag still holds last frame's state, which Blocks uses.
  // Setting that flag before the rays are judged would change their meaning.
  forwardFlag = blocked(Hit_forward);
  upFlag = downFlag = false;
  const bool logic0 = iMoveLogic() == 0;
  bool castUp = false, castDown = false;
  // Under logic 0 the upper ray matters only when the way ahead is blocked and the hero is higher.
  // Under logic 1 either ray stops the enemy, so it is needed only when the forward one is clear.
  if (logic0 ? forwardFlag && hero.y > pos.y : !forwardFlag) {
    Hit_up = CastRay(shape, pos, 1);
    upFlag = blocked(Hit_up);
    castUp = true;
  }
  // The lower ray is needed only when the way ahead is blocked and the hero is lower. On exactly
  // equal heights neither diagonal is cast and the enemy stops.
  if (logic0 && forwardFlag && !(!upFlag && hero.y > pos.y) && hero.y < pos.y) {
    Hit_down = CastRay(shape, pos, 2);
    downFlag = blocked(Hit_down);
    castDown = true;
  }

  // At speed 4.5 and a frame of 0.02 s the step is 0.09. A sidestep applies it to both axes,
  // giving (-0.09, 0.09) upwards.
  const float step = fEnemyMoveSpeed * engine::Time::deltaTime;
  if (iMoveLogic() == 0) {
    if (!forwardFlag) {
      bEnemyStopFlag = false;
      trs_Enemy->SetPosition(Vec2::MoveTowards(pos, hero, step));
    } else if (!upFlag && hero.y > pos.y) {
      bEnemyStopFlag = false;
      trs_Enemy->SetPosition(pos + (kRight + kUp) * step);
    } else if (!downFlag && hero.y < pos.y) {
      bEnemyStopFlag = false;
      trs_Enemy->SetPosition(pos + (kRight - kUp) * step);
    } else {
      bEnemyStopFlag = true;
      KeepStop(hero, pos, castUp, castDown);
    }
  } else {
    // Logic 1 has no sidestep: it walks straight at the hero or stops, and it does not look
    // downwards.
    if (forwardFlag || upFlag) {
      bEnemyStopFlag = true;
      KeepStop(hero, pos, castUp, castDown);
    } else {
      bEnemyStopFlag = false;
      trs_Enemy->SetPosition(Vec2::MoveTowards(pos, hero, step));
    }
  }
}

// A hit on an object tagged "Enemy" blocks outright. Any other hit keeps the previous state: a
// walking enemy passes on, while one that had stopped stays stopped until the ray is clear.
bool EnemyController::Blocks(const engine::RaycastHit2D& h) const {
  if (!h) return false;
  // The length first, then the five letters as one fixed-size compare made inline.
  const std::string& tag = h.collider->gameObject->tag;
  // The size test comes first so that memcmp cannot read past a shorter tag.
  return tag.size() == 5 && std::memcmp(tag.data(), "Enemy", 5) == 0 ? true : bEnemyStopFlag;
}

bool EnemyController::StillStopped(Vec2 hero, Vec2 pos) const {
  const StopMemo& m = stop_;
  // Positions are compared bit for bit, and the kind is included because it selects the ray shape
  // and the move logic. Any difference sends the enemy back to casting.
  if (m.version == 0 || m.version != engine::Physics2D::RayVersion() || !bEnemyStopFlag || m.kind != iEnemyType ||
      !engine::bits::Same(m.hero, hero) || !engine::bits::Same(m.pos, pos))
    return false;
  // The kept hits are the answers the rays would give again; their flags are read again too
  // (they depend on the hit object's tag), and the same flags stop the enemy again.
  return Blocks(Hit_forward) == forwardFlag && Blocks(Hit_up) == upFlag && Blocks(Hit_down) == downFlag;
}

void EnemyController::KeepStop(Vec2 hero, Vec2 pos, bool up, bool down) {
  const uint64_t v = engine::Physics2D::RayVersion();
  auto kept = [&](int ray) { return rayMemo_[ray].version == v; };
  // The memo holds only if every ray that was cast has an answer kept at the current version; a
  // ray not cast had no say in the stop. Otherwise version 0 is stored and the next frame casts
  // again.
  const bool all = v != 0 && kept(0) && (!up || kept(1)) && (!down || kept(2));
  stop_ = {hero, pos, iEnemyType, all ? v : 0};
}

// ---- damage ----------------------------------------------------------------------------------

bool EnemyController::TakeDamage(int hittype, int skill, bool hiteffect, float height, int hitsound) {
  // The result tells whether the enemy is dead. One not on the target list takes no damage and
  // returns false, and so does a corpse, as LeaveLists clears this flag.
  if (!bTargetListEnemy) return false;
  bFirstHitFlag = true;
  if (bEnemyDie) return true;
  if (CharacterInfo::instance) _playerdamage = CombatFormulas::HitDamage(*CharacterInfo::instance, hittype, skill);
  else _playerdamage = 0;
  bool bypass = false;
  if (skill == 1)
    bypass = Utility::b_Probability(UISkillManager::fSkillAbilityStat(0, 1, 1) + UISkillManager::fSkillAbilityStat(1, 1, 0));
  if (!bypass) {
    // May turn negative when the defence exceeds the damage; bDamageSet passes the value through
    // LiftedNegative before using it.
    _playerdamage -= biEnemyDefense;
    // The roll comes before the stun check, so a hit on an enemy already stunned still uses up a
    // roll but does not restart its second.
    if (skill == 4 &&
        Utility::b_Probability(UISkillManager::fSkillAbilityStat(0, 4, 1) + UISkillManager::fSkillAbilityStat(1, 4, 0)) &&
        !bSkill_04_SturnFlag)
      StartStun();
  }
  if (CombatFormulas::HitPlaysSound(hitsound) && SoundManager::instance) SoundManager::instance->SoundSfxPlay(1);
  // Runs after the stun roll, so when the same hit kills, EnemyDie finds that fresh stun and
  // cancels it.
  return bDamageSet(hittype, _playerdamage, height, hiteffect);
}

bool EnemyController::bDamageSet(int hittype, const BigInteger& damage, float height, bool hiteffect) {
  if (bEnemyDie) return true;
  const BigInteger& dmg = CombatFormulas::LiftedNegative(damage);
  if (UIPoolManager::instance)
    UIPoolManager::instance->PoolingDamageText(hittype, dmg, trs_Enemy->position(),
                                               height + 0.7f, hiteffect);
  biEnemyHP -= dmg;
  if (biEnemyHP.Sign() < 0) biEnemyHP = 0;
  // The boss gauge shows the mountain's remaining share: 250 of 1000 gives 0.25. A maximum of zero
  // gives 0 instead of dividing by it.
  if (iEnemyType == 3)
    StageManager::iBossHPFillPer =
        biEnemyHPorg.IsZero() ? 0.0f : static_cast<float>(biEnemyHP.ToDouble()) / static_cast<float>(biEnemyHPorg.ToDouble());
  if (biEnemyHP.Sign() <= 0) {
    EnemyDie();
    return true;
  }
  return false;
}

void EnemyController::StartStun() {
  WakeForTimer();  // the stun counts down in the step
  bSkill_04_SturnFlag = true;
  // This shared flag is separate from the enemy's own mark; normal-stage enemies leave it
  // untouched.
  if (iEnemyType != 0) SkillManager::bSkill_04_SturnFlag = true;
  stunLeft_ = 1.0f;
}

void EnemyController::StopStun() {
  stunLeft_ = 0;
  if (iEnemyType != 0) SkillManager::bSkill_04_SturnFlag = false;
  bSkill_04_SturnFlag = false;
}

// ---- death -----------------------------------------------------------------------------------

void EnemyController::LeaveLists() {
  // Every kind's death passes through here. bEnemyDie is what stops the walk and turns away a
  // second EnemyDie, so a kind that skipped this would pay its rewards again.
  _EnemyContainer->RemoveFromLists(this);
  bEnemyDie = true;
  bTargetListEnemy = false;
  bAttackListEnemy = false;
}

// Ends a stun first, then pays once. The kind's own function has to set bEnemyDie through
// LeaveLists, and the visible death starts last.
void EnemyController::EnemyDie() {
  if (bSkill_04_SturnFlag) {
    bSkill_04_SturnFlag = false;
    SkillManager::bSkill_04_SturnFlag = false;
    stunLeft_ = 0;
  }
  if (bEnemyDie) return;
  if (_EnemyContainer->iEnemyCreateCnt > 0) _EnemyContainer->iEnemyCreateCnt -= 1;
  switch (iEnemyType) {
    case 0: NormalStageEenemyDie(); break;
    case 1: AdventureStageEenemyDie(); break;
    case 2: DragonKingsRoomEnemyDie(); break;
    case 3: MountainDestroydDie(); break;
    default: LeaveLists(); break;
  }
  Cou_EnemyDie();
}

// Base 140, raised by the stage bonus as a fraction and then by 0.6 % for each point of the summed
// abilities. With no stage bonus and 50 points: 140 + 50 * 0.6 * 140 * 0.01 = 182.
float EnemyController::ItemDropPer() {
  const float add = _EnemyContainer->StageDropPerAdd();
  const float p = 1000.0f * 0.14f * (1 + add);
  const float b = ArtifactManager::fArtifactAbilityStat(10) + PromotionManager::PromotionApplyStat(6) +
                  DragonAltarManager::DragonAltarApplyStat(6);
  ItemDropPerreturnval = p + b * 0.6f * p * 0.01f;
  return ItemDropPerreturnval;
}

namespace {
// Shared by every kill: a zero to pass, and the currency sums, which keep their storage.
const BigInteger kZero;
// The setter receives a reference to this sum, so it must not lead back into AddTo on the same
// thread before it has finished reading it.
thread_local BigInteger t_sum;

// The record's amount plus a gain, through the property's setter (which stores and announces).
void AddTo(CharacterInfo& ci, const BigInteger& (CharacterInfo::*get)() const,
           void (CharacterInfo::*set)(const BigInteger&), const BigInteger& gain) {
  t_sum = (ci.*get)();
  t_sum += gain;
  (ci.*set)(t_sum);
}
}  // namespace

void EnemyController::NormalStageEenemyDie() {
  const int s = StageManager::iStageIndex + 1;
  CharacterInfo* ci = CharacterInfo::instance;
  // Battery saving drops only the feed entries; items, currencies and quest counts are credited
  // all the same.
  const bool saver = BatterySafeModeManager::bBatterySafeMode;
  biEnemyGold = _EnemyContainer->EnemyGetGold(s);
  biEnemyExp = _EnemyContainer->EnemyGetExp(s);
  // The else branch matters on a pooled object: without it the amount of an earlier life would be
  // paid again.
  if (Utility::b_Probability_1000(3)) biEnemyEnchantStone = _EnemyContainer->EnemyGetEnchantStone(s);
  else biEnemyEnchantStone = 0;
  if (Utility::b_Probability_100000(ItemDropPer())) {
    int kind = Random::Range(0, 3);
    int index = _EnemyContainer->StageDropGrade();
    if (_InventoryManager) _InventoryManager->AddItem(kind, index, 1);
    if (_QuestManager) _QuestManager->IncreaseCount(1, 3, 1);
    if (!saver && UIPoolManager::instance) UIPoolManager::instance->ItemGetObjectPool(kind, index, 1, kZero, kZero, kZero);
  }
  // The buffs double these copies, so biEnemyGold and biEnemyExp keep the plain amounts: 100 gold
  // stays 100 there and is paid as 200.
  _gold = biEnemyGold;
  if (BuffManager::bBuffActive(1)) _gold *= 2;
  _exp = biEnemyExp;
  if (BuffManager::bBuffActive(2)) _exp *= 2;
  if (ci) {
    AddTo(*ci, &CharacterInfo::CurrentGold, &CharacterInfo::CurrentGold, _gold);
    AddTo(*ci, &CharacterInfo::CurrentExp, &CharacterInfo::CurrentExp, _exp);
    AddTo(*ci, &CharacterInfo::CurrentEnchantStone, &CharacterInfo::CurrentEnchantStone, biEnemyEnchantStone);
  }
  if (!saver && UIPoolManager::instance) {
    // One feed call per currency, with zero in the places of the others. Enchant stones get an
    // entry only when the roll gave some.
    UIPoolManager::instance->ItemGetObjectPool(0, 0, 0, _exp, kZero, kZero);
    UIPoolManager::instance->ItemGetObjectPool(0, 0, 0, kZero, _gold, kZero);
    if (biEnemyEnchantStone.Sign() > 0)
      UIPoolManager::instance->ItemGetObjectPool(0, 0, 0, kZero, kZero, biEnemyEnchantStone);
  }
  LeaveLists();
  _EnemyContainer->iEnemyKillCnt(_EnemyContainer->iEnemyKillCnt() + 1);
  if (_QuestManager) {
    _QuestManager->IncreaseCount(0, 2, 1);
    _QuestManager->IncreaseCount(1, 5, 1);
  }
  if (_MissionManager) {
    _MissionManager->MissionCondtionApply(1, 2, 1);
    if (MissionManager::iTutorialIndex == 1) _MissionManager->MissionCondtionApply(0, 1, 1);
  }
}

namespace {
void GaugeSet(float fill, const std::string& text) {
  StageManager* sm = StageManager::instance;
  if (!sm) return;
  if (sm->image_StageClearFill) sm->image_StageClearFill->fillAmount = fill;
  if (sm->text_StageClearPer) sm->text_StageClearPer->SetText(text);
}
}  // namespace

void EnemyController::AdventureStageEenemyDie() {
  LeaveLists();
  DungeonManager::iAdventureEnemyKillCnt += 1;
  // Keeps a selection outside the table on its first or last entry. The table must not be empty,
  // as the upper bound would then be -1 and std::clamp requires it not to lie below the lower one.
  const int sel = std::clamp(DungeonManager::iAdventureSelectStage, 0,
                             static_cast<int>(DungeonManager::AdventureMonsterAmount.size()) - 1);
  const int n = DungeonManager::AdventureMonsterAmount[sel];
  const int left = n - DungeonManager::iAdventureEnemyKillCnt;
  // Counts down: with 20 monsters and 5 kills the text reads 15 and the fill is 0.75.
  GaugeSet(n > 0 ? static_cast<float>(left) / static_cast<float>(n) : 0.0f, std::to_string(left));
  // Tests for exactly zero, so a kill counted beyond the amount does not report success a second
  // time.
  if (left == 0 && _StageManager) _StageManager->AdventureSuccess();
}

void EnemyController::DragonKingsRoomEnemyDie() {
  const int n = DungeonManager::iDragonKingsRoomEnemyCount;
  LeaveLists();
  DungeonManager::iDragonKingsRoomEnemyKillCnt += 1;
  const int left = n - DungeonManager::iDragonKingsRoomEnemyKillCnt;
  GaugeSet(n > 0 ? static_cast<float>(left) / static_cast<float>(n) : 0.0f,
           std::to_string(left) + "/" + std::to_string(n));
  if (left == 0 && _StageManager) _StageManager->DragonKingsRoomSuccess();
}

void EnemyController::MountainDestroydDie() {
  // Range gives 0, 1 or 2, so a sound plays in about two of three deaths.
  if (Random::Range(0, 3) != 0 && SoundManager::instance) {
    auto& clips = SoundManager::instance->_Clips_RockImpact;
    if (!clips.empty()) SoundManager::instance->SoundSfxPlay(clips[Random::Range(0, static_cast<int>(clips.size()))]);
  }
  DungeonManager::iMountainDestroydKillCnt += 1;
  StageManager::fBossClearTimer[BossKind::kMountain] = 0;
  // After three mountains created the offset is 3 * 4.2 + 10 = 22.6. The request comes before
  // LeaveLists, while bEnemyDie is still false, so this object does not yet count as free.
  _EnemyContainer->EnemyCreate(3, DungeonManager::iMountainDestroydCreateCnt * 4.2f + 10);
  LeaveLists();
  if (StageManager* sm = StageManager::instance) {
    if (sm->text_StageClearPer) sm->text_StageClearPer->SetText("Lv. " + std::to_string(DungeonManager::iMountainDestroydKillCnt));
    if (sm->image_BossTimerFill && !(sm->image_BossTimerFill->color == StageManager::color_BossTimer[0]))
      sm->image_BossTimerFill->color = StageManager::color_BossTimer[0];
  }
}

void EnemyController::Cou_EnemyDie() {
  // A hidden object gets no Update, so a death step started on it would not advance.
  if (!gameObject->activeInHierarchy()) return;
  WakeForTimer();  // the fade, the wait and the crumble count down in the step
  if (iEnemyType == 3) {
    // EnemyDie alone does not bring a mountain down: until bMountainDie is set the call ends here,
    // and a later call starts the crumble. The second test keeps a repeated call from restarting
    // its two seconds.
    if (!bMountainDie || deathStep_ == DeathStep::Crumble) return;
    if (auto* rock = _RockPieceController[std::clamp(iEnemyIndex - 22, 0, 2)]) rock->MountainDie();
    deathStep_ = DeathStep::Crumble;
    deathWait_ = 2.0f;
    return;
  }
  tempalpha = 0;
  // With battery saving there is no fade, just one second of waiting before the enemy is hidden.
  if (BatterySafeModeManager::bBatterySafeMode) {
    deathStep_ = DeathStep::EndWait;
    deathWait_ = 1.0f;
    return;
  }
  // The first fade step runs at once, as a routine runs up to its first wait.
  deathStep_ = DeathStep::Fading;
  // The fade advances 0.03 per frame, not per second: about 34 steps to reach 1, so its duration
  // follows the frame rate, unlike the waits, which count seconds.
  tempalpha = std::min(tempalpha + 0.03f, 1.0f);
  if (render_Enemy) render_Enemy->SetFloat(kFadeAmount, tempalpha);
}

[[gnu::noinline]] void EnemyController::StepTimers() {
  const float dt = engine::Time::deltaTime;
  if (stunLeft_ > 0) {
    stunLeft_ -= dt;
    if (stunLeft_ <= 0) StopStun();
  }
  switch (deathStep_) {
    case DeathStep::None:
      break;
    case DeathStep::Fading:
      if (tempalpha < 1) {
        tempalpha = std::min(tempalpha + 0.03f, 1.0f);
        if (render_Enemy) render_Enemy->SetFloat(kFadeAmount, tempalpha);
      } else {
        // The frame after the fade is complete only switches to the wait; counting down starts one
        // frame later.
        deathStep_ = DeathStep::EndWait;
        deathWait_ = 1.0f;
      }
      break;
    case DeathStep::EndWait:
      deathWait_ -= dt;
      if (deathWait_ <= 0) {
        // Cleared before hiding, because SetActive(false) leads into OnDisable, which should find
        // the death already finished.
        deathStep_ = DeathStep::None;
        gameObject->SetActive(false);
      }
      break;
    case DeathStep::Crumble:
      deathWait_ -= dt;
      if (deathWait_ <= 0) {
        deathStep_ = DeathStep::None;
        // The pieces are released before the object is hidden, closing what MountainDie began when
        // the crumble started.
        if (auto* rock = _RockPieceController[std::clamp(iEnemyIndex - 22, 0, 2)]) rock->RockPieceDropRelease();
        gameObject->SetActive(false);
      }
      break;
  }
}

EnemyController* EnemyController::FromCollider(engine::Collider2D* other) {
  return other ? other->gameObject->GetComponentInParent<EnemyController>() : nullptr;
}
