// One skill-6 clone of the hero. Shell: what the hero's controller touches (costume, trails,
// rebase) until the clone sequences land.
#pragma once
#include <array>

#include "engine/Animator.h"
#include "engine/Object.h"
#include "engine/Render.h"

class CharacterCloneManager : public engine::Component {
 public:
  engine::Transform* trs_Clone = nullptr;
  engine::Animator* anim_Clone = nullptr;
  engine::Transform* trs_CostumeBody = nullptr;
  engine::Transform* trs_CostumeArm = nullptr;
  std::array<engine::TrailRenderer*, 2> trail_Clone{};
};
