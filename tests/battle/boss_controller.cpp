// Bosses: the kill's slow motion and its restore, the normal boss's end (rewards, stage,
// first costume at the 99th clear), a kill in time that the limit or a give-up cannot undo,
// the stun flag when hidden, the boss bonus, the flash, the battery saver, the training dummy.
#include "growth/ArtifactManager.h"
#include "scenario_fixture.h"

using engine::Vec2;
using platform::BigInteger;

// Plays boss fights in the battle scene and checks what a kill, a time-out, a stun or a hit leaves
// behind. StartFight sets the stage and the full gauge and goes through the normal challenge call,
// then KillNow lands a real finishing hit, so the tests follow the game's own path. The kill
// starts a fade in real time, and the stage advances only as it ends, which is why tests step
// about 1.5 s before reading the result. Much of the state is static and shared between fights, so
// some tests start the scene again or put a value back.
class BossTest : public BattleScene {
 protected:
  void SetUp() override {
    Start(5, false);
    CharacterController::fCharacterMoveDistance = 0;
  }
  // A normal boss fight with a full gauge, the boss next to the hero.
  void StartFight(int stageIndex) {
    // The index counts from zero, so 4 means stage 5. The clear index is only raised, so earlier
    // progress is kept.
    StageManager::iStageIndex = stageIndex;
    StageManager::iStageClearIndex = std::max(StageManager::iStageClearIndex, stageIndex);
    // Sets the kill count to just what this stage demands, which fills the gauge that opens the
    // challenge.
    container->iEnemyKillCnt(stage->StageClearKill(stageIndex));
    stage->BossChallenge(0);
    ASSERT_TRUE(StageManager::bNormalBossChallengeFlag);
    ASSERT_TRUE(boss->gameObject->activeSelf());
    boss->trs_Boss->SetPosition(hero->trs_Character->position() + Vec2(3, 0));
    Step();
  }
  // Leaves one point of health so that any damaging hit kills. TakeDamage returns true for a
  // death, and the assertion relies on that.
  void KillNow() {
    boss->biBossHP = BigInteger(1);
    ASSERT_TRUE(boss->TakeDamage(0, 0, true, 0, 0));
  }
};

TEST_F(BossTest, KillSlowsTimeThenRestoresItAndAdvancesTheStage) {
  StartFight(4);
  const BigInteger gold = player->current_gold;
  KillNow();
  Step();
  EXPECT_LT(engine::Time::timeScale, 0.1f);
  EXPECT_TRUE(boss->bBossDie);
  // Part way through the fade: time must be running again, but not yet at full speed. With the 0.8
  // s below this makes 1.4 s, past the end at 1.27 s.
  StepSeconds(0.6f);
  EXPECT_GT(engine::Time::timeScale, 0.3f);
  EXPECT_LT(engine::Time::timeScale, 1.0f);
  StepSeconds(0.8f);  // the fade runs 0.95 / 0.75 = 1.27 s of real time
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_FALSE(boss->gameObject->activeSelf());
  EXPECT_EQ(StageManager::iStageIndex, 5);
  EXPECT_EQ(StageManager::iStageClearIndex, 5);
  EXPECT_EQ(DataManager::NORMAL_STAGE_INDEX.get(), 5);
  EXPECT_FALSE(StageManager::bNormalBossChallengeFlag);
  EXPECT_FALSE(StageManager::bNormalBossEffectFlag);
  // Stage 5's boss pays eight times an enemy: 8 x 85 gold.
  EXPECT_EQ(player->current_gold - gold, BigInteger(680));
  EXPECT_EQ(passes->stageNotices, 1);
}

// The effect flag must drop before the challenge flag does. The loop looks for a frame between the
// two and gives up after 90 steps.
TEST_F(BossTest, HeroTurnsToWalkingOnceTheFadePassesFourFifths) {
  StartFight(2);
  KillNow();
  bool walkedWhileFlagSet = false;
  for (int i = 0; i < 90 && StageManager::bNormalBossChallengeFlag; ++i) {
    Step();
    if (!StageManager::bNormalBossEffectFlag && StageManager::bNormalBossChallengeFlag) walkedWhileFlagSet = true;
  }
  EXPECT_TRUE(walkedWhileFlagSet);
}

TEST_F(BossTest, NinetyNinthClearGrantsTheFirstCostumeOnce) {
  struct Case {
    int ownedBefore;  // another costume already owned (0 none)
    // The notice dot is expected only when this is the first costume owned; with costume 3 already
    // held, the grant happens without it.
    bool dot;
  };
  for (const Case c : {Case{0, true}, Case{3, false}}) {
    Start(5, false);
    CharacterController::fCharacterMoveDistance = 0;
    // Costumes are numbered from one but stored from zero, so costume 3 sits at index 2.
    if (c.ownedBefore) CollectionManager::iCollectionCostumeGet[c.ownedBefore - 1] = 1;
    StartFight(98);
    KillNow();
    StepSeconds(1.5f);
    EXPECT_EQ(StageManager::iStageClearIndex, 99);
    EXPECT_EQ(CollectionManager::iCollectionCostumeGet[0], 1);
    EXPECT_EQ(DataManager::COLLECTION_COSTUME_GET_01.get(), 1);
    EXPECT_EQ(std::count(ui->dotsLit.begin(), ui->dotsLit.end(), 12), c.dot ? 1 : 0);
    // The next clear grants nothing more.
    StageManager::bNormalBossChallengeFlag = false;
    StartFight(99);
    KillNow();
    StepSeconds(1.5f);
    EXPECT_EQ(StageManager::iStageClearIndex, 100);
    // An unchanged count shows that the 100th clear did not light the dot again.
    EXPECT_EQ(std::count(ui->dotsLit.begin(), ui->dotsLit.end(), 12), c.dot ? 1 : 0);
  }
}

TEST_F(BossTest, NoCostumeBeforeTheNinetyNinthClear) {
  // One short of the boundary: index 97 clears to 98, and the costume needs 99.
  StartFight(97);
  KillNow();
  StepSeconds(1.5f);
  EXPECT_EQ(StageManager::iStageClearIndex, 98);
  EXPECT_EQ(CollectionManager::iCollectionCostumeGet[0], 0);
}

TEST_F(BossTest, AKillInTimeStandsWhenTheLimitOrAGiveUpComesDuringTheFade) {
  for (bool giveUp : {false, true}) {
    Start(5, false);
    CharacterController::fCharacterMoveDistance = 0;
    StartFight(3);
    // The timer counts up to 10 s. The fade lasts about 1.27 s, so the limit passes while the boss
    // is still dying.
    StageManager::fBossClearTimer[0] = 9.95f;  // 0.05 s left
    KillNow();
    Step();
    if (giveUp) stage->BossGiveUpBtn();
    StepSeconds(1.5f);
    EXPECT_EQ(StageManager::iStageIndex, 4) << (giveUp ? "give-up" : "time-out");
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
  }
}

TEST_F(BossTest, TimeOutWithoutAKillFails) {
  StartFight(3);
  // Enough health that the hero's own swings do not kill the boss before the limit, which would
  // turn this into a win.
  boss->biBossHPorg = boss->biBossHP = BigInteger(1000000);
  StepSeconds(10.5f);
  EXPECT_FALSE(StageManager::bNormalBossChallengeFlag);
  EXPECT_EQ(StageManager::iStageIndex, 3);
  EXPECT_FALSE(boss->gameObject->activeSelf());
}

TEST_F(BossTest, SkillThreeStunsForASecondAndHidingClearsIt) {
  StartFight(3);
  boss->biBossHPorg = boss->biBossHP = BigInteger(1000000);
  boss->TakeDamage(0, 4, true, 0, 4);
  EXPECT_FALSE(BossController::bSkill_04_SturnFlag) << "skill 4 does not stun a boss";
  boss->TakeDamage(0, 3, true, 0, 3);
  EXPECT_TRUE(BossController::bSkill_04_SturnFlag);
  StepSeconds(0.7f);
  boss->TakeDamage(0, 3, true, 0, 3);  // restarts the second
  // Now 1.4 s after the first hit but 0.7 s after the second, so the flag is still set only
  // because the second hit restarted the count.
  StepSeconds(0.7f);
  EXPECT_TRUE(BossController::bSkill_04_SturnFlag);
  const float paused = StageManager::fBossClearTimer[0];
  // At 0.9 s since the restart the stun still holds, so the timer must not have moved at all.
  StepSeconds(0.2f);
  EXPECT_EQ(StageManager::fBossClearTimer[0], paused) << "the stun pauses the fight's timer";
  boss->gameObject->SetActive(false);
  EXPECT_FALSE(BossController::bSkill_04_SturnFlag) << "a hidden boss leaves no stun behind";
}

TEST_F(BossTest, BossBonusMultipliesTheHit) {
  StartFight(0);  // stage 1: defence 0, a normal hit of 200
  boss->biBossHPorg = boss->biBossHP = BigInteger(100000);
  boss->TakeDamage(0, 0, true, 0, 0);
  EXPECT_EQ(boss->biBossHP, BigInteger(100000 - 200));
  ArtifactManager::m_iSetArtifactLevel[12] = 5;  // boss damage +10: x 106 / 100
  boss->TakeDamage(0, 0, true, 0, 0);
  // The raised hit is 200 x 106 / 100 = 212, which leaves 99588.
  EXPECT_EQ(boss->biBossHP, BigInteger(100000 - 200 - 212));
  // The level is static and would raise the damage in later tests if left set.
  ArtifactManager::m_iSetArtifactLevel[12] = 0;
}

TEST_F(BossTest, EachHitRestartsTheFlash) {
  StartFight(3);
  boss->biBossHPorg = boss->biBossHP = BigInteger(1000000);
  hero->anim_Character->Play("idle");
  SkillManager::bSwingAttackSkillTrigger = true;  // keeps the hero's own swings out of the timing
  boss->TakeDamage(0, 0, true, 0, 0);
  EXPECT_EQ(boss->render_Boss->GetFloat("_HitEffectBlend"), 1.0f);
  StepSeconds(0.15f);
  boss->TakeDamage(0, 0, true, 0, 0);
  // 0.3 s after the first hit but 0.15 s after the second: still lit because the later hit began
  // the flash anew. A further 0.1 s puts it out.
  StepSeconds(0.15f);
  EXPECT_EQ(boss->render_Boss->GetFloat("_HitEffectBlend"), 1.0f);
  StepSeconds(0.1f);
  EXPECT_EQ(boss->render_Boss->GetFloat("_HitEffectBlend"), 0.0f);
}

TEST_F(BossTest, BatterySaverKillHasNoSlowMotionButAdvances) {
  BatterySafeModeManager::bBatterySafeMode = true;
  StartFight(3);
  KillNow();
  Step();
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_FALSE(boss->obj_DieEffect->activeSelf());
  StepSeconds(1.5f);
  EXPECT_EQ(StageManager::iStageIndex, 4);
}

TEST_F(BossTest, ADyingBossOnlyReportsDeath) {
  StartFight(3);
  KillNow();
  const BigInteger hp = boss->biBossHP;
  // A hit during the fade still answers true but takes no health, so callers see a dead boss
  // without a second kill being worked out.
  EXPECT_TRUE(boss->TakeDamage(0, 0, true, 0, 0));
  EXPECT_EQ(boss->biBossHP, hp);
}

TEST_F(BossTest, TrainingDummyStandsAndStaysShownWhenBeaten) {
  StageManager::iBossChallengeType = 6;
  StageManager::bTrainingGroundChallengeFlag = true;
  container->BossCreate(6);
  // Remembered so that a second of play can show that the dummy neither walks nor is pushed.
  const Vec2 at = boss->trs_Boss->position();
  EXPECT_TRUE(boss->obj_TrainingGround->activeSelf());
  StepSeconds(1);
  EXPECT_EQ(boss->trs_Boss->position(), at);
  boss->biBossHP = BigInteger(1);
  boss->TakeDamage(0, 0, true, 0, 0);
  StepSeconds(1.5f);
  EXPECT_TRUE(boss->gameObject->activeSelf());
  EXPECT_EQ(engine::Time::timeScale, 1.0f) << "only the normal boss slows time";
  StageManager::bTrainingGroundChallengeFlag = false;
}

TEST_F(BossTest, BossTaggedContactWithoutABossIsIgnored) {
  auto* bare = engine::GameObject::Create("NotABoss");
  bare->tag = "Boss";
  auto* col = bare->AddComponent<engine::Collider2D>();
  // The tag alone is not enough: the lookup needs a boss component, and a null collider gives null
  // as well. A collider on a child object leads to the boss above it.
  EXPECT_EQ(BossController::FromCollider(col), nullptr);
  EXPECT_EQ(BossController::FromCollider(nullptr), nullptr);
  auto* child = engine::GameObject::Create("Part", boss->gameObject)->AddComponent<engine::Collider2D>();
  EXPECT_EQ(BossController::FromCollider(child), boss);
}

TEST_F(BossTest, AKillThatChangesTheMapMovesToItWithAFreePool) {
  StartFight(198);  // stage 199, the last of the first map
  KillNow();
  StepSeconds(1.4f);
  EXPECT_EQ(StageManager::iStageIndex, 199);
  StepSeconds(1.0f);  // the move waits 0.5 s, then the map shows after 0.3 s
  EXPECT_EQ(StageManager::iNormalStageChapterIndex, 1);
  StepSeconds(3.0f);
  // The created count must equal the enemies alive, so none from the old map is still counted
  // after the move.
  EXPECT_EQ(container->iEnemyCreateCnt, container->AliveCount());
  ASSERT_FALSE(container->list_Enemy.empty()) << "a wave came on the new map";
  // rfind with position 0 tests for a prefix: each sprite name must begin with "enemy_1_",
  // matching chapter index 1.
  for (EnemyController* e : container->list_Enemy) EXPECT_EQ(e->render_Enemy->sprite.rfind("enemy_1_", 0), 0u);
}
