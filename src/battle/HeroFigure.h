// The hero's drawn figure: animator, body, right arm holding the weapon (WeaponInfo), the swing
// effect and the left arm. The play scene's hero and the title's top-three figures are built
// from it, so both look alike and take a weapon and a costume the same way.
#pragma once
#include "engine/Engine.h"

class WeaponInfo;

struct HeroFigure {
  engine::GameObject* root = nullptr;
  engine::Animator* anim = nullptr;
  engine::Transform* body = nullptr;
  engine::SpriteRenderer* bodySprite = nullptr;
  engine::Transform* arm = nullptr;
  engine::GameObject* weaponParent = nullptr;
  WeaponInfo* weapon = nullptr;
  engine::GameObject* swingEffect = nullptr;  // starts hidden
  engine::Transform* armLeft = nullptr;       // starts hidden
  engine::SpriteRenderer* armLeftSprite = nullptr;
};

// The hero's animator on obj (base attack speed).
engine::Animator* AddHeroAnimator(engine::GameObject* obj);
// The parts under obj; `anim` is the animator AddHeroAnimator put there.
HeroFigure BuildHeroFigureParts(engine::GameObject* obj, engine::Animator* anim);
// A whole figure on obj (the title's figures).
HeroFigure BuildHeroFigure(engine::GameObject* obj);

// Shows costume c (0..7; anything else is 0) and weapon w (0..23; anything else is 0) on a figure
// that has no controller: body picture, body and arm offsets, animator override, weapon pivot.
void HeroFigureDress(const HeroFigure& f, int weapon, int costume);
