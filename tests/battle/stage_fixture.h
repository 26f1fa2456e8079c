// A headless battle scene for the stage-loop tests: the pool with its enemies, the boss, the
// stage manager with its screens, and a dungeon manager that records the handlers called.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BossController.h"
#include "battle/CharacterController.h"
#include "battle/SkillManager.h"
#include "ui/BatterySafeModeManager.h"
#include "battle/DungeonManager.h"
#include "battle/EnemyContainer.h"
#include "battle/EnemyController.h"
#include "battle/StageManager.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "scenes/PlayScene.h"

// Stands in for the real dungeon manager so that a test can see which handler the stage code
// chose. Each override records its own name and clears the challenge flag of its kind; no rewards
// or scene changes follow.
class RecordingDungeon : public DungeonManager {
 public:
  std::vector<std::string> calls;
  void AdventureBattleFailed() override { End("AdventureBattleFailed", StageManager::bAdventureChallengeFlag); }
  void DragonBattleSuccess() override { End("DragonBattleSuccess", StageManager::bDragonChallengeFlag); }
  void DragonBattleFailed() override { End("DragonBattleFailed", StageManager::bDragonChallengeFlag); }
  void DragonKingsRoomBattleFailed() override {
    End("DragonKingsRoomBattleFailed", StageManager::bDragonKingsRommChallengeFlag);
  }
  void MountainDestroydSuccess() override { End("MountainDestroydSuccess", StageManager::bMountainDestroydChallengeFlag); }
  void MountainDestroydFailed() override { End("MountainDestroydFailed", StageManager::bMountainDestroydChallengeFlag); }
  void TrainingGroundBattleFailed() override {
    End("TrainingGroundBattleFailed", StageManager::bTrainingGroundChallengeFlag);
  }

 private:
  // The flag is taken by reference, so clearing it here changes the StageManager static that the
  // tests watch.
  void End(const char* name, bool& flag) {
    calls.push_back(name);
    flag = false;
  }
};

// Both stage numbers count from 0, so stageIndex 3 is shown as stage 4. A clearIndex of 0 stands
// for nothing cleared yet.
struct StageSceneOptions {
  int poolSize = 20;
  int stageIndex = 0;
  int clearIndex = 0;
  bool bossAuto = false;
};

// Building the object is the whole set-up: after the constructor the scene is ready to step. The
// host is a value member declared first, so it exists before the constructor body creates any
// object. The other pointers are borrowed from the scene.
class StageScene {
 public:
  engine::HeadlessHost host;
  StageManager* sm = nullptr;
  EnemyContainer* pool = nullptr;
  BossController* boss = nullptr;
  RecordingDungeon* dungeon = nullptr;
  std::vector<EnemyController*> enemies;
  engine::GameObject* root = nullptr;

  explicit StageScene(StageSceneOptions o = {}) {
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::Random::Seed(99);
    DataManager::BOSS_AUTO = o.bossAuto ? 1 : 0;
    // The static stage values are set before the scene is built, so the managers start from them.
    StageManager::iStageIndex = o.stageIndex;
    StageManager::iStageClearIndex = o.clearIndex;
    engine::BuildScope scope;
    // The stage loop, the pool and a recording dungeon; bare enemies and a boss stand for the
    // world (no hero), and every other manager is left out.
    PlaySceneSetup setup;
    setup.Only<StageManager, EnemyContainer, EnemyController, BossController>().StandIn<DungeonManager, RecordingDungeon>();
    // The lambda reads the options by reference, so it may run only while this constructor does.
    setup.customWorld = [&](PlayScene& s) {
      BattleWorld w;
      w.root = engine::GameObject::Create("Battle");
      w.container = s.get<EnemyContainer>();
      for (int i = 0; i < o.poolSize; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Enemy" + std::to_string(i), w.root);
        w.enemies.push_back(go->AddComponent<EnemyController>());
        // Enemies and the boss start inactive, waiting to be brought in by the code under test.
        go->SetActive(false);
      }
      engine::GameObject* bossObj = engine::GameObject::Create("Boss", w.root);
      w.boss = bossObj->AddComponent<BossController>();
      bossObj->SetActive(false);
      return w;
    };
    PlayScene scene = BuildPlayScene(setup);
    root = scene.world.root;
    sm = scene.get<StageManager>();
    pool = scene.get<EnemyContainer>();
    dungeon = static_cast<RecordingDungeon*>(scene.get<DungeonManager>());
    boss = scene.world.boss;
    enemies = scene.world.enemies;
    engine::GameObject* canvas = engine::CreateCanvas("BattleCanvas", 0);
    engine::GameObject* popups = engine::CreateCanvas("PopupCanvas", 20);
    BuildStageScreen(sm, canvas, popups);
    // Each of the three map layers gets five hidden slots, so chapter indexes 0 to 4 can be looked
    // up.
    for (int m = 0; m < 5; ++m) {
      for (auto* layer : {&sm->obj_NormalStageMap_01, &sm->obj_NormalStageMap_02, &sm->obj_NormalStageMap_03}) {
        engine::GameObject* slot = engine::GameObject::Create("Map" + std::to_string(m), root);
        slot->SetActive(false);
        layer->push_back(slot);
      }
    }
  }

  // A normal enemy's kill as the enemy reports it.
  void Kill(int n = 1) {
    // The count goes up one at a time, so the setter runs for each kill as it would in play.
    for (int i = 0; i < n; ++i) pool->iEnemyKillCnt(pool->iEnemyKillCnt() + 1);
  }
  // Sets the counter in one call to exactly the kills the current stage asks for.
  void FillGauge() { pool->iEnemyKillCnt(sm->StageClearKill(StageManager::iStageIndex)); }
  // Frames until a float timer of 1/60 steps reaches the limit.
  static int FramesFor(float limit) {
    float t = 0;
    int n = 0;
    while (t < limit) {
      t += 1.0f / 60.0f;
      ++n;
    }
    return n;
  }
};
