// A headless play-scene slice for the inventory and reward tests: a memory store, the player
// record, the inventory with its links, the reward manager, the overlay service (toasts) and
// the sound service on the null backend, stand-ins that count quest counts.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/DungeonManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "economy/QuestManager.h"
#include "economy/RewardManager.h"
#include "economy/ShopManager.h"
#include "economy/SummonManager.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "growth/ArtifactManager.h"
#include "growth/CollectionManager.h"
#include "growth/CostumeManager.h"
#include "growth/InventoryManager.h"
#include "growth/UISkillManager.h"
#include "growth/UpgradeManager.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "ui/GlobalToast.h"
#include "ui/SoundManager.h"
#include "mainscreen/UIManager.h"

// Takes the quest manager's place through the inventory's link, so a test can see which quests an
// action counted. Combining 12 copies of ring 4 leaves (0, 4) and (1, 4) here: one count per
// quest, not one per item made.
struct TallyQuest : QuestManager {
  std::vector<std::pair<int, int>> counts;  // (type, index) per count of 1
  void IncreaseCount(int type, int index, int count) override {
    // A count of 3 appends three equal pairs; zero or less appends none. The base method is not
    // called.
    for (int i = 0; i < count; ++i) counts.emplace_back(type, index);
  }
};

// A row holds index, owned flag, copies and level, so this is item 0, owned, one copy, at level 0,
// which the screen shows as LV.1.
inline constexpr const char* kStartItems = R"({"d":[{"t":[0,1,1,0]}]})";

class InventoryScene : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::Random::ClearScript();
    platform::Random::Seed(7);
    // The item lists are static and outlive a scene, so without this one test's items would reach
    // the next.
    InventoryManager::ResetStatics();
    UIManager::iPopUpActiveCount = 0;
    host = std::make_unique<engine::HeadlessHost>();
  }
  void TearDown() override { host.reset(); }

  // A new player's lists as the title loader leaves them (store and memory).
  static void NewPlayerStore() {
    for (const TextProperty* p : {&DataManager::WEAPON_DATA, &DataManager::RING_DATA, &DataManager::NECKLASE_DATA})
      *p = kStartItems;
    // Build works from these memory copies, not the store, so a test that wants other items
    // replaces them between this call and Build.
    DataManager::weapon_data = DataManager::ring_data = DataManager::necklase_data = kStartItems;
    DataManager::EQUIP_WEAPON_INDEX = DataManager::EQUIP_RING_INDEX = DataManager::EQUIP_NECKLASE_INDEX = 0;
    DataManager::equip_weapon_index = DataManager::equip_ring_index = DataManager::equip_necklase_index = 0;
  }
  // The title loader's reads of the item keys.
  static void LoadFromStore() {
    // A stored value that fails its check arrives here as an empty string.
    DataManager::weapon_data = DataManager::WEAPON_DATA.get();
    DataManager::ring_data = DataManager::RING_DATA.get();
    DataManager::necklase_data = DataManager::NECKLASE_DATA.get();
    DataManager::equip_weapon_index = DataManager::EQUIP_WEAPON_INDEX;
    DataManager::equip_ring_index = DataManager::EQUIP_RING_INDEX;
    DataManager::equip_necklase_index = DataManager::EQUIP_NECKLASE_INDEX;
  }

  // Builds the managers; the inventory initialiser runs at once (as the composition root's).
  void Build() {
    {
      engine::BuildScope scope;
      toast = BuildGlobalToast();
      sound = BuildSoundManager();
      root = engine::GameObject::Create("Managers");
      player = root->AddComponent<CharacterInfo>();
      inventory = root->AddComponent<InventoryManager>();
      quest = root->AddComponent<TallyQuest>();
      summon = root->AddComponent<SummonManager>();
      reward = root->AddComponent<RewardManager>();
      artifact = root->AddComponent<ArtifactManager>();
      upgrade = root->AddComponent<UpgradeManager>();
      inventory->_QuestManager = quest;
      inventory->_SummonManager = summon;
      reward->_InventoryManager = inventory;
      reward->_CharacterInfo = player;
      reward->_ArtifactManager = artifact;
      reward->_UpgradeManager = upgrade;
    }
    // Runs after the toast and the links are in place, because a damaged list is reported by toast
    // during this call.
    inventory->AwakeInit_InventoryData();
    null = engine::Audio::Null();
    // Drops cues from building, so Played counts only what the test causes.
    if (null) null->played.clear();
  }

  void Step(int frames = 1) { host->Step(frames, kDt); }
  std::string ToastText() const { return toast && toast->Text_Toast ? toast->Text_Toast->text() : std::string(); }
  // Counts exact name matches, each adding 1; without a null backend the result is 0.
  int Played(const std::string& clip) const {
    int n = 0;
    if (null)
      for (auto& p : null->played) n += p.clip == clip;
    return n;
  }
  // Gives the live record: a write changes play at once but stores nothing. Needs Build first, a
  // kind of 0 to 2 and an index of 0 to 23, as the index is unchecked.
  static ITEM_DATA& Item(int kind, int index) {
    return (*InventoryManager::Items(kind))[static_cast<size_t>(index)];
  }
  // Sets the balance instead of adding: 17 and then 18 leaves 18.
  void Stones(int n) { player->CurrentEnchantStone(platform::BigInteger(n)); }

  std::unique_ptr<engine::HeadlessHost> host;
  // These pointers own nothing. They are null until Build, and after a host reset they must not be
  // used until Build fills them again.
  GlobalToast* toast = nullptr;
  SoundManager* sound = nullptr;
  engine::NullAudioBackend* null = nullptr;
  engine::GameObject* root = nullptr;
  CharacterInfo* player = nullptr;
  InventoryManager* inventory = nullptr;
  TallyQuest* quest = nullptr;
  SummonManager* summon = nullptr;
  RewardManager* reward = nullptr;
  ArtifactManager* artifact = nullptr;
  UpgradeManager* upgrade = nullptr;
};
