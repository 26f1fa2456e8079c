/*
 * Moves one clone from its creation to its disappearance. Creation picks a target slot and a speed
 * factor, puts the clone behind the hero and starts a timer; after that the frame update takes
 * either the enemy step or the boss step. Both steps first test whether the clone has got too far
 * ahead, then close in on a target or walk straight on along x. The timer and the distance test
 * both end the run by deactivating the object, which a later creation switches on again.
 */
#include "battle/CharacterCloneManager.h"

#include <algorithm>
#include <cmath>

#include "battle/BossController.h"
#include "battle/CharacterController.h"
#include "battle/EnemyContainer.h"
#include "battle/EnemyController.h"
#include "battle/StageManager.h"
#include "platform/Random.h"


void CharacterCloneManager::CharacterCloneCreate(float activetime) {
  if (gameObject->activeSelf()) gameObject->SetActive(false);
  const int m = _EnemyContainer ? static_cast<int>(_EnemyContainer->list_TargetEnemy.size()) : 0;
  iTargetIndex = m > 0 ? platform::Random::Range(0, m) : 0;
  fRandomSpeed = platform::Random::Range(0.8f, 1.2f);
  if (_CharacterController && _CharacterController->trs_Character) {
    engine::Vec2 p = Body().position();
    p.x = _CharacterController->trs_Character->position().x - 10;
    p.y = platform::Random::Range(5.0f, -3.0f);
    Body().SetPosition(p);
  }
  gameObject->SetActive(true);
  // A timer left from an earlier creation would switch this new run off too soon, so it is stopped
  // before the next one starts.
  if (cou_skill_06_disable) StopCoroutine(cou_skill_06_disable);
  cou_skill_06_disable = StartCoroutine(Cou_Skill06Disable(activetime));
}

engine::Routine CharacterCloneManager::Cou_Skill06Disable(float activetime) {
  co_await engine::WaitForSeconds(activetime);
  gameObject->SetActive(false);
}

float CharacterCloneManager::Speed() const {
  return (_CharacterController ? _CharacterController->MoveSpeed() : 0.0f) * fMoveSpeed * fRandomSpeed;
}

void CharacterCloneManager::Walk(float v) {
  engine::Vec2 p = Body().localPosition();
  p.x += engine::Time::deltaTime * v;
  Body().SetLocalPosition(p);
}

// Only a clone ahead of the hero vanishes; one that lags behind is kept at any distance. With the
// default of 15, a clone at x 116 goes when the hero is at x 100 on the same y. True tells the
// caller to skip the rest of its step.
bool CharacterCloneManager::VanishAhead() {
  if (!_CharacterController || !_CharacterController->trs_Character) return false;
  const engine::Vec2 h = _CharacterController->trs_Character->position(), c = Body().position();
  fCharacterDistance = std::sqrt((h.x - c.x) * (h.x - c.x) + (h.y - c.y) * (h.y - c.y));
  if (c.x > h.x && fCharacterDistance > fMoveDistance) {
    gameObject->SetActive(false);
    return true;
  }
  return false;
}

void CharacterCloneManager::Update() {
  if (StageManager::bBossChallengeFlag()) BossMove();
  else EnemyMove();
}

void CharacterCloneManager::EnemyMove() {
  if (VanishAhead()) return;
  const float v = Speed();
  const int m = _EnemyContainer ? static_cast<int>(_EnemyContainer->list_TargetEnemy.size()) : 0;
  if (m > 0) {
    const auto& list = _EnemyContainer->list_TargetEnemy;
    // The list can have shrunk since the index was drawn, so it is checked before use.
    if (iTargetIndex >= m) iTargetIndex = platform::Random::Range(0, m);
    EnemyController* e = list[static_cast<size_t>(iTargetIndex)];
    if (e && !e->bEnemyDie && e->trs_Enemy) {
      const engine::Vec2 ep = e->trs_Enemy->position();
      engine::Vec2 cp = Body().position();
      fTargetDistance = std::fabs(ep.x - cp.x);
      if (fTargetDistance > 0.1f) {
        if (fTargetDistance >= fMoveDistance) {
          Walk(v);
          return;
        }
        // Height closes at 0.3 of the speed used along x. A target behind is given up for a new
        // draw, as the clone does not turn back.
        if (!(ep.x < cp.x)) {
          cp = engine::Vec2::MoveTowards(cp, {ep.x, cp.y}, engine::Time::deltaTime * v);
          cp = engine::Vec2::MoveTowards(cp, {cp.x, ep.y}, engine::Time::deltaTime * v * 0.3f);
          Body().SetPosition(cp);
          return;
        }
        Walk(v);
        iTargetIndex = platform::Random::Range(0, m);
        return;
      }
    }
    iTargetIndex = platform::Random::Range(0, m);
  }
  Walk(v);
}

void CharacterCloneManager::BossMove() {
  if (VanishAhead()) return;
  const float v = Speed();
  BossController* boss = _EnemyContainer ? _EnemyContainer->BossController_ : nullptr;
  if (boss && boss->gameObject->activeInHierarchy() && !boss->bBossDie && boss->trs_Boss) {
    const engine::Vec2 bp = boss->trs_Boss->position();
    const engine::Vec2 cp = Body().position();
    fTargetDistance = std::fabs(bp.x - cp.x);
    // The clamp keeps the index inside the seven entries of fAttackDistance.
    const int kind = std::clamp(StageManager::iBossChallengeType, 0, 6);
    if (fTargetDistance > fAttackDistance[static_cast<size_t>(kind)] && cp.x < bp.x && fTargetDistance < fMoveDistance) {
      Body().SetPosition(engine::Vec2::MoveTowards(cp, bp, engine::Time::deltaTime * v));
      return;
    }
  }
  Walk(v);
}
