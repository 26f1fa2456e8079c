// A headless play scene for the battle world tests: a fresh memory store, a seeded random
// source, a new player (level 1, nothing owned), the stage loop, the enemy pool, the world, and
// stand-ins for the neighbours that only record what battle tells them.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battle/BattleWorldScreen.h"
#include "scenes/PlayScene.h"
#include "battle/BossController.h"
#include "battle/CharacterController.h"
#include "battle/DungeonManager.h"
#include "battle/EnemyContainer.h"
#include "battle/EnemyController.h"
#include "battle/SkillManager.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "economy/MissionManager.h"
#include "economy/PassSystemManager.h"
#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "growth/CollectionManager.h"
#include "growth/InventoryManager.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/Statics.h"
#include "ui/BatterySafeModeManager.h"
#include "mainscreen/UIManager.h"

// Records every mission count with the stage it came in: kills (1, 2) and stage clears (1, 1).
struct TallyMission : MissionManager {
  std::map<int, int> killsAtStage;   // stage index -> normal kills paid there
  std::vector<int> bossClearStages;  // stage index beaten, per boss kill
  void MissionCondtionApply(int type, int index, int val) override {
    if (type == 1 && index == 2) killsAtStage[StageManager::iStageIndex] += val;
    if (type == 1 && index == 1) bossClearStages.push_back(StageManager::iStageIndex - 1);
  }
};

struct TallyUI : UIManager {
  std::vector<int> dotsLit;
  void NoticeSet(int index, bool enable) override {
    if (enable) dotsLit.push_back(index);
  }
};

struct TallyPass : PassSystemManager {
  int stageNotices = 0;
  void LevelPassNotice() override {}
  void StagePassNotice() override { ++stageNotices; }
};

// Static state back at a new start, with the hero's walk primed so the first step spawns a wave.
// The stored-value mirrors stay: tests set them as the player's save before a rebuild.
inline void ResetBattleStatics() {
  platform::ResetAllStaticsBut({"DataManager"});
  CharacterController::fCharacterMoveDistance = 999;
  engine::Time::timeScale = 1;
}

class BattleScene : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override { Start(12345, true); }

  // Builds the scene from a fresh store; `autoBoss` as the stored "BOSS_AUTO".
  void Start(uint64_t seed, bool autoBoss) {
    host.reset();
    host = std::make_unique<engine::HeadlessHost>();
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::Random::ClearScript();
    platform::Random::Seed(seed);
    ResetBattleStatics();
    DataManager::BOSS_AUTO = autoBoss ? 1 : 0;
    DataManager::PLAYER_LEVEL = 1;
    Build();
  }

  // The battle world and its neighbours; the other managers are left out.
  void Build() {
    engine::BuildScope scope;
    PlaySceneSetup setup;
    setup.Only<CharacterInfo, StageManager, EnemyContainer, DungeonManager, InventoryManager, SkillManager,
               CharacterController, EnemyController, BossController>()
        .StandIn<MissionManager, TallyMission>()
        .StandIn<UIManager, TallyUI>()
        .StandIn<PassSystemManager, TallyPass>();
    PlayScene scene = BuildPlayScene(setup);
    player = scene.get<CharacterInfo>();
    player->current_level = 1;
    stage = scene.get<StageManager>();
    container = scene.get<EnemyContainer>();
    missions = static_cast<TallyMission*>(scene.get<MissionManager>());
    ui = static_cast<TallyUI*>(scene.get<UIManager>());
    passes = static_cast<TallyPass*>(scene.get<PassSystemManager>());
    dungeon = scene.get<DungeonManager>();
    inventory = scene.get<InventoryManager>();
    skills = scene.get<SkillManager>();
    world = scene.world;
    hero = world.hero;
    boss = world.boss;
  }

  // A new player's items, as the title loader leaves them: weapon, ring and necklace 0 owned
  // and equipped (without this the item lists are not built and every item effect reads 0).
  void NewPlayerItems() {
    for (std::string* list : {&DataManager::weapon_data, &DataManager::ring_data, &DataManager::necklase_data})
      *list = R"({"d":[{"t":[0,1,1,0]}]})";
    DataManager::equip_weapon_index = DataManager::equip_ring_index = DataManager::equip_necklase_index = 0;
    inventory->AwakeInit_InventoryData();
  }

  void Step(int frames = 1) { host->Step(frames, kDt); }
  void StepSeconds(float s) { host->StepSeconds(s, kDt); }

  // An enemy of kind 0 made by the pool and placed `ahead` units in front of the hero.
  EnemyController* SpawnAhead(float ahead, float dy = 0) {
    container->EnemyCreate(0);
    EnemyController* e = container->list_Enemy.back();
    engine::Vec2 h = hero->trs_Character->position();
    e->trs_Enemy->SetPosition({h.x + ahead, h.y + dy});
    return e;
  }

  std::unique_ptr<engine::HeadlessHost> host;
  CharacterInfo* player = nullptr;
  StageManager* stage = nullptr;
  EnemyContainer* container = nullptr;
  TallyMission* missions = nullptr;
  TallyUI* ui = nullptr;
  TallyPass* passes = nullptr;
  DungeonManager* dungeon = nullptr;
  InventoryManager* inventory = nullptr;
  SkillManager* skills = nullptr;
  BattleWorld world;
  CharacterController* hero = nullptr;
  BossController* boss = nullptr;
};
