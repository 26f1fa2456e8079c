// The stage loop end to end on a headless scene: gauge, automatic boss, time limits, give-up,
// stage advance, map switch and the pool.
#include <cmath>

#include "engine/SpriteNames.h"
#include "stage_fixture.h"

using platform::BigInteger;

TEST(StageLoop, GaugeFillsByKillsAndAutoStartsTheBoss) {
  // Stage index 0 needs 14 kills, so the kills below come in as 7, 6 and 1 to test halfway, one
  // short and exactly full.
  StageScene s({.bossAuto = true});
  EXPECT_TRUE(s.sm->bBossAutoFlag);
  EXPECT_TRUE(s.sm->obj_BossAutoCheck->activeSelf());
  s.Kill(7);
  EXPECT_FLOAT_EQ(s.sm->image_StageClearFill->fillAmount, 0.5f);
  EXPECT_EQ(s.sm->text_StageClearPer->text(), "50%");
  s.Kill(6);
  // 13 of 14 kills are in, so this pins the start to the last kill and rules out a gauge that is
  // merely rounded up.
  EXPECT_FALSE(StageManager::bNormalBossChallengeFlag);
  s.Kill(1);  // 14 of 14 with nobody in reach
  EXPECT_TRUE(StageManager::bNormalBossChallengeFlag);
  EXPECT_TRUE(StageManager::bBossChallengeTimerFlag[0]);
  EXPECT_TRUE(s.boss->gameObject->activeSelf());
  EXPECT_TRUE(s.sm->obj_BossTimerGroup->activeSelf());
  // The two boss buttons swap on the start of a fight: entry 0 starts one and entry 1 gives it up,
  // so showing both would offer a start in mid-fight.
  EXPECT_TRUE(s.sm->obj_BossBtn[1]->activeSelf());
  EXPECT_FALSE(s.sm->obj_BossBtn[0]->activeSelf());
  // The start of the fight uses up the kills. If the count stayed at 14, the gauge would still be
  // full once the fight ends.
  EXPECT_EQ(s.pool->iEnemyKillCnt(), 0);
  // The move distance goes to 999 for the fight and must come back to 0 afterwards, which the time
  // limit test checks.
  EXPECT_EQ(CharacterController::fCharacterMoveDistance, 999.0f);
}

TEST(StageLoop, FullGaugeWaitsForEnemiesInReach) {
  StageScene s({.bossAuto = true});
  s.pool->EnemyCreate(0);
  // Creating the enemy is followed by putting it on the target list, because the list is what
  // holds back the automatic start.
  s.pool->TargetEnemyList(s.enemies[0]);
  s.Kill(14);
  EXPECT_FALSE(StageManager::bNormalBossChallengeFlag);
  EXPECT_EQ(s.sm->text_StageClearPer->text(), "100%");
  // Emptying the list is followed by one more kill, the 15th, and the start is expected after that
  // kill. A count past 14 must still count as full.
  s.pool->list_TargetEnemy.clear();
  s.Kill(1);
  EXPECT_TRUE(StageManager::bNormalBossChallengeFlag);
}

TEST(StageLoop, BossButtonNeedsAFullGauge) {
  StageScene s;
  s.Kill(13);
  s.host.Step();
  // The assertion proves that the click reached the button, so the missing fight afterwards is due
  // to the gauge at 13 of 14 and not to a missed click.
  ASSERT_TRUE(s.host.Click(s.sm->obj_BossBtn[0]));
  s.host.Step();
  EXPECT_FALSE(StageManager::bNormalBossChallengeFlag);
  s.Kill(1);
  EXPECT_FALSE(StageManager::bNormalBossChallengeFlag);  // auto is off
  // The same click is repeated with the gauge full, so the one kill in between is the difference
  // that lets the fight start.
  ASSERT_TRUE(s.host.Click(s.sm->obj_BossBtn[0]));
  s.host.Step();
  EXPECT_TRUE(StageManager::bNormalBossChallengeFlag);
}

TEST(StageLoop, StageOneBossBarHasNoNaN) {
  StageScene s;
  s.FillGauge();
  s.sm->BossChallengeBtn();
  ASSERT_TRUE(StageManager::bNormalBossChallengeFlag);
  EXPECT_EQ(s.boss->biBossHPorg, BigInteger(0));  // stage 1's boss has no hit points
  s.host.Step(30);
  // Half a second in, the bar reads "0": the first boss's own hit points, not a fault.
  EXPECT_EQ(s.sm->text_StageClearPer->text(), "0");
  // With zero hit points in total the share left would be 0 / 0, which is NaN in floating point.
  // Once in the fill, a NaN would stay there through each later easing step.
  EXPECT_FALSE(std::isnan(StageManager::iBossHPFillPer));
  EXPECT_FALSE(std::isnan(s.sm->image_StageClearFill->fillAmount));
  EXPECT_GE(s.sm->image_StageClearFill->fillAmount, 0.0f);
  EXPECT_LE(s.sm->image_StageClearFill->fillAmount, 1.0f);
}

TEST(StageLoop, BossBarEasesTowardsTheHitPoints) {
  StageScene s({.stageIndex = 9});
  s.FillGauge();
  s.sm->BossChallengeBtn();
  // The later numbers rest on this total, so the test stops here if the boss has other hit points:
  // 1228 is half of 2456.
  ASSERT_EQ(s.boss->biBossHPorg, BigInteger(2456));
  // The space after the number is part of the expected text.
  EXPECT_EQ(s.sm->text_StageClearPer->text(), "2456 ");
  s.boss->biBossHP = BigInteger(1228);
  s.sm->BossTakeDamageUISet(s.boss);
  EXPECT_FLOAT_EQ(StageManager::iBossHPFillPer, 0.5f);
  // The fill is set by hand to 1 while the share is 0.5, which gives a known gap of 0.5. The
  // single call below then closes half of it: 1 - 0.25 = 0.75.
  s.sm->image_StageClearFill->fillAmount = 1;
  s.sm->BossHPFillSet(0);
  EXPECT_FLOAT_EQ(s.sm->BossHPFillSet_Speed, 0.5f);
  EXPECT_FLOAT_EQ(s.sm->image_StageClearFill->fillAmount, 0.75f);
  s.host.Step(120);  // eases by at least a tenth of the gap per frame
  // From 0.75 the gap is 0.25. Closing a tenth per frame leaves 0.25 * 0.9^120, under a millionth,
  // so the tolerance of 1e-4 has plenty of room.
  EXPECT_NEAR(s.sm->image_StageClearFill->fillAmount, 0.5f, 1e-4f);
  // The easing must come down to the target without passing it, so a fill even slightly below 0.5
  // fails.
  EXPECT_GE(s.sm->image_StageClearFill->fillAmount, 0.5f);
}

TEST(StageLoop, NormalBossFailsAtItsTimeLimitFrame) {
  StageScene s({.stageIndex = 4});
  s.FillGauge();
  s.sm->BossChallengeBtn();
  const int frames = StageScene::FramesFor(10);
  // Stepping one frame short of the ten seconds and then one more ties the failure to an exact
  // frame. A limit that ends a frame early or late fails one of the two flag checks.
  s.host.Step(frames - 1);
  EXPECT_TRUE(StageManager::bNormalBossChallengeFlag);
  EXPECT_EQ(s.sm->image_BossTimerFill->color, StageManager::color_BossTimer[1]);  // last 2 s
  s.host.Step(1);
  EXPECT_FALSE(StageManager::bNormalBossChallengeFlag);
  EXPECT_FALSE(StageManager::bNormalBossEffectFlag);
  EXPECT_FALSE(s.boss->gameObject->activeSelf());
  EXPECT_FALSE(s.sm->obj_BossTimerGroup->activeSelf());
  EXPECT_TRUE(s.sm->obj_BossBtn[0]->activeSelf());
  // A lost fight keeps the stage and empties the gauge, so the player has to collect the kills
  // again before the next attempt.
  EXPECT_EQ(StageManager::iStageIndex, 4);
  EXPECT_EQ(s.pool->iEnemyKillCnt(), 0);
  EXPECT_EQ(s.sm->text_StageClearPer->text(), "0%");
  EXPECT_EQ(CharacterController::fCharacterMoveDistance, 0.0f);
}

TEST(StageLoop, TimerColourTurnsAtTwoSecondsLeft) {
  StageScene s({.stageIndex = 4});
  s.FillGauge();
  s.sm->BossChallengeBtn();
  // 7.9 s of the 10 s limit leave 2.1 s, and 0.2 s more leave 1.9 s, so the two checks sit on
  // either side of the two-second mark.
  s.host.Step(StageScene::FramesFor(7.9f));
  EXPECT_EQ(s.sm->image_BossTimerFill->color, StageManager::color_BossTimer[0]);
  s.host.Step(StageScene::FramesFor(0.2f));
  EXPECT_EQ(s.sm->image_BossTimerFill->color, StageManager::color_BossTimer[1]);
}

TEST(StageLoop, StunPausesTheTimer) {
  StageScene s({.stageIndex = 4});
  s.FillGauge();
  s.sm->BossChallengeBtn();
  s.host.Step(60);
  // The timer counts up from zero, so after 60 frames this holds the time already used, and a
  // pause must leave it unchanged.
  const float before = StageManager::fBossClearTimer[0];
  BossController::bSkill_04_SturnFlag = true;
  s.host.Step(1);
  BossController::bSkill_04_SturnFlag = true;  // the boss clears it on enable only
  s.host.Step(30);
  EXPECT_FLOAT_EQ(StageManager::fBossClearTimer[0], before);
  // The first flag is dropped as the second is raised, so the next 30 frames show that either flag
  // is enough by itself to hold the timer.
  BossController::bSkill_04_SturnFlag = false;
  SkillManager::bSkill_04_SturnFlag = true;  // an enemy's challenge stun pauses it too
  s.host.Step(30);
  EXPECT_FLOAT_EQ(StageManager::fBossClearTimer[0], before);
  SkillManager::bSkill_04_SturnFlag = false;
  // With both flags down, a single frame has to move the timer again, so a pause leaves nothing
  // behind.
  s.host.Step(1);
  EXPECT_GT(StageManager::fBossClearTimer[0], before);
}

TEST(StageLoop, GiveUpEndsTheFight) {
  StageScene s({.stageIndex = 2});
  s.FillGauge();
  s.sm->BossChallengeBtn();
  s.host.Step(10);
  // Entry 1 is the button that replaces the start button during a fight.
  ASSERT_TRUE(s.host.Click(s.sm->obj_BossBtn[1]));
  s.host.Step();
  EXPECT_FALSE(StageManager::bNormalBossChallengeFlag);
  EXPECT_FALSE(s.boss->gameObject->activeSelf());
  // The used time is cleared too, otherwise the next fight would begin with part of its limit
  // gone.
  EXPECT_EQ(StageManager::fBossClearTimer[0], 0.0f);
  EXPECT_EQ(StageManager::iStageIndex, 2);
  // With no fight running, giving up does nothing.
  s.sm->BossGiveUpBtn();
  // The dungeon's record of calls covers the click as well as the extra call above, so neither of
  // them may reach the dungeon.
  EXPECT_TRUE(s.dungeon->calls.empty());
}

TEST(StageLoop, BossKillAdvancesAndStoresTheStage) {
  StageScene s({.stageIndex = 0});
  s.FillGauge();
  s.sm->BossChallengeBtn();
  s.host.Step(2);
  EXPECT_TRUE(s.boss->TakeDamage(0, 0, true, 0, 0));  // 0 hit points: the first hit kills
  // The fight flag falls some frames after the killing hit, so the test steps until it does, with
  // a bound that makes a stuck fight fail.
  ASSERT_TRUE(s.host.StepUntil([] { return !StageManager::bNormalBossChallengeFlag; }, 5));
  EXPECT_EQ(StageManager::iStageIndex, 1);
  EXPECT_EQ(StageManager::iStageClearIndex, 1);
  // The stored indexes are compared with the live ones, so a stage gained in memory but not saved
  // is caught. The label shows the index plus one: index 1 reads STAGE 2.
  EXPECT_EQ(DataManager::NORMAL_STAGE_INDEX.get(), 1);
  EXPECT_EQ(DataManager::NORMAL_STAGE_CLEAR_INDEX.get(), 1);
  EXPECT_EQ(s.sm->text_CurrentStage->text(), "STAGE 2");
  s.host.Step(StageScene::FramesFor(10) + 5);  // a won fight never times out afterwards
  EXPECT_EQ(StageManager::iStageIndex, 1);
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST(StageLoop, MapSwitchFreesThePool) {
  // Index 198 is the last one of chapter 0, so a single kill moves to 199 and to the map of
  // chapter 1.
  StageScene s({.poolSize = 15, .stageIndex = 198, .clearIndex = 198});
  EXPECT_EQ(StageManager::iNormalStageChapterIndex, 0);
  EXPECT_TRUE(s.sm->obj_NormalStageMap_01[0]->activeSelf());
  s.FillGauge();
  s.sm->BossChallengeBtn();
  s.host.Step(2);
  s.boss->biBossHP = platform::BigInteger(0);
  // The death is called directly with the hit points already at zero, so the test doesn't depend
  // on how much damage a hit does.
  s.boss->BossDie(0, true);
  ASSERT_TRUE(s.host.StepUntil([] { return !StageManager::bNormalBossChallengeFlag; }, 5));
  // The hero spawns a wave on the old map before the move.
  for (int i = 0; i < 15; ++i) s.pool->EnemyCreate(0);
  // All 15 places are taken at this point. If the move failed to free them, no enemy could spawn
  // on the new map.
  EXPECT_EQ(s.pool->iEnemyCreateCnt, 15);
  s.host.StepSeconds(1.0f);
  EXPECT_EQ(StageManager::iStageIndex, 199);
  EXPECT_EQ(StageManager::iNormalStageChapterIndex, 1);
  EXPECT_TRUE(s.sm->obj_NormalStageMap_01[1]->activeSelf());
  EXPECT_FALSE(s.sm->obj_NormalStageMap_01[0]->activeSelf());
  // The counter is first compared with the living enemies, because a counter left at 15 with
  // nobody alive would block spawns for good.
  EXPECT_EQ(s.pool->iEnemyCreateCnt, s.pool->AliveCount());
  EXPECT_EQ(s.pool->iEnemyCreateCnt, 0);
  for (int i = 0; i < 15; ++i) s.pool->EnemyCreate(0);
  EXPECT_EQ(s.pool->AliveCount(), 15);  // waves spawn again on the new map
  EXPECT_EQ(s.pool->iEnemyCreateCnt, 15);
}

TEST(StageLoop, PoolNeverExceedsItsSize) {
  StageScene s({.poolSize = 10});
  // 25 requests meet 10 places, so the last 15 must be dropped without raising the counter or
  // growing the list.
  for (int i = 0; i < 25; ++i) s.pool->EnemyCreate(0);
  EXPECT_EQ(s.pool->AliveCount(), 10);
  EXPECT_EQ(s.pool->iEnemyCreateCnt, 10);
  EXPECT_EQ(s.pool->list_Enemy.size(), 10u);
  for (int i = 0; i < 3; ++i) s.enemies[i]->EnemyDie();
  // The counter falls at the moment of death, from 10 to 7, before the bodies have faded.
  EXPECT_EQ(s.pool->iEnemyCreateCnt, 7);
  s.host.StepSeconds(3);  // the dead fade out and free their objects
  // Five requests meet three free places, so two are dropped and the counter stops at 10 again.
  for (int i = 0; i < 5; ++i) s.pool->EnemyCreate(0);
  EXPECT_EQ(s.pool->iEnemyCreateCnt, 10);
  EXPECT_EQ(s.pool->AliveCount(), 10);
  s.pool->EnemyClear();
  EXPECT_EQ(s.pool->iEnemyCreateCnt, 0);
  EXPECT_EQ(s.pool->AliveCount(), 0);
  EXPECT_TRUE(s.pool->list_Enemy.empty());
}

TEST(StageLoop, EmptyPoolSkipsSpawns) {
  // With no objects at all, a create must return without counting an enemy or reaching for an
  // entry that isn't there.
  StageScene s({.poolSize = 0});
  s.pool->EnemyCreate(0);
  EXPECT_EQ(s.pool->iEnemyCreateCnt, 0);
}

// The battle view's top and the stage popup draw only catalogue pictures (an unknown name
// draws a placeholder): the kill gauge, and the boss bar it turns into during a fight.
TEST(StageScreen, DrawsOnlyCataloguePictures) {
  StageScene s;
  // The check climbs from the given object to its root first, so one call covers the whole tree
  // that the object belongs to.
  auto check = [](engine::GameObject* obj) {
    while (obj->parent()) obj = obj->parent();
    std::vector<engine::Image*> images;
    obj->GetComponentsInChildren(images, true);
    // Without this, a tree with no images would pass, as the loop below would have nothing to
    // test.
    EXPECT_FALSE(images.empty());
    for (auto* img : images)
      EXPECT_TRUE(img->sprite.empty() || engine::sprites::Known(img->sprite)) << img->gameObject->name << ": " << img->sprite;
  };
  check(s.sm->text_CurrentStage->gameObject);
  check(s.sm->obj_StagePopUp);
  // The bar pictures are checked by name here, as the fight puts one on the fill image only once
  // it starts.
  for (const std::string& bar : s.sm->sprt_BossHPBar) EXPECT_TRUE(engine::sprites::Known(bar)) << bar;
  s.FillGauge();
  s.sm->BossChallengeBtn();
  ASSERT_TRUE(StageManager::bNormalBossChallengeFlag);
  // The gauge's own image becomes the boss bar by changing its sprite. The last check keeps the
  // two bar names different, so this match can't be met by entry 0.
  EXPECT_EQ(s.sm->image_StageClearFill->sprite, s.sm->sprt_BossHPBar[1]);
  EXPECT_NE(s.sm->sprt_BossHPBar[0], s.sm->sprt_BossHPBar[1]);
}
