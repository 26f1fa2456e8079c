// Enemies: rewards of a kill by the formulas, target and attack lists, walking and the
// sidestep, defence, skill effects, the fade, the stun, drops and the dungeon kinds.
#include "battle/BuffManager.h"
#include "growth/ArtifactManager.h"
#include "scenario_fixture.h"

using engine::Vec2;
using platform::BigInteger;

// Puts single enemies at chosen distances from a standing hero, runs frames and compares lists,
// positions, rewards and flags with hand-worked values. A hit through TakeDamage counts only on an
// enemy already on the target list, and that list is updated by a frame, so the tests place the
// enemy, call Step and then strike. Much of the state involved is static (buffs, skill flags,
// dungeon counters, scripted random rolls) and outlives a scene, so tests that change it put it
// back by hand. Start rebuilds the scene, so the two settings that follow it in SetUp are repeated
// wherever a test calls Start again.
class EnemyTest : public BattleScene {
 protected:
  void SetUp() override {
    Start(3, false);
    CharacterController::fCharacterMoveDistance = 0;  // no waves
    hero->fMoveSpeed = 0;                              // the hero stands still
  }
  // The ads buffs are static; without this the last case of the kill test would leave gold and
  // experience doubled for later tests.
  void TearDown() override { BuffManager::iAdsBuff = {}; }
};

TEST_F(EnemyTest, KillBySwingPaysTheFormulaGoldAndExperience) {
  struct Case {
    bool goldBuff, expBuff;
    int gold, exp;
  };
  // Stage 10 with a new player's necklace and ring (7 % each, x 0.35 -> F0(102.45) = 102 %):
  // 150 x 1.02 = 153 gold and 13 x 1.02 -> 13 experience, each doubled by its own buff.
  const Case cases[] = {{false, false, 153, 13}, {true, false, 306, 13}, {false, true, 153, 26}, {true, true, 306, 26}};
  // Each case starts a fresh scene, so gold, experience and kill counts are absolute values and
  // not sums over the earlier cases.
  for (const Case& c : cases) {
    Start(3, false);
    NewPlayerItems();
    // Both 7 % stats are inputs of the expected 153 and 13. Asserting them first makes a changed
    // starter item fail here and not as a puzzling reward.
    ASSERT_EQ(InventoryManager::CharacterEquipStat(2, 1), 7);
    ASSERT_EQ(InventoryManager::CharacterEquipStat(1, 1), 7);
    CharacterController::fCharacterMoveDistance = 0;
    hero->fMoveSpeed = 0;
    // The index counts from zero, so 9 is stage 10; the kill is booked under the same index in
    // killsAtStage below.
    StageManager::iStageIndex = 9;
    DataManager::PLAYER_LEVEL = 5;  // threshold 43: no level-up here (read at the first frame)
    player->current_level = 5;
    // Slot 1 doubles gold and slot 2 doubles experience; slot 0 stays off.
    BuffManager::iAdsBuff = {0, c.goldBuff ? 1 : 0, c.expBuff ? 1 : 0};
    EnemyController* e = SpawnAhead(2);
    ASSERT_TRUE(host->StepUntil([&] { return e->bEnemyDie; }, 5));
    EXPECT_EQ(player->current_gold.ToString(), std::to_string(c.gold));
    EXPECT_EQ(player->current_exp.ToString(), std::to_string(c.exp)) << c.goldBuff << c.expBuff;
    EXPECT_EQ(DataManager::PLAYER_GOLD.get(), std::to_string(c.gold));
    EXPECT_EQ(container->iEnemyKillCnt(), 1);
    EXPECT_EQ(container->iEnemyCreateCnt, 0);
    EXPECT_TRUE(container->list_TargetEnemy.empty());
    EXPECT_EQ(missions->killsAtStage[9], 1);
  }
}

TEST_F(EnemyTest, TargetBelowFifteenAndKeptWhileAlive) {
  EnemyController* e = SpawnAhead(16);
  Step();
  EXPECT_FALSE(e->bTargetListEnemy);
  e->trs_Enemy->SetPosition(hero->trs_Character->position() + Vec2(14.9f, 0));
  Step();
  EXPECT_TRUE(e->bTargetListEnemy);
  // Distance decides only the entry to the list: at 40, far beyond the limit of 15, a living enemy
  // keeps its place.
  e->trs_Enemy->SetPosition(hero->trs_Character->position() + Vec2(40, 0));
  Step();
  ASSERT_EQ(container->list_TargetEnemy.size(), 1u);
  EXPECT_EQ(container->list_TargetEnemy[0], e);
}

TEST_F(EnemyTest, AttackBoxByDistanceAndRow) {
  struct Case {
    Vec2 at;
    bool skill7, inBox;
  };
  // The pairs bracket the edges. Normally x ends between 2.4 and 2.6 and the row offset between
  // 1.4 and 1.6; with skill 7 raised, x ends between 3.7 and 3.8, and a row offset of 2.2 is still
  // inside.
  const Case cases[] = {{{2.4f, 0}, false, true},  {{2.6f, 0}, false, false}, {{1.0f, 1.4f}, false, true},
                        {{1.0f, 1.6f}, false, false}, {{3.7f, 0}, true, true}, {{1.0f, 2.2f}, true, true},
                        {{3.8f, 0}, true, false}};
  for (const Case& c : cases) {
    Start(3, false);
    CharacterController::fCharacterMoveDistance = 0;
    hero->fMoveSpeed = 0;
    SkillManager::bSkillAttack_07_Flag = c.skill7;
    EnemyController* e = SpawnAhead(c.at.x, c.at.y);
    Step();
    EXPECT_EQ(e->bAttackListEnemy, c.inBox) << c.at.x << "," << c.at.y << " skill7 " << c.skill7;
    // A failed EXPECT does not leave the loop body, so the static flag is lowered even then.
    SkillManager::bSkillAttack_07_Flag = false;
  }
}

TEST_F(EnemyTest, WalksUnlessCloseInTheSameRow) {
  struct Case {
    Vec2 at;
    bool walks;
  };
  // An enemy stands when it is near in both axes: (1.2, 1.0) stays, but (1.2, 1.6) is in another
  // row and walks on. There is an outer limit too: 9.5 walks and 10.5 does not, although 10.5 is
  // already within target range.
  const Case cases[] = {{{2.0f, 0}, false}, {{1.2f, 1.0f}, false}, {{1.2f, 1.6f}, true}, {{9.5f, 0}, true}, {{10.5f, 0}, false}};
  for (const Case& c : cases) {
    EnemyController* e = SpawnAhead(c.at.x, c.at.y);
    const Vec2 before = e->trs_Enemy->position();
    Step();
    EXPECT_EQ(e->trs_Enemy->position() != before, c.walks) << c.at.x << "," << c.at.y;
    // A leftover enemy could block the next one, as the sidestep test shows, and spoil that case.
    container->EnemyClear();
  }
}

TEST_F(EnemyTest, BlockedEnemySidestepsTowardsTheHerosRow) {
  EnemyController* front = SpawnAhead(5, -1);
  EnemyController* back = SpawnAhead(6, -1);
  const Vec2 before = back->trs_Enemy->position();
  Step();
  (void)front;
  EXPECT_TRUE(back->forwardFlag);
  EXPECT_FALSE(back->bEnemyStopFlag);
  // The sidestep moves the full step along both axes at once: x falls towards the hero, and y
  // rises because row -1 lies below his row 0.
  const float step = 4.5f * kDt;
  EXPECT_NEAR(back->trs_Enemy->position().x, before.x - step, 1e-4f);
  EXPECT_NEAR(back->trs_Enemy->position().y, before.y + step, 1e-4f);
}

TEST_F(EnemyTest, DefenceAndTheSkillOneBypass) {
  struct Case {
    int defence, skill;
    int roll;  // the bypass roll of skill 1 (1..100)
    int lost;
  };
  // The normal hit is 200: equal defence deals 0, a stronger one 1; skill 1's bypass (1 %
  // chance per skill level sum, here 3 %) deals the full hit.
  const Case cases[] = {{150, 0, 0, 50}, {200, 0, 0, 0}, {250, 0, 0, 1}, {250, 1, 1, 280}, {250, 1, 100, 30}};
  for (const Case& c : cases) {
    EnemyController* e = SpawnAhead(3);
    Step();
    // Ample hit points keep the enemy alive, so the loss can be read off exactly.
    e->biEnemyHPorg = e->biEnemyHP = BigInteger(100000);
    e->biEnemyDefense = BigInteger(c.defence);
    if (c.skill == 1) platform::Random::ScriptInts({c.roll});
    e->TakeDamage(0, c.skill, true, 0, c.skill);
    platform::Random::ClearScript();
    EXPECT_EQ(e->biEnemyHP, BigInteger(100000 - c.lost)) << c.defence << " skill " << c.skill << " roll " << c.roll;
    container->EnemyClear();
  }
}

TEST_F(EnemyTest, HitsOnNonTargetsAreIgnoredAndOnTheDeadReportDeath) {
  EnemyController* e = SpawnAhead(20);
  Step();
  // At distance 20 the enemy is no target, so the hit returns false and does not even raise the
  // first-hit flag.
  EXPECT_FALSE(e->TakeDamage(0, 0, true, 0, 0));
  EXPECT_FALSE(e->bFirstHitFlag);
  e->trs_Enemy->SetPosition(hero->trs_Character->position() + Vec2(3, 0));
  Step();
  EXPECT_TRUE(e->TakeDamage(0, 0, true, 0, 0)) << "stage 1: zero hit points, the first hit kills";
  EXPECT_TRUE(e->bEnemyDie);
  EXPECT_FALSE(e->TakeDamage(0, 0, true, 0, 0)) << "no longer a target";
}

TEST_F(EnemyTest, FadeTakesThirtyFourFramesThenOneSecond) {
  EnemyController* e = SpawnAhead(3);
  Step();
  e->TakeDamage(0, 0, true, 0, 0);
  ASSERT_TRUE(e->bEnemyDie);
  Step(33);
  EXPECT_EQ(e->render_Enemy->GetFloat("_FadeAmount"), 1.0f);
  EXPECT_TRUE(e->gameObject->activeSelf());
  // The two waits bracket the second after the fade: still active at 0.95, hidden by 1.05.
  StepSeconds(0.95f);
  EXPECT_TRUE(e->gameObject->activeSelf());
  StepSeconds(0.1f);
  EXPECT_FALSE(e->gameObject->activeSelf());
}

TEST_F(EnemyTest, InBatterySaverTheDeadVanishAfterASecondWithoutFade) {
  BatterySafeModeManager::bBatterySafeMode = true;
  EnemyController* e = SpawnAhead(3);
  Step();
  e->TakeDamage(0, 0, true, 0, 0);
  Step(30);
  // The fade value still being 0 after 30 frames shows that this mode skips the fade and only
  // waits.
  EXPECT_EQ(e->render_Enemy->GetFloat("_FadeAmount"), 0.0f);
  StepSeconds(0.55f);
  EXPECT_FALSE(e->gameObject->activeSelf());
  EXPECT_GT(player->current_gold, BigInteger(0)) << "rewards are paid all the same";
}

TEST_F(EnemyTest, SkillFourStunMarksOnceAndOnlyDungeonEnemiesPauseTheTimer) {
  for (int kind : {0, 1}) {
    container->EnemyCreate(kind);
    EnemyController* e = container->list_Enemy.back();
    e->trs_Enemy->SetPosition(hero->trs_Character->position() + Vec2(3, 0));
    Step();
    e->biEnemyHPorg = e->biEnemyHP = BigInteger(100000);
    platform::Random::ScriptInts({1});  // the stun roll succeeds
    e->TakeDamage(0, 4, true, 0, 4);
    EXPECT_TRUE(e->bSkill_04_SturnFlag);
    // The enemy's own flag rises for both kinds; the shared one, which pauses the timer, rises
    // only for kind 1.
    EXPECT_EQ(SkillManager::bSkill_04_SturnFlag, kind != 0) << kind;
    StepSeconds(1.05f);
    EXPECT_FALSE(e->bSkill_04_SturnFlag);
    EXPECT_FALSE(SkillManager::bSkill_04_SturnFlag);
    platform::Random::ClearScript();
    container->EnemyClear();
  }
}

TEST_F(EnemyTest, AStunCutShortByHidingReleasesTheChallengeTimer) {
  container->EnemyCreate(1);
  EnemyController* e = container->list_Enemy.back();
  e->trs_Enemy->SetPosition(hero->trs_Character->position() + Vec2(3, 0));
  Step();
  e->biEnemyHPorg = e->biEnemyHP = BigInteger(100000);
  platform::Random::ScriptInts({1});
  e->TakeDamage(0, 4, true, 0, 4);
  platform::Random::ClearScript();
  ASSERT_TRUE(SkillManager::bSkill_04_SturnFlag);
  // Clearing comes while the stun is still running. Hiding the enemy has to lower the shared flag
  // itself, or the timer would stay paused with no enemy left to release it.
  container->EnemyClear();
  EXPECT_FALSE(SkillManager::bSkill_04_SturnFlag);
}

TEST_F(EnemyTest, DropValueOutOfOneHundredThousand) {
  EnemyController* e = SpawnAhead(3);
  // 140 in 100,000 is 0.14 %; the artifact at level 100 raises it by a factor of 1.6 to 224.
  EXPECT_FLOAT_EQ(e->ItemDropPer(), 140.0f);
  ArtifactManager::m_iSetArtifactLevel[10] = 100;  // item drop +100
  EXPECT_FLOAT_EQ(e->ItemDropPer(), 224.0f);
  ArtifactManager::m_iSetArtifactLevel[10] = 0;
}

TEST_F(EnemyTest, AnItemDropGoesToTheInventory) {
  // The starter necklace must be there before the kill, since the expected amount of 2 includes
  // it.
  NewPlayerItems();
  EnemyController* e = SpawnAhead(3);
  Step();
  // Rolls in order: enchant stone (fails), item drop (succeeds), equipment kind 2 (necklace).
  platform::Random::ScriptInts({1000, 1, 2});
  e->TakeDamage(0, 0, true, 0, 0);
  platform::Random::ClearScript();
  EXPECT_EQ(InventoryManager::itemdata_Necklase[0].iAmount, 2);  // the new player's one and the drop
  // Twenty characters reach just to the bracket closing the first entry's numbers; the rest of the
  // saved text is left open.
  EXPECT_EQ(DataManager::NECKLASE_DATA.get().substr(0, 20), R"({"d":[{"t":[0,1,2,0])");
  EXPECT_EQ(player->current_EnchantStone, BigInteger(0));
}

TEST_F(EnemyTest, DungeonKindsCountDownTheirGauge) {
  DungeonManager::iDragonKingsRoomEnemyCount = 30;
  DungeonManager::iDragonKingsRoomEnemyKillCnt = 17;
  auto* gauge = engine::GameObject::Create("Gauge")->AddComponent<engine::Text>();
  stage->text_StageClearPer = gauge;
  container->EnemyCreate(2);
  EnemyController* e = container->list_Enemy.back();
  e->trs_Enemy->SetPosition(hero->trs_Character->position() + Vec2(3, 0));
  Step();
  e->biEnemyHP = 1;  // one hit is enough whatever the room's hit points
  e->biEnemyDefense = 0;
  e->TakeDamage(0, 0, true, 0, 0);
  // The gauge shows what remains: this kill raises the count from 17 to 18, and 30 - 18 = 12.
  EXPECT_EQ(gauge->text(), "12/30");
  EXPECT_EQ(player->current_gold, BigInteger(0)) << "dungeon enemies pay nothing themselves";
  stage->text_StageClearPer = nullptr;
  DungeonManager::iDragonKingsRoomEnemyKillCnt = 0;
}

TEST_F(EnemyTest, DestroyedMountainCrumblesOnceTouched) {
  StageManager::bMountainDestroydChallengeFlag = true;
  // Set before EnemyCreate, as the mountain appears at this position. Six units are within target
  // range, so one frame makes it hittable.
  dungeon->v3_MountainCreatePos = hero->trs_Character->position() + Vec2(6, 0);
  container->EnemyCreate(3);
  EnemyController* m = container->list_Enemy.back();
  Step();
  EXPECT_EQ(m->trs_Enemy->position().x, hero->trs_Character->position().x + 6) << "mountains never walk";
  m->biEnemyHP = 1;  // one hit is enough whatever the mountain's hit points
  m->TakeDamage(0, 0, true, 0, 0);
  ASSERT_TRUE(m->bEnemyDie);
  // The kill is counted at death, before the mountain crumbles.
  EXPECT_EQ(DungeonManager::iMountainDestroydKillCnt, 1);
  // Three seconds is well past the delay after which an ordinary dead enemy is hidden, so only the
  // touch can start the crumbling.
  StepSeconds(3);
  EXPECT_TRUE(m->gameObject->activeSelf()) << "stands until the hero touches it";
  hero->trs_Character->SetPosition(m->trs_Enemy->position());
  Step(2);
  EXPECT_TRUE(m->bMountainDie);
  StepSeconds(2.1f);
  EXPECT_FALSE(m->gameObject->activeSelf());
  StageManager::bMountainDestroydChallengeFlag = false;
  DungeonManager::iMountainDestroydKillCnt = 0;
}
