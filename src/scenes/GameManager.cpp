/*
 * Drives the play scene's managers through the engine's component callbacks, handling each step as
 * a name, a manager pointer and a member function. The name goes to the start-up hook first, then
 * the function runs if the pointer is set. Awake and Start use this path; quitting and destruction
 * do not, and report no step. Destruction passes through the quit handler only when the app is
 * closing, so a mere scene change takes a shorter route.
 */
#include "scenes/GameManager.h"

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
#include "platform/GameService.h"
#include "online/PostManager.h"
#include "platform/Device.h"
#include "ui/OptionManager.h"
#include "mainscreen/UIManager.h"
#include "scenes/PlayScene.h"

namespace {

// An empty std::function throws when called, so the hook is tested first; with none set, a step
// goes unreported.
void Step(std::string_view name) {
  if (GameManager::onStartupStep) GameManager::onStartupStep(name);
}

// Reporting comes before the null test and before the call, so the last name seen belongs to the
// step now running. M is deduced from both the pointer and the member function, so the two must
// name the same class.
template <class M>
void Init(M* m, std::string_view name, void (M::*fn)()) {
  Step(name);
  if (m) (m->*fn)();
}

}  // namespace

// The names are plain literals, not derived from the functions: renaming an initialiser leaves its
// reported name unchanged.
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
  Init(_OptionManager, "AwakeInit_OptionData", &OptionManager::AwakeInit_OptionData);
  Init(_DragonAltarManager, "AwakInit_DragonAltarData", &DragonAltarManager::AwakInit_DragonAltarData);
  Init(_DungeonManager, "AwakeInit_DungeonData", &DungeonManager::AwakeInit_DungeonData);
  Init(_PassSystemManager, "AwakeInit_PassSystemData", &PassSystemManager::AwakeInit_PassSystemData);
  Init(_CollectionManager, "AwakeInit_CollectionData", &CollectionManager::AwakeInit_CollectionData);
  Init(_PostManager, "AwakeInit_PostData", &PostManager::AwakeInit_PostData);
  Init(_LevelRewardManager, "AwakeInit_LevelRewardData", &CharacterLevelRewardManager::AwakeInit_LevelRewardData);
}

void GameManager::Awake() { AwakeInit_All(); }

// The pass manager's second step; its first ran in Awake.
void GameManager::Start() {
  Init(_PassSystemManager, "StartInit_PassSystemData", &PassSystemManager::StartInit_PassSystemData);
}

void GameManager::OnApplicationQuit() {
  // The service knows whether the channel is still joined; the flag may lag behind it.
  if (_ChatManager && platform::Service().ChatConnected(platform::ChatChannelType::Public)) _ChatManager->ChatLeaveTry();
}

// The chat leave depends on a requested quit, while the unlinking runs on every destruction, after
// it.
void GameManager::OnDestroy() {
  if (platform::Device::QuitRequested()) OnApplicationQuit();
  UnlinkRecordFromPlayScene();
}
