// GameManager: the play scene's composition root. At creation (Awake) it runs the play-scene
// initialisers of sixteen managers in a fixed order, each building its screens and day
// checks from the statics the title loader filled; before the first frame (Start) it fills
// the pass boards; at quit it leaves the public chat channel.
//
// The references are set by the play scene's composition (scenes/PlayScene.cpp); a manager a
// test leaves out on purpose is skipped, its step still counted in the order. Nothing is
// written to the store at quit.
#pragma once
#include <functional>
#include <string_view>

#include "engine/Object.h"

class ShopManager;
class ArtifactManager;
class UpgradeManager;
class InventoryManager;
class QuestManager;
class BuffManager;
class SummonManager;
class UISkillManager;
class PromotionManager;
class DragonAltarManager;
class DungeonManager;
class PassSystemManager;
class CollectionManager;
class PostManager;
class CharacterLevelRewardManager;
class ChatManager;
class OptionManager;

class GameManager : public engine::Component {
 public:
  ShopManager* _ShopManager = nullptr;
  ArtifactManager* _ArtifactManager = nullptr;
  UpgradeManager* _UpgradeManager = nullptr;
  InventoryManager* _InventoryManager = nullptr;
  QuestManager* _QuestManager = nullptr;
  BuffManager* _BuffManager = nullptr;
  SummonManager* _SummonManager = nullptr;
  UISkillManager* _UISkillManager = nullptr;
  PromotionManager* _PromotionManager = nullptr;
  DragonAltarManager* _DragonAltarManager = nullptr;
  DungeonManager* _DungeonManager = nullptr;
  PassSystemManager* _PassSystemManager = nullptr;
  CollectionManager* _CollectionManager = nullptr;
  PostManager* _PostManager = nullptr;
  CharacterLevelRewardManager* _LevelRewardManager = nullptr;
  ChatManager* _ChatManager = nullptr;
  OptionManager* _OptionManager = nullptr;

  // Sees each start-up step by name as it runs ("AwakInit_ShopData", ...); for diagnostics.
  static inline std::function<void(std::string_view)> onStartupStep;

  void Awake() override;
  void Start() override;
  // Quitting the app: leaves the public chat channel when it is connected.
  void OnApplicationQuit();
  void OnDestroy() override;

  void AwakeInit_All();
};
