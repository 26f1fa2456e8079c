// Scenarios of the four dungeons played headless: rewards, ladders, sweeps, the nest's level
// bar and its mends, the mountain's clock and crumble, and the one-end rule of the score
// dungeons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/BuffManager.h"
#include "battle/EnemyController.h"
#include "battle/RockPieceController.h"
#include "data/Utility.h"
#include "dungeons_two_fixture.h"
#include "engine/SpriteNames.h"
#include "support/LayoutAssert.h"

using platform::BigInteger;

namespace {
// Held as parsed text because the value is far beyond a 64-bit integer. It exceeds the training
// dummy's hit points at the low stages fought here, so one hit kills.
const BigInteger kLethal = BigInteger::Parse("1000000000000000000000000000000000000");
}

// ---- Dragon king's room.

TEST_F(DungeonsTwoScene, RoomRewardsFollowTheStageAndTheGrowth) {
  // Gold and experience are checked as whole multiples of two live values, so the rows stay right
  // if the growth tables change. Experience is taken from the stage after the last cleared one:
  // the fixture clears 500, so stage 501 is asked for.
  const BigInteger g = UpgradeManager::biUpgradeValue(0, 0, 0);
  const BigInteger e = container->EnemyGetExp(StageManager::iStageClearIndex + 1);
  struct Row {
    int s;
    long ruby, gold, exp;
  };
  // Ruby is 10 * s + 500, giving 500 and 510. The gold and exp columns are multipliers of g and e,
  // not amounts.
  for (const Row& r : {Row{0, 500, 148, 341}, Row{1, 510, 332, 474}}) {
    EXPECT_EQ(dungeon->bi_DragonKingsRoomGetRuby(r.s), BigInteger(r.ruby));
    EXPECT_EQ(dungeon->bi_DragonKingsRoomGetGold(r.s), g * BigInteger(r.gold));
    EXPECT_EQ(dungeon->bi_DragonKingsRoomGetExp(r.s), e * BigInteger(r.exp));
  }
}

// The back arrow shows while the selection is above 0 and the forward arrow while it is below the
// cleared stage. With c = 3 and s = 3 only back shows, because index 3 is the highest open stage.
// The title is one-based, so s = 3 reads "STAGE 4".
TEST_F(DungeonsTwoScene, RoomArrowsKeepTheSelectionInsideTheOpenStages) {
  struct Row {
    int c, s;
    bool back, forward;
  };
  for (const Row& r : {Row{0, 0, false, false}, Row{3, 0, false, true}, Row{3, 3, true, false}, Row{3, 1, true, true}}) {
    DungeonManager::iDragonKingsRoomClearStage = r.c;
    DungeonManager::iDragonKingsRoomSelectStage = r.s;
    dungeon->DragonKingsRoomStagePopUpSet();
    EXPECT_EQ(dungeon->obj_DragonKingsRoomStageBtn[0]->activeSelf(), r.back) << r.c << "/" << r.s;
    EXPECT_EQ(dungeon->obj_DragonKingsRoomStageBtn[1]->activeSelf(), r.forward) << r.c << "/" << r.s;
    EXPECT_EQ(dungeon->text_DragonKingsRoomStage->text(), "STAGE " + std::to_string(r.s + 1));
  }
  // The last row left the selection at 1, so this press brings it to 0 and must also store it.
  dungeon->DragonKingsRoomStageBtn(-1);
  EXPECT_EQ(DungeonManager::iDragonKingsRoomSelectStage, 0);
  EXPECT_EQ(DataManager::DRAGONKINGSROOM_SELECT_STAGE.get(), 0);
  DungeonManager::iDragonKingsRoomSelectStage = 0;
  dungeon->DragonKingsRoomStageBtn(-1);  // a stray press below 0 stays at 0
  EXPECT_EQ(DungeonManager::iDragonKingsRoomSelectStage, 0);
  EXPECT_LAYOUT_OK();
}

// The cleared count is also the index of the highest open stage. Winning at s = 2 with c = 4 is a
// replay and moves nothing, while winning at s = 4 with c = 4 raises both to 5.
TEST_F(DungeonsTwoScene, RoomWinsAdvanceOnlyAtTheHighestOpenStage) {
  struct Row {
    int s, c, s2, c2;
  };
  for (const Row& r : {Row{2, 4, 2, 4}, Row{4, 4, 5, 5}}) {
    DungeonManager::iDragonKingsRoomSelectStage = r.s;
    DungeonManager::iDragonKingsRoomClearStage = r.c;
    const BigInteger ruby = player->CurrentRuby();
    // Ticket slots by dungeon are 0 adventure, 1 nest, 2 room and 3 mountain. The training ground
    // has no slot.
    const int tickets = DungeonManager::iDungeonTicket[2];
    dungeon->DragonKingsRoomBattleBtn();
    // The fight begins after a short switch, so the enemies can be hit only once these frames have
    // run. The same wait follows the other battle buttons.
    StepSeconds(0.3f);
    EXPECT_EQ(KillEnemies(), 30);
    // The label counts the enemies still to kill, so it ends at 0 rather than at 30.
    EXPECT_EQ(label->text(), "0/30");
    StepSeconds(1.6f);
    EXPECT_EQ(player->CurrentRuby(), ruby + BigInteger(10 * r.s + 500));
    EXPECT_EQ(DungeonManager::iDungeonTicket[2], tickets - 1);
    EXPECT_EQ(DungeonManager::iDragonKingsRoomSelectStage, r.s2);
    EXPECT_EQ(DungeonManager::iDragonKingsRoomClearStage, r.c2);
    // The starting stage was set in the static field alone, so the fresh store still reads 0 after
    // the replay. Only the row that advances writes, and it stores 5.
    EXPECT_EQ(DataManager::DRAGONKINGSROOM_CLEAR_STAGE.get(), r.c2 == r.c ? 0 : r.c2);
    EXPECT_TRUE(dungeon->obj_AdventureRewardPopUp->activeSelf());
    EXPECT_EQ(dungeon->text_AdventureRewardPopUpTitle->text(), "용왕의 방");
    EXPECT_FALSE(StageManager::bDragonKingsRommChallengeFlag);
    // Hidden so that the next row's popup check cannot pass on the one left from this row.
    dungeon->obj_AdventureRewardPopUp->SetActive(false);
  }
}

// The room is won or lost, with no partial pay. One kill short of 30 when the time runs out leaves
// the ruby, the three tickets and the cleared stage untouched, and the kill counter goes back to 0
// for the next fight.
TEST_F(DungeonsTwoScene, RoomFightEndingAtTwentyNineKillsPaysNothing) {
  const BigInteger ruby = player->CurrentRuby();
  dungeon->DragonKingsRoomBattleBtn();
  StepSeconds(0.3f);
  EXPECT_EQ(KillEnemies(29), 29);
  StepSeconds(31);
  EXPECT_FALSE(StageManager::bDragonKingsRommChallengeFlag);
  EXPECT_EQ(player->CurrentRuby(), ruby);
  EXPECT_EQ(DungeonManager::iDungeonTicket[2], 3);
  EXPECT_EQ(DungeonManager::iDragonKingsRoomEnemyKillCnt, 0);
  EXPECT_EQ(DungeonManager::iDragonKingsRoomClearStage, 0);
}

// The win is settled by the 30th kill, not by the later success hook. A give-up pressed between
// the two must neither cancel the advance nor save the ticket.
TEST_F(DungeonsTwoScene, RoomGiveUpInTheSuccessDelayStaysAWin) {
  dungeon->DragonKingsRoomBattleBtn();
  StepSeconds(0.3f);
  KillEnemies();
  stage->BossGiveUpBtn();  // inside the 0.2 s before the success hook
  StepSeconds(1.6f);
  EXPECT_EQ(DungeonManager::iDragonKingsRoomClearStage, 1);
  EXPECT_EQ(DungeonManager::iDungeonTicket[2], 2);
}

// A sweep pays a stage without a fight, so the selection must lie below the cleared count. With
// three stages cleared, index 3 is open but unbeaten and pays nothing, while index 1 pays 10 * 1 +
// 500 = 510.
TEST_F(DungeonsTwoScene, RoomSweepRules) {
  DungeonManager::iDragonKingsRoomClearStage = 3;
  DungeonManager::iDragonKingsRoomSelectStage = 3;  // not yet beaten
  const BigInteger ruby = player->CurrentRuby();
  dungeon->DragonKingsRoomSweepBtn();
  EXPECT_EQ(player->CurrentRuby(), ruby);
  DungeonManager::iDragonKingsRoomSelectStage = 1;
  StageManager::bNormalBossChallengeFlag = true;  // allowed during a normal boss
  dungeon->DragonKingsRoomSweepBtn();
  EXPECT_EQ(player->CurrentRuby(), ruby + BigInteger(510));
  EXPECT_EQ(DungeonManager::iDungeonTicket[2], 2);
  StageManager::bNormalBossChallengeFlag = false;
  StageManager::bMountainDestroydChallengeFlag = true;  // refused during a dungeon fight
  dungeon->DragonKingsRoomSweepBtn();
  EXPECT_EQ(DungeonManager::iDungeonTicket[2], 2);
  StageManager::bMountainDestroydChallengeFlag = false;
  EXPECT_EQ(DungeonManager::iDragonKingsRoomClearStage, 3) << "a sweep never advances";
  // Out of tickets: an ad entry (the no-ads purchase grants it at once), then refused.
  DungeonManager::iDungeonTicket[2] = 0;
  BuffManager::iBuffAdsBuy = 1;
  // Two presses use up the day's two ad entries and the third is refused. Together with the
  // earlier ticket sweep that makes three payments of 510.
  for (int i = 0; i < 3; ++i) dungeon->DragonKingsRoomSweepBtn();
  EXPECT_EQ(DungeonManager::iDungeonAdsEnter[2], 2);
  EXPECT_EQ(player->CurrentRuby(), ruby + BigInteger(510 * 3));
}

// ---- Training ground.

TEST_F(DungeonsTwoScene, TrainingWinPaysAndTheNextStageButtonNeedsNoTicket) {
  const BigInteger ruby = player->CurrentRuby();
  dungeon->TrainingGroundBattleBtn();
  StepSeconds(0.3f);
  ASSERT_TRUE(boss->gameObject->activeSelf());
  EXPECT_EQ(boss->iBossType, BossKind::kTrainingGround);
  boss->bDamageSet(0, kLethal, 0, false);
  // Three seconds cover the dummy's death and the switch back, after which the reward has been
  // paid and the popup is up.
  StepSeconds(3);
  EXPECT_EQ(player->CurrentRuby(), ruby + BigInteger(600));
  EXPECT_EQ(DungeonManager::iTrainingGroundClearStage, 1);
  EXPECT_EQ(dungeon->text_AdventureRewardPopUpTitle->text(), "수련장 - 1");
  EXPECT_TRUE(dungeon->obj_TrainingNextStageBtn->activeSelf());
  EXPECT_EQ(DataManager::TRAININGGROUND_DUNGEON_CLEAR_STAGE.get(), 1);
  // A copy of the whole array, so the later comparison catches a charge to any dungeon's ticket,
  // not just one slot.
  const auto tickets = DungeonManager::iDungeonTicket;
  // Pressed through the host like a player's click, so the button's wiring is tested along with
  // its handler. It must close the popup and start stage 2 directly.
  host->Click(dungeon->obj_TrainingNextStageBtn);
  StepSeconds(0.3f);
  EXPECT_FALSE(dungeon->obj_AdventureRewardPopUp->activeSelf());
  EXPECT_TRUE(StageManager::bTrainingGroundChallengeFlag);
  EXPECT_EQ(boss->biBossHPorg, container->BossHP(BossKind::kTrainingGround, 0));
  EXPECT_EQ(stage->text_CurrentStage ? stage->text_CurrentStage->text() : "수련장 - 2", "수련장 - 2");
  EXPECT_EQ(DungeonManager::iDungeonTicket, tickets);
}

TEST_F(DungeonsTwoScene, TrainingDummyKilledInTimeIsAWinWhateverEndsComeLater) {
  struct Case {
    const char* name;
    bool giveUp;
  };
  for (const Case& c : {Case{"give-up", true}, Case{"time-out", false}}) {
    // Both cases run in one scene, so progress is measured from the current stage: the first goes
    // from 0 to 1 and the second from 1 to 2.
    const int t = DungeonManager::iTrainingGroundClearStage;
    dungeon->TrainingGroundBattleBtn();
    StepSeconds(0.3f);
    // Puts the clock late in the fight before the killing hit, so that the end of the time limit
    // can meet the death.
    StageManager::fBossClearTimer[BossKind::kTrainingGround] = 14.9f;
    boss->bDamageSet(0, kLethal, 0, false);
    if (c.giveUp) stage->BossGiveUpBtn();
    else dungeon->TrainingGroundBattleFailed();  // the limit's end, arriving during the death
    StepSeconds(3);
    EXPECT_EQ(DungeonManager::iTrainingGroundClearStage, t + 1) << c.name;
    EXPECT_FALSE(StageManager::bTrainingGroundChallengeFlag) << c.name;
  }
}

// ---- Dragon's nest.

TEST_F(DungeonsTwoScene, NestScoresPayAndTheFirstOpensTheAltar) {
  struct Row {
    int levels;
    long crystals;
    int best;
  };
  for (const Row& r : {Row{10, 200, 10}, Row{1, 128, 10}}) {
    const BigInteger before = player->CurrentDragonCrystal();
    const int tickets = DungeonManager::iDungeonTicket[1];
    dungeon->DragonBattleBtn();
    StepSeconds(0.3f);
    ASSERT_EQ(boss->iBossType, BossKind::kDragonNest);
    EXPECT_EQ(label->text(), "LV.1");
    // One point more than the sum of the levels, because a hit that leaves exactly zero does not
    // use up the last level. With 10 levels, the extra point carries the hit into the eleventh.
    boss->bDamageSet(0, NestLevels(r.levels) + BigInteger(1), 0, false);
    StepSeconds(0.5f);
    EXPECT_EQ(DungeonManager::iDragonAttackCount, r.levels);
    // Giving up is a normal end for a score dungeon: the levels reached so far are paid and the
    // ticket is taken.
    stage->BossGiveUpBtn();
    StepSeconds(1.5f);
    EXPECT_EQ(player->CurrentDragonCrystal(), before + BigInteger(r.crystals));
    EXPECT_EQ(DungeonManager::iDragonDungeonClearStage, r.best);
    EXPECT_EQ(DungeonManager::iDungeonTicket[1], tickets - 1);
    EXPECT_EQ(DungeonManager::iDragonAttackCount, 0);
  }
  EXPECT_EQ(dungeon->notices, std::vector<int>{4}) << "only the first score queues the altar notice";
  EXPECT_FALSE(altarLock->activeSelf());
  // Read after the one-level fight, so these texts prove that the popup shows the best score and
  // its reward, not the latest result.
  EXPECT_EQ(dungeon->text_DragonPopUp_BestScore->text(), "최고기록 LV.10");
  EXPECT_EQ(dungeon->text_DragonPopUp_Reward_Amount->text(), Utility::GetUnitText(BigInteger(200)));
}

// Unlike the room, the nest charges for a fight without any result. The reward slot then reads 0,
// and no altar notice is queued because there was no first score.
TEST_F(DungeonsTwoScene, NestFightWithoutALevelStillTakesItsTicket) {
  dungeon->DragonBattleBtn();
  StepSeconds(0.3f);
  StepSeconds(31);
  EXPECT_EQ(DungeonManager::iDungeonTicket[1], 2);
  EXPECT_EQ(dungeon->info_GetAdventureReward[4].text_amount->text(), "0");
  EXPECT_TRUE(dungeon->notices.empty());
}

TEST_F(DungeonsTwoScene, NestTwoLevelHitFlashesEachLevel) {
  dungeon->DragonBattleBtn();
  StepSeconds(0.3f);
  boss->bDamageSet(0, NestLevels(2) + BigInteger(1), 0, false);
  // Checked before any frame is stepped: the damage call itself empties the bar, while the label
  // still reads LV.1.
  EXPECT_EQ(gauge->fillAmount, 0.0f) << "first flash: the bar empties";
  std::vector<std::string> labels{label->text()};
  // Records each change of the label until the bar routine ends, within 12 frames at most. A jump
  // straight from LV.1 to LV.3 would leave LV.2 out of the list.
  for (int f = 0; f < 12 && stage->bDragonHPFillSetFlag; ++f) {
    Step();
    if (labels.back() != label->text()) labels.push_back(label->text());
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"LV.1", "LV.2", "LV.3"}));
  EXPECT_EQ(DungeonManager::iDragonAttackCount, 2);
  // The bar is now measured against the third level, whose index is 2 because levels count from 0.
  EXPECT_EQ(stage->bi_DragonBosssHPorg, DungeonManager::bi_DragonBossHP(2));
}

// A level is used up only when the hit points fall below zero. An exact hit empties the bar but
// keeps LV.1, and a single further point brings LV.2.
TEST_F(DungeonsTwoScene, NestHitLeavingExactlyZeroKeepsTheLevel) {
  dungeon->DragonBattleBtn();
  StepSeconds(0.3f);
  boss->bDamageSet(0, boss->biBossHP, 0, false);
  EXPECT_EQ(boss->biBossHP, BigInteger(0));
  EXPECT_EQ(gauge->fillAmount, 0.0f);
  EXPECT_EQ(label->text(), "LV.1");
  boss->bDamageSet(0, BigInteger(1), 0, false);
  StepSeconds(0.2f);
  EXPECT_EQ(label->text(), "LV.2");
}

// Mend: the routine works on the live hit points, so a hit during the flashes counts.
TEST_F(DungeonsTwoScene, NestHitsDuringTheFlashesCount) {
  dungeon->DragonBattleBtn();
  StepSeconds(0.3f);
  boss->bDamageSet(0, NestLevels(2) + BigInteger(1), 0, false);
  ASSERT_TRUE(stage->bDragonHPFillSetFlag);
  // The first hit went one point into the level with index 2, so a hit of that level's full hit
  // points overshoots it by one. The count must therefore reach 3, with the boss back on
  // non-negative hit points.
  boss->bDamageSet(0, DungeonManager::bi_DragonBossHP(2), 0, false);  // lands mid-flash
  StepSeconds(1);
  EXPECT_EQ(DungeonManager::iDragonAttackCount, 3) << "the mid-flash hit used up level 3 as well";
  EXPECT_GE(boss->biBossHP.Sign(), 0);
}

// Mend: at the end every level used up is counted, also those the bar had not flashed yet.
TEST_F(DungeonsTwoScene, NestEndCountsTheLevelsNotYetShown) {
  dungeon->DragonBattleBtn();
  StepSeconds(0.3f);
  const int levels = 3000;
  boss->bDamageSet(0, NestLevels(levels) + BigInteger(1), 0, false);
  Step();
  // Guards the setup: if the bar had already caught up, the give-up would no longer test the
  // counting of levels still waiting.
  EXPECT_LT(DungeonManager::iDragonAttackCount, levels) << "the bar is still flashing";
  const BigInteger before = player->CurrentDragonCrystal();
  stage->BossGiveUpBtn();
  StepSeconds(1.5f);
  // The pay is that of all 3000 levels, 8 * 3000 + 120 = 24120 crystals, although the bar had
  // shown fewer.
  EXPECT_EQ(player->CurrentDragonCrystal(), before + dungeon->bi_DragonBossReward(levels));
  EXPECT_EQ(DungeonManager::iDragonDungeonClearStage, levels);
}

// Judge: a hit spanning many levels is walked in bounded steps per frame, exactly, in bounded
// memory.
TEST_F(DungeonsTwoScene, NestHugeHitIsCountedInBoundedExactSteps) {
  // A smaller memo keeps the walk past its end (the path under test) cheap to set up; the
  // cap is still twice a frame's step, so the hit spans many steps on both sides of it.
  struct SmallMemo {
    SmallMemo() { DungeonManager::dragonMemoCap = 2 * DungeonManager::kDragonLevelsPerStep; }
    // The cap is static and outlives this test, so the destructor puts it back even when an ASSERT
    // leaves the body early.
    ~SmallMemo() { DungeonManager::dragonMemoCap = DungeonManager::kDragonMemoCap; }
  } smallMemo;
  const size_t memoBefore = DungeonManager::bi_dragonbosshp.size();  // earlier tests may have grown it
  dungeon->DragonBattleBtn();
  StepSeconds(0.3f);
  const int levels = DungeonManager::dragonMemoCap + 5000;
  boss->bDamageSet(0, NestLevels(levels) + BigInteger(1), 0, false);
  // The hit itself may walk no more than one step's worth of levels; the rest is left to the
  // following frames.
  EXPECT_LE(DungeonManager::iDragonAttackCount, DungeonManager::kDragonLevelsPerStep);
  int frames = 0;
  // The frame limit turns a walk that never ends into a failed check below instead of a hanging
  // test.
  while (stage->bDragonHPFillSetFlag && frames < 2000) {
    const int n0 = DungeonManager::iDragonAttackCount;
    Step();
    ++frames;
    EXPECT_LE(DungeonManager::iDragonAttackCount - n0, DungeonManager::kDragonLevelsPerStep);
  }
  EXPECT_FALSE(stage->bDragonHPFillSetFlag);
  EXPECT_EQ(DungeonManager::iDragonAttackCount, levels);
  EXPECT_LE(DungeonManager::bi_dragonbosshp.size(),
            std::max(memoBefore, static_cast<size_t>(DungeonManager::dragonMemoCap)));
}

TEST_F(DungeonsTwoScene, NestTimeOutWhileTheBarSlidesLeavesTheNextFightNormal) {
  dungeon->DragonBattleBtn();
  StepSeconds(0.3f);
  // Uses up the first level and half of the second, so the bar has a distance to slide and is
  // still moving when the time runs out.
  boss->bDamageSet(0, NestLevels(1) + DungeonManager::bi_DragonBossHP(1) / BigInteger(2), 0, false);
  StepSeconds(0.1f);
  ASSERT_TRUE(stage->bDragonHPFillSetFlag) << "still sliding";
  StageManager::fBossClearTimer[BossKind::kDragonNest] = 29.99f;
  StepSeconds(1.5f);
  EXPECT_FALSE(stage->bDragonHPFillSetFlag);
  EXPECT_EQ(DungeonManager::iDragonDungeonClearStage, 1);
  dungeon->obj_AdventureRewardPopUp->SetActive(false);
  dungeon->DragonBattleBtn();
  StepSeconds(0.3f);
  // Nothing of the cut-off slide may remain: the level count, the bar and the label start afresh,
  // and the next hit must be able to run the bar routine again.
  EXPECT_EQ(DungeonManager::iDragonAttackCount, 0);
  EXPECT_EQ(gauge->fillAmount, 1.0f);
  EXPECT_EQ(label->text(), "LV.1");
  boss->bDamageSet(0, NestLevels(1) + BigInteger(1), 0, false);
  StepSeconds(0.5f);
  EXPECT_EQ(label->text(), "LV.2");
}

// Without a best score the sweep is refused and costs nothing, so the two presses take one ticket.
// A best of 7 pays 8 * 7 + 120 = 176.
TEST_F(DungeonsTwoScene, NestSweepPaysTheBestScore) {
  const BigInteger before = player->CurrentDragonCrystal();
  dungeon->DragonSweepSweepBtn();
  EXPECT_EQ(player->CurrentDragonCrystal(), before) << "no score yet";
  DungeonManager::iDragonDungeonClearStage = 7;
  dungeon->DragonSweepSweepBtn();
  EXPECT_EQ(player->CurrentDragonCrystal(), before + BigInteger(176));
  EXPECT_EQ(DungeonManager::iDungeonTicket[1], 2);
}

// The one-end rule: a give-up pressed during the leaving switch of a score dungeon pays and
// charges once.
TEST_F(DungeonsTwoScene, ScoreDungeonsEndOnceWhenGivenUpDuringTheLeavingSwitch) {
  dungeon->DragonBattleBtn();
  StepSeconds(0.3f);
  boss->bDamageSet(0, NestLevels(1) + BigInteger(1), 0, false);
  StepSeconds(0.3f);
  const BigInteger crystals = player->CurrentDragonCrystal();
  stage->BossGiveUpBtn();
  // Long enough for the first give-up to take effect and short enough that the switch out of the
  // dungeon is still under way when the second one comes.
  StepSeconds(0.5f);
  stage->BossGiveUpBtn();
  StepSeconds(2);
  EXPECT_EQ(player->CurrentDragonCrystal(), crystals + BigInteger(128));
  EXPECT_EQ(DungeonManager::iDungeonTicket[1], 2);

  dungeon->MountainDestroydBattleBtn();
  StepSeconds(0.3f);
  KillEnemies(3);
  const BigInteger sapphires = player->CurrentSappahire();
  stage->BossGiveUpBtn();
  StepSeconds(0.5f);
  stage->BossGiveUpBtn();
  StepSeconds(2);
  // Three mountains pay 4 * 3 + 10 = 22 sapphires. A second payment would show as 44.
  EXPECT_EQ(player->CurrentSappahire(), sapphires + BigInteger(22));
  EXPECT_EQ(DungeonManager::iDungeonTicket[3], 2);
}

// ---- Five-elements mountain.

TEST_F(DungeonsTwoScene, MountainScoresPayAndKeepTheBest) {
  DungeonManager::iMountainDestroydClearStage = 10;
  struct Row {
    int kills;
    long sapphires;
    int best;
  };
  // Sapphires are 4 per mountain plus 10, so 12 kills give 58 and 3 give 22. The first row beats
  // the best of 10, and the second leaves it at 12.
  for (const Row& r : {Row{12, 58, 12}, Row{3, 22, 12}}) {
    const BigInteger before = player->CurrentSappahire();
    dungeon->MountainDestroydBattleBtn();
    StepSeconds(0.3f);
    EXPECT_EQ(label->text(), "Lv. " + std::to_string(0));
    // Ten mountains stand at the start, so twelve kills succeed only because a destroyed mountain
    // is replaced at the far end of the line.
    for (int k = 0; k < r.kills; ++k) KillEnemies(1);
    EXPECT_EQ(DungeonManager::iMountainDestroydKillCnt, r.kills);
    // With no further kills the 6 s clock runs out, and the remaining time covers the switch back
    // and the payment.
    StepSeconds(7.5f);
    EXPECT_EQ(player->CurrentSappahire(), before + BigInteger(r.sapphires));
    EXPECT_EQ(DungeonManager::iMountainDestroydClearStage, r.best);
    EXPECT_EQ(dungeon->text_AdventureRewardPopUpTitle->text(), "오행산 파괴");
    EXPECT_EQ(DungeonManager::iMountainDestroydKillCnt, 0);
  }
  EXPECT_EQ(DataManager::MOUNTAINDESTROYD_CLEAR_STAGE.get(), 12);
}

// Milestones come every five levels and are claimed in order. A best of 12 covers levels 5 and 10,
// so the third press is refused at 15 and the ruby paid is 800 + 1100.
TEST_F(DungeonsTwoScene, MountainMilestonesAreClaimedOneByOne) {
  dungeon->MountainPopUpBtn();
  EXPECT_EQ(dungeon->text_MountainPopUp_Reward_02_Text->text(), "5레벨 달성하기");
  EXPECT_EQ(dungeon->text_MountainPopUp_Reward_02_Amount->text(), Utility::GetUnitText(BigInteger(800)));
  EXPECT_EQ(dungeon->text_MountainPopUp_Reward_01_Amount->text(), "청옥");
  EXPECT_TRUE(dungeon->image_MountainPopUp_Reward_02_GetBtn->color == DungeonManager::color_RewardBtn[0]);
  EXPECT_LAYOUT_OK();
  DungeonManager::iMountainDestroydClearStage = 12;
  // The best score was set directly, so the open popup has to be refreshed by hand.
  dungeon->MountainPopUpSet();
  const BigInteger ruby = player->CurrentRuby();
  for (int i = 0; i < 3; ++i) dungeon->MountainSuccessRewardBtn();
  EXPECT_EQ(player->CurrentRuby(), ruby + BigInteger(800 + 1100));
  EXPECT_EQ(DungeonManager::iMountainRewardGetIndex, 2);
  EXPECT_EQ(DataManager::MOUNTAINDESTROYD_GET_REWARD.get(), 2);
  EXPECT_EQ(dungeon->text_MountainPopUp_Reward_02_Text->text(), "15레벨 달성하기");
  EXPECT_TRUE(dungeon->image_MountainPopUp_Reward_02_GetBtn->color == DungeonManager::color_RewardBtn[0]);
  // The amount grows by 300 per milestone until index 30, where 300 * 30 + 800 meets the cap of
  // 9800. The values around it check both sides of that edge.
  for (int i : {29, 30, 31, 500}) {
    DungeonManager::iMountainRewardGetIndex = i;
    EXPECT_EQ(dungeon->iMountainRewardGetAmout(), std::min(300 * i + 800, 9800)) << i;
  }
}

TEST_F(DungeonsTwoScene, MountainKillRestartsTheClockAndExtendsTheLine) {
  dungeon->MountainDestroydBattleBtn();
  StepSeconds(0.3f);
  const float start = dungeon->v3_MountainCreatePos.x;
  StepSeconds(5.6f);  // 5.9 s into the fight
  ASSERT_TRUE(StageManager::bMountainDestroydChallengeFlag);
  KillEnemies(1);
  EXPECT_EQ(StageManager::fBossClearTimer[BossKind::kMountain], 0.0f);
  // The 11th mountain stands 4.2 beyond the 10th: offset 52 from the start point.
  float farthest = 0;
  // Destroyed mountains can still be in the list, so the dead ones are left out of the
  // measurement.
  for (EnemyController* e : container->list_Enemy)
    if (!e->bEnemyDie) farthest = std::max(farthest, e->trs_Enemy->position().x - start);
  EXPECT_NEAR(farthest, 52.0f, 0.01f);
  // This is about 11.4 s into the fight but only 5.5 s after the kill. Two more seconds pass the 6
  // s limit.
  StepSeconds(5.5f);
  EXPECT_TRUE(StageManager::bMountainDestroydChallengeFlag) << "6 s from the kill, not from the start";
  StepSeconds(2);
  EXPECT_FALSE(StageManager::bMountainDestroydChallengeFlag);
}

// Fights that destroy nothing leave no trace: the next line starts at offset 10 again, and
// the hero reaches and destroys its first mountain inside the clock.
TEST_F(DungeonsTwoScene, MountainFightsAfterGiveUpsStartTheLineAtTen) {
  // Three tickets allow two abandoned fights and the one that is measured.
  DungeonManager::iDungeonTicket[3] = 3;
  for (int fight = 0; fight < 2; ++fight) {
    dungeon->MountainDestroydBattleBtn();
    StepSeconds(0.3f);
    ASSERT_TRUE(StageManager::bMountainDestroydChallengeFlag) << fight;
    stage->BossGiveUpBtn();
    StepSeconds(2);
    ASSERT_FALSE(StageManager::bMountainDestroydChallengeFlag) << fight;
    EXPECT_EQ(DungeonManager::iMountainDestroydKillCnt, 0) << fight;
    dungeon->obj_AdventureRewardPopUp->SetActive(false);
  }
  EXPECT_EQ(DungeonManager::iDungeonTicket[3], 1) << "each give-up still costs its ticket";

  // Attack enough for a level-0 mountain in a few swings.
  UpgradeManager::InitUpgradeLevel(0, 0, 299999);
  // The upgrade level was written directly, so the cached growth values must be rebuilt before the
  // fight uses them.
  UpgradeManager::RefreshCaches();
  dungeon->MountainDestroydBattleBtn();
  StepSeconds(0.3f);
  ASSERT_TRUE(StageManager::bMountainDestroydChallengeFlag);
  const float start = dungeon->v3_MountainCreatePos.x;
  float nearest = 1e9f, farthest = 0;
  int standing = 0;
  for (EnemyController* e : container->list_Enemy) {
    if (e->bEnemyDie) continue;
    ++standing;
    nearest = std::min(nearest, e->trs_Enemy->position().x - start);
    farthest = std::max(farthest, e->trs_Enemy->position().x - start);
  }
  EXPECT_EQ(standing, 10);
  EXPECT_NEAR(nearest, 10.0f, 0.01f);
  // The mountains stand 4.2 apart, so the tenth is at 10 + 9 * 4.2 = 47.8. A line continued from
  // an earlier fight would start farther out.
  EXPECT_NEAR(farthest, 47.8f, 0.01f);
  // At most 360 frames of 1/60 s, which is 6 s. No damage is dealt by the test here: the hero has
  // to walk up and strike by himself.
  for (int f = 0; f < 6 * 60 && DungeonManager::iMountainDestroydKillCnt == 0; ++f) Step();
  EXPECT_GE(DungeonManager::iMountainDestroydKillCnt, 1) << "the first mountain is within reach of the 6 s clock";
}

TEST_F(DungeonsTwoScene, MountainSweepNeedsAScore) {
  const BigInteger before = player->CurrentSappahire();
  dungeon->MountainSweepBtn();
  EXPECT_EQ(player->CurrentSappahire(), before);
  DungeonManager::iMountainDestroydClearStage = 12;
  dungeon->MountainSweepBtn();
  EXPECT_EQ(player->CurrentSappahire(), before + BigInteger(58));
  EXPECT_EQ(DungeonManager::iDungeonTicket[3], 2);
}

// ---- Rock pieces and fragments.

TEST(RockPieces, FragmentArcFallsThenDrops) {
  engine::HeadlessHost host;
  auto* obj = engine::GameObject::Create("Rock");
  auto* piece = engine::GameObject::Create("Piece", obj);
  // Position and spin are kept on separate transforms: the piece travels while its child turns, so
  // the rotation does not bend the path.
  auto* rot = engine::GameObject::Create("Rot", piece);
  piece->transform.SetLocalPosition({1, 0});
  auto* rock = obj->AddComponent<RockPieceController>();
  rock->trs_RockPiece = {&piece->transform};
  rock->trs_RockPieceRot = {&rot->transform};
  rock->_DropInfo.resize(1);
  rock->_DropInfo[0].trs_DropItem = &piece->transform;
  rock->_DropInfo[0].trs_RotItem = &rot->transform;
  // Must come after the piece is placed, since the recorded position and scale are what it returns
  // to when the mountain is shown again.
  rock->RecordPieces();
  // Sideways 6, height 1.5, arc 0.5 s, sideways 0.9 s: the arc ends first and the piece falls.
  platform::Random::ScriptFloats({6, 1.5f, 0.9f, 0.5f});
  rock->MountainDie();
  EXPECT_EQ(piece->transform.localScale(), engine::Vec2(0.8f, 0.8f));
  const float dt = 0.1f;
  // Steps of 0.1 s bring the flight to 0.4 s, just before the arc's end at 0.5 s.
  host.Step(4, dt);
  EXPECT_GT(piece->transform.localPosition().y, 0.5f) << "arcing";
  host.Step(1, dt);  // the arc ends at 0.5 s
  float lastY = piece->transform.localPosition().y;
  host.Step(3, dt);
  EXPECT_LT(piece->transform.localPosition().y, lastY - 1.0f) << "falling from the last arc height";
  EXPECT_GT(piece->transform.localPosition().y, -2.0f);
  // After 0.8 s the sideways move, which lasts 0.9 s, is not finished. It ends at the start 1 plus
  // the distance 6, so x stops at 7.
  EXPECT_LT(piece->transform.localPosition().x, 7.0f) << "still moving sideways";
  for (int f = 0; f < 4 && !rock->_DropInfo[0].landed(); ++f) host.Step(1, dt);
  EXPECT_TRUE(rock->_DropInfo[0].landed());
  EXPECT_FLOAT_EQ(piece->transform.localPosition().x, 7.0f);
  EXPECT_LT(piece->transform.localPosition().y, -2.0f) << "landed, then dropped 2 more";
  // A landed piece comes to rest at a multiple of 30 degrees.
  EXPECT_FLOAT_EQ(std::fmod(rot->transform.localRotation(), 30.0f), 0.0f);
  host.Step(3, dt);
  EXPECT_FALSE(rock->_DropInfo[0].running());
  // The next mountain of this look shows the piece whole again.
  rock->RockPieceDropRelease();
  // The release alone is not the whole reset: the object is also switched off and on, as when a
  // pooled mountain is reused, before position, scale, rotation and the death flag are checked.
  obj->SetActive(false);
  obj->SetActive(true);
  EXPECT_EQ(piece->transform.localPosition(), engine::Vec2(1, 0));
  EXPECT_EQ(piece->transform.localScale(), engine::Vec2(1, 1));
  EXPECT_EQ(rot->transform.localRotation(), 0.0f);
  EXPECT_FALSE(rock->bMountainDie);
}

// The play scene's mountains are made of the chunks that fly: each look's pieces, drawn in
// place, cover the mountain's own spot; a crumble draws them above the mountains still standing
// and the next mountain of that look stands whole and in line again.
TEST_F(DungeonsTwoScene, MountainLooksAreMadeOfTheirFlyingChunks) {
  EnemyController* e = container->_EnemyController.at(0);
  ASSERT_NE(e, nullptr);
  for (size_t look = 0; look < e->_RockPieceController.size(); ++look) {
    RockPieceController* rock = e->_RockPieceController[look];
    ASSERT_NE(rock, nullptr);
    const size_t n = rock->trs_RockPiece.size();
    ASSERT_EQ(n, static_cast<size_t>(engine::sprites::kMountainPieces)) << look;
    ASSERT_EQ(rock->trs_RockPieceRot.size(), n);
    ASSERT_EQ(rock->_DropInfo.size(), n);
    ASSERT_EQ(rock->render_RockPiece.size(), n);
    engine::GameObject* mountain = rock->gameObject;
    // The enemy is the parent, so both objects must be active before the mountain counts as active
    // in the hierarchy.
    e->gameObject->SetActive(true);
    mountain->SetActive(true);
    ASSERT_TRUE(mountain->activeInHierarchy());
    for (size_t i = 0; i < n; ++i) {
      EXPECT_EQ(rock->_DropInfo[i].trs_DropItem, rock->trs_RockPiece[i]);
      EXPECT_EQ(rock->_DropInfo[i].trs_RotItem, rock->trs_RockPieceRot[i]);
      // Every chunk's picture sits on the mountain's middle, so the chunks fit together.
      const engine::Vec2 at = rock->render_RockPiece[i]->gameObject->transform.position();
      EXPECT_NEAR(at.x, mountain->transform.position().x, 1e-4f) << look << "/" << i;
      EXPECT_NEAR(at.y, mountain->transform.position().y, 1e-4f) << look << "/" << i;
      EXPECT_EQ(rock->render_RockPiece[i]->sprite, engine::sprites::MountainPieceName(static_cast<int>(i)));
      EXPECT_EQ(rock->render_RockPiece[i]->sortingOrder, 14);
    }
    rock->MountainDie();
    // Ten frames are about 0.17 s, which catches the chunks in flight, already right of their
    // recorded places.
    Step(10);
    for (size_t i = 0; i < n; ++i) {
      EXPECT_EQ(rock->render_RockPiece[i]->sortingOrder, 15) << "a flying chunk is drawn in front";
      EXPECT_GT(rock->trs_RockPiece[i]->localPosition().x, rock->v3_RockPieceOrgPos[i].x);
    }
    rock->RockPieceDropRelease();
    mountain->SetActive(false);
    mountain->SetActive(true);
    for (size_t i = 0; i < n; ++i) {
      EXPECT_EQ(rock->trs_RockPiece[i]->localPosition(), rock->v3_RockPieceOrgPos[i]);
      EXPECT_EQ(rock->trs_RockPiece[i]->localScale(), rock->v3_RockPieceOrgScale[i]);
      EXPECT_EQ(rock->trs_RockPieceRot[i]->localRotation(), 0.0f);
      EXPECT_EQ(rock->render_RockPiece[i]->sortingOrder, 14);
    }
    // Switched off again so that the next look is examined without this one showing.
    mountain->SetActive(false);
    e->gameObject->SetActive(false);
  }
}

// ---- Late amounts.

// A late save (stage 1000, strong growth, high records): the room's, the mountain's and the
// nest's popups show their amounts on one line in their slots and rows.
TEST_F(DungeonsTwoScene, LateRewardAmountsStayOnOneLine) {
  StageManager::iStageClearIndex = 1000;
  for (size_t i = 0; i < UpgradeManager::m_iEnchantUpgradeLevel.size(); ++i) UpgradeManager::m_iEnchantUpgradeLevel[i] = 9000;
  UpgradeManager::RefreshCaches();
  DungeonManager::iDragonKingsRoomClearStage = 80;
  // The highest open stage is selected, which gives the largest room reward this save can show.
  DungeonManager::iDragonKingsRoomSelectStage = 80;
  dungeon->DragonKingsRoomStagePopUpSet();
  Step();
  {
    SCOPED_TRACE("room");
    ASSERT_TRUE(dungeon->obj_DragonKingsRoomStagePopUp->activeInHierarchy());
    // Makes sure the test is worth running: a space in the amount means it has more than one part,
    // so the layout check meets a wide text.
    EXPECT_NE(dungeon->info_DragonKingsRoomReward[1].text_amount->text().find(' '), std::string::npos)
        << dungeon->info_DragonKingsRoomReward[1].text_amount->text();
    EXPECT_LAYOUT_OK();
  }
  // Each popup is closed before the next opens, so a layout failure belongs to the one named in
  // the trace.
  dungeon->obj_DragonKingsRoomStagePopUp->SetActive(false);
  DungeonManager::iMountainDestroydClearStage = 5000;
  dungeon->MountainPopUpBtn();
  Step();
  {
    SCOPED_TRACE("mountain");
    ASSERT_TRUE(dungeon->obj_MountainStagePopUp->activeInHierarchy());
    EXPECT_LAYOUT_OK();
  }
  dungeon->obj_MountainStagePopUp->SetActive(false);
  DungeonManager::iDragonDungeonClearStage = 5000;
  dungeon->DragonPopUpBtn();
  Step();
  {
    SCOPED_TRACE("nest");
    ASSERT_TRUE(dungeon->obj_DragonStagePopUp->activeInHierarchy());
    EXPECT_LAYOUT_OK();
  }
}
