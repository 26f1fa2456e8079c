// The battle world's objects and their wiring. World units: the hero starts at (0, 0) and
// walks to +x; enemies stand in the band y -3..5; the camera shows y -4..6 with the hero at
// about a quarter of the view's width. Sprites are catalogue names drawn procedurally.
#include "battle/BattleWorldScreen.h"

#include <string>
#include <vector>

#include "battle/BossController.h"
#include "battle/CharacterController.h"
#include "battle/EnemyContainer.h"
#include "battle/EnemyController.h"
#include "battle/HeroAnimTable.h"
#include "battle/HeroFigure.h"
#include "battle/RockPieceController.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/SpriteNames.h"
#include "growth/InventoryManager.h"

using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vec2;

namespace {

// FillSprites lists its sprite vectors by hand, one pointer for each map, so a larger count needs
// new entries there too; a missing one would be a null pointer that its loop dereferences.
constexpr int kMaps = 5;
// Ground slots: the five normal maps, 5 the adventure's forest, 6 the dragon king's room.
constexpr int kMapSlots = 7;
// Indexed by slot, giving the art number that goes into the backdrop names: slot 5 reuses the
// pictures of map 1 and slot 6 those of map 4. A new slot needs an entry here and in kSlotTint,
// since a missing initialiser silently becomes art 0.
constexpr int kSlotArt[kMapSlots] = {0, 1, 2, 3, 4, 1, 4};
constexpr engine::Color kSlotTint[kMapSlots] = {engine::Color(1, 1, 1, 1), engine::Color(1, 1, 1, 1),
                                                engine::Color(1, 1, 1, 1), engine::Color(1, 1, 1, 1),
                                                engine::Color(1, 1, 1, 1), engine::Color(0.45f, 0.75f, 0.5f, 1),
                                                engine::Color(0.5f, 0.65f, 1.0f, 1)};
// Distance between neighbouring tiles. The ground strips are drawn 0.1 wider than this, so
// adjacent tiles overlap slightly instead of showing a seam.
constexpr float kTile = 28.18f;
// Ground tiles start at the hero, one ahead and one behind, so the 0, 2, 1 cycle covers the way.
constexpr float kTileX[3] = {0, -kTile, kTile};
// Relative to the cloud group, not to the world: with the group at 8.8 the layers sit at y 5.93,
// 5.62 and 4.74, near the top of the view.
constexpr float kCloudY[3] = {-2.87f, -3.18f, -4.06f};
constexpr float kCloudLayerHeight = 8.8f;  // cloud layers hang from here
// Middle of a 6.6 high strip, so the ground spans y -4.7 to 1.9. That reaches below the view's
// bottom edge at -4 and covers the foot of the hills, which begin at 0.6.
constexpr float kGroundY = -1.4f;
// The y of 1 is the middle of the visible range -4..6. The map overlays reuse the x so that they
// stay centred on the view.
constexpr Vec2 kCameraOffset{2.6f, 1.0f};

std::string Name(const char* base, int a) { return std::string(base) + std::to_string(a); }

// Adds a new renderer on each call and returns it, so that callers can chain the tint or keep the
// pointer. A higher order is drawn in front; the values used here run from -110 for the sky to 30
// for the death effect.
SpriteRenderer* Sprite(GameObject* obj, const std::string& sprite, Vec2 size, int order) {
  auto* r = obj->AddComponent<SpriteRenderer>();
  r->sprite = sprite;
  r->size = size;
  r->sortingOrder = order;
  return r;
}

// The tag goes on the object, not on the collider, so a second call on the same object would
// overwrite the first tag. A body that needs another tag therefore gets its own child object, as
// MountainBody does.
engine::Collider2D* Circle(GameObject* obj, float radius, const char* tag) {
  obj->tag = tag;
  auto* c = obj->AddComponent<engine::Collider2D>();
  c->radius = radius;
  c->isTrigger = true;
  return c;
}

// Builds three tiles with all map slots stacked in each. The hero receives the tile transforms and
// the stage the slot objects, so moving the ground and choosing its look stay independent. Without
// a stage the ground is still complete and shows slot 0.
void BuildGround(GameObject* root, CharacterController* hero, StageManager* stage) {
  GameObject* ground = GameObject::Create("Ground", root);
  for (int t = 0; t < 3; ++t) {
    GameObject* tile = GameObject::Create(Name("Tile_", t), ground);
    tile->transform.SetLocalPosition(Vec2(kTileX[t], 0));
    hero->trs_StageMap[t] = &tile->transform;
    for (int m = 0; m < kMapSlots; ++m) {
      // Each map slot is a strip of sky, hills and ground; the stage loop shows one slot.
      // Slots 5 (the forest) and 6 (the dragon king's room) tint a normal map's art.
      const int art = kSlotArt[m];
      const engine::Color tint = kSlotTint[m];
      GameObject* slot = GameObject::Create(Name("Map_", m), tile);
      GameObject* sky = GameObject::Create("Sky", slot);
      sky->transform.SetLocalPosition(Vec2(0, 4.2f));
      Sprite(sky, engine::sprites::BackdropName("sky", art), Vec2(kTile + 0.1f, 7.0f), -110)->color = tint;
      GameObject* hills = GameObject::Create("Hills", slot);
      hills->transform.SetLocalPosition(Vec2(0, 1.9f));
      Sprite(hills, engine::sprites::BackdropName("hills", art), Vec2(kTile + 0.1f, 2.6f), -105)->color = tint;
      GameObject* floor = GameObject::Create("Ground", slot);
      floor->transform.SetLocalPosition(Vec2(0, kGroundY));
      Sprite(floor, engine::sprites::BackdropName("ground", art), Vec2(kTile + 0.1f, 6.6f), -100)->color = tint;
      // Slots of one tile lie on top of each other, so just one may be active; the world starts on
      // slot 0.
      slot->SetActive(m == 0);
      // Each list belongs to one tile and is filled in slot order, so index 5 is the forest in all
      // three. A map change has to switch the same index in each list, or the tiles would show
      // different maps.
      if (stage) (t == 0 ? stage->obj_NormalStageMap_01 : t == 1 ? stage->obj_NormalStageMap_02 : stage->obj_NormalStageMap_03).push_back(slot);
    }
  }
}

void BuildClouds(GameObject* root, CharacterController* hero, StageManager* stage) {
  GameObject* group = GameObject::Create("Clouds", root);
  group->transform.SetLocalPosition(Vec2(0, kCloudLayerHeight));
  // Pointers to the hero's own arrays, so that one loop fills all three layers in place.
  std::array<engine::Transform*, 3>* layers[3] = {&hero->trs_CloudMap_01, &hero->trs_CloudMap_02, &hero->trs_CloudMap_03};
  for (int l = 0; l < 3; ++l) {
    GameObject* layer = GameObject::Create(Name("Layer_", l + 1), group);
    for (int t = 0; t < 3; ++t) {
      GameObject* tile = GameObject::Create(Name("Cloud_", t), layer);
      tile->transform.SetLocalPosition(Vec2(kTileX[t], kCloudY[l]));
      // Later layers are thinner, fainter and further forward: layer 0 is 1.6 high with alpha 0.9
      // at order -90, layer 2 is 1.0 high with alpha 0.5 at order -88.
      auto* r = Sprite(tile, "cloud_0", Vec2(kTile, 1.6f - 0.3f * l), -90 + l);
      r->color = engine::Color(1, 1, 1, 0.9f - 0.2f * l);
      (*layers[l])[t] = &tile->transform;
      if (stage) (l == 0 ? stage->renderer_NormalStageCloud_01 : l == 1 ? stage->renderer_NormalStageCloud_02 : stage->renderer_NormalStageCloud_03).push_back(r);
    }
  }
  // The hero's cloud transforms are already set by now; what follows is needed only for changing
  // the cloud pictures by map.
  if (!stage) return;
  stage->obj_MapCloudGroup = group;
  for (int m = 0; m < kMaps; ++m) {
    stage->sprt_NormalStageCloud_01.push_back(engine::sprites::BackdropName("cloud", m));
    stage->sprt_NormalStageCloud_02.push_back(engine::sprites::BackdropName("cloud", m));
    stage->sprt_NormalStageCloud_03.push_back(engine::sprites::BackdropName("cloud", m));
  }
}

// The hero, the enemies and the boss are root objects: they move every frame and the
// physics step reads their world positions many times a frame.
CharacterController* BuildHero() {
  // Created without a parent on purpose: ActorPosition reads the local position directly for root
  // objects.
  GameObject* obj = GameObject::Create("Hero");
  auto* hero = obj->AddComponent<CharacterController>();
  hero->trs_Character = &obj->transform;
  engine::Animator* anim = AddHeroAnimator(obj);
  hero->anim_Character = anim;
  for (int c = 0; c < HeroAnimTable::kCostumeCount; ++c) {
    hero->overrideanim_Character[c] = HeroAnimTable::CostumeOverride(c);
    hero->sprt_CharacterCostume_Arm_Left[c] = "fx_glow";  // no arm pictures in the catalogue yet
  }
  auto* info = obj->AddComponent<CharacterAnimInfo>();
  info->_CharacterController = hero;
  Circle(obj, 0.5f, "Player");
  obj->AddComponent<CharacterColliderInfo>();

  HeroFigure f = BuildHeroFigureParts(obj, anim);
  hero->trs_CharacterCostume_Body = f.body;
  hero->sprtrender_CharacterCostume_Body = f.bodySprite;
  hero->trs_CharacterCostume_Arm = f.arm;
  hero->obj_WeaponParent = f.weaponParent;
  hero->obj_SwingEffect = f.swingEffect;
  hero->trs_CharacterCostume_Arm_Left = f.armLeft;
  hero->sprtrender_CharacterCostumre_Arm_Left = f.armLeftSprite;
  return hero;
}

// One mountain look made of its chunks: each chunk (the fragment that flies) sits at its own
// middle, its spinning part there too, and its picture offset back so the chunks drawn in place
// make up the mountain of `size` world units.
RockPieceController* BuildRockPieces(GameObject* mountain, Vec2 size) {
  namespace sp = engine::sprites;
  // Piece centres are given in the picture's own units with y pointing down. Dividing by this size
  // turns them into fractions that fit any mountain size.
  const Vec2 canvas = sp::NativeSize("mountain");
  std::vector<engine::Transform*> pieces, spins;
  std::vector<SpriteRenderer*> pictures;
  for (int i = 0; i < sp::kMountainPieces; ++i) {
    const sp::PieceCorner c = sp::MountainPieceCentre(i);
    // Measured from the mountain's middle, with y flipped to point up. A centre a quarter across
    // and a quarter down a 3.2 by 3.6 mountain gives x = (0.25 - 0.5) * 3.2 = -0.8 and y = (0.5 -
    // 0.25) * 3.6 = 0.9.
    const Vec2 at((c.x / canvas.x - 0.5f) * size.x, (0.5f - c.y / canvas.y) * size.y);
    GameObject* piece = GameObject::Create(Name("Piece_", i), mountain);
    piece->transform.SetLocalPosition(at);
    GameObject* spin = GameObject::Create("Spin", piece);
    GameObject* picture = GameObject::Create("Picture", spin);
    // Cancels the piece's offset, so each picture, drawn at full mountain size, lines up with the
    // others at rest. Turning the spin object then rotates the chunk about its own middle, not the
    // mountain's.
    picture->transform.SetLocalPosition(Vec2(-at.x, -at.y));
    pictures.push_back(Sprite(picture, sp::MountainPieceName(i), size, 14));
    pieces.push_back(&piece->transform);
    spins.push_back(&spin->transform);
  }
  auto* rock = mountain->AddComponent<RockPieceController>();
  rock->trs_RockPiece = pieces;
  rock->trs_RockPieceRot = spins;
  rock->render_RockPiece = pictures;
  rock->_DropInfo.resize(pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    // Entry i must describe the same chunk as index i in the three lists above.
    rock->_DropInfo[i].trs_DropItem = pieces[i];
    rock->_DropInfo[i].trs_RotItem = spins[i];
  }
  // Must follow the setup above: the lists are filled and the pieces still stand at their resting
  // places.
  rock->RecordPieces();
  return rock;
}

// Builds one pooled enemy with all its looks and leaves it inactive. The hero must exist already,
// because his transform is stored here.
EnemyController* BuildEnemy(int i, CharacterController* hero) {
  GameObject* obj = GameObject::Create(Name("Enemy_", i));
  auto* e = obj->AddComponent<EnemyController>();
  e->trs_Enemy = &obj->transform;
  e->trs_Character = hero->trs_Character;
  e->col_Enemy = Circle(obj, 0.5f, "Enemy");
  e->col_Enemy->ignoreGroup = kContactGroupEnemies;  // nothing listens to enemy-on-enemy contacts
  e->anim_Enemy = obj->AddComponent<engine::Animator>();
  e->anim_Enemy->controller = &HeroAnimTable::Creature();
  GameObject* sprite = GameObject::Create("Sprite", obj);
  e->obj_Enemy = sprite;
  // The pulse has its own object, so the endless scale tween never overwrites a scale set on the
  // sprite object above it.
  GameObject* pulse = GameObject::Create("Pulse", sprite);
  e->render_Enemy = Sprite(pulse, "enemy_0_0", Vec2(1.3f, 1.3f), 15);
  e->_EnemyTweenScale = engine::Tween::Add(pulse, engine::TweenKind::Scale, Vec2(1, 1), Vec2(1.06f, 0.94f), 0.45f,
                                           engine::TweenStyle::PingPong);
  GameObject* body = GameObject::Create("MountainBody", obj);
  Circle(body, 1.2f, "Mountain");
  body->SetActive(false);
  e->obj_MountainBody = body;
  for (int k = 0; k < 3; ++k) {
    GameObject* m = GameObject::Create(Name("Mountain_", k), obj);
    // Each look is smaller than the last: 3.2 by 3.6, then 2.9 by 3.3, then 2.6 by 3.0.
    e->_RockPieceController[k] = BuildRockPieces(m, Vec2(3.2f - 0.3f * k, 3.6f - 0.3f * k));
    e->obj_Mountain[k] = m;
    m->SetActive(false);
  }
  obj->SetActive(false);
  return e;
}

BossController* BuildBoss(GameObject* root, CharacterController* hero) {
  GameObject* obj = GameObject::Create("Boss");
  auto* boss = obj->AddComponent<BossController>();
  boss->trs_Boss = &obj->transform;
  boss->trs_Character = hero->trs_Character;
  Circle(obj, 1.2f, "Boss");
  boss->anim_Boss = obj->AddComponent<engine::Animator>();
  boss->anim_Boss->controller = &HeroAnimTable::Creature();
  GameObject* sprite = GameObject::Create("BossSprite", obj);
  // This scale multiplies everything below it: the 0.36 picture comes out about 2.48 world units
  // wide, and the pulse's 0.1 offset lifts it by 0.69.
  sprite->transform.SetLocalScale(Vec2(6.9f, 6.9f));
  GameObject* pulse = GameObject::Create("Pulse", sprite);
  pulse->transform.SetLocalPosition(Vec2(0, 0.1f));
  boss->render_Boss = Sprite(pulse, "boss_0", Vec2(0.36f, 0.36f), 16);
  boss->TweenScale_Boss = engine::Tween::Add(pulse, engine::TweenKind::Scale, Vec2(1, 1), Vec2(1.04f, 0.96f), 0.6f,
                                             engine::TweenStyle::PingPong);
  GameObject* dragon = GameObject::Create("Dragon", obj);
  Sprite(dragon, "dragon", Vec2(4.5f, 3.5f), 16);
  boss->anim_BossDragon = dragon->AddComponent<engine::Animator>();
  boss->anim_BossDragon->controller = &HeroAnimTable::Dragon();
  GameObject* centre = GameObject::Create("Centre", dragon);
  centre->transform.SetLocalPosition(Vec2(0, 1.2f));
  boss->trs_DragonBoss = &centre->transform;
  dragon->SetActive(false);
  // Index 0 is the ordinary boss and 1 the dragon; the boss starts with the ordinary look switched
  // on.
  boss->obj_BossSprite = {sprite, dragon};
  // Placed under the world root, not the boss, so switching the boss object off does not take the
  // effect with it.
  GameObject* fx = GameObject::Create("DieEffect", root);
  Sprite(fx, "fx_hit", Vec2(3, 3), 30);
  auto* burst = fx->AddComponent<engine::ParticleSystem>();
  burst->playOnEnable = true;
  burst->burstCount = 24;
  burst->color = engine::Color::Hex(0xFFC93C);
  fx->SetActive(false);
  boss->obj_DieEffect = fx;
  GameObject* training = GameObject::Create("TrainingGround", obj);
  training->transform.SetLocalPosition(Vec2(0, -1.2f));
  Sprite(training, "ground_0", Vec2(5, 0.6f), 12);
  training->SetActive(false);
  boss->obj_TrainingGround = training;
  obj->SetActive(false);
  return boss;
}

// The follow component moves the group, while the camera keeps a fixed offset inside it. Anything
// else put under the group, such as the map overlays, moves along without code of its own.
CameraController* BuildCamera(GameObject* root, CharacterController* hero) {
  GameObject* group = GameObject::Create("CameraGroup", root);
  auto* follow = group->AddComponent<CameraController>();
  follow->trs_CameraGroup = &group->transform;
  follow->trs_Character = hero->trs_Character;
  GameObject* cam = GameObject::Create("MainCamera", group);
  cam->transform.SetLocalPosition(kCameraOffset);
  cam->AddComponent<engine::Camera>();
  return follow;
}

// The forest's fog and the room's sunset light: over the whole view, so they ride with the camera.
void BuildMapOverlays(GameObject* cameraGroup, StageManager* stage) {
  GameObject* fog = GameObject::Create("MapFog", cameraGroup);
  fog->transform.SetLocalPosition(Vec2(kCameraOffset.x, -1.0f));
  // Order -80 puts the fog in front of the ground and clouds but behind the actors, which start at
  // 12.
  Sprite(fog, "fx_smoke", Vec2(22, 5), -80)->color = engine::Color(0.85f, 0.95f, 0.9f, 0.35f);
  fog->SetActive(false);
  stage->obj_MapFog = fog;
  GameObject* sunset = GameObject::Create("Map_07_Sunset", cameraGroup);
  sunset->transform.SetLocalPosition(Vec2(kCameraOffset.x, 4.0f));
  // Order -108 lies between the sky at -110 and the hills at -105, so the light colours the sky
  // alone.
  Sprite(sunset, "fx_glow", Vec2(24, 8), -108)->color = engine::Color(1.0f, 0.55f, 0.3f, 0.45f);
  sunset->SetActive(false);
  stage->obj_Map_07_Sunset = sunset;
}

// The equipped weapon's index; a damaged stored value falls back to the first weapon.
int EquippedWeaponIndex() {
  const int i = DataManager::equip_weapon_index;
  return i >= 0 && i < engine::sprites::kItemsPerKind ? i : 0;
}

// The map lists are cleared and rebuilt, so a repeated call adds no duplicates. The dungeon lists
// are filled only when empty, which keeps any looks the container already has.
void FillSprites(EnemyContainer* c) {
  std::vector<std::string>* enemies[kMaps] = {&c->sprt_NormalStageEnemy_01, &c->sprt_NormalStageEnemy_02,
                                              &c->sprt_NormalStageEnemy_03, &c->sprt_NormalStageEnemy_04,
                                              &c->sprt_NormalStageEnemy_05};
  std::vector<std::string>* bosses[kMaps] = {&c->sprt_NormalStageBoss_01, &c->sprt_NormalStageBoss_02,
                                             &c->sprt_NormalStageBoss_03, &c->sprt_NormalStageBoss_04,
                                             &c->sprt_NormalStageBoss_05};
  for (int m = 0; m < kMaps; ++m) {
    enemies[m]->clear();
    bosses[m]->clear();
    for (int n = 0; n < 3; ++n) {
      enemies[m]->push_back(engine::sprites::EnemyName(m, n));
      // The same name goes in three times, so a boss list can be indexed like an enemy list.
      bosses[m]->push_back(engine::sprites::BossName(m));
    }
  }
  // The dungeons' own looks borrow map creatures until their art is named.
  if (c->sprt_AdventureEnemy.empty())
    for (int n = 0; n < 3; ++n) c->sprt_AdventureEnemy.push_back(engine::sprites::EnemyName(3, n));
  // Four entries from three looks: n % 3 gives 0, 1, 2, 0.
  if (c->sprt_DragonKingsRoomEnemy.empty())
    for (int n = 0; n < 4; ++n) c->sprt_DragonKingsRoomEnemy.push_back(engine::sprites::EnemyName(4, n % 3));
  if (c->sprt_TrainingGroundEnemy.empty()) c->sprt_TrainingGroundEnemy.push_back("boss_0");
}

}  // namespace

// The hero comes first because every later builder stores pointers into him. A null container is
// replaced by one on the world root; a null stage skips the map lists and overlays.
BattleWorld BuildBattleWorldScreen(EnemyContainer* container, StageManager* stage, int poolSize) {
  BattleWorld w;
  w.root = GameObject::Create("BattleWorld");
  w.container = container ? container : w.root->AddComponent<EnemyContainer>();
  CharacterController* hero = BuildHero();
  w.hero = hero;
  BuildGround(w.root, hero, stage);
  BuildClouds(w.root, hero, stage);
  for (int i = 0; i < poolSize; ++i) w.enemies.push_back(BuildEnemy(i, hero));
  w.boss = BuildBoss(w.root, hero);
  w.camera = BuildCamera(w.root, hero);
  if (stage) BuildMapOverlays(w.camera->gameObject, stage);

  EnemyContainer* c = w.container;
  // Only reserves room: the lists stay empty here, and the built enemies are handed over in
  // w.enemies. poolSize must not be negative, as the cast would turn it into an enormous size.
  c->list_Enemy.reserve(static_cast<size_t>(poolSize));
  c->list_TargetEnemy.reserve(static_cast<size_t>(poolSize));
  c->list_AttackEnemy.reserve(static_cast<size_t>(poolSize));
  FillSprites(c);
  // Show the equipped weapon from the start; the inventory redraws it on every equip.
  if (auto* view = hero->obj_WeaponParent->GetComponentInChildren<WeaponInfo>(true)) view->weaponChange(EquippedWeaponIndex());
  return w;
}
