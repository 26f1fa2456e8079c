// The main screen's start step: a pending cloud restore reaches the store before the record is
// loaded (and a malformed one is refused), the altar lock, and a stored experience at or
// above the threshold levelling up during the load.
#include "MainScreenFixture.h"

#include "battle/DungeonManager.h"

namespace {

void Pending(int level, const char* exp, const char* gold) {
  SaveDataManager::bLoadFlag = true;
  SaveDataManager::iLoadPlayerLevel = level;
  SaveDataManager::sLoadPlayerExp = exp;
  SaveDataManager::sLoadPlayerGold = gold;
  SaveDataManager::sLoadPlayerRuby = "7";
  SaveDataManager::sLoadPlayerDragonCrystal = "0";
  SaveDataManager::sLoadPlayerSapphire = "0";
  SaveDataManager::sLoadPlayerEnchanStone = "0";
  SaveDataManager::sLoadPlayerMileage = "0";
  SaveDataManager::sLoadPlayerMedal = "3";
}

}  // namespace

TEST_F(MainScreenTest, PendingRestoreIsStoredAndLoadedWithoutLevelUpEffects) {
  StoreRecord(20, "0", "10");
  Pending(50, "1200", "999");
  Build();
  Step();
  EXPECT_FALSE(SaveDataManager::bLoadFlag);
  EXPECT_EQ(DataManager::PLAYER_LEVEL.get(), 50);
  EXPECT_EQ(DataManager::PLAYER_EXP.get(), "1200");
  EXPECT_EQ(DataManager::PLAYER_GOLD.get(), "999");
  EXPECT_EQ(DataManager::PLAYER_MEDAL.get(), "3");
  EXPECT_EQ(player->CurrentLevel(), 50);
  EXPECT_EQ(ui->text_UserLevel[0]->text(), "Lv.50");
  EXPECT_EQ(UpgradeManager::iStatPoint, 0);
  EXPECT_FALSE(Lit(8));
}

TEST_F(MainScreenTest, MalformedPendingRestoreKeepsTheLocalRecord) {
  const char* bad[] = {"12a", "", "1e9", "--5"};
  for (const char* gold : bad) {
    SetUp();
    StoreRecord(20, "0", "10");
    Pending(50, "1200", gold);
    Build();
    Step();
    EXPECT_FALSE(SaveDataManager::bLoadFlag) << gold;
    EXPECT_EQ(DataManager::PLAYER_LEVEL.get(), 20) << gold;
    EXPECT_EQ(DataManager::PLAYER_GOLD.get(), "10") << gold;
    EXPECT_EQ(DataManager::PLAYER_RUBY.get(), "0") << gold;
    EXPECT_EQ(player->CurrentLevel(), 20) << gold;
    TearDown();
  }
}

TEST_F(MainScreenTest, StoredExperienceAboveThresholdLevelsUpDuringLoad) {
  CharacterInfo::BigInteger need = CharacterInfo::LevelUpExp(4);
  StoreRecord(4, (need + CharacterInfo::BigInteger(3)).ToString().c_str(), "0");
  Build();
  Step();
  EXPECT_EQ(player->CurrentLevel(), 5);
  EXPECT_EQ(DataManager::PLAYER_EXP.get(), "3");
  EXPECT_EQ(UpgradeManager::iStatPoint, 3);
  EXPECT_EQ(ui->text_UserLevel[0]->text(), "Lv.5");
}

TEST_F(MainScreenTest, DragonAltarLockFollowsTheNestClearStage) {
  for (int cleared : {0, 1, 7}) {
    SetUp();
    StoreRecord(1, "0", "0");
    DungeonManager::iDragonDungeonClearStage = cleared;
    Build();
    Step();
    EXPECT_EQ(lock->activeSelf(), cleared == 0) << cleared;
    TearDown();
  }
  DungeonManager::iDragonDungeonClearStage = 0;
}

// The server save may carry a negative amount; it is a whole number and is restored as such.
TEST_F(MainScreenTest, NegativePendingAmountIsApplied) {
  StoreRecord(20, "0", "10");
  Pending(50, "1200", "-5");
  Build();
  Step();
  EXPECT_FALSE(SaveDataManager::bLoadFlag);
  EXPECT_EQ(DataManager::PLAYER_LEVEL.get(), 50);
  EXPECT_EQ(DataManager::PLAYER_GOLD.get(), "-5");
}
