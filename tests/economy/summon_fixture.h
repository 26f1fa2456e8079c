// A headless summon slice: the inventory scene of the growth tests plus the summon and table
// managers with their whole screen (cards, popups, board), the buff manager for the no-ads
// purchase, a mission stand-in that tallies, the scripted service, clock and ads.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "battle/BuffManager.h"
#include "economy/MissionManager.h"
#include "economy/ProbabilityTableManager.h"
#include "economy/SummonManager.h"
#include "economy/SummonScreen.h"
#include "growth/inventory_fixture.h"
#include "platform/Device.h"
#include "platform/GameService.h"
#include "platform/Log.h"
#include "platform/ScriptedGameService.h"
#include "platform/ScriptedRewardedAds.h"
#include "platform/Statics.h"
#include "ui/Style.h"

struct SummonTallyMission : MissionManager {
  std::vector<std::pair<int, int>> counts;  // (type, index) per count of 1
  void MissionCondtionApply(int type, int index, int val) override {
    for (int i = 0; i < val; ++i) counts.emplace_back(type, index);
  }
  int Count(int type, int index) const {
    int n = 0;
    for (auto& c : counts) n += c.first == type && c.second == index;
    return n;
  }
};

class SummonScene : public InventoryScene {
 protected:
  static constexpr int64_t kDay1 = 1798372800;  // 2026-12-27 12:00 UTC

  void SetUp() override {
    InventoryScene::SetUp();
    platform::ResetAllStatics();
    NewPlayerStore();
    for (const TextProperty* p : {&DataManager::PLAYER_GOLD, &DataManager::PLAYER_RUBY, &DataManager::PLAYER_EXP})
      *p = "0";
    auto s = std::make_unique<platform::ScriptedGameService>();
    service = s.get();
    service->SetServerTime(kDay1);
    platform::SetService(std::move(s));
    auto ad = std::make_unique<platform::ScriptedRewardedAds>();
    ads = ad.get();
    platform::SetAds(std::move(ad));
    platform::Device::SetNowUnix(kDay1);
    platform::SetLogCapture(true);
  }
  void TearDown() override {
    InventoryScene::TearDown();
    platform::SetService(nullptr);
    platform::SetAds(nullptr);
    platform::SetLogCapture(false);
    platform::Device::UseRealClock();
    platform::Random::ClearScript();
  }
  // Builds the slice and runs the summon initialiser (as the composition root would).
  void BuildSummon() {
    Build();
    {
      engine::BuildScope scope;
      table = root->AddComponent<ProbabilityTableManager>();
      mission = root->AddComponent<SummonTallyMission>();
      buff = root->AddComponent<BuffManager>();
      summon->_ProbabilityTableManager = table;
      summon->_InventoryManager = inventory;
      summon->_ArtifactManager = artifact;
      summon->_QuestManager = quest;
      summon->_MissionManager = mission;
      table->_SummonManager = summon;
      table->_RewardManager = reward;
      table->_MissionManager = mission;
      table->_InventoryManager = inventory;
      reward->_BuffManager = buff;
      popups = engine::CreateCanvas("PopupCanvas", Style::kOrderPopup);
      BuildSummonScreen(summon, table, popups);
    }
    summon->AwakeInit_SummonData();
  }
  void Rubies(int n) { player->CurrentRuby(platform::BigInteger(n)); }
  platform::BigInteger Ruby() const { return player->CurrentRuby(); }
  // Steps until no batch runs (at most `seconds` of game time).
  void Settle(float seconds = 10) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && (summon->bEquipSummonComplete || summon->bArtifactSummonComplete); ++i)
      Step();
  }
  // Frames with the main screen's summon tick.
  void Tick(int frames) {
    for (int i = 0; i < frames; ++i) {
      Step();
      summon->SummonUpdate();
    }
  }
  int Owned(int kind) const {
    int n = 0;
    for (const ITEM_DATA& d : *InventoryManager::Items(kind)) n += d.iAmount;
    return n;
  }
  int ShownCards() const {
    int n = 0;
    for (Summon_ItemInfo* c : summon->summon_EquipItemInfos) n += c->gameObject->activeSelf();
    return n;
  }
  std::string Slot(int k) const { return summon->text_SummonAdsLimit[static_cast<size_t>(k)]->text(); }

  platform::ScriptedGameService* service = nullptr;
  platform::ScriptedRewardedAds* ads = nullptr;
  ProbabilityTableManager* table = nullptr;
  SummonTallyMission* mission = nullptr;
  BuffManager* buff = nullptr;
  engine::GameObject* popups = nullptr;
};
