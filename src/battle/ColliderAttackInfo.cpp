/*
 * Turns the contacts of a skill's collider into TakeDamage calls on enemies and bosses. Indexes 1,
 * 3, 4, 5 and 6 hit at the moment of entry, while 10 records who is inside and leaves the damage
 * to the repeating routine cou_Skill_10. That routine runs until
 * SkillManager::bSkill_10_AttackTrigger goes off, then forgets its targets. The static
 * skill_10_flag marks a pass in progress and keeps RestartTick from replacing it.
 */
#include "battle/ColliderAttackInfo.h"

#include <algorithm>

#include "battle/BossController.h"
#include "battle/EnemyController.h"
#include "battle/SkillManager.h"
#include "data/CharacterInfo.h"

namespace {
// Rolls anew on each call, so targets struck in the same tick can take different hit types.
// Without a hero it is 0, a normal hit.
int HitType() { return CharacterInfo::instance ? CharacterInfo::instance->DamageType() : 0; }
}  // namespace

void ColliderAttackInfo::Awake() {
  _EnemyController.reserve(64);
  tickSnapshot_.reserve(64);
}

void ColliderAttackInfo::OnEnable() {
  if (_attack_type != ATTACK_TYPE::SKILL || !Windowed()) return;
  if (cou_CollAttackSet) StopCoroutine(cou_CollAttackSet);
  cou_CollAttackSet = StartCoroutine(Cou_CollAttackSet());
}

// A window cut short by the disable would otherwise leave the collider switched on.
void ColliderAttackInfo::OnDisable() {
  if (_attack_type != ATTACK_TYPE::SKILL || !Windowed()) return;
  if (cou_CollAttackSet) StopCoroutine(cou_CollAttackSet);
  cou_CollAttackSet = 0;
  if (coll_Attack && coll_Attack->enabled()) coll_Attack->SetEnabled(false);
}

engine::Routine ColliderAttackInfo::Cou_CollAttackSet() {
  if (coll_Attack && coll_Attack->enabled()) coll_Attack->SetEnabled(false);
  co_await engine::WaitForSeconds(0.1f);
  if (coll_Attack) coll_Attack->SetEnabled(true);
  co_await engine::WaitForSeconds(0.1f);
  if (coll_Attack) coll_Attack->SetEnabled(false);
  co_await engine::NextFrame();
}

// An entry during a pass leaves the routine alone. One during the wait replaces it, and the new
// routine's first pass covers the whole list, not just the newcomer.
void ColliderAttackInfo::RestartTick() {
  if (skill_10_flag) return;
  if (cou_skill_10) StopCoroutine(cou_skill_10);
  cou_skill_10 = StartCoroutine(cou_Skill_10());
}

void ColliderAttackInfo::OnTriggerEnter2D(engine::Collider2D* other) {
  if (_attack_type != ATTACK_TYPE::SKILL || !other) return;
  const int i = iAttackIndex;
  const std::string& tag = other->gameObject->tag;
  if (tag == "Enemy") {
    EnemyController* e = EnemyController::FromCollider(other);
    EnemyController_Temp = e;
    if (i == 1 || i == 3 || i == 4 || i == 6) {
      if (e) e->TakeDamage(HitType(), i, true, 0, i);
    } else if (i == 5) {
      if (e) {
        e->TakeDamage(HitType(), 5, false, 0, 5);
        if (_SkillManager) _SkillManager->PlayShake(5);
      }
    } else if (i == 10) {
      // A null is stored too; the tick skips it.
      _EnemyController.push_back(e);
      RestartTick();
    }
  } else if (tag == "Boss") {
    // Only a collider carrying the boss itself counts; anything else tagged "Boss" is ignored.
    BossController* b = other->gameObject->GetComponent<BossController>();
    if (i == 1 || i == 3 || i == 4 || i == 6) {
      if (b) b->TakeDamage(HitType(), i, true, 0, i);
    } else if (i == 5) {
      if (b) {
        b->TakeDamage(HitType(), 5, false, 0, 5);
        if (_SkillManager) _SkillManager->PlayShake(5);
      }
    } else if (i == 10) {
      _BossController = BossController::FromCollider(other);
      RestartTick();
    }
  }
}

void ColliderAttackInfo::OnTriggerExit2D(engine::Collider2D* other) {
  if (_attack_type != ATTACK_TYPE::SKILL || iAttackIndex != 10 || !other) return;
  const std::string& tag = other->gameObject->tag;
  if (tag == "Enemy") {
    EnemyController* e = EnemyController::FromCollider(other);
    auto it = std::find(_EnemyController.begin(), _EnemyController.end(), e);
    // Takes out one element per exit, matching the one added per entry.
    if (it != _EnemyController.end()) _EnemyController.erase(it);
  } else if (tag == "Boss") {
    _BossController = nullptr;
  }
}

engine::Routine ColliderAttackInfo::cou_Skill_10() {
  for (;;) {
    skill_10_flag = true;
    if (!SkillManager::bSkill_10_AttackTrigger) {
      _EnemyController.clear();
      _BossController = nullptr;
      skill_10_flag = false;
      co_return;
    }
    // Every enemy in the field takes this tick's hit, also when others die from theirs.
    tickSnapshot_.assign(_EnemyController.begin(), _EnemyController.end());
    for (EnemyController* e : tickSnapshot_) {
      if (!e) continue;
      if (e->TakeDamage(HitType(), 10, false, 0, 10)) {
        auto it = std::find(_EnemyController.begin(), _EnemyController.end(), e);
        // The lookup tolerates a target that has already left the list.
        if (it != _EnemyController.end()) _EnemyController.erase(it);
      }
    }
    if (_BossController) _BossController->TakeDamage(HitType(), 10, false, 0, 10);
    if (SkillManager::bSkill_10_AttackTrigger) {
      // Lowered before the wait, so that an entry meanwhile can restart the routine.
      skill_10_flag = false;
      co_await engine::WaitForSeconds(0.1f);
      co_await engine::NextFrame();
    } else {
      // The trigger went off during this pass. The flag stays up for one frame, then the next pass
      // clears the targets and ends.
      co_await engine::NextFrame();
    }
  }
}
