// The skill objects in world units (the hero at the origin walking to +x, enemies in y -3..5).
// Effects that go with the hero are his children; the projectile, impacts, strikes, the storm
// and the clones live in the world and are placed by the sequences. Skill colliders are not
// seen by the enemies' path rays: they are hits, not bodies.
#include "battle/SkillEffectScreen.h"

#include <algorithm>
#include <string>

#include "battle/BattleWorldScreen.h"
#include "battle/CharacterCloneManager.h"
#include "battle/CharacterController.h"
#include "battle/ColliderAttackInfo.h"
#include "battle/HeroFigure.h"
#include "battle/SkillManager.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/SpriteNames.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr int kOrderFx = 26;  // above the hero (20..22) and the enemies (15)

engine::SpriteRenderer* Sprite(GameObject* obj, const std::string& sprite, Vec2 size, int order, Color color) {
  auto* r = obj->AddComponent<engine::SpriteRenderer>();
  r->sprite = sprite;
  r->size = size;
  r->sortingOrder = order;
  r->color = color;
  return r;
}

GameObject* Fx(const char* name, GameObject* parent, Vec2 at, const std::string& sprite, Vec2 size, Color color,
               int order = kOrderFx) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform.SetLocalPosition(at);
  Sprite(o, sprite, size, order, color);
  return o;
}

// A skill hit collider of `index`: disabled until its window (indexes 1, 3, 4) or its object's
// activation opens it.
ColliderAttackInfo* HitCollider(GameObject* obj, int index, float radius, SkillManager* skills, Vec2 offset = {}) {
  obj->tag = "Skill";
  auto* c = obj->AddComponent<engine::Collider2D>();
  c->radius = radius;
  c->offset = offset;
  c->isTrigger = true;
  c->SetRaycastTarget(false);
  c->ignoreGroup = kContactGroupSkills;  // skill colliders only hit enemies and the boss
  auto* info = obj->AddComponent<ColliderAttackInfo>();
  info->_attack_type = ATTACK_TYPE::SKILL;
  info->iAttackIndex = index;
  info->coll_Attack = c;
  info->_SkillManager = skills;
  if (index == 1 || index == 3 || index == 4) c->SetEnabled(false);
  return info;
}

engine::ParticleSystem* Particles(GameObject* parent, const char* name, Color color, int burst, float life, float speed,
                                  bool loop, SkillManager* skills) {
  GameObject* o = GameObject::Create(name, parent);
  Sprite(o, "fx_spark", Vec2(0.3f, 0.3f), kOrderFx + 1, color);
  auto* p = o->AddComponent<engine::ParticleSystem>();
  p->color = color;
  p->burstCount = burst;
  p->lifetime = life;
  p->speed = speed;
  p->loop = loop;
  p->playOnEnable = true;
  p->startSize = 0.18f;
  p->particles.reserve(static_cast<size_t>(burst) * 3);  // a warm frame never grows it
  skills->obj_SkillEffectAllParticle.push_back(o);
  return p;
}

engine::TrailRenderer* Trail(GameObject* parent, const char* name, Vec2 at, Color color, float time) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform.SetLocalPosition(at);
  auto* t = o->AddComponent<engine::TrailRenderer>();
  t->color = color;
  t->time = time;
  t->points.reserve(128);
  return t;
}

int EquippedWeapon() {
  const int i = DataManager::equip_weapon_index;
  return i >= 0 && i < engine::sprites::kItemsPerKind ? i : 0;
}

CharacterCloneManager* BuildClone(int i, BattleWorld& w, SkillManager* skills) {
  GameObject* obj = GameObject::Create("Clone_" + std::to_string(i));
  auto* clone = obj->AddComponent<CharacterCloneManager>();
  clone->trs_Clone = &obj->transform;
  clone->_CharacterController = w.hero;
  clone->_EnemyContainer = w.container;
  // A lighter figure than the hero's (body, arm and weapon; no swing effect, no left arm): nine
  // of them run at once.
  clone->anim_Clone = AddHeroAnimator(obj);
  const Color ghost(0.65f, 0.85f, 1.0f, 0.7f);
  GameObject* body = GameObject::Create("Body", obj);
  const int costume = std::clamp(CharacterController::iCharacterCostumeIndex, 0, engine::sprites::kCostumes - 1);
  clone->sprtrender_CostumeBody = Sprite(body, engine::sprites::HeroName(costume), Vec2(1.2f, 1.5f), 19, ghost);
  clone->trs_CostumeBody = &body->transform;
  GameObject* arm = GameObject::Create("Arm", obj);
  clone->trs_CostumeArm = &arm->transform;
  GameObject* weapon = GameObject::Create("Weapon", arm);
  weapon->transform.SetLocalPosition(Vec2(0.26f, -0.06f));
  weapon->transform.SetLocalRotation(-30);
  auto* view = weapon->AddComponent<WeaponInfo>();
  view->trs_Weapon = &weapon->transform;
  GameObject* picture = GameObject::Create("Picture", weapon);
  picture->transform.SetLocalPosition(Vec2(0, 0.375f));  // the grip in the hand
  view->sprt_weapon = Sprite(picture, engine::sprites::WeaponName(0), Vec2(0.5f, 1.0f), 20, ghost);
  for (int k = 0; k < engine::sprites::kItemsPerKind; ++k) view->sprt_weapons.push_back(engine::sprites::WeaponName(k));
  view->weaponChange(EquippedWeapon());
  clone->trail_Clone[0] = Trail(obj, "Trail", Vec2(0, 0.1f), Color(0.55f, 0.8f, 1.0f, 0.6f), 0.25f);
  clone->trail_Clone[1] = Trail(obj, "CloudTrail", Vec2(-0.1f, -0.7f), Color(1, 1, 1, 0.45f), 0.3f);
  HitCollider(obj, 6, 0.7f, skills);
  obj->SetActive(false);
  return clone;
}

}  // namespace

void BuildSkillEffectScreen(BattleWorld& w, SkillManager* skills) {
  if (!skills || !w.hero || !w.root) return;
  CharacterController* hero = w.hero;
  GameObject* h = hero->gameObject;
  GameObject* world = GameObject::Create("SkillEffects", w.root);
  skills->obj_SkillEffect.assign(11, nullptr);
  auto hidden = [](GameObject* o) {
    o->SetActive(false);
    return o;
  };

  // 1 and 4: the swings' arcs in front of the hero, each with its windowed collider.
  {
    GameObject* fx = Fx("Skill_01", h, Vec2(1.3f, 0.25f), "fx_slash", Vec2(3.2f, 2.2f), Color(0.75f, 0.95f, 1.0f, 0.95f));
    HitCollider(fx, 1, 2.1f, skills);
    Particles(fx, "Sparks", Color::Hex(0xBDF3FF), 14, 0.35f, 4, false, skills);
    skills->obj_SkillEffect[1] = hidden(fx);
    GameObject* fx4 = Fx("Skill_04", h, Vec2(1.6f, 0.3f), "fx_lightning", Vec2(2.0f, 3.4f), Color(1.0f, 0.9f, 0.35f, 0.95f));
    Fx("Arc", fx4, Vec2(-0.2f, -0.2f), "fx_slash", Vec2(3.4f, 2.4f), Color(1.0f, 0.85f, 0.3f, 0.85f), kOrderFx - 1);
    HitCollider(fx4, 4, 2.4f, skills);
    Particles(fx4, "Sparks", Color::Hex(0xFFC93C), 18, 0.4f, 5, false, skills);
    skills->obj_SkillEffect[4] = hidden(fx4);
  }
  // 2: the projectile's home in the world; the projectile and the impacts hang under it.
  {
    GameObject* home = GameObject::Create("Skill_02", world);
    Particles(home, "Embers", Color::Hex(0xFF9F43), 10, 0.5f, 2, false, skills);
    GameObject* shot = Fx("Projectile", home, Vec2(), "fx_fire", Vec2(1.0f, 1.0f), Color(1, 0.8f, 0.5f, 1));
    skills->obj_Skill_02_Effect = hidden(shot);
    for (int i = 0; i < kSkillImpactPool; ++i) {
      GameObject* hit = Fx(("Impact_" + std::to_string(i)).c_str(), home, Vec2(), "fx_explosion", Vec2(1.8f, 1.8f),
                           Color(1, 0.7f, 0.35f, 0.9f));
      skills->obj_Skill_02_EffectPool.push_back(hidden(hit));
    }
    skills->obj_SkillEffect[2] = hidden(home);
  }
  // 3: the dash: a rush of wind around the hero that hits what he runs into.
  {
    GameObject* fx = Fx("Skill_03", h, Vec2(0.4f, 0.1f), "fx_smoke", Vec2(2.6f, 1.8f), Color(0.85f, 1.0f, 0.85f, 0.8f));
    HitCollider(fx, 3, 1.4f, skills, Vec2(0.5f, 0));
    Particles(fx, "Dust", Color::Hex(0x9BE564), 12, 0.4f, 3, false, skills);
    skills->obj_SkillEffect[3] = hidden(fx);
  }
  // 5: a glow over the hero while lightning strikes fall on random targets.
  {
    GameObject* fx = Fx("Skill_05", h, Vec2(0, 1.6f), "fx_glow", Vec2(1.6f, 1.6f), Color(0.7f, 0.8f, 1.0f, 0.8f));
    skills->obj_SkillEffect[5] = hidden(fx);
    for (int i = 0; i < kSkillStrikePool; ++i) {
      GameObject* s = GameObject::Create("Strike_" + std::to_string(i), world);
      Fx("Bolt", s, Vec2(0, 1.2f), "fx_lightning", Vec2(1.1f, 3.0f), Color(0.75f, 0.85f, 1.0f, 1));
      Fx("Flash", s, Vec2(0, 0), "fx_explosion", Vec2(1.6f, 1.6f), Color(0.7f, 0.8f, 1.0f, 0.8f), kOrderFx - 1);
      HitCollider(s, 5, 0.9f, skills);
      skills->obj_Skill_05_EffectPool.push_back(hidden(s));
    }
  }
  // 6: a ring that closes on the hero as his clones set off (the effect stays on until the
  // skill is stopped, so its look ends by itself).
  {
    GameObject* fx = GameObject::Create("Skill_06", h);
    GameObject* ring = Fx("Ring", fx, Vec2(0, -0.1f), "fx_ring", Vec2(2.4f, 2.4f), Color(0.6f, 0.85f, 1.0f, 0.8f));
    engine::Tween::Add(ring, engine::TweenKind::Scale, Vec2(1, 1), Vec2(0, 0), 0.8f)->ease = engine::Ease::EaseIn;
    Particles(fx, "Burst", Color::Hex(0x4DA3FF), 16, 0.5f, 3, false, skills);
    skills->obj_SkillEffect[6] = hidden(fx);
    for (int i = 0; i < kSkillClonePool; ++i) w.clones.push_back(BuildClone(i, w, skills));
    skills->_CharacterCloneManager = w.clones;
    hero->_CharacterCloneManager = w.clones;
  }
  // 7: an aura while the hero is grown; the tween grows him.
  {
    GameObject* fx = Fx("Skill_07", h, Vec2(0, 0.1f), "fx_glow", Vec2(2.4f, 2.6f), Color(1.0f, 0.45f, 0.3f, 0.55f), 18);
    Particles(fx, "Flames", Color::Hex(0xFF4D6D), 8, 0.6f, 1.5f, true, skills);
    skills->obj_SkillEffect[7] = hidden(fx);
    engine::Tween* grow = engine::Tween::Add(h, engine::TweenKind::Scale, Vec2(1, 1), Vec2(1.5f, 1.5f), 0.35f);
    grow->ease = engine::Ease::BackOut;
    grow->playing = false;
    grow->SetEnabled(false);
    skills->tween_Skill_07 = grow;
  }
  // 8: the whirl around the hero (his weapon is hidden meanwhile).
  {
    GameObject* fx = GameObject::Create("Skill_08", h);
    GameObject* spin = Fx("Spin", fx, Vec2(0.2f, 0), "fx_ring", Vec2(3.0f, 3.0f), Color(0.9f, 0.9f, 1.0f, 0.85f));
    Fx("Blade", spin, Vec2(1.2f, 0), "fx_slash", Vec2(1.6f, 1.0f), Color(1, 1, 1, 0.9f));
    engine::Tween::Add(spin, engine::TweenKind::Rotation, Vec2(0, 0), Vec2(-360, 0), 0.3f, engine::TweenStyle::Loop);
    skills->obj_SkillEffect[8] = hidden(fx);
  }
  // 9: a storm over the marker ahead of the hero; its x follows the marker.
  {
    GameObject* marker = GameObject::Create("Skill_09_Target", h);
    marker->transform.SetLocalPosition(Vec2(5.0f, 0));
    skills->trs_Skill_09_Target = &marker->transform;
    GameObject* fx = Fx("Skill_09", world, Vec2(5.0f, 1.0f), "fx_ice", Vec2(9.0f, 6.0f), Color(0.6f, 0.8f, 1.0f, 0.45f), 24);
    Fx("Bolt", fx, Vec2(-1.5f, 0.5f), "fx_lightning", Vec2(1.2f, 4.0f), Color(0.8f, 0.9f, 1.0f, 0.9f));
    Fx("Bolt2", fx, Vec2(2.0f, 0.2f), "fx_lightning", Vec2(1.0f, 3.6f), Color(0.8f, 0.9f, 1.0f, 0.9f));
    skills->Particle_Skill_09 = Particles(fx, "Particles", Color::Hex(0x4DA3FF), 16, 0.6f, 4, true, skills);
    skills->obj_SkillEffect[9] = hidden(fx);
  }
  // 10: the charge at the hero's hand, then the field ahead of him with its collider.
  {
    GameObject* fx = Fx("Skill_10", h, Vec2(0.5f, 0.3f), "fx_glow", Vec2(1.4f, 1.4f), Color(0.8f, 0.5f, 1.0f, 0.9f));
    Particles(fx, "Charge", Color::Hex(0xB36BFF), 10, 0.45f, 2, true, skills);
    skills->obj_SkillEffect[10] = hidden(fx);
    GameObject* field = GameObject::Create("Skill_10_Field", h);
    field->transform.SetLocalPosition(Vec2(3.0f, 0.4f));
    HitCollider(field, 10, 3.4f, skills);
    skills->obj_Skill_10_Attack_Collider = hidden(field);
    GameObject* look = Fx("Skill_10_FieldEffect", h, Vec2(3.0f, 0.4f), "fx_ring", Vec2(6.8f, 6.8f), Color(0.75f, 0.45f, 1.0f, 0.55f), 13);
    Fx("Core", look, Vec2(0, 0), "fx_explosion", Vec2(3.0f, 3.0f), Color(0.8f, 0.5f, 1.0f, 0.5f), 14);
    engine::Tween::Add(look, engine::TweenKind::Scale, Vec2(0.96f, 0.96f), Vec2(1.04f, 1.04f), 0.25f, engine::TweenStyle::PingPong);
    skills->obj_Skill_10_Attack_ColliderEffect = hidden(look);
  }
  // Trails: the hero's (skills 3 and 7) and his cloud's (always), with their presets.
  skills->trail_Character = Trail(h, "Trail", Vec2(0, 0.2f), Color(1, 1, 1, 0.6f), 0.25f);
  skills->trail_Character->emitting = false;
  skills->trail_Cloud = Trail(h, "CloudTrail", Vec2(-0.1f, -0.72f), Color(1, 1, 1, 0.35f), 0.3f);
  skills->preset_Trail = {"trail_cloud", "", "", "trail_dash", "", "", "", "trail_power"};
  const Color none = Color::Clear();
  skills->color_TrailPreset = {Color(1, 1, 1, 0.35f), none, none, Color(0.6f, 1.0f, 0.6f, 0.7f), none, none, none,
                               Color(1.0f, 0.45f, 0.35f, 0.7f)};
  if (w.camera)
    if (GameObject* cam = w.camera->gameObject->Find("MainCamera")) skills->_cameraShaker = cam->GetComponent<engine::Camera>();
}
