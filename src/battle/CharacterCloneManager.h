// One skill-6 clone of the hero: placed 10 units behind him, it chases a random target (or the
// boss) at 1.8 x his speed, hits what its collider touches (ColliderAttackInfo index 6) and
// vanishes 15 units ahead of him or when its time is up. The hero's controller sets its costume,
// trails and rebase.
#pragma once
#include <array>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Render.h"

class CharacterController;
class EnemyContainer;

class CharacterCloneManager : public engine::Component {
 public:
  engine::Transform* trs_Clone = nullptr;
  engine::Animator* anim_Clone = nullptr;
  engine::Transform* trs_CostumeBody = nullptr;
  engine::SpriteRenderer* sprtrender_CostumeBody = nullptr;  // dressed as the hero's costume
  engine::Transform* trs_CostumeArm = nullptr;
  std::array<engine::TrailRenderer*, 2> trail_Clone{};
  CharacterController* _CharacterController = nullptr;
  EnemyContainer* _EnemyContainer = nullptr;

  float fMoveSpeed = 1.8f;
  float fMoveDistance = 15;
  static constexpr std::array<float, 7> fAttackDistance{0.1f, 0.1f, 0.1f, 0.4f, 0.1f, 0.1f, 0.1f};
  float fRandomSpeed = 1;
  int iTargetIndex = 0;
  float fTargetDistance = 0, fCharacterDistance = 0;
  engine::RoutineHandle cou_skill_06_disable = 0;

  void CharacterCloneCreate(float activetime);
  void Update() override;

 private:
  engine::Routine Cou_Skill06Disable(float activetime);
  float Speed() const;
  void Walk(float v);
  bool VanishAhead();
  void EnemyMove();
  void BossMove();
  engine::Transform& Body() { return trs_Clone ? *trs_Clone : gameObject->transform; }
};
