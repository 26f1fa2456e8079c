// A bare main screen for the UIManager tests: a memory store, a player record linked to the
// screen, eighteen dot objects, one label per field, and stand-ins that count what the
// per-frame tick tells the quest, mission and offline-reward owners.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/SaveDataManager.h"
#include "economy/MissionManager.h"
#include "economy/QuestManager.h"
#include "economy/RewardManager.h"
#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "growth/UpgradeManager.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/Statics.h"
#include "scenes/PlayScene.h"
#include "ui/BatterySafeModeManager.h"
#include "mainscreen/UIManager.h"

// Adds up the counts sent for type 0, index 5, then passes each call on, so the base class still
// handles it as usual.
struct CountingQuest : QuestManager {
  int playTimeCounts = 0;
  void IncreaseCount(int type, int index, int count) override {
    if (type == 0 && index == 5) playTimeCounts += count;
    QuestManager::IncreaseCount(type, index, count);
  }
};

// Adds up the values sent for type 1, index 4. Unlike CountingQuest, it does not forward to the
// base class, so these calls stop here.
struct CountingMission : MissionManager {
  int playTimeCounts = 0;
  void MissionCondtionApply(int type, int index, int val) override {
    if (type == 1 && index == 4) playTimeCounts += val;
  }
};

struct CountingReward : RewardManager {
  int heartbeats = 0;
  // A report of exactly 60 seconds adds 1 and any other length adds 1000, so a wrong interval
  // cannot pass for a right count: two correct calls give 2, one correct and one of 30 seconds
  // give 1001.
  void GameQuitOffLineTimeSet(int seconds) override { heartbeats += seconds == 60 ? 1 : 1000; }
};

class MainScreenTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  // GoogleTest runs this before each test body, so a test must call StoreRecord in its body, after
  // the statics are reset. The fixed seed makes random draws repeat from run to run.
  void SetUp() override {
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::Random::Seed(12345);
    engine::Time::timeScale = 1;
    platform::ResetAllStatics();
    host = std::make_unique<engine::HeadlessHost>();
  }
  void TearDown() override { host.reset(); }

  // Builds the screen; its start step runs on the first Step().
  void Build() {
    engine::BuildScope scope;
    // The record, a bare main screen and the owners its tick talks to; the rest is left out.
    PlaySceneSetup setup;
    setup.Only<CharacterInfo, UIManager, UpgradeManager>()
        .StandIn<QuestManager, CountingQuest>()
        .StandIn<MissionManager, CountingMission>()
        .StandIn<RewardManager, CountingReward>();
    setup.battleWorld = false;
    // Filled by the lambda below, which captures it by reference and runs inside BuildPlayScene.
    // The dots, labels and popup made after that call need it as their parent.
    engine::GameObject* root = nullptr;
    setup.screens = [&](PlayScene& s) {
      root = engine::GameObject::Create("Main");
      s.Put(engine::GameObject::Create("Screen", root)->AddComponent<UIManager>());
    };
    PlayScene scene = BuildPlayScene(setup);
    player = scene.get<CharacterInfo>();
    ui = scene.get<UIManager>();
    // static_cast checks nothing at run time: these three casts hold because the StandIn pairs
    // above name the same counting types. Change a pair and its cast together.
    quest = static_cast<CountingQuest*>(scene.get<QuestManager>());
    mission = static_cast<CountingMission*>(scene.get<MissionManager>());
    reward = static_cast<CountingReward*>(scene.get<RewardManager>());
    upgrade = scene.get<UpgradeManager>();
    // The dots start dark, so one found lit later was switched on after this loop.
    for (size_t i = 0; i < ui->obj_MenuNotice.size(); ++i) {
      ui->obj_MenuNotice[i] = engine::GameObject::Create("Dot" + std::to_string(i), root);
      ui->obj_MenuNotice[i]->SetActive(false);
    }
    // Copies root, so the lambda must be made after BuildPlayScene has set the pointer.
    auto label = [root](const char* name) { return engine::GameObject::Create(name, root)->AddComponent<engine::Text>(); };
    ui->text_UserLevel = {label("Level"), label("Level2")};
    ui->text_UserExp = label("Exp");
    ui->text_UserNickName = label("Nick");
    ui->image_UserExp = engine::GameObject::Create("ExpBar", root)->AddComponent<engine::Image>();
    ui->text_gold = {label("Gold"), label("Gold2")};
    ui->text_ruby = {label("Ruby")};
    ui->text_sapphire = {label("Sapphire")};
    ui->text_enchantstone = {label("EnchantStone")};
    ui->text_dragoncrystal = {label("DragonCrystal")};
    ui->text_mileage = {label("Mileage")};
    ui->text_medal = {label("Medal")};
    popup = engine::GameObject::Create("SaverPopup", root);
    popup->SetActive(false);
    ui->obj_BatterySafeModePopUp = popup;
    lock = engine::GameObject::Create("AltarLock", root);
    ui->obj_DragonAtlarMenuBtnLock = lock;
  }

  // A returning player's stored record (as the title loader leaves it).
  static void StoreRecord(int level, const char* exp, const char* gold) {
    DataManager::PLAYER_LEVEL = level;
    DataManager::PLAYER_EXP = exp;
    DataManager::PLAYER_GOLD = gold;
    // Walks pointers rather than copies, so each write reaches the DataManager property itself.
    for (const TextProperty* p : {&DataManager::PLAYER_RUBY, &DataManager::PLAYER_SAPPHIRE,
                                  &DataManager::PLAYER_ENCHANTSTONE, &DataManager::PLAYER_DRAGONCRYSTAL,
                                  &DataManager::PLAYER_MILEAGE, &DataManager::PLAYER_MEDAL})
      *p = "0";
  }

  // Reads the dot's own flag, so a hidden parent does not make it false. Build must have run, and
  // the index is not checked.
  bool Lit(int i) const { return ui->obj_MenuNotice[static_cast<size_t>(i)]->activeSelf(); }
  std::vector<int> LitDots() const {
    std::vector<int> out;
    // The bound must match the size of obj_MenuNotice. Indices come out in ascending order, so a
    // test compares them with a sorted list.
    for (int i = 0; i < 18; ++i)
      if (Lit(i)) out.push_back(i);
    return out;
  }
  void Step(int frames = 1) { host->Step(frames, kDt); }

  // The raw pointers below own nothing: they are null until Build sets them and are not for use
  // after TearDown drops the host.
  std::unique_ptr<engine::HeadlessHost> host;
  CharacterInfo* player = nullptr;
  UIManager* ui = nullptr;
  CountingQuest* quest = nullptr;
  CountingMission* mission = nullptr;
  CountingReward* reward = nullptr;
  UpgradeManager* upgrade = nullptr;
  engine::GameObject* popup = nullptr;
  engine::GameObject* lock = nullptr;
};
