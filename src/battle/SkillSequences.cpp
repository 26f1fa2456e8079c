// The timed sequences of skills 2, 3 and 5 to 10 (started by SkillManager::SkillAttack) and
// skill 8's tick. Each works on reused copies of the fight's lists (kills remove from the live
// ones) and on scene objects reused by activation; nothing is created during a skill.
#include <algorithm>
#include <cmath>

#include "battle/BossController.h"
#include "battle/CharacterCloneManager.h"
#include "battle/CharacterController.h"
#include "battle/ColliderAttackInfo.h"
#include "battle/EnemyContainer.h"
#include "battle/EnemyController.h"
#include "battle/SkillManager.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/Utility.h"
#include "growth/UISkillManager.h"
#include "platform/Random.h"
#include "ui/BatterySafeModeManager.h"
#include "ui/SoundManager.h"
#include "ui/ViewSteps.h"

namespace {

bool BatterySafeMode() { return BatterySafeModeManager::bBatterySafeMode; }
// Asked again for every hit, so a sequence that lasts several seconds can deal different hit types
// along the way. Without a CharacterInfo the type is 0.
int HitType() { return CharacterInfo::instance ? CharacterInfo::instance->DamageType() : 0; }
using view::Show;
void Sfx(int skill, int sound) {
  if (SoundManager::instance) SoundManager::instance->SkillSoundSfxPlay(skill, sound, 0);
}
// The first argument picks the table: 0 for the active abilities here, 1 for the passive ones in
// the next helper.
float Active(int skill, int ability) { return UISkillManager::fSkillAbilityStat(0, skill, ability); }
float Passive(int skill, int ability) { return UISkillManager::fSkillAbilityStat(1, skill, ability); }
float Dist(engine::Vec2 a, engine::Vec2 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }
// The strike and clone counts: the whole passive ability 1 + 1, one more on a passive ability 0 roll.
int Count(int skill) {
  // A passive ability 1 of 3 gives 4, or 5 when the roll on the next line succeeds. Each call
  // rolls again, so a sequence calls this once and keeps the result.
  int n = Utility::F0Int(Passive(skill, 1)) + 1;
  if (Utility::b_Probability(Passive(skill, 0))) ++n;
  return n;
}
// Also demands that the boss has not died, while Exists accepts a dead boss whose object is still
// active in the scene.
bool Alive(const BossController* b) { return b && b->gameObject->activeInHierarchy() && !b->bBossDie; }
bool Exists(const BossController* b) { return b && b->gameObject->activeInHierarchy(); }
// Uses the boss without a null test, so callers check Exists first. Falls back to the object's own
// position when no hit point is set.
engine::Vec2 BossHitPos(const BossController* b) {
  engine::Transform* t = b->trs_BossPos();
  return t ? t->position() : b->gameObject->transform.position();
}

}  // namespace

static BossController* SkillBoss(EnemyContainer* c) { return c ? c->BossController_ : nullptr; }

// ---- skill 2: chain projectile ---------------------------------------------------------------

engine::Routine SkillManager::cou_SkillAttack_02() {
  int n = Count(2);
  engine::GameObject* fx = obj_SkillEffect.size() > 2 ? obj_SkillEffect[2] : nullptr;
  if (!StageManager::bBossChallengeFlag()) {
    if (_EnemyContainer && !_EnemyContainer->list_TargetEnemy.empty() && obj_Skill_02_Effect) {
      // The walk goes by index over this copy, because a kill shortens the live list and would
      // shift the entries under the index.
      seqCopy02_.assign(_EnemyContainer->list_TargetEnemy.begin(), _EnemyContainer->list_TargetEnemy.end());
      size_t target = 0, impact = 0;
      bool firstFrame = true;
      // Starting on top of the first target makes the first hit land in the first pass, before any
      // frame has gone by.
      if (seqCopy02_[0] && seqCopy02_[0]->trs_Enemy) obj_Skill_02_Effect->transform.SetPosition(seqCopy02_[0]->trs_Enemy->position());
      if (!BatterySafeMode()) Show(fx, true);
      Show(obj_Skill_02_Effect, true);
      // Each entry of the copy is hit at most once, so 5 hits against 3 enemies end after 3. The
      // live list is tested too, so the chain stops as soon as the fight has no targets left.
      while (n > 0 && !_EnemyContainer->list_TargetEnemy.empty() && target < seqCopy02_.size()) {
        EnemyController* e = seqCopy02_[target];
        if (!e || e->bEnemyDie || !e->trs_Enemy) {
          // A dead or missing target costs no hit and no frame: the loop goes straight on to the
          // next entry.
          ++target;
          firstFrame = true;
          continue;
        }
        // Played once per flight, on the first frame towards each target; the flag is raised again
        // after a hit or a skip.
        if (firstFrame) Sfx(2, 1);
        firstFrame = false;
        const engine::Vec2 goal = e->trs_Enemy->position();
        engine::Vec2 p = obj_Skill_02_Effect->transform.position();
        const float step = 15 * engine::Time::deltaTime, d = Dist(p, goal);
        // Moves 15 units per second, so 0.3 in a 0.02 s frame. Snapping to the goal when it lies
        // within one step prevents overshooting, and also keeps a distance of 0 out of the
        // division.
        p = d <= step ? goal : engine::Vec2{p.x + (goal.x - p.x) / d * step, p.y + (goal.y - p.y) / d * step};
        obj_Skill_02_Effect->transform.SetPosition(p);
        if (Dist(p, goal) < 0.1f) {
          Sfx(2, 0);
          if (!obj_Skill_02_EffectPool.empty()) {
            engine::GameObject* hit = obj_Skill_02_EffectPool[impact];
            if (hit) {
              hit->transform.SetPosition(goal);
              // Switching off first makes the activation count as a new one when this object is
              // still showing from an earlier hit.
              hit->SetActive(false);
              hit->SetActive(true);
            }
            // The impacts take turns: a pool of 3 is used as 0, 1, 2, 0, so the oldest one is
            // reused first.
            impact = (impact + 1) % obj_Skill_02_EffectPool.size();
          }
          e->TakeDamage(HitType(), 2, false, 0, 2);
          PlayShake(2);
          ++target;
          --n;
          firstFrame = true;
        }
        co_await engine::NextFrame();
      }
      seqCopy02_.clear();
    }
  } else {
    // The boss gets a single hit with no flight, whatever the count rolled above.
    BossController* boss = SkillBoss(_EnemyContainer);
    if (Exists(boss)) {
      if (!BatterySafeMode()) Show(fx, true);
      if (!boss->bBossDie) {
        if (!obj_Skill_02_EffectPool.empty() && obj_Skill_02_EffectPool[0]) {
          obj_Skill_02_EffectPool[0]->transform.SetPosition(BossHitPos(boss));
          obj_Skill_02_EffectPool[0]->SetActive(true);
        }
        boss->TakeDamage(HitType(), 2, false, 0, 2);
        PlayShake(2);
      }
    }
  }
  Show(obj_Skill_02_Effect, false);
  bSkill_AttackTrigger[2] = false;
  co_await engine::WaitForSeconds(1.0f);
  // The handle is cleared before SkillStopClear because this routine is still running: the cleanup
  // then finds no routine recorded for the skill it is called from.
  cou_skillattack[2] = 0;
  SkillStopClear(2);
}

// ---- skill 3: dash ---------------------------------------------------------------------------

engine::Routine SkillManager::cou_SkillAttack_03() {
  Show(obj_SkillEffect.size() > 3 ? obj_SkillEffect[3] : nullptr, true);
  Sfx(3, 0);
  CharacterController* hero = _CharacterController;
  const engine::Vec2 origin = hero && hero->trs_Character ? hero->trs_Character->position() : engine::Vec2{};
  float travelled = 0;
  // A passive of 3 gives a dash of 6 units while fTestSkill_03 is 0. With a length of 0 the loop
  // below never runs.
  const float length = 2 * Passive(3, 0) + fTestSkill_03;
  fSkill_03_MoveSpdPer = 2;
  bSkillAttack_03_PresetFlag = true;
  TrailPresetSet(3, 3);
  // The dash is bounded by distance, not by time; this loop only watches the hero and does not
  // move him.
  while (travelled < length && hero && hero->trs_Character) {
    const engine::Vec2 h = hero->trs_Character->position();
    // Straight-line distance from the starting point, not the length of the path walked.
    travelled = Dist(origin, h);
    if (hero->fTargetDistance <= hero->fStopDistance) {
      if (!StageManager::bBossChallengeFlag()) {
        // The live list is safe to read directly, as only its first entry is used and it is
        // fetched again each frame. After a kill the next enemy takes its place.
        EnemyController* e = _EnemyContainer && !_EnemyContainer->list_TargetEnemy.empty() ? _EnemyContainer->list_TargetEnemy[0] : nullptr;
        // Hits once per frame while in range. When TakeDamage returns false, travelled is set to
        // the full length, which fails the loop test after the next frame and ends the dash.
        if (e && !e->bEnemyDie && e->trs_Enemy && Dist(h, e->trs_Enemy->position()) <= hero->fStopDistance)
          if (!e->TakeDamage(HitType(), 3, false, 0.1f, 3)) travelled = length;
      } else {
        BossController* boss = SkillBoss(_EnemyContainer);
        if (Alive(boss) && boss->trs_Boss && Dist(h, boss->trs_Boss->position()) <= hero->fStopDistance)
          if (!boss->TakeDamage(HitType(), 3, false, 0.1f, 3)) travelled = length;
      }
    }
    co_await engine::NextFrame();
  }
  TrailPresetSet(0, 3);
  bSkillAttack_03_PresetFlag = false;
  bSkill_AttackTrigger[3] = false;
  co_await engine::WaitForSeconds(1.0f);
  cou_skillattack[3] = 0;
  SkillStopClear(3);
}

// ---- skill 5: strikes on random targets ------------------------------------------------------

engine::Routine SkillManager::cou_SkillAttack_05() {
  int n = Count(5);
  engine::GameObject* fx = obj_SkillEffect.size() > 5 ? obj_SkillEffect[5] : nullptr;
  // Strike object n; levels past the pool use its last object.
  auto strike = [this](int i) -> engine::GameObject* {
    if (obj_Skill_05_EffectPool.empty()) return nullptr;
    // With a pool of 4 and 6 strikes, n counts 6, 5, 4, 3, 2, 1 and the objects used are 3, 3, 3,
    // 3, 2, 1.
    return obj_Skill_05_EffectPool[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(obj_Skill_05_EffectPool.size()) - 1))];
  };
  if (!StageManager::bBossChallengeFlag()) {
    if (!_EnemyContainer || _EnemyContainer->list_TargetEnemy.empty()) {
      co_await engine::WaitForSeconds(1.0f);
    } else {
      seqCopy05_.assign(_EnemyContainer->list_TargetEnemy.begin(), _EnemyContainer->list_TargetEnemy.end());
      Show(fx, true);
      while (n > 0 && !_EnemyContainer->list_TargetEnemy.empty()) {
        // Drawn from the copy, which keeps its size, so the range is never empty and one enemy can
        // be struck several times. The upper bound must be exclusive, or the index could run past
        // the end.
        EnemyController* e = seqCopy05_[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(seqCopy05_.size())))];
        // No damage is dealt in this routine: it places and activates the strike object, and the
        // hit comes from its collider.
        if (engine::GameObject* s = strike(n)) {
          if (e && e->trs_Enemy) s->transform.SetPosition(e->trs_Enemy->position());
          s->SetActive(true);
        }
        --n;
        Sfx(5, 0);
        // Spaces the strikes by a little over 0.1 s, so 3 of them take just over 0.3 s.
        co_await engine::WaitForSeconds(0.1f);
        co_await engine::NextFrame();
      }
      seqCopy05_.clear();
      co_await engine::WaitForSeconds(1.0f);
    }
  } else {
    BossController* boss = SkillBoss(_EnemyContainer);
    if (Exists(boss)) {
      Show(fx, true);
      if (engine::GameObject* s = strike(n)) {
        s->transform.SetPosition(BossHitPos(boss));
        s->SetActive(true);
      }
      Sfx(5, 0);
      co_await engine::WaitForSeconds(0.1f);
    }
    co_await engine::WaitForSeconds(1.0f);
  }
  // Every strike object is switched off so that the next use activates it afresh.
  for (auto* o : obj_Skill_05_EffectPool) Show(o, false);
  bSkill_AttackTrigger[5] = false;
  cou_skillattack[5] = 0;
  SkillStopClear(5);
}

// ---- skill 6: clones -------------------------------------------------------------------------

engine::Routine SkillManager::cou_SkillAttack_06() {
  Show(obj_SkillEffect.size() > 6 ? obj_SkillEffect[6] : nullptr, true);
  Sfx(6, 0);
  const int n = Count(6);
  // In seconds, 10 plus the passive: a passive of 5 lets each clone live 15 s.
  const float life = Passive(6, 0) + 10;
  // Levels past the pool send as many clones as there are.
  const int clones = std::min(n, static_cast<int>(_CharacterCloneManager.size()));
  for (int i = 0; i < clones; ++i) {
    if (CharacterCloneManager* c = _CharacterCloneManager[static_cast<size_t>(i)]) c->CharacterCloneCreate(life);
    // Staggers the clones; the wait also follows the last one, so 3 clones keep the routine busy
    // for 0.6 s.
    co_await engine::WaitForSeconds(0.2f);
  }
  bSkill_AttackTrigger[6] = false;
  co_await engine::NextFrame();
  // The routine does not wait for the clones' life to run out, and unlike the other sequences it
  // does not call SkillStopClear at its end.
  cou_skillattack[6] = 0;
}

// ---- skill 7: self buff ----------------------------------------------------------------------

engine::Routine SkillManager::cou_SkillAttack_07() {
  bSkillAttack_07_Flag = true;
  Show(obj_SkillEffect.size() > 7 ? obj_SkillEffect[7] : nullptr, true);
  if (tween_Skill_07) {
    tween_Skill_07->from = {1, 1};
    tween_Skill_07->to = {1.5f, 1.5f};
    tween_Skill_07->SetEnabled(true);
    tween_Skill_07->ResetToBeginning();
  }
  Sfx(7, 0);
  fSkill_07_DamagePer = Active(7, 1);
  // Percent to factor: an ability of 30 turns 1 into 1.3. Both speed factors are added to, not
  // assigned, so they must be back at 1 before the next start; otherwise a second use would reach
  // 1.6.
  fSkill_07_MoveSpeedPer += Active(7, 2) * 0.01f;
  fSkill_07_AttackSpeedPer += Active(7, 3) * 0.01f;
  // Has to follow the change of the factor above, so that the hero's attack speed is set with the
  // buff included.
  if (_CharacterController) _CharacterController->AttackSpeedSet();
  bSkillAttack_07_PresetFlag = true;
  TrailPresetSet(7, 7);
  // The length is read once, at the start: an active value of 10 and a passive of 5 hold the buff
  // for 15 s.
  co_await engine::WaitForSeconds(Active(7, 0) + Passive(7, 0));
  bSkillAttack_07_PresetFlag = false;
  bSkill_AttackTrigger[7] = false;
  cou_skillattack[7] = 0;
  SkillStopClear(7);
}

// ---- skill 8: whirl --------------------------------------------------------------------------

engine::Routine SkillManager::cou_SkillAttack_08() {
  bSkillAttack_08_Flag = true;
  Show(obj_SkillEffect.size() > 8 ? obj_SkillEffect[8] : nullptr, true);
  if (_CharacterController) Show(_CharacterController->obj_WeaponParent, false);
  // The sound timer starts above its 0.35 s limit, so the first hit tick is heard at once.
  float T = Active(8, 0) + Passive(8, 0), tick = 0, sound = 0.5f;
  while (T > 0) {
    const float dt = engine::Time::deltaTime;
    T -= dt;
    tick += dt;
    sound += dt;
    if (tick >= 0.13f) {
      // Reset to 0 instead of reduced by 0.13, so a frame gives at most one tick and the excess is
      // dropped. At 0.02 s per frame a tick comes every 7 frames (0.14 s), and the sound on every
      // third tick (0.42 s).
      tick = 0;
      if (sound >= 0.35f) {
        sound = 0;
        Sfx(8, 0);
      }
      Skill_08_Attack();
    }
    co_await engine::NextFrame();
  }
  bSkill_AttackTrigger[8] = false;
  cou_skillattack[8] = 0;
  SkillStopClear(8);
}

void SkillManager::Skill_08_Attack() {
  if (!StageManager::bBossChallengeFlag()) {
    // Walks a copy, since a kill inside TakeDamage removes the enemy from the live list.
    for (EnemyController* e : AttackSnapshot()) {
      if (!e || e->bEnemyDie) continue;
      e->TakeDamage(HitType(), 8, true, 0, 8);
      PlayShake(8);
    }
    attackSnapshot_.clear();
  } else {
    BossController* boss = SkillBoss(_EnemyContainer);
    CharacterController* hero = _CharacterController;
    // The boss is not in the attack list, so its reach is tested here against the hero's stop
    // distance.
    if (Exists(boss) && hero && hero->trs_Character && boss->trs_Boss &&
        Dist(hero->trs_Character->position(), boss->trs_Boss->position()) <= hero->fStopDistance) {
      boss->TakeDamage(HitType(), 8, true, 0, 8);
      PlayShake(8);
    }
  }
}

// ---- skill 9: area ticks ---------------------------------------------------------------------

engine::Routine SkillManager::cou_SkillAttack_09() {
  Show(obj_SkillEffect.size() > 9 ? obj_SkillEffect[9] : nullptr, true);
  float tick = 0, T = Active(9, 0) + Passive(9, 0);
  Sfx(9, 0);
  while (T > 0) {
    const float dt = engine::Time::deltaTime;
    T -= dt;
    tick += dt;
    if (tick >= 0.2f) {
      // Same timing scheme as skill 8: at 0.03 s per frame a tick comes every 7 frames (0.21 s),
      // which makes 14 ticks in 3 s.
      tick = 0;
      if (!StageManager::bBossChallengeFlag()) {
        // Strikes every living target of the fight with no test of distance; the boss branch below
        // tests none either.
        for (EnemyController* e : TargetSnapshot())
          if (e && !e->bEnemyDie) e->TakeDamage(HitType(), 9, false, 0, 9);
        targetSnapshot_.clear();
      } else if (BossController* boss = SkillBoss(_EnemyContainer); Exists(boss)) {
        boss->TakeDamage(HitType(), 9, false, 0, 9);
      }
    }
    co_await engine::NextFrame();
  }
  // Stopped a second before the cleanup, which leaves the particles already on screen time to
  // finish.
  if (Particle_Skill_09) Particle_Skill_09->Stop();
  bSkill_AttackTrigger[9] = false;
  co_await engine::WaitForSeconds(1.0f);
  cou_skillattack[9] = 0;
  SkillStopClear(9);
}

// ---- skill 10: field -------------------------------------------------------------------------

engine::Routine SkillManager::cou_SkillAttack_10() {
  bSkill_10_AttackTrigger = true;
  Show(obj_SkillEffect.size() > 10 ? obj_SkillEffect[10] : nullptr, true);
  Sfx(10, 0);
  // The collider comes on 0.45 s after the effect, and the duration below counts from then: a
  // duration of 5 makes the whole skill last 5.45 s.
  co_await engine::WaitForSeconds(0.45f);
  Show(obj_Skill_10_Attack_Collider, true);
  Show(obj_Skill_10_Attack_ColliderEffect, true);
  PlayShake(10);
  co_await engine::WaitForSeconds(Active(10, 0) + Passive(10, 0));
  // These flags are statics that outlive the routine, so they are lowered here, before the
  // cleanup. The collider objects are still on at this point; their hiding belongs to the stop and
  // its 0.1 s delay.
  bSkill_10_AttackTrigger = false;
  ColliderAttackInfo::skill_10_flag = false;
  bSkill_AttackTrigger[10] = false;
  cou_skillattack[10] = 0;
  SkillStopClear(10);
}
