// The per-frame tick: play time counts once more than a whole second of scaled time has
// gathered (the excess dropped); the offline heartbeat and the saver's idle timer run on
// unscaled time.
#include "MainScreenFixture.h"

TEST_F(MainScreenTest, PlayTimeCountsOnceEverySixtyOneFrames) {
  StoreRecord(1, "0", "0");
  MissionManager::iMissionIndex = 4;  // the cycle mission "게임 플레이"
  Build();
  Step(60);
  EXPECT_EQ(quest->playTimeCounts, 0);
  EXPECT_EQ(mission->playTimeCounts, 0);
  Step(1);
  EXPECT_EQ(quest->playTimeCounts, 1);
  EXPECT_EQ(mission->playTimeCounts, 1);
  Step(61 * 9);
  EXPECT_EQ(quest->playTimeCounts, 10);
  EXPECT_EQ(mission->playTimeCounts, 10);
  EXPECT_EQ(quest->GetQuestCount(0, 5), 10);
}

TEST_F(MainScreenTest, PlayTimeStopsAtTheQuestTargetAndOffOtherMissions) {
  StoreRecord(1, "0", "0");
  MissionManager::iMissionIndex = 3;
  Build();
  Step();
  quest->SetQuestCount(0, 5, quest->Quest_Need_Count(0, 5) - 1, true);
  Step(61 * 3);
  EXPECT_EQ(quest->playTimeCounts, 1);
  EXPECT_EQ(quest->GetQuestCount(0, 5), 1800);
  EXPECT_EQ(mission->playTimeCounts, 0);
}

TEST_F(MainScreenTest, TimeScaleZeroStopsPlayTimeButNotHeartbeatOrIdleTimer) {
  StoreRecord(1, "0", "0");
  MissionManager::iMissionIndex = 4;
  BatterySafeModeManager::bBatterySafeAutoMode = true;
  BatterySafeModeManager::fSafeAutoModeDelayTime = 90;
  Build();
  Step();
  engine::Time::timeScale = 0;
  Step(60 * 59);
  EXPECT_EQ(reward->heartbeats, 0);
  Step(60 * 2);  // past 60 s of unscaled time
  EXPECT_EQ(reward->heartbeats, 1);
  EXPECT_EQ(quest->playTimeCounts, 0);
  EXPECT_EQ(mission->playTimeCounts, 0);
  EXPECT_FALSE(popup->activeSelf());
  Step(60 * 28);
  EXPECT_FALSE(popup->activeSelf());
  Step(60 * 2);
  EXPECT_TRUE(popup->activeSelf());  // 90 s idle
  Step(60 * 30);
  EXPECT_EQ(reward->heartbeats, 2);
  engine::Time::timeScale = 1;
  Step(61);
  EXPECT_EQ(quest->playTimeCounts, 1);
}

TEST_F(MainScreenTest, IdleTimerRestartsOnPressAndWaitsWhileSaverShown) {
  StoreRecord(1, "0", "0");
  BatterySafeModeManager::bBatterySafeAutoMode = true;
  BatterySafeModeManager::fSafeAutoModeDelayTime = 2;
  Build();
  Step(100);
  host->ClickAt({360, 640});
  Step(100);  // the press restarted the count
  EXPECT_FALSE(popup->activeSelf());
  Step(40);
  EXPECT_TRUE(popup->activeSelf());
  popup->SetActive(false);
  BatterySafeModeManager::bBatterySafeMode = true;
  Step(300);
  EXPECT_FALSE(popup->activeSelf());
}
