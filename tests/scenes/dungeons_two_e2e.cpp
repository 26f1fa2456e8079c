// The dragon king's room, training ground, dragon's nest and five-elements mountain end to end,
// headless, on a temporary SQLite save: a seeded player past 500 stages enters each through
// the dungeon screen's gate, fights once with the real hero, and after a restart keeps
// tickets, best scores and currencies.
#include <gtest/gtest.h>

#include <string>

#include "battle/DungeonManager.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "growth/ArtifactManager.h"
#include "growth/UpgradeManager.h"
#include "online/SignInSupport.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/TempDir.h"
#include "scenes/Scenes.h"

namespace {

// Plays four dungeon fights on one save, then starts the game again and compares snapshots of the
// progress. Fight drives each battle through DungeonManager and watches the matching StageManager
// flag rise and fall; Take copies the results into a TwoState. Progress sits in static members
// that outlast the host, so the test clears them between the two starts, and a match then has to
// come from the save. StartGame has to run before Take, since the currencies are read from
// CharacterInfo.
int ActiveScene() { return engine::SceneManager::GetActiveScene().buildIndex; }

// The defaulted comparison covers every field, so a single lost ticket or changed currency text
// fails the restart check.
struct TwoState {
  std::array<int, 4> tickets{};
  int room = 0, training = 0, nest = 0, mountain = 0;
  std::string ruby, crystal, sapphire, gold;
  bool operator==(const TwoState&) const = default;
};

TwoState Take() {
  TwoState s;
  s.tickets = DungeonManager::iDungeonTicket;
  s.room = DungeonManager::iDragonKingsRoomClearStage;
  s.training = DungeonManager::iTrainingGroundClearStage;
  s.nest = DungeonManager::iDragonDungeonClearStage;
  s.mountain = DungeonManager::iMountainDestroydClearStage;
  // Without a CharacterInfo the currency strings stay empty, while tickets and stages are still
  // read.
  if (CharacterInfo* p = CharacterInfo::instance) {
    s.ruby = p->CurrentRuby().ToString();
    s.crystal = p->CurrentDragonCrystal().ToString();
    s.sapphire = p->CurrentSappahire().ToString();
    s.gold = p->CurrentGold().ToString();
  }
  return s;
}

class DungeonsTwoPlaythrough : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Settings::Reset();
    platform::Random::ClearScript();
    // A fixed seed, set after any script is cleared, keeps the random draws repeatable from run to
    // run.
    platform::Random::Seed(4242);
    testing_support::InstallScriptedOnline();
    platform::SetPrefs(platform::OpenSqlitePrefStore(dir.File("save.db")));
  }

  // A failed ASSERT here leaves only this helper, so callers check HasFatalFailure before going
  // on.
  void StartGame(engine::HeadlessHost& host) {
    engine::SceneManager::ClearRegistry();
    RegisterGameScenes();
    host.LoadScene(1);
    host.Step(30);
    ASSERT_TRUE(testing_support::SignInToGameStart(host));
    // The click is itself the wait condition: it is tried again as the host steps, until the
    // button takes it.
    ASSERT_TRUE(host.StepUntil([&] { return host.Click("IntroCanvas/GameStartBtn"); }, 5));
    ASSERT_TRUE(host.StepUntil([] { return ActiveScene() == 2 && CharacterInfo::instance; }, 10));
    host.Step(2);
  }

  // One fight: the gate, the popup's battle button (when it has one), the fight to its end and
  // the reward popup.
  void Fight(engine::HeadlessHost& host, DungeonManager* dm, int battle, void (DungeonManager::*button)(),
             bool (*running)(), float limit) {
    ASSERT_FALSE(StageManager::bDungeonChallengeFlag()) << "battle " << battle;
    dm->DungeonEnterBtn(battle);
    // Null for the training ground, whose gate starts the fight without a popup button.
    if (button) (dm->*button)();
    // The flag has to be seen up first; otherwise the wait for it to drop would pass before the
    // fight began.
    ASSERT_TRUE(host.StepUntil(running, 1)) << "battle " << battle;
    ASSERT_TRUE(host.StepUntil([&] { return !running(); }, limit)) << "battle " << battle;
    ASSERT_TRUE(host.StepUntil([&] { return dm->obj_AdventureRewardPopUp->activeInHierarchy(); }, 4)) << battle;
    // Left open, this popup would at once satisfy the next fight's wait for its reward.
    dm->obj_AdventureRewardPopUp->SetActive(false);
    host.Step(2);
  }

  testutil::TempDir dir;
};

}  // namespace

TEST_F(DungeonsTwoPlaythrough, FourDungeonsOnceEachAndKeptAfterRestart) {
  TwoState after;
  {
    engine::HeadlessHost host;
    StartGame(host);
    ASSERT_FALSE(HasFatalFailure());
    // Seeded growth: 500 stages cleared and attack enough for the first stages of each.
    StageManager::iStageClearIndex = 500;
    DataManager::NORMAL_STAGE_CLEAR_INDEX = 500;
    DataManager::UPGRADE_ENCHANT_LEVEL_01 = 299999;
    // Brings the stored key written above into the live upgrade levels, which the fights depend
    // on.
    UpgradeManager::LoadStoredLevels();
    ArtifactManager::SetArtifactLevel(0, 20);  // attack x61
    auto* dm = engine::FindObjectOfType<DungeonManager>(true);
    ASSERT_TRUE(dm && dm->obj_DungeonScreen);
    ASSERT_TRUE(host.Click("GameCanvas/MenuBar/DungeonBtn"));
    host.Step();
    const auto tickets = DungeonManager::iDungeonTicket;
    Fight(host, dm, 2, &DungeonManager::DragonKingsRoomBattleBtn, [] { return StageManager::bDragonKingsRommChallengeFlag; }, 32);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(DungeonManager::iDragonKingsRoomClearStage, 1);
    Fight(host, dm, 4, nullptr, [] { return StageManager::bTrainingGroundChallengeFlag; }, 17);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(DungeonManager::iTrainingGroundClearStage, 1);
    Fight(host, dm, 1, &DungeonManager::DragonBattleBtn, [] { return StageManager::bDragonChallengeFlag; }, 32);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(DungeonManager::iDragonDungeonClearStage, 0);
    Fight(host, dm, 3, &DungeonManager::MountainDestroydBattleBtn, [] { return StageManager::bMountainDestroydChallengeFlag; }, 150);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(DungeonManager::iMountainDestroydClearStage, 0);
    // For battles 1 to 3 the ticket index equals the battle number, and one entry costs one
    // ticket, so a count of 6 would become 5.
    EXPECT_EQ(DungeonManager::iDungeonTicket[1], tickets[1] - 1);
    EXPECT_EQ(DungeonManager::iDungeonTicket[2], tickets[2] - 1);
    EXPECT_EQ(DungeonManager::iDungeonTicket[3], tickets[3] - 1);
    // Taken inside the block, while the player object is still there to give its currencies.
    after = Take();
  }
  DungeonManager::iDungeonTicket = {};
  DungeonManager::iDragonKingsRoomClearStage = DungeonManager::iTrainingGroundClearStage = 0;
  DungeonManager::iDragonDungeonClearStage = DungeonManager::iMountainDestroydClearStage = 0;
  StageManager::iStageIndex = StageManager::iStageClearIndex = 0;
  engine::Time::timeScale = 1;
  {
    engine::HeadlessHost host;
    StartGame(host);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Take(), after);
  }
}
