// The play scene's composition: the one place its managers are created and linked.
//
// Adding a manager to the play scene is an edit to this file only:
//   1. include its header and add its type to RootManagers (creation order is Awake and
//      Update order; GameManager stays last so the initialisers find every manager);
//   2. if it holds links, write its Link(Linker&, Type& o) below with one LINK(field) per
//      link (the target is found by the field's type); give the managers that call it a
//      LINK line for their new field.
// A part built by a screen builder (not on the managers' object) is registered by that
// builder with PlayScene::Put and listed in ScreenParts instead. Beside the wiring, the
// manager's own header registers its statics (platform/Statics.h) so the title scene and the
// tests can put them back, and a play-scene initialiser of its own takes its place in
// GameManager::AwakeInit_All.
#include "scenes/PlayScene.h"

#include <cxxabi.h>

#include <cassert>
#include <cstdlib>
#include <memory>
#include <string>

#include "battle/BossController.h"
#include "battle/BuffManager.h"
#include "battle/CharacterCloneManager.h"
#include "battle/CharacterController.h"
#include "battle/DungeonManager.h"
#include "battle/EnemyContainer.h"
#include "battle/EnemyController.h"
#include "battle/QuickSlotSkillManager.h"
#include "battle/SkillEffectScreen.h"
#include "battle/SkillManager.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/SaveDataManager.h"
#include "economy/MissionManager.h"
#include "economy/PassSystemManager.h"
#include "economy/QuestManager.h"
#include "economy/RewardManager.h"
#include "economy/ShopManager.h"
#include "economy/ProbabilityTableManager.h"
#include "economy/SummonManager.h"
#include "engine/Engine.h"
#include "growth/ArtifactManager.h"
#include "growth/CharacterLevelRewardManager.h"
#include "growth/CollectionManager.h"
#include "growth/CostumeManager.h"
#include "growth/DragonAltarManager.h"
#include "growth/InventoryManager.h"
#include "growth/PromotionManager.h"
#include "growth/UISkillManager.h"
#include "growth/UpgradeManager.h"
#include "online/ChatManager.h"
#include "online/PostManager.h"
#include "online/RankManager.h"
#include "platform/Log.h"
#include "scenes/GameManager.h"
#include "ui/CommonPopUpManager.h"
#include "mainscreen/UICharacterManager.h"
#include "mainscreen/UIManager.h"
#include "ui/BatterySafeModeManager.h"
#include "ui/OptionManager.h"

namespace {

// An empty tag whose only content is its parameter pack. Passing RootManagers{} or ScreenParts{}
// to a function lets the compiler deduce the list, and the comma folds below then walk it from
// left to right, so the order written in the list is the order of the work.
template <class... T>
struct Types {};

// The managers on the scene's "GameManager" object, in creation order.
using RootManagers =
    Types<ShopManager, ArtifactManager, UpgradeManager, InventoryManager, QuestManager, BuffManager, SummonManager,
          ProbabilityTableManager, UISkillManager, PromotionManager, DragonAltarManager, DungeonManager, PassSystemManager, CollectionManager,
          PostManager, CharacterLevelRewardManager, MissionManager, RewardManager, RankManager, ChatManager, CostumeManager,
          SkillManager, QuickSlotSkillManager, EnemyContainer, StageManager, SaveDataManager, OptionManager, GameManager>;

// Parts the screen builders make (registered with Put); a stand-in for one is created on the
// managers' object instead.
using ScreenParts = Types<UIManager, UICharacterManager, CommonPopUpManager, BatterySafeModeManager>;

std::string TypeName(const std::type_info& t) {
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, so the pointer is released with std::free and not
  // delete. The std::string return value copies the text before that happens. When demangling
  // fails, the raw mangled name is used.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? name.get() : t.name();
}

// Walks the parts of a scene and fills their link fields. Visit records the part's type as the
// owner and calls Link for it; that overload calls Set once per field, and Set looks up the target
// by the field's type. A null setup switches the same Link functions from filling to clearing, so
// one list of fields serves both directions.
class Linker {
 public:
  Linker(PlayScene& scene, const PlaySceneSetup* setup) : scene_(scene), setup_(setup) {}

  template <class T>
  T* get() const {
    return scene_.get<T>();
  }
  const BattleWorld& world() const { return scene_.world; }
  bool clearing() const { return !setup_; }

  // Links one field to the scene's part of the field's type; reports it when that part should
  // be there and is not. Without a setup (the scene ends) the field is cleared.
  template <class T>
  void Set(T*& field, const char* name) {
    // Clearing comes before any lookup, so the scene behind a clearing Linker may be empty.
    if (!setup_) {
      field = nullptr;
      return;
    }
    field = scene_.get<T>();
    // The field has already been overwritten with null when the part is absent; only the report
    // depends on the setup. With Only<StageManager>(), for example, its _DungeonManager becomes
    // null silently, while under a default setup the same null is logged and asserted.
    if (!field && Expected(PlaySceneKey<T>())) Report(name, typeid(T));
  }

  template <class T>
  void Visit(T* part) {
    // A manager that was left out arrives here as null, which lets callers pass the result of get
    // straight in.
    if (!part) return;
    owner_ = &typeid(T);
    // Linker is an argument, so argument-dependent lookup finds the Link overloads declared
    // further down. An exact non-template overload wins over the empty template; a type without
    // its own overload falls to the template and links nothing, without a report.
    Link(*this, *part);
  }

  bool Expected(std::type_index t) const {
    if (!setup_) return false;
    // Hero, boss and enemies come from a world builder and not from the manager lists. With
    // battleWorld false and no customWorld they cannot exist, so links to them stay null
    // unreported, even if Only<> never mentioned them.
    bool worldPart = t == PlaySceneKey<CharacterController>() || t == PlaySceneKey<BossController>() || t == PlaySceneKey<EnemyController>();
    if (worldPart && !setup_->battleWorld && !setup_->customWorld) return false;
    return setup_->Expected(t);
  }

 private:
  // Reads owner_, so it may only run beneath Visit. The log line comes first because a failed
  // assertion ends the process; with NDEBUG the log line is all that remains and the build
  // continues with a null link.
  void Report(const char* field, const std::type_info& target) {
    platform::LogError("Play scene: " + TypeName(*owner_) + "." + field + " has no " + TypeName(target) +
                       " to link to (leave it out explicitly if that is intended)");
    assert(!"a play-scene link is missing; see the log");
  }

  PlayScene& scene_;
  const PlaySceneSetup* setup_;
  const std::type_info* owner_ = nullptr;
};

// Needs the parameter names l and o in every Link function. The field name is used twice: as the
// reference to fill and, stringized, as the text of a report.
#define LINK(field) l.Set(o.field, #field)

// ---- Each manager's links, in one place per manager.

template <class T>
void Link(Linker&, T&) {}  // a manager without links

void Link(Linker& l, SaveDataManager& o) { LINK(_QuestManager); }

void Link(Linker& l, QuestManager& o) {
  LINK(_RewardManager);
  LINK(_UIManager);
}

void Link(Linker& l, MissionManager& o) {
  LINK(_RewardManager);
  LINK(_UISkillManager);
  LINK(_QuickSlotSkillManager);
}

// Each target here is created before GameManager, but that is not what makes the links work:
// linking starts only after every part has been created and registered.
void Link(Linker& l, GameManager& o) {
  LINK(_ShopManager);
  LINK(_ArtifactManager);
  LINK(_UpgradeManager);
  LINK(_InventoryManager);
  LINK(_QuestManager);
  LINK(_BuffManager);
  LINK(_SummonManager);
  LINK(_UISkillManager);
  LINK(_PromotionManager);
  LINK(_DragonAltarManager);
  LINK(_DungeonManager);
  LINK(_PassSystemManager);
  LINK(_CollectionManager);
  LINK(_PostManager);
  LINK(_LevelRewardManager);
  LINK(_ChatManager);
  LINK(_OptionManager);
}

void Link(Linker& l, OptionManager& o) { LINK(_RewardManager); }

void Link(Linker& l, DungeonManager& o) {
  LINK(_UIManager);
  LINK(_UISkillManager);
  LINK(_MissionManager);
  LINK(_RewardManager);
  LINK(_DragonAltarManager);
  LINK(_StageManager);
  LINK(_EnemyContainer);
  LINK(_SkillManager);
}

void Link(Linker& l, BatterySafeModeManager& o) {
  LINK(_UIManager);
  LINK(_SkillManager);
  LINK(_ChatManager);
  LINK(_StageManager);
  LINK(_CharacterController);
}

// This is the one overload that also runs in clearing mode, when the play scene ends. A pointer
// from the record to a scene object that is missing from this list would keep its old address
// after that object is gone.
void Link(Linker& l, CharacterInfo& o) {
  LINK(_InventoryManager);
  LINK(_UpgradeManager);
  LINK(_CharacterController);
  LINK(_UISkillManager);
  LINK(_UIQuickSlotManager);
  LINK(_StageManager);
  LINK(_UIManager);
  LINK(_PassSystemManager);
  LINK(_MissionManager);
  LINK(_DungeonManager);
  LINK(_QuestManager);
  LINK(_LevelRewardManager);
}

void Link(Linker& l, EnemyContainer& o) {
  LINK(_StageManager);
  LINK(_SkillManager);
  LINK(_CharacterController);
  // The target is found by type, so the unusual field name makes no difference to the lookup; it
  // only appears in a report.
  LINK(BossController_);
  // The map holds one part per type, so a pool of enemies cannot be looked up through it. The
  // whole list is taken from the world instead, and it is empty when no world was built.
  o._EnemyController = l.world().enemies;
}

void Link(Linker& l, StageManager& o) {
  LINK(_EnemyContainer);
  LINK(_SkillManager);
  LINK(_DungeonManager);
  LINK(_InventoryManager);
  LINK(_CharacterController);
}

void Link(Linker& l, UIManager& o) {
  LINK(_BuffManager);
  LINK(_DungeonManager);
  LINK(_QuestManager);
  LINK(_MissionManager);
  LINK(_ShopManager);
  LINK(_SummonManager);
  LINK(_DragonAltarManager);
  LINK(_RewardManager);
  LINK(_LevelRewaraManager);
  LINK(_InventoryManager);
  LINK(_CollectionManager);
  LINK(_CostumeManager);
  LINK(_PassSystemManager);
}

void Link(Linker& l, ChatManager& o) { LINK(_RankManager); }

void Link(Linker& l, PostManager& o) {
  LINK(_RewardManager);
  LINK(_UiManager);
}

void Link(Linker& l, BuffManager& o) { LINK(_MissionManager); }

void Link(Linker& l, SkillManager& o) {
  LINK(_UISkillManager);
  LINK(_CharacterController);
  LINK(_QuickSlotSkillManager);
  LINK(_EnemyContainer);
  LINK(_MissionManager);
}

void Link(Linker& l, UICharacterManager& o) {
  LINK(_UpgradeManager);
  LINK(_ArtifactManager);
  LINK(_PromotionManager);
}

void Link(Linker& l, ArtifactManager& o) {
  LINK(_UIManager);
  LINK(_SkillManager);
}

void Link(Linker& l, UpgradeManager& o) {
  LINK(_MissionManager);
  LINK(_QuestManager);
  LINK(_SkillManager);
  LINK(_UIManager);
  LINK(_CommonPopUpManager);
}

void Link(Linker& l, UISkillManager& o) {
  LINK(_InventoryManager);
  LINK(_RewardManager);
  LINK(_MissionManager);
  LINK(_QuickSlotSkillManager);
  LINK(_SkillManager);
}

void Link(Linker& l, QuickSlotSkillManager& o) {
  LINK(_UISkillManager);
  LINK(_SkillManager);
  LINK(_CommonPopUpManager);
  LINK(_MissionManager);
}

void Link(Linker& l, ShopManager& o) {
  LINK(_BuffManager);
  LINK(_InventoryManager);
  LINK(_CommonPopUpManager);
  LINK(_MissionManager);
  LINK(_RewardManager);
  LINK(_PassSystemManager);
  LINK(_UIManager);
}

// This manager and ProbabilityTableManager point at each other. Such cycles are fine because both
// objects already exist when the first link is made.
void Link(Linker& l, SummonManager& o) {
  LINK(_ProbabilityTableManager);
  LINK(_InventoryManager);
  LINK(_ArtifactManager);
  LINK(_QuestManager);
  LINK(_MissionManager);
}

void Link(Linker& l, ProbabilityTableManager& o) {
  LINK(_SummonManager);
  LINK(_RewardManager);
  LINK(_MissionManager);
  LINK(_InventoryManager);
}

void Link(Linker& l, InventoryManager& o) {
  LINK(_QuestManager);
  LINK(_SummonManager);
  LINK(_UIManager);
  LINK(_CollectionManager);
}

void Link(Linker& l, RewardManager& o) {
  LINK(_InventoryManager);
  LINK(_EnemyContainer);
  LINK(_UISkillManager);
  // The target is the persistent record, which is registered in the scene under its own type and
  // so resolves like any manager.
  LINK(_CharacterInfo);
  LINK(_BuffManager);
  LINK(_PassSystemManager);
  LINK(_CollectionManager);
  LINK(_UpgradeManager);
  LINK(_ArtifactManager);
}

void Link(Linker& l, CommonPopUpManager& o) {
  LINK(_UiManger);
  LINK(_ShopManager);
  LINK(_QuickSlotSkillManager);
  LINK(_PromotionManager);
  LINK(_DragonAltarManager);
  LINK(_UpgradeManager);
  // Each kind's owner, read through the links when the popup asks (a stand-in linked later
  // is the one asked).
  using P = CommonPopUpManager::POPUP_TYPE;
  // Indexes owners by the numeric value of the popup kind and returns a reference, so the
  // assignments below write into the popup itself.
  auto slot = [&o](P t) -> CommonPopUpManager::Owner& { return o.owners[static_cast<size_t>(t)]; };
  // Emptying the table drops every callback along with the links, and the return keeps them from
  // being installed again.
  if (l.clearing()) {
    o.owners = {};
    return;
  }
  // The callbacks capture this pointer by value, because the parameter l and the local slot are
  // gone when a popup opens. They read the manager field at call time and dereference it directly,
  // so a kind can be asked only in a scene where its manager is linked.
  CommonPopUpManager* p = &o;
  // The braces fill an Owner in order: the text to show, the price, the action on confirm. The
  // shop supplies no price callback and ignores the index, while the quick slot passes the index
  // to all three.
  slot(P::SHOP) = {[p](int) { return p->_ShopManager->BuyAskName(); }, nullptr, [p](int) { p->_ShopManager->BuyTry(); }};
  slot(P::SKILL_QUICKSLOT) = {[p](int i) { return p->_QuickSlotSkillManager->sSkillSlotAddDescription(i); },
                              [p](int i) { return p->_QuickSlotSkillManager->SkillSlotOpenPrice(i); },
                              [p](int i) { p->_QuickSlotSkillManager->SkillQuickSlotAddTry(i); }};
  // Only confirm is set for this kind and the two after it; their other callbacks are left
  // untouched.
  slot(P::PROMOTION_CHANGE_STOP).confirm = [p](int) { p->_PromotionManager->PromotionStatChange(true); };
  slot(P::DRAGON_ALTAR_OPTION_CHANGE_STOP).confirm = [p](int) { p->_DragonAltarManager->OptionStatChange(true); };
  slot(P::UPGRADE_STAT_INIT).confirm = [p](int) { p->_UpgradeManager->StatInit(); };
}

void Link(Linker& l, PromotionManager& o) {
  LINK(_CharacterInfo);
  LINK(_EnemyContainer);
  LINK(_SkillManager);
  LINK(_StageManager);
  LINK(_MissionManager);
  LINK(_UIManager);
}

void Link(Linker& l, DragonAltarManager& o) {
  LINK(_CharacterInfo);
  LINK(_UIManager);
}

void Link(Linker& l, CollectionManager& o) {
  LINK(_CharacterInfo);
  LINK(_InventoryManager);
  LINK(_RewardManager);
  LINK(_UIManager);
}

void Link(Linker& l, CostumeManager& o) {
  LINK(_CharacterInfo);
  LINK(_CharacterController);
  LINK(_UIManager);
}

void Link(Linker& l, PassSystemManager& o) {
  LINK(_RewardManager);
  LINK(_ShopManager);
  LINK(_UIManager);
  LINK(_MissionManager);
}

void Link(Linker& l, CharacterLevelRewardManager& o) {
  LINK(_CharacterInfo);
  LINK(_RewardManager);
  LINK(_UIManager);
}

void Link(Linker& l, CharacterController& o) {
  LINK(_EnemyContainer);
  LINK(_InventoryManager);
  LINK(_DungeonManager);
  LINK(_SkillManager);
  // The animation component sits beside the controller on the hero's object and is no part of its
  // own in the scene, so its link is made here. LINK reaches only fields of o, hence the direct
  // call with a written name; a report would read
  // "CharacterController.CharacterAnimInfo._SkillManager".
  if (auto* anim = o.gameObject->GetComponent<CharacterAnimInfo>()) l.Set(anim->_SkillManager, "CharacterAnimInfo._SkillManager");
  // The inventory redraws the held weapon, the hero's and his clones', on every equip.
  if (auto* inventory = l.get<InventoryManager>()) {
    // Views are appended, not replaced, so visiting the hero twice for one inventory would list
    // each weapon twice. LinkScene visits him once per build. A hero without a weapon parent adds
    // nothing.
    if (auto* view = o.obj_WeaponParent ? o.obj_WeaponParent->GetComponentInChildren<WeaponInfo>(true) : nullptr)
      inventory->_weaponInfo.push_back(view);
    // Empty clone slots and clones without a weapon view are skipped, so the inventory's list
    // receives no null entries from here.
    for (CharacterCloneManager* clone : o._CharacterCloneManager)
      if (auto* view = clone ? clone->gameObject->GetComponentInChildren<WeaponInfo>(true) : nullptr)
        inventory->_weaponInfo.push_back(view);
  }
}

// Runs once for each enemy in the world's list, so every pooled enemy carries its own full set of
// links.
void Link(Linker& l, EnemyController& o) {
  LINK(_EnemyContainer);
  LINK(_InventoryManager);
  LINK(_MissionManager);
  LINK(_UISkillManager);
  LINK(_StageManager);
  LINK(_DungeonManager);
  LINK(_QuestManager);
}

void Link(Linker& l, BossController& o) {
  LINK(_UIManager);
  LINK(_InventoryManager);
  LINK(_StageManager);
  LINK(_PromotionManager);
  LINK(_MissionManager);
  LINK(_EnemyContainer);
  LINK(_UISkillManager);
  LINK(_QuestManager);
  LINK(_DungeonManager);
  LINK(_PassSystemManager);
}

#undef LINK

// ---- Building.

// The record outlives the play scene: created on the first visit, kept across loads.
CharacterInfo* PersistentRecord() {
  // Three sources are tried in turn: the static instance, a root object already made in this
  // build, and a new object. Returning the existing record on later visits is what keeps a single
  // one across scene loads.
  if (CharacterInfo::instance) return CharacterInfo::instance;
  // Inside a BuildScope the Awake calls are still pending, so instance can be null although the
  // object exists. The search by name finds it, and skipping destroyed objects avoids picking up
  // one that is on its way out.
  for (engine::GameObject* r : engine::RootObjects())
    if (!r->destroyed() && r->name == "CharacterInfo")
      if (auto* c = r->GetComponent<CharacterInfo>()) return c;  // created earlier in this build
  engine::GameObject* obj = engine::GameObject::Create("CharacterInfo");
  engine::DontDestroyOnLoad(obj);
  return obj->AddComponent<CharacterInfo>();
}

template <class T>
void Create(PlayScene& scene, const PlaySceneSetup& setup) {
  if (const PlaySceneSetup::Factory* standIn = setup.StandInFor(PlaySceneKey<T>())) {
    scene.Put<T>(static_cast<T*>((*standIn)(scene.root)));
  } else if (setup.Expected(PlaySceneKey<T>())) {
    scene.Put<T>(scene.root->AddComponent<T>());
  }
}

template <class T>
void CreateStandIn(PlayScene& scene, const PlaySceneSetup& setup) {
  if (const PlaySceneSetup::Factory* standIn = setup.StandInFor(PlaySceneKey<T>()))
    scene.Put<T>(static_cast<T*>((*standIn)(scene.root)));
}

template <class... T>
void CreateAll(Types<T...>, PlayScene& scene, const PlaySceneSetup& setup) {
  (Create<T>(scene, setup), ...);
}
template <class... T>
void CreateStandIns(Types<T...>, PlayScene& scene, const PlaySceneSetup& setup) {
  (CreateStandIn<T>(scene, setup), ...);
}
// Visits the parts in list order; types with nothing registered come back null and are skipped by
// Visit.
template <class... T>
void LinkAll(Types<T...>, Linker& l, const PlayScene& scene) {
  (l.Visit(scene.get<T>()), ...);
}

// Visits everything that owns links. The record, the hero, the enemies and the boss stand in
// neither type list and therefore need their own calls. A builder part of some other type can be
// found as a target after Put, but its own fields are filled only if its type is in ScreenParts.
void LinkScene(PlayScene& scene, const PlaySceneSetup& setup) {
  Linker l(scene, &setup);
  l.Visit(scene.get<CharacterInfo>());
  LinkAll(RootManagers{}, l, scene);
  LinkAll(ScreenParts{}, l, scene);
  l.Visit(scene.world.hero);
  for (EnemyController* e : scene.world.enemies) l.Visit(e);
  l.Visit(scene.world.boss);
}

}  // namespace

// The returned PlayScene holds plain pointers and owns no component, and no link refers back to
// it, so it can be copied or discarded.
PlayScene BuildPlayScene(const PlaySceneSetup& setup) {
  PlayScene scene;
  scene.root = engine::GameObject::Create("GameManager");
  // The record is not placed on the managers' root, because it must survive that object's
  // destruction.
  if (setup.Expected(PlaySceneKey<CharacterInfo>())) scene.Put(PersistentRecord());
  CreateAll(RootManagers{}, scene, setup);
  CreateStandIns(ScreenParts{}, scene, setup);

  // Runs after the managers exist, so a screen builder can fetch them with get; their links to
  // each other are still unset at this point.
  if (setup.screens) setup.screens(scene);
  // A custom world wins even though battleWorld is true by default, so a fixture need not switch
  // the standard world off first.
  if (setup.customWorld) {
    scene.world = setup.customWorld(scene);
  } else if (setup.battleWorld) {
    scene.world = BuildBattleWorldScreen(scene.get<EnemyContainer>(), scene.get<StageManager>(), setup.poolSize);
    BuildSkillEffectScreen(scene.world, scene.get<SkillManager>());
  }
  // A container brought by the world is registered only if no manager of that type exists. Under
  // Only<StageManager>(), a custom world's own container is thereby found by links and visited
  // with the root managers.
  if (scene.world.container && !scene.get<EnemyContainer>()) scene.Put(scene.world.container);
  // Hero and boss must be in the map before linking, or fields of their types would be reported as
  // missing.
  if (scene.world.hero) scene.Put(scene.world.hero);
  if (scene.world.boss) scene.Put(scene.world.boss);
  if (setup.overlays) setup.overlays(scene);

  // Must come last: a part registered after this step would receive no links and be missing from
  // those of the others.
  LinkScene(scene, setup);
  return scene;
}

void UnlinkRecordFromPlayScene() {
  // Does nothing if no record was ever created. The next BuildPlayScene that includes the record
  // fills its links again.
  if (CharacterInfo* info = CharacterInfo::instance) {
    PlayScene none;
    // The null setup selects clearing, so the empty scene is never searched.
    Linker l(none, nullptr);
    l.Visit(info);
  }
}
