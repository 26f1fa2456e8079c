#include "battle/HeroFigure.h"

#include <string>

#include "battle/CharacterController.h"
#include "battle/HeroAnimTable.h"
#include "engine/SpriteNames.h"

using engine::GameObject;
using engine::Vec2;

namespace {

// The held weapon's picture (64x128 natural) in world units, and how far its grip lies below
// the picture's centre, as a fraction of its height.
constexpr Vec2 kWeaponSize{0.5f, 1.0f};
constexpr float kWeaponGripFromCentre = (112.0f - 64.0f) / 128.0f;
constexpr int kCostumes = 8;

engine::SpriteRenderer* Sprite(GameObject* obj, const std::string& sprite, Vec2 size, int order) {
  auto* r = obj->AddComponent<engine::SpriteRenderer>();
  r->sprite = sprite;
  r->size = size;
  r->sortingOrder = order;
  return r;
}

}  // namespace

engine::Animator* AddHeroAnimator(GameObject* obj) {
  auto* anim = obj->AddComponent<engine::Animator>();
  anim->controller = &HeroAnimTable::Hero();
  anim->SetFloat("attack_speed", HeroAnimTable::BaseAttackSpeed());
  return anim;
}

HeroFigure BuildHeroFigureParts(GameObject* obj, engine::Animator* anim) {
  HeroFigure f;
  f.root = obj;
  f.anim = anim;
  GameObject* body = GameObject::Create("Body", obj);
  f.body = &body->transform;
  f.bodySprite = Sprite(body, "hero_0", Vec2(1.2f, 1.5f), 20);
  GameObject* arm = GameObject::Create("Arm", obj);
  f.arm = &arm->transform;
  GameObject* holder = GameObject::Create("WeaponParent", arm);
  holder->transform.SetLocalPosition(Vec2(0.26f, -0.06f));  // the hand of the hero's picture
  f.weaponParent = holder;
  GameObject* pivot = GameObject::Create("Pivot", holder);
  GameObject* weapon = GameObject::Create("Weapon", pivot);
  auto* view = weapon->AddComponent<WeaponInfo>();
  view->trs_Weapon = &weapon->transform;
  view->trs_CostumePivot = &pivot->transform;
  // The weapon picture is blade up with its grip near the bottom: the picture sits above the
  // pivot so the grip is in the hand, and scaling the weapon lengthens the blade away from it.
  GameObject* picture = GameObject::Create("Picture", weapon);
  picture->transform.SetLocalPosition(Vec2(0, kWeaponSize.y * kWeaponGripFromCentre));
  view->sprt_weapon = Sprite(picture, engine::sprites::WeaponName(0), kWeaponSize, 21);
  for (int i = 0; i < engine::sprites::kItemsPerKind; ++i) view->sprt_weapons.push_back(engine::sprites::WeaponName(i));
  GameObject* slash = GameObject::Create("AttackEffect", pivot);
  slash->transform.SetLocalPosition(Vec2(0.4f, 0.6f));
  Sprite(slash, "fx_slash", Vec2(1.2f, 1.2f), 22)->color = engine::Color(1, 1, 1, 0.8f);
  view->trs_AttackEffect = &slash->transform;
  f.weapon = view;
  f.swingEffect = slash;
  slash->SetActive(false);
  GameObject* left = GameObject::Create("ArmLeft", obj);
  f.armLeft = &left->transform;
  f.armLeftSprite = Sprite(left, "fx_glow", Vec2(0.4f, 0.5f), 19);
  left->SetActive(false);
  return f;
}

HeroFigure BuildHeroFigure(GameObject* obj) { return BuildHeroFigureParts(obj, AddHeroAnimator(obj)); }

void HeroFigureDress(const HeroFigure& f, int weapon, int costume) {
  if (costume < 0 || costume >= kCostumes) costume = 0;
  if (weapon < 0 || weapon >= engine::sprites::kItemsPerKind) weapon = 0;
  if (f.anim) f.anim->SetOverride(HeroAnimTable::CostumeOverride(costume));
  if (f.body) f.body->SetLocalPosition(CharacterController::v3_CostumeBodyPos[costume]);
  if (f.arm) f.arm->SetLocalPosition(CharacterController::v3_CostumeRightArmPos[costume]);
  if (f.bodySprite) f.bodySprite->sprite = engine::sprites::HeroName(costume);
  if (f.weapon) {
    f.weapon->weaponChange(weapon);
    if (f.weapon->trs_CostumePivot) f.weapon->trs_CostumePivot->SetLocalPosition(WeaponInfo::v3_CostumeWeaponPos[costume]);
  }
}
