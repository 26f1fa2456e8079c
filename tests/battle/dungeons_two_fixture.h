// A headless play scene for the dragon king's room, training ground, dragon's nest and
// five-elements mountain: the battle world with the dungeon manager, the reward service and the
// dungeons' popups, a player past 500 stages holding tickets.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "battle/DungeonManager.h"
#include "economy/RewardManager.h"
#include "growth/UpgradeManager.h"
#include "scenario_fixture.h"
#include "ui/GlobalToast.h"
#include "ui/Style.h"

// Counts the unlock notices queued.
struct NoticeDungeon : DungeonManager {
  std::vector<int> notices;
  void ObjPoolIndexSort(int index) override {
    notices.push_back(index);
    DungeonManager::ObjPoolIndexSort(index);
  }
};

class DungeonsTwoScene : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;
  using BigInteger = platform::BigInteger;

  void SetUp() override {
    host = std::make_unique<engine::HeadlessHost>();
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::Random::ClearScript();
    platform::Random::Seed(777);
    ResetBattleStatics();
    DataManager::BOSS_AUTO = 0;
    DataManager::PLAYER_LEVEL = 1;
    StageManager::iStageIndex = 500;
    StageManager::iStageClearIndex = 500;
    DungeonManager::iDungeonTicket = {6, 3, 3, 3};
    engine::BuildScope scope;
    PlaySceneSetup setup;
    setup.poolSize = 40;  // as the game scene: the room's 30 enemies stand at once
    setup.Only<CharacterInfo, StageManager, EnemyContainer, DungeonManager, InventoryManager, SkillManager,
               RewardManager, CharacterController, EnemyController, BossController>()
        .StandIn<MissionManager, TallyMission>()
        .StandIn<UIManager, TallyUI>()
        .StandIn<PassSystemManager, TallyPass>()
        .StandIn<DungeonManager, NoticeDungeon>();
    PlayScene scene = BuildPlayScene(setup);
    player = scene.get<CharacterInfo>();
    player->current_level = 1;
    stage = scene.get<StageManager>();
    container = scene.get<EnemyContainer>();
    dungeon = static_cast<NoticeDungeon*>(scene.get<DungeonManager>());
    ui = static_cast<TallyUI*>(scene.get<UIManager>());
    hero = scene.world.hero;
    boss = scene.world.boss;
    engine::GameObject* canvas = engine::CreateCanvas("PopupCanvas", Style::kOrderPopup);
    BuildDungeonsTwoPopups(dungeon, canvas);
    gauge = engine::GameObject::Create("Gauge")->AddComponent<engine::Image>();
    label = gauge->gameObject->AddComponent<engine::Text>();
    stage->image_StageClearFill = gauge;
    stage->text_StageClearPer = label;
    altarLock = engine::GameObject::Create("AltarLock");
    ui->obj_DragonAtlarMenuBtnLock = altarLock;
  }

  void Step(int frames = 1) { host->Step(frames, kDt); }
  void StepSeconds(float s) { host->StepSeconds(s, kDt); }

  // Kills every living enemy of the pool (at most `limit`).
  int KillEnemies(int limit = 1000) {
    int killed = 0;
    for (EnemyController* e : container->_EnemyController) {
      if (killed >= limit) break;
      if (!e || !e->gameObject->activeSelf() || e->bEnemyDie) continue;
      e->bDamageSet(0, BigInteger::Parse("1000000000000000000000000000000000000"), 0, false);
      ++killed;
    }
    return killed;
  }

  // The hit points of nest level k counted by an independent sum: H(0) and the rounded terms.
  static BigInteger NestLevels(int n) {
    BigInteger s;
    for (int j = 0; j < n; ++j) s += DungeonManager::bi_DragonBossHP(j);
    return s;
  }

  std::unique_ptr<engine::HeadlessHost> host;
  CharacterInfo* player = nullptr;
  StageManager* stage = nullptr;
  EnemyContainer* container = nullptr;
  NoticeDungeon* dungeon = nullptr;
  TallyUI* ui = nullptr;
  CharacterController* hero = nullptr;
  BossController* boss = nullptr;
  engine::Image* gauge = nullptr;
  engine::Text* label = nullptr;
  engine::GameObject* altarLock = nullptr;
};
