// A headless slice for the promotion, altar, collection, costume and milestone tests: a memory
// store, the player record, the five managers with their links, the reward manager, the toast
// service, the confirmation popup and a main screen that records its red dots.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "economy/RewardManager.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "growth/CharacterLevelRewardManager.h"
#include "growth/CollectionManager.h"
#include "growth/CostumeManager.h"
#include "growth/DragonAltarManager.h"
#include "growth/InventoryManager.h"
#include "growth/PromotionManager.h"
#include "ui/CommonPopUpManager.h"
#include "mainscreen/UIManager.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "ui/GlobalToast.h"
#include "ui/SoundManager.h"

// Keeps the last state sent for each dot index, so a test can ask about a dot without any screen
// objects.
struct DotUI : UIManager {
  std::map<int, bool> dots;
  void NoticeSet(int index, bool enable) override { dots[index] = enable; }
  // Looks the index up with find, so asking adds no entry; a dot that was never set reads as off.
  bool Dot(int i) const {
    auto it = dots.find(i);
    return it != dots.end() && it->second;
  }
};

// A test puts saved values or static fields in place first, then calls Build, then Init where it
// needs the managers' loading step, and then drives the handlers. Changing stored data after Init
// does not stand in for a load.
class GrowthIIScene : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    // Each test starts from reset settings, an empty store and seed 11, so random rolls repeat
    // from run to run.
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::Random::ClearScript();
    platform::Random::Seed(11);
    host = std::make_unique<engine::HeadlessHost>();
  }
  void TearDown() override { host.reset(); }

  void Build() {
    {
      // The inner braces keep the scope open until the last link between managers is set, and
      // close it before the audio backend is fetched.
      engine::BuildScope scope;
      toast = BuildGlobalToast();
      sound = BuildSoundManager();
      root = engine::GameObject::Create("Managers");
      player = root->AddComponent<CharacterInfo>();
      ui = root->AddComponent<DotUI>();
      popup = root->AddComponent<CommonPopUpManager>();
      inventory = root->AddComponent<InventoryManager>();
      reward = root->AddComponent<RewardManager>();
      promotion = root->AddComponent<PromotionManager>();
      altar = root->AddComponent<DragonAltarManager>();
      collection = root->AddComponent<CollectionManager>();
      costume = root->AddComponent<CostumeManager>();
      levelReward = root->AddComponent<CharacterLevelRewardManager>();
      reward->_CharacterInfo = player;
      reward->_InventoryManager = inventory;
      reward->_CollectionManager = collection;
      promotion->_CharacterInfo = altar->_CharacterInfo = collection->_CharacterInfo = player;
      costume->_CharacterInfo = levelReward->_CharacterInfo = player;
      promotion->_UIManager = altar->_UIManager = collection->_UIManager = costume->_UIManager = ui;
      levelReward->_UIManager = ui;
      collection->_RewardManager = levelReward->_RewardManager = reward;
      collection->_InventoryManager = inventory;
      popup->_PromotionManager = promotion;
      popup->_DragonAltarManager = altar;
    }
    null = engine::Audio::Null();
    // Sounds from Build are dropped here, so Played counts from Init onwards; a test can therefore
    // check that loading is silent.
    if (null) null->played.clear();
  }
  // The play scene's initialisers, in the composition root's order.
  void Init() {
    // Kept apart from Build because CollectionClaims works on static fields it sets itself and
    // skips this loading step.
    promotion->AwakeInit_PromotionData();
    altar->AwakInit_DragonAltarData();
    collection->AwakeInit_CollectionData();
    levelReward->AwakeInit_LevelRewardData();
  }

  void Step(int frames = 1) { host->Step(frames, kDt); }
  // Rounds a part frame up and leaves whole counts alone: 3.0 s gives 180.999, cut to 180, and
  // 0.11 s gives 7.599, cut to 7.
  static int FramesFor(float seconds) { return static_cast<int>(seconds * 60.0f + 0.999f); }
  std::string ToastText() const { return toast && toast->Text_Toast ? toast->Text_Toast->text() : std::string(); }
  void ClearToast() {
    if (toast && toast->Text_Toast) toast->Text_Toast->SetText("");
  }
  // Matches plays by clip name and returns 0 when the backend or the clip is null.
  int Played(const engine::AudioClip* clip) const {
    int n = 0;
    if (null && clip)
      for (auto& p : null->played) n += p.clip == clip->name;
    return n;
  }
  // Replaces the balance and does not add to it: after 19 and then 1000, the player holds 1000.
  void Sapphires(int n) { player->CurrentSappahire(platform::BigInteger(n)); }
  int SapphiresLeft() const { return std::stoi(player->CurrentSappahire().ToString()); }

  std::unique_ptr<engine::HeadlessHost> host;
  // Plain pointers that the fixture does not delete. They are null until Build runs, and
  // CollectionClaims uses a null root to tell that nothing is built yet.
  GlobalToast* toast = nullptr;
  SoundManager* sound = nullptr;
  engine::NullAudioBackend* null = nullptr;
  engine::GameObject* root = nullptr;
  CharacterInfo* player = nullptr;
  DotUI* ui = nullptr;
  CommonPopUpManager* popup = nullptr;
  InventoryManager* inventory = nullptr;
  RewardManager* reward = nullptr;
  PromotionManager* promotion = nullptr;
  DragonAltarManager* altar = nullptr;
  CollectionManager* collection = nullptr;
  CostumeManager* costume = nullptr;
  CharacterLevelRewardManager* levelReward = nullptr;
};
