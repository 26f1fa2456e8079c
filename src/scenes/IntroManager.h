// IntroManager: the title scene's state loader. Each time the title scene starts it fills the
// play-scene managers' statics from the preference store (sixteen loaders in a fixed order),
// creates the starting state of a new player, clears the transient battle and screen flags
// an earlier visit to the play scene may have left set, and starts the title music. After a
// cloud restore rewrote the store, IntroDataSet runs the same load again (no music).
//
// Each loader replaces its tables whole. Statics of managers that do not exist yet are
// loaded by their own loaders once those managers land. Stage loads before collection (the
// first-costume grant reads the clear index).
#pragma once
#include "engine/Object.h"

class IntroManager : public engine::Component {
 public:
  // The starting item of each equipment kind: item 0, owned, one copy, not upgraded.
  static constexpr const char* kStartItemText = "{\"d\":[{\"t\":[0,1,1,0]}]}";

  void Start() override;
  void IntroDataSet();

  static void AwakeInit_All();
  static void StaticInit();

  static void AwakeInit_PlayerData();
  static void AwakeInit_ShopData();
  static void AwakeInit_ArtifactData();
  static void AwakeInit_UpgradeData();
  static void AwakeInit_InventoryData();
  static void AwakeInit_BuffData();
  static void AwakeInit_SummonData();
  static void AwakeInit_PromotionData();
  static void AwakeInit_DragonAltarData();
  static void AwakeInit_DungeonData();
  static void AwakeInit_PassSystemData();
  static void AwakeInit_StageData();
  static void AwakeInit_CollectionData();
  static void AwakeInit_MissionData();
  static void AwakeInit_CharacterLevelRewardData();
  static void AwakeInit_CostumeData();

 private:
  static void NewPlayerSet();
};
