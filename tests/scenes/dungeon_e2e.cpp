// The adventure dungeon end to end, headless, on a temporary SQLite save: a level-20 player
// with some attack growth opens "던전", fights map 1 EASY for free with the real hero, gets the
// reward popup over the reopened screen; after a restart progress, tickets and currencies are
// what they were.
#include <gtest/gtest.h>

#include <string>

#include "battle/DungeonManager.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "growth/UpgradeManager.h"
#include "online/SignInSupport.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/TempDir.h"
#include "scenes/Scenes.h"

namespace {

int ActiveScene() { return engine::SceneManager::GetActiveScene().buildIndex; }

struct DungeonState {
  int clearStage = 0, clearChapter = 0, ticket = 0, level = 0;
  std::string gold, stones;
  bool operator==(const DungeonState&) const = default;
};

DungeonState Take() {
  DungeonState s;
  s.clearStage = DungeonManager::iAdventureClearStage;
  s.clearChapter = DungeonManager::iAdventureClearChapter;
  s.ticket = DungeonManager::iDungeonTicket[0];
  if (CharacterInfo* p = CharacterInfo::instance) {
    s.level = p->CurrentLevel();
    s.gold = p->CurrentGold().ToString();
    s.stones = p->CurrentEnchantStone().ToString();
  }
  return s;
}

class DungeonPlaythrough : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Settings::Reset();
    platform::Random::ClearScript();
    platform::Random::Seed(2027);
    testing_support::InstallScriptedOnline();
    platform::SetPrefs(platform::OpenSqlitePrefStore(dir.File("save.db")));
  }

  void StartGame(engine::HeadlessHost& host) {
    engine::SceneManager::ClearRegistry();
    RegisterGameScenes();
    host.LoadScene(1);
    host.Step(30);
    ASSERT_TRUE(testing_support::SignInToGameStart(host));
    ASSERT_TRUE(host.StepUntil([&] { return host.Click("IntroCanvas/GameStartBtn"); }, 5));
    ASSERT_TRUE(host.StepUntil([] { return ActiveScene() == 2 && CharacterInfo::instance; }, 10));
    host.Step(2);
  }

  testutil::TempDir dir;
};

}  // namespace

TEST_F(DungeonPlaythrough, LevelTwentyWinsTheFirstForestMapForFreeAndKeepsItAfterRestart) {
  DungeonState won;
  {
    engine::HeadlessHost host;
    StartGame(host);
    ASSERT_FALSE(HasFatalFailure());
    // Seeded growth: level 20 and attack upgrades enough to hurt the forest's enemies.
    CharacterInfo::instance->CurrentLevel(20);
    DataManager::UPGRADE_ENCHANT_LEVEL_01 = 3000;
    UpgradeManager::LoadStoredLevels();
    auto* dm = engine::FindObjectOfType<DungeonManager>(true);
    ASSERT_TRUE(dm && dm->obj_DungeonScreen);
    ASSERT_TRUE(host.Click("GameCanvas/MenuBar/DungeonBtn"));
    host.Step();
    ASSERT_TRUE(dm->obj_DungeonScreen->activeInHierarchy());
    EXPECT_EQ(DungeonManager::iDungeonTicket[0], 6);
    ASSERT_TRUE(host.Click("PopupCanvas/DungeonScreen/Panel/Body/TabSlot0/MapBtn0"));
    host.Step();
    ASSERT_TRUE(dm->obj_AdventurePopUp->activeInHierarchy());
    ASSERT_TRUE(host.Click("PopupCanvas/DungeonScreen/AdventurePopUp/Panel/Body/BattleBtn"));
    ASSERT_TRUE(host.StepUntil([] { return StageManager::bAdventureChallengeFlag; }, 1));
    // The real hero fights; the fight must be won inside its 20 s.
    ASSERT_TRUE(host.StepUntil([] { return !StageManager::bAdventureChallengeFlag; }, 25));
    ASSERT_TRUE(host.StepUntil([&] { return dm->obj_AdventureRewardPopUp->activeInHierarchy(); }, 3));
    EXPECT_TRUE(dm->bBattleClearSuccess);
    EXPECT_TRUE(dm->obj_DungeonScreen->activeInHierarchy());
    EXPECT_EQ(DungeonManager::iAdventureClearStage, 1);
    EXPECT_EQ(DungeonManager::iDungeonTicket[0], 6);  // the free first clear
    won = Take();
    EXPECT_NE(won.gold, "0");
  }
  // A new process: the title loads the save again.
  DungeonManager::iAdventureClearStage = 0;
  DungeonManager::iDungeonTicket = {};
  StageManager::iStageIndex = StageManager::iStageClearIndex = 0;
  engine::Time::timeScale = 1;
  {
    engine::HeadlessHost host;
    StartGame(host);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Take(), won);
    EXPECT_EQ(DataManager::ADVENTURE_DUNGEON_CLEAR_STAGE.get(), 1);
  }
}
