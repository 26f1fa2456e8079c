// Enemies: rewards of a kill by the formulas, target and attack lists, walking and the
// sidestep, defence, skill effects, the fade, the stun, drops and the dungeon kinds.
#include <algorithm>
#include <bit>

#include "battle/BuffManager.h"
#include "growth/ArtifactManager.h"
#include "scenario_fixture.h"

using engine::Vec2;
using platform::BigInteger;

class EnemyTest : public BattleScene {
 protected:
  void SetUp() override {
    Start(3, false);
    CharacterController::fCharacterMoveDistance = 0;  // no waves
    hero->fMoveSpeed = 0;                              // the hero stands still
  }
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
  for (const Case& c : cases) {
    Start(3, false);
    NewPlayerItems();
    ASSERT_EQ(InventoryManager::CharacterEquipStat(2, 1), 7);
    ASSERT_EQ(InventoryManager::CharacterEquipStat(1, 1), 7);
    CharacterController::fCharacterMoveDistance = 0;
    hero->fMoveSpeed = 0;
    StageManager::iStageIndex = 9;
    DataManager::PLAYER_LEVEL = 5;  // threshold 43: no level-up here (read at the first frame)
    player->current_level = 5;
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
    SkillManager::bSkillAttack_07_Flag = false;
  }
}

TEST_F(EnemyTest, WalksUnlessCloseInTheSameRow) {
  struct Case {
    Vec2 at;
    bool walks;
  };
  const Case cases[] = {{{2.0f, 0}, false}, {{1.2f, 1.0f}, false}, {{1.2f, 1.6f}, true}, {{9.5f, 0}, true}, {{10.5f, 0}, false}};
  for (const Case& c : cases) {
    EnemyController* e = SpawnAhead(c.at.x, c.at.y);
    const Vec2 before = e->trs_Enemy->position();
    Step();
    EXPECT_EQ(e->trs_Enemy->position() != before, c.walks) << c.at.x << "," << c.at.y;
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
  container->EnemyClear();
  EXPECT_FALSE(SkillManager::bSkill_04_SturnFlag);
}

TEST_F(EnemyTest, DropValueOutOfOneHundredThousand) {
  EnemyController* e = SpawnAhead(3);
  EXPECT_FLOAT_EQ(e->ItemDropPer(), 140.0f);
  ArtifactManager::m_iSetArtifactLevel[10] = 100;  // item drop +100
  EXPECT_FLOAT_EQ(e->ItemDropPer(), 224.0f);
  ArtifactManager::m_iSetArtifactLevel[10] = 0;
}

TEST_F(EnemyTest, AnItemDropGoesToTheInventory) {
  NewPlayerItems();
  EnemyController* e = SpawnAhead(3);
  Step();
  // Rolls in order: enchant stone (fails), item drop (succeeds), equipment kind 2 (necklace).
  platform::Random::ScriptInts({1000, 1, 2});
  e->TakeDamage(0, 0, true, 0, 0);
  platform::Random::ClearScript();
  EXPECT_EQ(InventoryManager::itemdata_Necklase[0].iAmount, 2);  // the new player's one and the drop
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
  EXPECT_EQ(gauge->text(), "12/30");
  EXPECT_EQ(player->current_gold, BigInteger(0)) << "dungeon enemies pay nothing themselves";
  stage->text_StageClearPer = nullptr;
  DungeonManager::iDragonKingsRoomEnemyKillCnt = 0;
}

TEST_F(EnemyTest, DestroyedMountainCrumblesOnceTouched) {
  StageManager::bMountainDestroydChallengeFlag = true;
  dungeon->v3_MountainCreatePos = hero->trs_Character->position() + Vec2(6, 0);
  container->EnemyCreate(3);
  EnemyController* m = container->list_Enemy.back();
  Step();
  EXPECT_EQ(m->trs_Enemy->position().x, hero->trs_Character->position().x + 6) << "mountains never walk";
  m->biEnemyHP = 1;  // one hit is enough whatever the mountain's hit points
  m->TakeDamage(0, 0, true, 0, 0);
  ASSERT_TRUE(m->bEnemyDie);
  EXPECT_EQ(DungeonManager::iMountainDestroydKillCnt, 1);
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

// The sidestep rays are made once per kind: each start and unit direction must be the very
// floats the frame used to make for every cast (offset = axis x origin, direction = the
// axis x distance divided by its length), or a sidestep could differ by a bit.
TEST(EnemyRays, KeptShapesAreTheFloatsOfAFreshNormalisation) {
  const Vec2 right{-1, 0}, up{0, 1};
  const Vec2 axes[3] = {right, (right + up) * 0.7f, (right - up) * 0.7f};
  auto bits = [](Vec2 v) { return std::bit_cast<uint64_t>(v); };
  for (int kind : {-1, 0, 1, 2, 3, 7}) {
    const int k = std::clamp(kind, 0, 2);
    const float o = EnemyController::tempRayOrg[k], l = EnemyController::tempRayDistance[k];
    const EnemyController::RayShape& shape = EnemyController::RayShapeOf(kind);
    for (int r = 0; r < 3; ++r) {
      const Vec2 dir = axes[r] * l;
      const float len = dir.Length();
      ASSERT_NE(len, 0.0f);
      EXPECT_EQ(bits(shape.offset[r]), bits(axes[r] * o)) << "kind " << kind << " ray " << r;
      EXPECT_EQ(bits(shape.direction[r]), bits(dir / len)) << "kind " << kind << " ray " << r;
    }
  }
}

// Far enemies sleep in the Update phase; each test below holds them to what their own step
// would have done every frame.
TEST_F(EnemyTest, AFarEnemySleepsAndWakesTheFrameTheWalkingHeroComesWithinReach) {
  hero->fMoveSpeed = 12;  // the hero walks towards the enemy
  EnemyController* e = SpawnAhead(20, 1.0f);
  Step();
  ASSERT_EQ(container->SleeperCount(), 1) << "beyond 15 with no timer: asleep";
  bool woke = false;
  for (int frame = 0; frame < 120 && !woke; ++frame) {
    const Vec2 before = e->trs_Enemy->position();
    Step();
    // What the enemy's own step measured this frame: the hero after his move.
    const bool near = Vec2::Distance(hero->trs_Character->position(), before) < 15;
    ASSERT_EQ(e->bTargetListEnemy, near) << "frame " << frame;
    woke = near;
  }
  ASSERT_TRUE(woke);
  EXPECT_EQ(container->SleeperCount(), 0);
}

TEST_F(EnemyTest, ASleeperOrTheHeroMovedFromOutsideIsMeasuredAgain) {
  EnemyController* e = SpawnAhead(30);
  Step();
  ASSERT_EQ(container->SleeperCount(), 1);
  e->trs_Enemy->SetPosition(hero->trs_Character->position() + Vec2(14.5f, 0));
  Step();
  EXPECT_TRUE(e->bTargetListEnemy) << "moved within reach between frames";
  container->EnemyClear();

  EnemyController* far = SpawnAhead(40);
  Step();
  ASSERT_EQ(container->SleeperCount(), 1);
  const Vec2 before = far->trs_Enemy->position();
  hero->trs_Character->SetPosition(before - Vec2(9, 0));  // the hero moved from outside
  Step();
  EXPECT_TRUE(far->bTargetListEnemy);
  EXPECT_LT(far->trs_Enemy->position().x, before.x) << "within its walk distance: it walks at once";
}

TEST_F(EnemyTest, ASleeperKilledOrStunnedRunsItsTimers) {
  EnemyController* e = SpawnAhead(3);
  Step();
  ASSERT_TRUE(e->bTargetListEnemy);
  e->trs_Enemy->SetPosition(hero->trs_Character->position() + Vec2(40, 0));  // targeted, then far
  Step();
  ASSERT_EQ(container->SleeperCount(), 1);
  e->biEnemyHPorg = e->biEnemyHP = BigInteger(100000);
  platform::Random::ScriptInts({1});  // the stun roll succeeds
  e->TakeDamage(0, 4, true, 0, 4);
  platform::Random::ClearScript();
  ASSERT_TRUE(e->bSkill_04_SturnFlag);
  StepSeconds(1.05f);
  EXPECT_FALSE(e->bSkill_04_SturnFlag) << "the stun counted down although the enemy was asleep";
  ASSERT_EQ(container->SleeperCount(), 1) << "asleep again once the stun is over";
  e->biEnemyHP = 1;
  e->TakeDamage(0, 0, true, 0, 0);
  ASSERT_TRUE(e->bEnemyDie);
  Step(33);
  EXPECT_EQ(e->render_Enemy->GetFloat("_FadeAmount"), 1.0f);
  StepSeconds(1.05f);
  EXPECT_FALSE(e->gameObject->activeSelf());
  EXPECT_EQ(container->SleeperCount(), 0);
}

// A blocked enemy that stopped skips its rays while nothing they see changed; the frame its
// blocker goes, it walks again as its own rays would have told it.
TEST_F(EnemyTest, AStoppedEnemyWalksAgainTheFrameItsBlockerLeaves) {
  EnemyController* front = SpawnAhead(2.0f);  // in reach of the hero: it stands
  EnemyController* back = SpawnAhead(2.9f);   // right behind it in the same row
  Step();
  ASSERT_TRUE(back->forwardFlag);
  ASSERT_TRUE(back->bEnemyStopFlag);
  const Vec2 held = back->trs_Enemy->position();
  Step(5);
  EXPECT_EQ(back->trs_Enemy->position(), held) << "still blocked: it stays";
  EXPECT_TRUE(back->bEnemyStopFlag);
  front->gameObject->SetActive(false);  // the blocker goes between frames
  Step();
  EXPECT_FALSE(back->forwardFlag);
  EXPECT_FALSE(back->bEnemyStopFlag);
  EXPECT_LT(back->trs_Enemy->position().x, held.x) << "walks on towards the hero";
}

TEST_F(EnemyTest, AStandingEnemySleepsWhileTheHeroStandsAndWalksTheFrameEitherMoves) {
  EnemyController* e = SpawnAhead(12);  // beyond its walk distance of 10: it waits
  Step(3);
  ASSERT_EQ(container->SleeperCount(), 1);
  e->trs_Enemy->SetPosition(hero->trs_Character->position() + Vec2(9, 0));  // moved from outside
  const Vec2 placed = e->trs_Enemy->position();
  Step();
  EXPECT_LT(e->trs_Enemy->position().x, placed.x) << "within 10: walks at once";
  container->EnemyClear();

  EnemyController* w = SpawnAhead(12);
  Step(3);
  ASSERT_EQ(container->SleeperCount(), 1);
  hero->fMoveSpeed = 12;  // the hero walks up to it
  bool walked = false;
  for (int frame = 0; frame < 60 && !walked; ++frame) {
    const Vec2 before = w->trs_Enemy->position();
    Step();
    const bool near = Vec2::Distance(hero->trs_Character->position(), before) < 10;
    ASSERT_EQ(w->trs_Enemy->position() != before, near) << "frame " << frame;
    walked = near;
  }
  EXPECT_TRUE(walked);
}

TEST_F(EnemyTest, AStandingMountainOutsideTheAttackBoxStaysAwakeForTheSkillSevenBox) {
  StageManager::bMountainDestroydChallengeFlag = true;
  dungeon->v3_MountainCreatePos = hero->trs_Character->position() + Vec2(3, 0);
  container->EnemyCreate(3);
  EnemyController* m = container->list_Enemy.back();
  Step(3);
  EXPECT_FALSE(m->bAttackListEnemy) << "3 is outside the plain box";
  EXPECT_EQ(container->SleeperCount(), 0) << "the wider box could still take it";
  SkillManager::bSkillAttack_07_Flag = true;
  Step();
  EXPECT_TRUE(m->bAttackListEnemy);
  Step(2);
  EXPECT_EQ(container->SleeperCount(), 1) << "listed: it sleeps while nothing moves";
  SkillManager::bSkillAttack_07_Flag = false;
  StageManager::bMountainDestroydChallengeFlag = false;
  DungeonManager::iMountainDestroydKillCnt = 0;
}
