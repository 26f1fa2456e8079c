// The hero's controller and companions. Depends on: the pool and its lists (EnemyContainer),
// the stage flags (StageManager), the skill flags (SkillManager), the hero's speed and hit-type
// rolls (CharacterInfo), the battery saver flag, the sound cues.
#include "battle/CharacterController.h"

#include <cmath>

#include "battle/BossController.h"
#include "battle/CharacterCloneManager.h"
#include "battle/DungeonManager.h"
#include "battle/EnemyContainer.h"
#include "battle/EnemyController.h"
#include "battle/HeroAnimTable.h"
#include "battle/SkillManager.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/SpriteNames.h"
#include "engine/Time.h"
#include "growth/InventoryManager.h"
#include "ui/BatterySafeModeManager.h"
#include "ui/SoundManager.h"

using engine::Vec2;

const std::array<Vec2, 8> CharacterController::v3_CostumeBodyPos{
    Vec2{0, 0}, {-0.016f, -0.092f}, {-0.077f, -0.042f}, {0.012f, -0.089f},
    {-0.074f, -0.091f}, {-0.03f, -0.092f}, {-0.2f, -0.047f}, {-0.169f, -0.018f}};
const std::array<Vec2, 8> CharacterController::v3_CostumeRightArmPos{
    Vec2{0, 0}, {-0.044f, -0.092f}, {-0.077f, -0.042f}, {0.012f, -0.089f},
    {-0.1186f, -0.091f}, {-0.03f, -0.092f}, {-0.215f, -0.047f}, {-0.2149f, -0.018f}};
// Copied from the body table, so it stays below it: statics of one source file that need run-time
// initialisation get it in order of definition.
const std::array<Vec2, 8> CharacterController::v3_CostumeLeftArmPos = CharacterController::v3_CostumeBodyPos;
const std::array<Vec2, 8> WeaponInfo::v3_CostumeWeaponPos{
    Vec2{0, 0}, {0, 0}, {0, 0}, {0, 0.025f}, {0, 0.025f}, {0, 0.025f}, {0, 0.025f}, {0, 0.025f}};

namespace {

// Without a player record (bare test scenes) the multipliers rest at 1.
float AttackMul() { return CharacterInfo::instance ? CharacterInfo::instance->AttackSpeed() : 1.0f; }
float MoveMul() { return CharacterInfo::instance ? CharacterInfo::instance->NormalMoveSpeed() : 1.0f; }
int RollHitType() { return CharacterInfo::instance ? CharacterInfo::instance->DamageType() : 0; }

// A null component counts as inactive, so callers can pass optional references straight in.
bool Active(const engine::Component* c) { return c && c->gameObject && c->gameObject->activeInHierarchy(); }

// A trail turned off forgets its points, so the rebase draws no streak across the scene.
void SetTrail(engine::TrailRenderer* t, bool on) {
  if (!t) return;
  if (!on) t->Clear();
  t->SetEnabled(on);
}

// Costume indexes outside 0..7 (a damaged store) fall back to no costume.
int ClampCostume(int index) { return index >= 0 && index < 8 ? index : 0; }

// A positive d moves the object left; y stays as it is.
void MoveBackX(engine::Transform* t, float d) {
  Vec2 p = t->localPosition();
  p.x -= d;
  t->SetLocalPosition(p);
}

}  // namespace

// ---- lifecycle -------------------------------------------------------------------------------

void CharacterController::Awake() {
  if (!trs_Character) trs_Character = &gameObject->transform;
  fCharacterOrgPos_X = trs_Character->localPosition().x;
  // Stores the start x of three tiles from slot at onward. AllPositionReset reads the slots back
  // with the same offsets 0, 3, 6 and 9, so both lists of calls must agree. A tile that is not
  // linked records 0.
  auto record = [this](const std::array<engine::Transform*, 3>& tiles, int at) {
    for (int i = 0; i < 3; ++i) fMapOrgPos_X[at + i] = tiles[i] ? tiles[i]->localPosition().x : 0.0f;
  };
  record(trs_StageMap, 0);
  record(trs_CloudMap_01, 3);
  record(trs_CloudMap_02, 6);
  record(trs_CloudMap_03, 9);
  fMoveSpeed = 12;
  // The base speed is read before AttackSpeedSet writes the multiplied value into this same
  // parameter. Read again later, it would already hold the bonus and the multiplier would apply
  // twice.
  fAttackSpeed = anim_Character ? anim_Character->GetFloat(HeroAnimTable::Ids().attack_speed) : HeroAnimTable::BaseAttackSpeed();
  fStopDistance = 1.5f;
  fMoveDistance = 15;
  fCreateXAxis = trs_Character->position().x;
  // _EnemyContainer is used here without a check, so it must be linked before Awake; the same
  // holds for _InventoryManager in the equip call below.
  attackSnapshot_.reserve(_EnemyContainer->_EnemyController.size() + 8);
  CharacterCostumeEquip(iCharacterCostumeIndex);
}

void CharacterController::Update() {
  // Far enemies sleep until the hero is near (EnemyContainer::WakeNear): first for what was
  // moved from outside since the last frame, then for this step's own moves; the enemies'
  // steps come after this one in the frame.
  _EnemyContainer->WakeNear();
  if (!BatterySafeModeManager::bBatterySafeMode) MapUpdate();
  if (BossStepRuns())
    CharacterBossUpdate();
  else
    CharacterEnemyUpdate();
  _EnemyContainer->WakeNearHeroMoved();  // the rebase, the one step that moves the pool, checks itself
}

void CharacterController::OnDisable() {
  // Sleepers wait on this step's checks; without it they take their own steps again.
  if (_EnemyContainer && !engine::SceneManager::IsUnloading()) _EnemyContainer->WakeAll();
}

void CharacterController::LateUpdate() {
  // The attack clip's own speed applies to that clip only.
  if (anim_Character && !anim_Character->IsInState(HeroAnimTable::Ids().attack) && anim_Character->speed != 1)
    anim_Character->speed = 1;
  SwingPose();
}

bool CharacterController::BossStepRuns() const {
  // A normal boss challenge stays on the enemy step until its effect flag is set; the other boss
  // challenges take the boss step at once.
  return StageManager::bBossChallengeFlag() &&
         (!StageManager::bNormalBossChallengeFlag || StageManager::bNormalBossEffectFlag);
}

// ---- ground and clouds -----------------------------------------------------------------------

int CharacterController::MapIndexSort(int cursor) {
  // Following the results gives the cycle 0, 2, 1, 0, so the tile moved next is the one that has
  // stayed in place longest.
  switch (cursor) {
    case 0: return 2;
    case 1: return 0;
    case 2: return 1;
    default: return 0;
  }
}

// The cursor names the tile whose x the hero must reach next. On reaching it, the next tile in the
// cycle is put one tile width to its right and becomes the cursor. With tile 0 at x 0, passing it
// sends tile 2 to 28.18, and the next move waits until the hero gets there. One call moves at most
// one ground tile.
void CharacterController::MapUpdate() {
  engine::Transform* cur = trs_StageMap[iMapIndex];
  if (cur && trs_Character->localPosition().x >= cur->localPosition().x) {
    int next = MapIndexSort(iMapIndex);
    if (trs_StageMap[next]) trs_StageMap[next]->SetLocalPosition(Vec2(cur->localPosition().x + MAP_PER_SIZE, 0));
    iMapIndex = next;
  }
  if (!StageManager::bAdventureChallengeFlag && !StageManager::bDragonKingsRommChallengeFlag) CloudUpdate();
}

void CharacterController::CloudUpdate() {
  CloudLayerUpdate(trs_CloudMap_01, iCloudIndex_01, 1.1f, -2.87f);
  CloudLayerUpdate(trs_CloudMap_02, iCloudIndex_02, 1.2f, -3.18f);
  CloudLayerUpdate(trs_CloudMap_03, iCloudIndex_03, 1.0f, -4.06f);
}

// Works like the ground scroll, but the whole layer first drifts left, so the tile at the cursor
// meets the hero a little sooner than a fixed one would. The cursor is passed by reference because
// the three layers move at different speeds and must advance separately.
void CharacterController::CloudLayerUpdate(std::array<engine::Transform*, 3>& layer, int& cursor, float speed,
                                           float y) {
  const float step = speed * engine::Time::deltaTime;
  for (auto* t : layer)
    if (t) t->SetPosition(t->position() - Vec2(step, 0));
  engine::Transform* cur = layer[cursor];
  if (cur && trs_Character->localPosition().x >= cur->localPosition().x) {
    int next = MapIndexSort(cursor);
    if (layer[next]) layer[next]->SetLocalPosition(Vec2(cur->localPosition().x + MAP_PER_SIZE, y));
    cursor = next;
  }
}

// ---- walking, waves and targets --------------------------------------------------------------

void CharacterController::Walk() {
  Vec2 p = trs_Character->localPosition();
  p.x += MoveSpeed() * engine::Time::deltaTime;
  trs_Character->SetLocalPosition(p);
}

void CharacterController::MoveTowards(Vec2 target, float step) {
  trs_Character->SetPosition(Vec2::MoveTowards(trs_Character->position(), target, step));
}

void CharacterController::CharacterEnemyUpdate() {
  if (!StageManager::bDungeonChallengeFlag()) {
    // The distance starts at 999, above the limit of 20, so the first step of a run spawns a wave
    // at once. Afterwards a step either spawns or measures: the step that measures more than 20
    // units leaves the spawning to the following one.
    if (fCharacterMoveDistance > fEnemyCreateDistance) {
      for (int i = 0; i < 15; ++i) _EnemyContainer->EnemyCreate(0);
      fCreateXAxis = trs_Character->position().x;
      fCharacterMoveDistance = 0;
    } else {
      fCharacterMoveDistance = std::fabs(trs_Character->position().x - fCreateXAxis);
    }
    // The rebase comes before the target's position is read, so the distance below is taken with
    // both sides already moved.
    if (trs_Character->localPosition().x >= 1000) AllPositionReset(0);
  }
  auto& targets = _EnemyContainer->list_TargetEnemy;
  // With no target, fTargetDistance keeps its last value. A reach test made elsewhere must
  // therefore check the list first, as bSkillAttackDistanceFlag does.
  if (targets.empty()) {
    Walk();
    return;
  }
  SkillManager::bAwakeSkillAttack = true;
  auto* target = targets[0];
  Vec2 tpos = target->transform()->position();
  fTargetDistance = Vec2::Distance(trs_Character->position(), tpos);
  // There are three ranges, given the distances set in Awake. At 20 units the hero walks along x
  // alone, at 10 he heads straight for the target in x and y, and at 1.5 or less he stands. The
  // distance is taken before the move, and the reach tests below use that same value.
  if (fTargetDistance < fMoveDistance) {
    if (fTargetDistance > fStopDistance) MoveTowards(tpos, MoveSpeed() * engine::Time::deltaTime);
  } else if (fTargetDistance > fStopDistance) {
    Walk();
  }
  // Starting the swing changes neither the distance nor the speeds the reach is made of. The
  // reach reads the speed bonuses; it is made only when one of the tests needs it (mid-swing
  // neither does), at its first use, and nothing runs before that use.
  bool reachKnown = false, reach = false;
  auto inReach = [&] {
    if (!reachKnown) reach = InReach(), reachKnown = true;
    return reach;
  };
  if (anim_Character && !anim_Character->IsInState(HeroAnimTable::Ids().attack) && inReach()) {
    if (!SkillManager::bSkillAttack_08_Flag && !SkillManager::bSkill_10_AttackTrigger) CharacterAnimationSet(0);
  }
  // Skill 8 replaces the plain swing while its flag is set, and is triggered here only as long as
  // the target's first-hit flag is clear. Skill 10 holds back both.
  if (!target->bFirstHitFlag && SkillManager::bSkillAttack_08_Flag && !SkillManager::bSkill_10_AttackTrigger &&
      inReach())
    _SkillManager->Skill_08_Attack();
}

void CharacterController::CharacterBossUpdate() {
  auto* boss = _EnemyContainer->BossController_;
  // A boss that is missing or inactive leaves the hero walking on.
  if (!Active(boss)) {
    Walk();
    return;
  }
  Vec2 bpos = (boss->trs_Boss ? boss->trs_Boss : boss->transform())->position();
  fTargetDistance = Vec2::Distance(trs_Character->position(), bpos);
  // Unlike the enemy step there is no far range here: the hero heads straight for the boss from
  // any distance.
  if (fTargetDistance > fStopDistance) MoveTowards(bpos, MoveSpeed() * engine::Time::deltaTime);
  bool reachKnown = false, reach = false;  // made at its first use, as in the enemy step
  auto inReach = [&] {
    if (!reachKnown) reach = InReach(), reachKnown = true;
    return reach;
  };
  if (anim_Character && !anim_Character->IsInState(HeroAnimTable::Ids().attack) && inReach()) {
    // A dead boss whose object is still active is approached but not swung at. bAwakeSkillAttack
    // is set only when a swing is asked for, whereas the enemy step sets it as soon as a target
    // exists.
    if (!SkillManager::bSkillAttack_08_Flag && !SkillManager::bSkill_10_AttackTrigger && !boss->bBossDie) {
      SkillManager::bAwakeSkillAttack = true;
      CharacterAnimationSet(0);
    }
  }
  if (!boss->bFirstHitFlag && SkillManager::bSkillAttack_08_Flag && !SkillManager::bSkill_10_AttackTrigger &&
      inReach())
    _SkillManager->Skill_08_Attack();
}

// ---- speeds ----------------------------------------------------------------------------------

float CharacterController::MoveSpeed() const { return fMoveSpeed * MoveMul() * SkillManager::fSkill_03_MoveSpdPer; }

float CharacterController::AttackSpeed() const { return fAttackSpeed * AttackMul(); }

void CharacterController::AttackSpeedSet() {
  if (!anim_Character) return;
  float a = AttackSpeed();
  const engine::AnimId param = HeroAnimTable::Ids().attack_speed;
  if (anim_Character->GetFloat(param) != a) anim_Character->SetFloat(param, a);
}

float CharacterController::fAttackMotionDistance() const {
  // Reach shrinks by the gap between the attack and move multipliers and stops at zero. With 2.0
  // and 1.5 the result is 3.1 - 0.5 = 2.6, so InReach accepts distances under 1.5 + 2.6 = 4.1.
  // Equal multipliers give the longest reach, 4.6.
  return std::fmax(0.0f, 3.1f - std::fabs(AttackMul() - MoveMul()));
}

// ---- animation and hits ----------------------------------------------------------------------

void CharacterController::ShowWeaponHideLeftArm() {
  // Acts only if the left arm is showing, which is the pose skill 10 sets; otherwise the weapon's
  // state is left alone.
  if (trs_CharacterCostume_Arm_Left && trs_CharacterCostume_Arm_Left->gameObject->activeSelf()) {
    trs_CharacterCostume_Arm_Left->gameObject->SetActive(false);
    if (obj_WeaponParent) obj_WeaponParent->SetActive(true);
  }
}

void CharacterController::CharacterAnimationSet(int index) {
  // While one of these skill flags is set, requests for the attack or idle clip are dropped, so
  // they cannot cut the skill's own clip short.
  if (SkillManager::bSwingAttackSkillTrigger || SkillManager::bSkillAttack_08_Flag ||
      SkillManager::bSkill_10_AttackTrigger)
    return;
  if (!anim_Character) return;
  if (index == 0) {
    // The parameter must be refreshed first, because it is read back two steps later as the
    // animator's speed. LateUpdate returns that speed to 1 once the attack state is left.
    AttackSpeedSet();
    anim_Character->Play(HeroAnimTable::Ids().attack);
    anim_Character->speed = anim_Character->GetFloat(HeroAnimTable::Ids().attack_speed);
  } else if (index == 1) {
    anim_Character->Play(HeroAnimTable::Ids().idle);
    anim_Character->speed = 1;
  } else {
    return;
  }
  ShowWeaponHideLeftArm();
}

void CharacterController::CharacterSkillAnimationSet(int skill) {
  if (!anim_Character) return;
  // Skills 1, 4 and 8 have their own clips, skill 10 uses the idle clip with the left arm shown,
  // and other numbers change nothing. The speed is set to 1 in both branches, since an interrupted
  // attack clip may have left it at another value.
  if (skill == 1 || skill == 4 || skill == 8) {
    const auto& ids = HeroAnimTable::Ids();
    anim_Character->Play(skill == 1 ? ids.skill_01 : skill == 4 ? ids.skill_04 : ids.skill_08);
    anim_Character->speed = 1;
    ShowWeaponHideLeftArm();
  } else if (skill == 10) {
    anim_Character->Play(HeroAnimTable::Ids().idle);
    anim_Character->speed = 1;
    int c = ClampCostume(iCharacterCostumeIndex);
    if (trs_CharacterCostume_Arm_Left) {
      if (!trs_CharacterCostume_Arm_Left->gameObject->activeSelf()) {
        trs_CharacterCostume_Arm_Left->gameObject->SetActive(true);
        if (obj_WeaponParent) obj_WeaponParent->SetActive(true);
      }
      if (trs_CharacterCostume_Arm_Left->localPosition() != v3_CostumeLeftArmPos[c])
        trs_CharacterCostume_Arm_Left->SetLocalPosition(v3_CostumeLeftArmPos[c]);
    }
    if (sprtrender_CharacterCostumre_Arm_Left &&
        sprtrender_CharacterCostumre_Arm_Left->sprite != sprt_CharacterCostume_Arm_Left[c])
      sprtrender_CharacterCostumre_Arm_Left->sprite = sprt_CharacterCostume_Arm_Left[c];
  }
}

bool CharacterController::bCharacterAnimationFlag(int index) const {
  // Index 3 is skill 4's swing state: the swing test must see it, or a fight that starts mid
  // skill-4 swing would leave the hero swinging at nothing.
  if (index < 0 || index > 4 || !anim_Character) return false;
  const auto& ids = HeroAnimTable::Ids();
  // The order of this table gives the index its meaning, so the swing test's 1, 2 and 3 stand for
  // the attack, skill 1 and skill 4. Reordering it would silently change what callers ask.
  const engine::AnimId names[5] = {ids.idle, ids.attack, ids.skill_01, ids.skill_04, ids.skill_08};
  return anim_Character->IsInState(names[index]);
}

bool CharacterController::bCharacterAnimationSwingAttackFlag() const {
  return bCharacterAnimationFlag(1) || bCharacterAnimationFlag(2) || bCharacterAnimationFlag(3);
}

void CharacterController::CharacterAttackSwing() {
  if (SoundManager::instance) SoundManager::instance->SoundSfxPlay(0);
}

// Passes the hit on by stage type. The skill number reaches TakeDamage unchanged, and the plain
// swing's clip event sends 0.
void CharacterController::CharacterAttackMiddle(int skill) {
  if (StageManager::bBossChallengeFlag())
    BossEnemyAttack(skill);
  else
    NormalEnemyAttack(skill);
}

void CharacterController::NormalEnemyAttack(int skill) {
  // Kills remove entries from the list while the swing runs, so the swing walks a copy; an
  // enemy that died earlier in this swing ignores the hit.
  attackSnapshot_.assign(_EnemyContainer->list_AttackEnemy.begin(), _EnemyContainer->list_AttackEnemy.end());
  // The count is taken from the copy, so it keeps the number of enemies this swing started with
  // even when kills shorten the live list. The hit type is rolled separately for each of them.
  iAttackEnemyCntLength = static_cast<int>(attackSnapshot_.size());
  for (EnemyController* e : attackSnapshot_)
    if (e) e->TakeDamage(RollHitType(), skill, true, 0, skill);
  attackSnapshot_.clear();
}

void CharacterController::BossEnemyAttack(int skill) {
  BossController* boss = _EnemyContainer->BossController_;
  // Reach is tested again at the moment of the hit, with the distance from the hero's latest step,
  // so a swing begun in range can still miss.
  if (boss && InReach()) boss->TakeDamage(RollHitType(), skill, true, 0, skill);
}

// Skills 3, 6, 7, 9 and 10 can be used at any distance, even without a target. In the boss step,
// skills 2 and 5 need just a living boss, while the rest also need reach. In the enemy step, 2 and
// 5 get no such exception and need a target in reach like the others. The answer is also kept in a
// public field.
bool CharacterController::bSkillAttackDistanceFlag(int skill) {
  bool r;
  if (skill == 3 || skill == 6 || skill == 7 || skill == 9 || skill == 10) {
    r = true;
  } else if (BossStepRuns()) {
    BossController* boss = _EnemyContainer->BossController_;
    bool alive = Active(boss) && !boss->bBossDie;
    r = (skill == 2 || skill == 5) ? alive : alive && InReach();
  } else {
    r = !_EnemyContainer->list_TargetEnemy.empty() && InReach();
  }
  bSkillAttackDistanceFlagreturnval = r;
  return r;
}

// ---- rebase ----------------------------------------------------------------------------------

void CharacterController::AllPositionReset(int /*flag*/) {
  // Everything moves left by the distance the hero has gained since the start. At local x 1003
  // with a start of -3, d is 1006. The hero and the tiles return to recorded positions, while
  // clones, enemies, the boss and effects are shifted by d and so keep their distance from the
  // hero.
  const float d = trs_Character->localPosition().x - fCharacterOrgPos_X;
  fAllPositionReset_X_Distance = d;
  auto trails = [this](bool on) {
    for (auto* clone : _CharacterCloneManager)
      if (Active(clone))
        for (auto* t : clone->trail_Clone) SetTrail(t, on);
    SetTrail(_SkillManager->trail_Character, on);
    SetTrail(_SkillManager->trail_Cloud, on);
  };
  // Trails go off before the first object moves and come back on after the last one; a trail left
  // on would record the jump.
  trails(false);
  for (auto* clone : _CharacterCloneManager)
    if (Active(clone)) MoveBackX(clone->transform(), d);
  trs_Character->SetLocalPosition(Vec2(fCharacterOrgPos_X, trs_Character->localPosition().y));
  auto reset = [this](std::array<engine::Transform*, 3>& tiles, int at) {
    for (int i = 0; i < 3; ++i)
      if (tiles[i]) tiles[i]->SetLocalPosition(Vec2(fMapOrgPos_X[at + i], tiles[i]->localPosition().y));
  };
  reset(trs_StageMap, 0);
  reset(trs_CloudMap_01, 3);
  reset(trs_CloudMap_02, 6);
  reset(trs_CloudMap_03, 9);
  // The wave measure restarts from the new position. Otherwise the jump of about a thousand units
  // would count as distance walked and spawn a wave at once. Progress towards the next wave is
  // lost, so it comes up to 20 units later.
  fCreateXAxis = trs_Character->position().x;
  fCharacterMoveDistance = 0;
  for (EnemyController* e : _EnemyContainer->_EnemyController)
    if (Active(e)) MoveBackX(e->transform(), d);
  BossController* boss = _EnemyContainer->BossController_;
  if (Active(boss)) MoveBackX(boss->transform(), d);
  if (_SkillManager) _SkillManager->ShiftWorldEffects(-d);
  engine::Physics2D::SyncTransforms();  // rays cast later this frame see the moved world
  // In battery saver mode the trails stay off after the rebase.
  if (!BatterySafeModeManager::bBatterySafeMode) trails(true);
  if (StageManager::bMountainDestroydChallengeFlag) {
    // Mountains created so far are folded into the start position at 4.2 units each, and the count
    // is zeroed with it so a later rebase does not add them again. With 5 created and d at 1000, x
    // changes by 21 - 1000 = -979.
    _DungeonManager->v3_MountainCreatePos.x += DungeonManager::iMountainDestroydCreateCnt * 4.2f - d;
    DungeonManager::iMountainDestroydCreateCnt = 0;
  }
  _EnemyContainer->WakeNear();  // the hero and the pool moved (also when called from outside the step)
}

// ---- costumes --------------------------------------------------------------------------------

void CharacterController::CharacterCostumeEquip(int index) {
  // The index is brought into 0 to 7 before it is stored or used in the eight-entry tables below,
  // so the stored value is corrected as well.
  index = ClampCostume(index);
  // Must be set before the weapon loop, because WeaponCostumePosSet takes no argument and reads
  // this static.
  iCharacterCostumeIndex = index;
  DataManager::COSTUME_EQUIP_INDEX = index;
  if (anim_Character) anim_Character->SetOverride(overrideanim_Character[index]);
  for (auto* clone : _CharacterCloneManager) {
    if (!clone) continue;
    if (clone->anim_Clone) clone->anim_Clone->SetOverride(overrideanim_Character[index]);
    if (clone->trs_CostumeBody) clone->trs_CostumeBody->SetLocalPosition(v3_CostumeBodyPos[index]);
    if (clone->trs_CostumeArm) clone->trs_CostumeArm->SetLocalPosition(v3_CostumeRightArmPos[index]);
    if (clone->sprtrender_CostumeBody) clone->sprtrender_CostumeBody->sprite = engine::sprites::HeroName(index);
  }
  for (auto* w : _InventoryManager->_weaponInfo)
    if (w) w->WeaponCostumePosSet();
  if (trs_CharacterCostume_Body) trs_CharacterCostume_Body->SetLocalPosition(v3_CostumeBodyPos[index]);
  if (trs_CharacterCostume_Arm) trs_CharacterCostume_Arm->SetLocalPosition(v3_CostumeRightArmPos[index]);
  if (sprtrender_CharacterCostume_Body) sprtrender_CharacterCostume_Body->sprite = engine::sprites::HeroName(index);
}

// The clips carry no motion of their own: the weapon swings with the attack clip's time and
// the body bobs while walking.
void CharacterController::SwingPose() {
  if (!anim_Character || !obj_WeaponParent) return;
  // Degrees, counter-clockwise: at rest the blade leans forward; a swing winds up behind the
  // head, cuts down in front and comes back to rest.
  constexpr float kRest = -30;
  float rot = kRest;
  float lunge = 0;
  bool slash = false;
  const auto& ids = HeroAnimTable::Ids();
  const engine::AnimId state = anim_Character->CurrentStateId();
  if (state == ids.attack || state == ids.skill_01 || state == ids.skill_04) {
    float t = anim_Character->NormalizedTime();
    // Drops whole turns of the clip time, so a repeated clip runs through the same 0 to 1 again.
    t -= std::floor(t);
    // The two halves meet at -60 degrees: the first falls from 70 at t 0 to 70 - 130 at t 0.5, the
    // second climbs back by 30 to reach the rest angle at t 1. At t 0.25 the blade stands at 5
    // degrees, at t 0.75 at -45.
    rot = t < 0.5f ? 70 - 260 * t : -60 + 2 * (kRest + 60) * (t - 0.5f);
    slash = t > 0.4f && t < 0.8f;
    // Half a sine wave: the body leans forward by up to 0.18 at mid-swing and is back in place at
    // both ends of the clip.
    lunge = 0.18f * std::sin(3.14159265f * t);
  } else if (state == ids.skill_08) {
    // The weapon spins at 900 degrees a second, or two and a half turns; the remainder keeps the
    // angle below 360.
    rot = std::fmod(engine::Time::time * 900.0f, 360.0f);
  }
  obj_WeaponParent->transform.SetLocalRotation(rot);
  // The position is built from the costume table and not from the current one, so the lunge never
  // adds up over frames.
  if (trs_CharacterCostume_Body)
    trs_CharacterCostume_Body->SetLocalPosition(v3_CostumeBodyPos[ClampCostume(iCharacterCostumeIndex)] + Vec2(lunge, 0));
  if (obj_SwingEffect && obj_SwingEffect->activeSelf() != slash) obj_SwingEffect->SetActive(slash);
}

// ---- companions ------------------------------------------------------------------------------

namespace {
enum class HeroEvent : uint8_t { Other, Swing, Middle, SkillEffectStart, SkillEnd };
struct ParsedEvent {
  HeroEvent kind = HeroEvent::Other;
  // Stays at -1 when SplitEvent writes no number, and the handlers below treat that as no valid
  // index.
  int arg = -1;
};
// The hero's events by id, each name split once for the run (ids are never reused).
const ParsedEvent& Parsed(engine::AnimId id) {
  static std::vector<ParsedEvent> parsed;
  static std::vector<bool> known;
  // The tables are indexed directly by id and grow on demand. Growing moves the entries, so a
  // returned reference holds only until a larger id is looked up.
  if (id >= parsed.size()) {
    parsed.resize(id + 1);
    known.resize(id + 1);
  }
  if (!known[id]) {
    known[id] = true;
    ParsedEvent& p = parsed[id];
    std::string_view name = HeroAnimTable::SplitEvent(engine::AnimNameOf(id), p.arg);
    // A name not listed here becomes Other, which OnAnimEvent ignores.
    p.kind = name == "CharacterAttackSwing"              ? HeroEvent::Swing
             : name == "CharacterAttackMiddle"           ? HeroEvent::Middle
             : name == "CharacterAttackSkillEffectStart" ? HeroEvent::SkillEffectStart
             : name == "CharacterAttackSkillEnd"         ? HeroEvent::SkillEnd
                                                         : HeroEvent::Other;
  }
  return parsed[id];
}
}  // namespace

void CharacterAnimInfo::Awake() {
  anim_ = gameObject->GetComponent<engine::Animator>();
  // The callback captures this component, which is why OnDestroy must remove it from the animator.
  // Events that arrive while the component is disabled are dropped, not queued.
  if (anim_) subscription_ = anim_->onEventId.Add([this](engine::AnimId e) {
    if (isActiveAndEnabled()) OnAnimEvent(e);
  });
}

void CharacterAnimInfo::OnDestroy() {
  if (anim_) anim_->onEventId.Remove(subscription_);
  anim_ = nullptr;
}

void CharacterAnimInfo::OnAnimEvent(engine::AnimId event) {
  const ParsedEvent& e = Parsed(event);
  switch (e.kind) {
    case HeroEvent::Swing:
      if (_CharacterController) _CharacterController->CharacterAttackSwing();
      break;
    case HeroEvent::Middle:
      if (_CharacterController) _CharacterController->CharacterAttackMiddle(0);
      break;
    case HeroEvent::SkillEffectStart: CharacterAttackSkillEffectStart(e.arg); break;
    case HeroEvent::SkillEnd: CharacterAttackSkillEnd(e.arg); break;
    case HeroEvent::Other: break;
  }
}

void CharacterAnimInfo::CharacterAttackSkillEffectStart(int index) {
  if (!_SkillManager || index < 0 || index >= static_cast<int>(_SkillManager->obj_SkillEffect.size())) return;
  if (auto* fx = _SkillManager->obj_SkillEffect[index]) {
    // Switching the effect off first makes one that is still active start again from its
    // beginning.
    fx->SetActive(false);
    fx->SetActive(true);
  }
}

namespace {
engine::Routine Cou_SkillEnd(SkillManager* skills, int index) {
  // The clean-up waits two seconds after the clip's end event, so what the skill left running has
  // that time to play out.
  co_await engine::WaitForSeconds(2.0f);
  if (skills) skills->SkillStopClear(index);
}
}  // namespace

void CharacterAnimInfo::CharacterAttackSkillEnd(int index) {
  // Skills 1 and 4 hold separate handles, so ending one does not cancel the other's pending
  // clean-up. The same skill ending again within two seconds restarts its own wait.
  if (index == 1 || index == 4) {
    engine::RoutineHandle& h = index == 1 ? cou_skillend_01 : cou_skillend_04;
    if (h) StopCoroutine(h);
    h = StartCoroutine(Cou_SkillEnd(_SkillManager, index));
  }
  // Cleared at once for any index, without waiting for the delayed clean-up, so
  // CharacterAnimationSet can accept clips again.
  SkillManager::bSwingAttackSkillTrigger = false;
}

void CharacterColliderInfo::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || other->gameObject->tag != "Mountain") return;
  _TempEnemyController = EnemyController::FromCollider(other);
  if (!_TempEnemyController) return;
  // The flag is set whether or not the mountain is dead yet. One already dead goes on to
  // Cou_EnemyDie now; a living one just keeps the mark.
  _TempEnemyController->bMountainDie = true;
  if (_TempEnemyController->bEnemyDie) _TempEnemyController->Cou_EnemyDie();
}

void WeaponInfo::weaponChange(int index) {
  // The original scales are recorded once, before the first change, so later factors apply to them
  // and do not build on each other. Index 50 gives 1.5 times the original, whatever was set
  // before.
  if (!bAwakeFlag) {
    bAwakeFlag = true;
    if (trs_Weapon) v3_WeaponScaleOrg = trs_Weapon->localScale();
    if (trs_AttackEffect) v3_AttackEffectScaleOrg = trs_AttackEffect->localScale();
  }
  const float factor = 1 + index * 0.01f;
  if (trs_Weapon) trs_Weapon->SetLocalScale(v3_WeaponScaleOrg * factor);
  if (trs_AttackEffect) trs_AttackEffect->SetLocalScale(v3_AttackEffectScaleOrg * factor);
  // An index outside the sprite list keeps the current sprite, although the scale above has
  // already changed.
  if (sprt_weapon && index >= 0 && index < static_cast<int>(sprt_weapons.size()))
    sprt_weapon->sprite = sprt_weapons[index];
}

void WeaponInfo::WeaponCostumePosSet() {
  if (trs_CostumePivot)
    trs_CostumePivot->SetLocalPosition(v3_CostumeWeaponPos[ClampCostume(CharacterController::iCharacterCostumeIndex)]);
}

void WeaponAbility::Awake() { v3_WeaponOrg = gameObject->transform.localRotation(); }

void WeaponAbility::Update() {
  engine::Transform& t = gameObject->transform;
  // With testspeed at 0 this still turns one degree a second, clockwise because the angle is
  // subtracted. OnDisable puts back the angle recorded in Awake, so the next activation starts
  // from there.
  t.SetLocalRotation(t.localRotation() - (testspeed + 1) * engine::Time::deltaTime);
}

void WeaponAbility::OnDisable() { gameObject->transform.SetLocalRotation(v3_WeaponOrg); }

void CameraController::LateUpdate() {
  if (!trs_CameraGroup || !trs_Character) return;
  // Starts from the group's own position so that its y is kept and only x follows the hero.
  Vec2 p = trs_CameraGroup->position();
  p.x = trs_Character->position().x;
  trs_CameraGroup->SetPosition(p);
}

void Billboard::Start() {
  if (!Trs_Target) Trs_Target = &gameObject->transform;
  // The world angle at this moment becomes the one to hold, so the object must already stand as
  // wanted when Start runs.
  target_angle = Trs_Target->rotation();
}

void Billboard::Update() {
  if (Trs_Target && Trs_Target->rotation() != target_angle) {
    // World angle minus local angle leaves the parent's share, which is then taken off the target.
    // With a target of 0 and a parent turned by 30, the local angle becomes -30 and the two cancel
    // out.
    float parentRot = Trs_Target->rotation() - Trs_Target->localRotation();
    Trs_Target->SetLocalRotation(target_angle - parentRot);
  }
}
