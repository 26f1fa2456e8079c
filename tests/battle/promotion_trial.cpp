// The promotion trial end to end on the battle scene: a seeded trial won (grade stored, slot 0
// opened in every preset, the red dot, normal damage doubled, the stage handed back after the
// notices) and a trial lost at its limit.
#include <algorithm>

#include "data/Kinds.h"
#include "growth/PromotionManager.h"
#include "scenario_fixture.h"

using platform::BigInteger;

// Sets up its own scene because the shared one leaves out PromotionManager and the stage screen.
// The fixture's missions, passes, dungeon, inventory and skills pointers stay null here, so
// helpers that need them, such as NewPlayerItems, cannot be used.
class PromotionTrial : public BattleScene {
 protected:
  void SetUp() override {
    host = std::make_unique<engine::HeadlessHost>();
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::Random::ClearScript();
    platform::Random::Seed(4242);
    // Has to come before the build, and the player's stored values follow it, so that the scene
    // starts from clean statics and level 30.
    ResetBattleStatics();
    DataManager::BOSS_AUTO = 0;
    DataManager::PLAYER_LEVEL = 30;
    engine::BuildScope scope;
    PlaySceneSetup setup;
    setup.Only<CharacterInfo, StageManager, EnemyContainer, DungeonManager, InventoryManager, SkillManager,
               CharacterController, EnemyController, BossController, PromotionManager>()
        .StandIn<MissionManager, TallyMission>()
        .StandIn<UIManager, TallyUI>()
        .StandIn<PassSystemManager, TallyPass>();
    PlayScene scene = BuildPlayScene(setup);
    player = scene.get<CharacterInfo>();
    player->current_level = 30;
    stage = scene.get<StageManager>();
    container = scene.get<EnemyContainer>();
    ui = static_cast<TallyUI*>(scene.get<UIManager>());
    promotion = scene.get<PromotionManager>();
    world = scene.world;
    hero = world.hero;
    boss = world.boss;
    // The stage's text fields come from this screen; the tests read the stage title and the
    // notices from them.
    BuildStageScreen(stage, engine::CreateCanvas("BattleCanvas", 0), engine::CreateCanvas("PopupCanvas", 20));
    promotion->AwakeInit_PromotionData();
  }
  PromotionManager* promotion = nullptr;
};

TEST_F(PromotionTrial, WonTrialRaisesTheGradeAndHandsTheStageBack) {
  StepSeconds(0.5f);
  // Taken before the trial as the base for the doubling checked at the end.
  const BigInteger before = player->NormalDamage(0);
  promotion->PromotionChallengeBtn(0);
  EXPECT_TRUE(StageManager::bPromotionBossChallengeFlag);
  StepSeconds(0.15f);
  ASSERT_TRUE(boss->gameObject->activeSelf());
  EXPECT_EQ(boss->iBossType, BossKind::kPromotion);
  EXPECT_EQ(stage->text_CurrentStage->text(), "하급투사 승급전");  // the name of the grade attempted
  EXPECT_EQ(boss->biBossHPorg, BigInteger(1000000));
  // One hit point is left so that a single hit wins the trial, whatever the player's damage.
  boss->biBossHP = BigInteger(1);
  ASSERT_TRUE(boss->TakeDamage(0, 0, true, 0, 0));
  // Leaves time for the win to be paid out and the notices to pass before the stage is handed
  // back.
  StepSeconds(4.0f);
  EXPECT_EQ(PromotionManager::iPromotionGradeIndex, 1);
  EXPECT_EQ(DataManager::PROMOTION_GRADE_INDEX.get(), 1);
  // Each of the three presets must show slot 0 as opened, marked by 99 in both the option index
  // and its grade.
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(promotion->iPromotion_Option_Stat_Index[static_cast<size_t>(p)][0], 99);
    EXPECT_EQ(promotion->iPromotion_Option_Stat_Grade[static_cast<size_t>(p)][0], 99);
  }
  EXPECT_NE(std::find(ui->dotsLit.begin(), ui->dotsLit.end(), RedDot::kPromotionOption), ui->dotsLit.end());
  EXPECT_FALSE(StageManager::bPromotionBossChallengeFlag);
  EXPECT_FALSE(StageManager::bDungeonChallengeFlag());
  EXPECT_EQ(stage->text_CurrentStage->text(), "STAGE 1");
  ASSERT_TRUE(stage->text_PromotionNoticeName);
  EXPECT_EQ(stage->text_PromotionNoticeName->text(), "하급투사");
  EXPECT_EQ(stage->text_PromotionNoticeAbility->text(), "공격력 x2");
  EXPECT_EQ(player->NormalDamage(0), before * BigInteger(2));
  // The stage runs again: waves come back.
  StepSeconds(6.0f);
  // A count above zero means that waves spawn again, so the trial has released the stage loop.
  EXPECT_GT(container->iEnemyCreateCnt, 0);
}

TEST_F(PromotionTrial, LostTrialChangesNothing) {
  promotion->PromotionChallengeBtn(0);
  StepSeconds(10.5f);
  EXPECT_FALSE(StageManager::bPromotionBossChallengeFlag);
  EXPECT_FALSE(boss->gameObject->activeSelf());
  EXPECT_EQ(PromotionManager::iPromotionGradeIndex, 0);
  // The key must be absent altogether; a stored 0 would read the same but would mean that the lost
  // trial had written to the save.
  EXPECT_FALSE(DataManager::HasKey(*DataManager::FindByKey("PROMOTION_GRADE_INDEX")));
  EXPECT_EQ(stage->text_CurrentStage->text(), "STAGE 1");
}
