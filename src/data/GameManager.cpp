/*
 * Builds the play scene's managers on one object, links them to each other and to the player
 * record, and starts them in a fixed order. BuildGameSceneManagers comes first and creates and
 * links the components; WireGameSceneManagers adds the screen manager once it is known;
 * GameManager's Awake and Start then run the initialisers through the stored pointers. The player
 * record lives longer than the scene, so it is reused when one exists, linked anew at each build
 * and unlinked when GameManager is destroyed.
 */
#include "data/GameManager.h"

#include "battle/BuffManager.h"
#include "battle/DungeonManager.h"
#include "battle/EnemyContainer.h"
#include "battle/QuickSlotSkillManager.h"
#include "battle/SkillManager.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "economy/MissionManager.h"
#include "economy/PassSystemManager.h"
#include "economy/QuestManager.h"
#include "economy/RewardManager.h"
#include "economy/ShopManager.h"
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
#include "platform/Device.h"
#include "ui/OptionManager.h"
#include "ui/UIManager.h"

namespace {

// The hook is optional: with none set, startup runs silently.
void Step(std::string_view name) {
  if (GameManager::onStartupStep) GameManager::onStartupStep(name);
}

// Reports the step before looking at the pointer, so the hook hears the same sequence of names
// whether or not a manager is present, and the last name heard is the step that was running if
// startup stops. A null manager is passed over without an error.
template <class M>
void Init(M* m, std::string_view name, void (M::*fn)()) {
  Step(name);
  if (m) (m->*fn)();
}

}  // namespace

// Runs the initialisers one after another in this fixed order, each finishing before the next
// begins. A new manager with data to load needs its own line here as well as its pointer set in
// BuildGameSceneManagers; without the pointer its step is reported but does nothing.
void GameManager::AwakeInit_All() {
  Init(_ShopManager, "AwakInit_ShopData", &ShopManager::AwakInit_ShopData);
  Init(_ArtifactManager, "AwakeInit_ArtifactData", &ArtifactManager::AwakeInit_ArtifactData);
  Init(_UpgradeManager, "AwakeInit_UpgradeData", &UpgradeManager::AwakeInit_UpgradeData);
  Init(_InventoryManager, "AwakeInit_InventoryData", &InventoryManager::AwakeInit_InventoryData);
  Init(_QuestManager, "AwakeInit_QuestData", &QuestManager::AwakeInit_QuestData);
  Init(_BuffManager, "AwakeInit_BuffData", &BuffManager::AwakeInit_BuffData);
  Init(_SummonManager, "AwakeInit_SummonData", &SummonManager::AwakeInit_SummonData);
  Init(_UISkillManager, "AwakeInit_UISkillManagerData", &UISkillManager::AwakeInit_UISkillManagerData);
  Init(_PromotionManager, "AwakeInit_PromotionData", &PromotionManager::AwakeInit_PromotionData);
  // The option initialiser is called without an object, so Init cannot take it; the step is
  // reported by hand to keep the sequence of names complete.
  Step("AwakeInit_OptionData");
  OptionManager::AwakeInit_OptionData();
  Init(_DragonAltarManager, "AwakInit_DragonAltarData", &DragonAltarManager::AwakInit_DragonAltarData);
  Init(_DungeonManager, "AwakeInit_DungeonData", &DungeonManager::AwakeInit_DungeonData);
  Init(_PassSystemManager, "AwakeInit_PassSystemData", &PassSystemManager::AwakeInit_PassSystemData);
  Init(_CollectionManager, "AwakeInit_CollectionData", &CollectionManager::AwakeInit_CollectionData);
  Init(_PostManager, "AwakeInit_PostData", &PostManager::AwakeInit_PostData);
  Init(_LevelRewardManager, "AwakeInit_LevelRewardData", &CharacterLevelRewardManager::AwakeInit_LevelRewardData);
}

void GameManager::Awake() { AwakeInit_All(); }

// A second phase for the pass manager, separate from its Awake step, which AwakeInit_All runs near
// the end of its list.
void GameManager::Start() {
  Init(_PassSystemManager, "StartInit_PassSystemData", &PassSystemManager::StartInit_PassSystemData);
}

void GameManager::OnApplicationQuit() {
  // Leaves the chat only while connected; without a chat manager or a connection there is nothing
  // to do.
  if (_ChatManager && _ChatManager->bChatConnected) _ChatManager->ChatLeaveTry();
}

void GameManager::OnDestroy() {
  // A scene torn down because the application is quitting also leaves the chat; an ordinary scene
  // change does not.
  if (platform::Device::QuitRequested()) OnApplicationQuit();
  // The player record outlives the play scene: drop its links to this scene's managers.
  if (CharacterInfo* info = CharacterInfo::instance) {
    // Each link the record holds to a scene manager must be cleared here, including the two that
    // BuildGameSceneManagers does not set, or the record would keep a pointer to a destroyed
    // manager. Code using the record between scenes therefore finds null links. This clears
    // whatever links are present, so the old scene has to be gone before the next one is linked.
    info->_InventoryManager = nullptr;
    info->_UpgradeManager = nullptr;
    info->_CharacterController = nullptr;
    info->_UISkillManager = nullptr;
    info->_UIQuickSlotManager = nullptr;
    info->_StageManager = nullptr;
    info->_UIManager = nullptr;
    info->_PassSystemManager = nullptr;
    info->_MissionManager = nullptr;
    info->_DungeonManager = nullptr;
    info->_QuestManager = nullptr;
    info->_LevelRewardManager = nullptr;
  }
}

// ---- Composition.

namespace {

// Finds the one player record or creates it. The instance pointer is set only in the record's
// Awake, so a record that exists but has not yet woken is looked for by name among the root
// objects. Only when both fail is a new one made, and it is marked to survive scene loads.
CharacterInfo* PersistentRecord() {
  if (CharacterInfo::instance) return CharacterInfo::instance;
  for (engine::GameObject* r : engine::RootObjects())
    if (!r->destroyed() && r->name == "CharacterInfo")
      if (auto* c = r->GetComponent<CharacterInfo>()) return c;  // created earlier in this build
  engine::GameObject* obj = engine::GameObject::Create("CharacterInfo");
  engine::DontDestroyOnLoad(obj);
  return obj->AddComponent<CharacterInfo>();
}

}  // namespace

// Creates every component first and links them afterwards, so the links can point both ways
// without regard to creation order. The result leaves the screen manager to be filled in by the
// caller before WireGameSceneManagers.
GameSceneManagers BuildGameSceneManagers() {
  GameSceneManagers m;
  m.root = engine::GameObject::Create("GameManager");
  engine::GameObject* r = m.root;
  m.player = PersistentRecord();
  m.shop = r->AddComponent<ShopManager>();
  m.artifact = r->AddComponent<ArtifactManager>();
  m.upgrade = r->AddComponent<UpgradeManager>();
  m.inventory = r->AddComponent<InventoryManager>();
  m.quest = r->AddComponent<QuestManager>();
  m.buff = r->AddComponent<BuffManager>();
  m.summon = r->AddComponent<SummonManager>();
  m.skillScreen = r->AddComponent<UISkillManager>();
  m.promotion = r->AddComponent<PromotionManager>();
  m.dragonAltar = r->AddComponent<DragonAltarManager>();
  m.dungeon = r->AddComponent<DungeonManager>();
  m.pass = r->AddComponent<PassSystemManager>();
  m.collection = r->AddComponent<CollectionManager>();
  m.post = r->AddComponent<PostManager>();
  m.levelReward = r->AddComponent<CharacterLevelRewardManager>();
  m.mission = r->AddComponent<MissionManager>();
  m.reward = r->AddComponent<RewardManager>();
  m.chat = r->AddComponent<ChatManager>();
  m.costume = r->AddComponent<CostumeManager>();
  m.skills = r->AddComponent<SkillManager>();
  m.quickSlots = r->AddComponent<QuickSlotSkillManager>();
  m.container = r->AddComponent<EnemyContainer>();
  m.stage = r->AddComponent<StageManager>();
  // Last, so every manager above exists when the initialisers run.
  m.game = r->AddComponent<GameManager>();

  // These pointers must be set before GameManager's Awake runs, since Init skips a null manager
  // and its data would stay uninitialised.
  GameManager* g = m.game;
  g->_ShopManager = m.shop;
  g->_ArtifactManager = m.artifact;
  g->_UpgradeManager = m.upgrade;
  g->_InventoryManager = m.inventory;
  g->_QuestManager = m.quest;
  g->_BuffManager = m.buff;
  g->_SummonManager = m.summon;
  g->_UISkillManager = m.skillScreen;
  g->_PromotionManager = m.promotion;
  g->_DragonAltarManager = m.dragonAltar;
  g->_DungeonManager = m.dungeon;
  g->_PassSystemManager = m.pass;
  g->_CollectionManager = m.collection;
  g->_PostManager = m.post;
  g->_LevelRewardManager = m.levelReward;
  g->_ChatManager = m.chat;

  // The container and the stage point at each other, which is possible only because both already
  // exist.
  m.container->_StageManager = m.stage;
  m.container->_SkillManager = m.skills;
  m.stage->_EnemyContainer = m.container;
  m.stage->_SkillManager = m.skills;
  m.stage->_DungeonManager = m.dungeon;
  m.stage->_InventoryManager = m.inventory;

  // Equipment and rewards.
  m.inventory->_QuestManager = m.quest;
  m.inventory->_SummonManager = m.summon;
  m.inventory->_CollectionManager = m.collection;
  RewardManager* rw = m.reward;
  rw->_InventoryManager = m.inventory;
  rw->_EnemyContainer = m.container;
  rw->_UISkillManager = m.skillScreen;
  rw->_CharacterInfo = m.player;
  rw->_BuffManager = m.buff;
  rw->_PassSystemManager = m.pass;
  rw->_CollectionManager = m.collection;
  rw->_UpgradeManager = m.upgrade;
  rw->_ArtifactManager = m.artifact;

  // The record may come from an earlier scene with its links cleared, so they are set again at
  // every build. The screen manager's link waits for WireGameSceneManagers.
  CharacterInfo* p = m.player;
  p->_InventoryManager = m.inventory;
  p->_UpgradeManager = m.upgrade;
  p->_UISkillManager = m.skillScreen;
  p->_UIQuickSlotManager = m.quickSlots;
  p->_StageManager = m.stage;
  p->_PassSystemManager = m.pass;
  p->_MissionManager = m.mission;
  p->_DungeonManager = m.dungeon;
  p->_QuestManager = m.quest;
  p->_LevelRewardManager = m.levelReward;
  return m;
}

// Call this after BuildGameSceneManagers and once m.ui is set; a null m.ui is simply stored as a
// null link.
void WireGameSceneManagers(GameSceneManagers& m) {
  if (m.player) m.player->_UIManager = m.ui;
  if (m.inventory) m.inventory->_UIManager = m.ui;
}
