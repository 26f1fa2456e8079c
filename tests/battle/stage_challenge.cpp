// The challenge step of every kind, the auto switch against running fights, the stage popup
// and the notices.
#include "stage_fixture.h"
#include "support/LayoutAssert.h"

#include "growth/PromotionManager.h"

namespace {

// One row per challenge kind. The flag points at the StageManager static itself, so a test sees
// the fight end through it. Kinds 0 and 1 have empty handler names because they do not end through
// the dungeon manager.
struct KindCase {
  int kind;
  bool* flag;
  const char* timeout;  // handler named by the time-out ("" = the stage loop's own failure)
  const char* giveUp;
};

// A row's position must equal its kind, since tests look rows up as kKinds[kind]. Running out of
// time counts as success for kinds 3 and 5, while giving up fails them, so the two handlers differ
// there.
const KindCase kKinds[] = {
    {0, &StageManager::bNormalBossChallengeFlag, "", ""},
    {1, &StageManager::bPromotionBossChallengeFlag, "", ""},
    {2, &StageManager::bAdventureChallengeFlag, "AdventureBattleFailed", "AdventureBattleFailed"},
    {3, &StageManager::bDragonChallengeFlag, "DragonBattleSuccess", "DragonBattleFailed"},
    {4, &StageManager::bDragonKingsRommChallengeFlag, "DragonKingsRoomBattleFailed", "DragonKingsRoomBattleFailed"},
    {5, &StageManager::bMountainDestroydChallengeFlag, "MountainDestroydSuccess", "MountainDestroydFailed"},
    {6, &StageManager::bTrainingGroundChallengeFlag, "TrainingGroundBattleFailed", "TrainingGroundBattleFailed"},
};

// Starts a fight of the given kind. Kinds 0 and 1 go through the real BossChallenge; the dungeon
// kinds set by hand the statics the stage loop reads, because the fixture's dungeon manager only
// records calls.
void Enter(StageScene& s, const KindCase& c) {
  if (c.kind == 0) {
    // The normal boss is started from a full gauge.
    s.FillGauge();
    s.sm->BossChallenge(0);
  } else if (c.kind == 1) {
    s.sm->BossChallenge(1);
    s.host.Step(StageScene::FramesFor(0.12f));  // the trial is set up 0.12 s after the start
  } else {
    StageManager::iBossChallengeType = c.kind;
    *c.flag = true;
    StageManager::bBossChallengeTimerFlag[c.kind] = true;
    // The timers are static and would otherwise keep the time of an earlier fight.
    StageManager::fBossClearTimer[c.kind] = 0;
  }
}

}  // namespace

TEST(StageChallenge, EachKindEndsAtItsTimeLimitFrame) {
  for (const KindCase& c : kKinds) {
    // A new scene for each kind gives an empty call list.
    StageScene s({.stageIndex = 3});
    Enter(s, c);
    ASSERT_TRUE(*c.flag) << "kind " << c.kind;
    // FramesFor adds up the same float steps as the timer, so the end can be pinned to one frame:
    // the flag still stands one frame before it and is gone on it. For kind 1 the count starts
    // after the set-up wait inside Enter.
    const int frames = StageScene::FramesFor(StageManager::fBossClearTime[c.kind]);
    s.host.Step(frames - 1);
    EXPECT_TRUE(*c.flag) << "kind " << c.kind;
    EXPECT_TRUE(s.dungeon->calls.empty()) << "kind " << c.kind;
    s.host.Step(1);
    EXPECT_FALSE(*c.flag) << "kind " << c.kind;
    if (*c.timeout) {
      ASSERT_EQ(s.dungeon->calls.size(), 1u) << "kind " << c.kind;
      EXPECT_EQ(s.dungeon->calls[0], c.timeout);
    }
    // The extra frames would show a handler being called a second time. The bound is "at most one"
    // because kinds 0 and 1 call none.
    s.host.Step(5);
    EXPECT_LE(s.dungeon->calls.size(), 1u) << "kind " << c.kind;
  }
}

TEST(StageChallenge, EachKindGivesUpByItsOwnHandler) {
  for (const KindCase& c : kKinds) {
    StageScene s({.stageIndex = 3});
    Enter(s, c);
    s.host.Step(30);
    s.sm->BossGiveUpBtn();
    EXPECT_FALSE(*c.flag) << "kind " << c.kind;
    if (*c.giveUp) {
      ASSERT_EQ(s.dungeon->calls.size(), 1u) << "kind " << c.kind;
      EXPECT_EQ(s.dungeon->calls[0], c.giveUp);
    }
    // Giving up leaves the player on the same stage.
    EXPECT_EQ(StageManager::iStageIndex, 3);
  }
}

TEST(StageChallenge, MountainBarDrainsPerRock) {
  StageScene s;
  Enter(s, kKinds[5]);
  s.sm->BossHPFillStepReset();
  s.sm->image_StageClearFill->fillAmount = 1;
  // The kill count is now one ahead of the drained steps. The bar empties over ten frames, and the
  // eleventh refills it and counts the step. With both counts at 1, nothing is left to drain in
  // the last ten frames.
  DungeonManager::iMountainDestroydKillCnt = 1;  // one rock down
  s.host.Step(10);
  EXPECT_NEAR(s.sm->image_StageClearFill->fillAmount, 0, 1e-5f);
  s.host.Step(1);
  EXPECT_EQ(s.sm->image_StageClearFill->fillAmount, 1);
  EXPECT_EQ(s.sm->iBossHPFillStepSet, 1);
  s.host.Step(10);
  EXPECT_EQ(s.sm->image_StageClearFill->fillAmount, 1);  // drained once per rock
}

// The auto switch and the boss button must not start a boss on top of another fight, nor
// change its kind (which would freeze that fight's timer).
TEST(StageChallenge, AutoSwitchLeavesARunningFightAlone) {
  for (int kind : {2, 3, 4, 5, 6}) {
    StageScene s;
    Enter(s, kKinds[kind]);
    s.FillGauge();  // a dungeon may count kills on the same counter
    s.sm->BossAutoBtn();
    EXPECT_TRUE(s.sm->bBossAutoFlag);
    EXPECT_EQ(StageManager::iBossChallengeType, kind);
    EXPECT_FALSE(StageManager::bNormalBossChallengeFlag);
    // A boss object may be active for the running fight; what must not appear is one of type 0,
    // the normal boss.
    EXPECT_FALSE(s.boss->gameObject->activeSelf() && s.boss->iBossType == 0);
    s.sm->BossChallengeBtn();
    EXPECT_EQ(StageManager::iBossChallengeType, kind);
    s.host.Step(30);
    // Thirty frames are 0.5 s, so more than 0.4 shows the fight's own timer kept running, with
    // some room for its start.
    EXPECT_GT(StageManager::fBossClearTimer[kind], 0.4f) << "kind " << kind;
  }
}

TEST(StageChallenge, AutoSwitchStartsAFullGaugeAtOnce) {
  StageScene s;
  s.pool->EnemyCreate(0);
  // The scene has no hero to find targets, so the enemy is put on the target list by hand.
  s.pool->TargetEnemyList(s.enemies[0]);  // someone in reach
  s.FillGauge();
  // A full gauge alone starts nothing while the switch is off.
  EXPECT_FALSE(StageManager::bNormalBossChallengeFlag);
  s.sm->BossAutoBtn();
  EXPECT_TRUE(StageManager::bNormalBossChallengeFlag);
  EXPECT_EQ(DataManager::BOSS_AUTO.get(), 1);
  // The fight is ended first, then the second press turns the switch off again and stores 0.
  s.sm->BossGiveUpBtn();
  s.sm->BossAutoBtn();
  EXPECT_FALSE(s.sm->bBossAutoFlag);
  EXPECT_EQ(DataManager::BOSS_AUTO.get(), 0);
  EXPECT_FALSE(s.sm->obj_BossAutoCheck->activeSelf());
}

TEST(StageChallenge, PromotionTrialFailsBackToTheStage) {
  StageScene s({.stageIndex = 5});
  s.sm->BossChallenge(1);
  EXPECT_TRUE(StageManager::bPromotionBossChallengeFlag);
  s.host.Step(StageScene::FramesFor(0.12f));  // the trial is set up 0.12 s after the start
  EXPECT_EQ(s.boss->iBossType, 1);
  s.host.Step(StageScene::FramesFor(10));
  EXPECT_FALSE(StageManager::bPromotionBossChallengeFlag);
  EXPECT_FALSE(s.boss->gameObject->activeSelf());
  // The label is the stage index plus one, so index 5 reads as stage 6.
  EXPECT_EQ(s.sm->text_CurrentStage->text(), "STAGE 6");
}

TEST(StagePopup, SelectionStaysWithinTheClearedStages) {
  StageScene s({.stageIndex = 3, .clearIndex = 10});
  // The click goes to the parent of the label, through the host, so the button's wiring is tested
  // as well.
  ASSERT_TRUE(s.host.Click(s.sm->text_CurrentStage->gameObject->parent()));
  s.host.Step();
  EXPECT_TRUE(s.sm->obj_StagePopUp->activeSelf());
  EXPECT_EQ(s.sm->iStagePopUpSelectStageIndex, 3);
  EXPECT_EQ(s.sm->text_StagePopUpStage->text(), "4");
  // The slider shows selected over cleared: 3 of 10 is 0.3.
  EXPECT_FLOAT_EQ(s.sm->slider_StagePopUp->value, 0.3f);
  struct Step { int val, expect; };
  // The steps build on each other from 3: plus 1 is 4, plus 10 would be 14 and is held to 10, and
  // minus 100 is held to 0.
  for (Step st : {Step{1, 4}, {10, 10}, {1, 10}, {-100, 0}, {-1, 0}}) {
    s.sm->StagePopUpStageSelectBtnClick(st.val);
    EXPECT_EQ(s.sm->iStagePopUpSelectStageIndex, st.expect);
  }
  s.sm->StagePopupStageSelectChanged(0.55f);  // F0(5.5) = 6
  EXPECT_EQ(s.sm->iStagePopUpSelectStageIndex, 6);
  EXPECT_EQ(s.sm->_StageGetItemInfo[0].text_amount->text(), "111 ");  // gold of stage 7
  EXPECT_EQ(s.sm->_StageGetItemInfo[2].text_amount->text(), "3 ");
  EXPECT_EQ(s.sm->_StageGetItemInfo[3].text_grade->text(), "하급");
  // Item 0 has no stars (stars = index % 4).
  EXPECT_FALSE(s.sm->_StageGetItemInfo[3].obj_star[0]->activeSelf());
  EXPECT_FALSE(s.sm->_StageGetItemInfo[3].obj_star[1]->activeSelf());
}

TEST(StagePopup, NothingClearedOffersOnlyStageOne) {
  StageScene s;
  // With nothing cleared there is no range to divide by, so opening the popup must leave the
  // slider where it was. The odd value 0.7 makes a change visible.
  s.sm->slider_StagePopUp->SetValue(0.7f, false);
  s.sm->StagePopUpBtn();
  EXPECT_FLOAT_EQ(s.sm->slider_StagePopUp->value, 0.7f);  // not moved
  s.sm->StagePopUpStageSelectBtnClick(5);
  EXPECT_EQ(s.sm->iStagePopUpSelectStageIndex, 0);
  s.sm->StagePopupStageSelectChanged(1);
  EXPECT_EQ(s.sm->iStagePopUpSelectStageIndex, 0);
}

TEST(StagePopup, MoveChangesStageMapAndGauge) {
  StageScene s({.stageIndex = 3, .clearIndex = 600});
  // Some kills are on the counter so that the later check for 0 proves the move resets the gauge.
  s.Kill(5);
  for (int i = 0; i < 4; ++i) s.pool->EnemyCreate(0);
  s.sm->StagePopUpBtn();
  s.sm->StagePopupStageSelectChanged(500.0f / 600.0f);  // stage index 500, chapter 2
  s.sm->StagePopUpStageMoveBtn();
  EXPECT_EQ(StageManager::iStageIndex, 3);  // after the fade and 0.3 s
  EXPECT_EQ(s.pool->AliveCount(), 0);
  // These enemies appear after the first clearing. The move must leave the created count equal to
  // the enemies really alive, whatever happens to this wave.
  for (int i = 0; i < 4; ++i) s.pool->EnemyCreate(0);  // a wave during the fade
  s.host.StepSeconds(0.35f);
  EXPECT_EQ(StageManager::iStageIndex, 500);
  EXPECT_EQ(DataManager::NORMAL_STAGE_INDEX.get(), 500);
  EXPECT_EQ(s.pool->iEnemyKillCnt(), 0);
  EXPECT_EQ(s.pool->iEnemyCreateCnt, s.pool->AliveCount());
  EXPECT_EQ(StageManager::iNormalStageChapterIndex, 2);
  EXPECT_TRUE(s.sm->obj_NormalStageMap_03[2]->activeSelf());
  EXPECT_FALSE(s.sm->obj_StagePopUp->activeSelf());
  EXPECT_EQ(s.sm->text_CurrentStage->text(), "STAGE 501");
}

TEST(StagePopup, MoveIsRefusedDuringAFight) {
  StageScene s({.stageIndex = 3, .clearIndex = 10});
  s.FillGauge();
  s.sm->BossChallengeBtn();
  s.sm->StagePopUpBtn();
  // Index 5 is within the cleared stages and differs from the current one, so only the fight can
  // be the reason the move is refused.
  s.sm->StagePopUpStageSelectBtnClick(2);
  s.sm->StagePopUpStageMoveBtn();
  s.host.StepSeconds(0.5f);
  EXPECT_EQ(StageManager::iStageIndex, 3);
  EXPECT_TRUE(StageManager::bNormalBossChallengeFlag);
  // The same stage moves nowhere.
  s.sm->BossGiveUpBtn();
  // Reopening selects the current stage again, so this move has nowhere to go and leaves the popup
  // open.
  s.sm->StagePopUpBtn();
  s.sm->StagePopUpStageMoveBtn();
  s.host.StepSeconds(0.5f);
  EXPECT_EQ(StageManager::iStageIndex, 3);
  EXPECT_TRUE(s.sm->obj_StagePopUp->activeSelf());
}

TEST(StagePopup, HoldRepeatsAfterHalfASecond) {
  StageScene s({.clearIndex = 1000});
  s.sm->StagePopUpBtn();
  s.sm->StagePopUpStageSelectBtnDown(1);
  // Just short of the half second, so no step has been taken; pressing down does not step by
  // itself.
  s.host.StepSeconds(0.45f);
  EXPECT_EQ(s.sm->iStagePopUpSelectStageIndex, 0);
  // One second in all leaves half a second of repeats: 30 frames at two frames a step is about 15.
  s.host.StepSeconds(0.55f);
  const int held = s.sm->iStagePopUpSelectStageIndex;
  EXPECT_GE(held, 12);  // one step per 0.01 s wait and a frame: two frames at 60 fps
  EXPECT_LE(held, 18);
  s.sm->StagePopUpStageSelectBtnUp();
  s.host.StepSeconds(0.5f);
  EXPECT_EQ(s.sm->iStagePopUpSelectStageIndex, held);
  // A new press replaces the running repeat.
  s.sm->StagePopUpStageSelectBtnDown(-1);
  // After 0.6 s one repeat has run for 0.1 s, or about 3 steps down. Two repeats side by side
  // would take about 6, which the lower bound rules out.
  s.sm->StagePopUpStageSelectBtnDown(-1);
  s.host.StepSeconds(0.6f);
  EXPECT_LT(s.sm->iStagePopUpSelectStageIndex, held);
  EXPECT_GT(s.sm->iStagePopUpSelectStageIndex, held - 6);
}

TEST(StageNotices, ReplayUnlessTheSaverIsOn) {
  StageScene s;
  s.sm->ClearNotice();
  EXPECT_TRUE(s.sm->obj_ClearNotice->activeSelf());
  s.sm->obj_LevelUpNotice->SetActive(false);
  BatterySafeModeManager::bBatterySafeMode = true;
  s.sm->LevelUpNotice();
  EXPECT_FALSE(s.sm->obj_LevelUpNotice->activeSelf());
  // The flag is static, so it is cleared for the next notice and so that it does not reach later
  // tests.
  BatterySafeModeManager::bBatterySafeMode = false;
  PromotionManager::iPromotionGradeIndex = 2;
  s.sm->PromotionSuccessNotice();
  EXPECT_TRUE(s.sm->obj_PromotionNotice->activeSelf());
  EXPECT_EQ(s.sm->text_PromotionNoticeAbility->text(), "공격력 x4");
}

// Late stages pay amounts of two unit groups ("26만 33" a kill at stage 20000); the popup's
// slots hold them on one line.
TEST(StagePopup, LateStageAmountsStayOnOneLine) {
  // Stage and cleared index are equal, so the popup opens on the highest stage allowed for each
  // size of amount.
  for (int clear : {600, 3000, 20000}) {
    StageScene s({.stageIndex = clear, .clearIndex = clear});
    ASSERT_TRUE(s.host.Click(s.sm->text_CurrentStage->gameObject->parent()));
    s.host.Step();
    ASSERT_TRUE(s.sm->obj_StagePopUp->activeSelf());
    SCOPED_TRACE("stage " + std::to_string(clear) + ": " + s.sm->_StageGetItemInfo[0].text_amount->text());
    EXPECT_LAYOUT_OK(s.sm->obj_StagePopUp);
  }
}
