// The play scene's composition: every manager and part of the Game scene linked to its
// neighbours, a link to a part that should be there and is not reported, a part left out on
// purpose not, and the record let go of the scene when it ends.
#include <gtest/gtest.h>

#include "battle/BossController.h"
#include "battle/CharacterController.h"
#include "battle/EnemyContainer.h"
#include "battle/EnemyController.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "engine/Engine.h"
#include "engine/HeadlessHost.h"
#include "engine/Scene.h"
#include "ui/CommonPopUpManager.h"
#include "mainscreen/UICharacterManager.h"
#include "mainscreen/UIManager.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "scenes/GameManager.h"
#include "scenes/PlayScene.h"
#include "scenes/Scenes.h"

namespace {

class CompositionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::Random::Seed(5);
  }
  engine::HeadlessHost host;
};

}  // namespace

TEST_F(CompositionTest, GameSceneLinksEveryManagerAndPart) {
  engine::SceneManager::ClearRegistry();
  RegisterGameScenes();
  platform::SetLogCapture(true);
  host.LoadScene(2);
  host.Step();
  EXPECT_EQ(platform::CapturedLog().find("Play scene:"), std::string::npos) << platform::CapturedLog();
  platform::SetLogCapture(false);

  auto* game = engine::FindObjectOfType<GameManager>(true);
  auto* ui = engine::FindObjectOfType<UIManager>(true);
  auto* stage = engine::FindObjectOfType<StageManager>(true);
  auto* pool = engine::FindObjectOfType<EnemyContainer>(true);
  auto* hero = engine::FindObjectOfType<CharacterController>(true);
  auto* boss = engine::FindObjectOfType<BossController>(true);
  auto* popup = engine::FindObjectOfType<CommonPopUpManager>(true);
  auto* panel = engine::FindObjectOfType<UICharacterManager>(true);
  CharacterInfo* record = CharacterInfo::instance;
  ASSERT_TRUE(game && ui && stage && pool && hero && boss && popup && panel && record);
  EXPECT_TRUE(game->_ShopManager && game->_ChatManager && game->_LevelRewardManager);
  EXPECT_TRUE(ui->_BuffManager && ui->_LevelRewaraManager && ui->_RewardManager);
  EXPECT_EQ(stage->_EnemyContainer, pool);
  EXPECT_EQ(stage->_CharacterController, hero);
  EXPECT_EQ(pool->_CharacterController, hero);
  EXPECT_EQ(pool->BossController_, boss);
  EXPECT_EQ(pool->_EnemyController.size(), 40u);  // the adventure creates 40 at once
  for (EnemyController* e : pool->_EnemyController) {
    EXPECT_EQ(e->_EnemyContainer, pool);
    EXPECT_EQ(e->_StageManager, stage);
    EXPECT_NE(e->_QuestManager, nullptr);
  }
  EXPECT_EQ(boss->_UIManager, ui);
  EXPECT_EQ(boss->_PassSystemManager, record->_PassSystemManager);
  EXPECT_EQ(record->_UIManager, ui);
  EXPECT_EQ(record->_CharacterController, hero);
  EXPECT_EQ(popup->_UiManger, ui);
  EXPECT_EQ(popup->_UpgradeManager, panel->_UpgradeManager);
  EXPECT_NE(panel->_UpgradeManager, nullptr);

  // Leaving the play scene: the record stays, its links to the scene go.
  host.LoadScene(1);
  host.Step();
  ASSERT_EQ(CharacterInfo::instance, record);
  EXPECT_EQ(record->_UIManager, nullptr);
  EXPECT_EQ(record->_StageManager, nullptr);
  EXPECT_EQ(record->_CharacterController, nullptr);
}

TEST_F(CompositionTest, PartsLeftOutOnPurposeAreNotReported) {
  platform::SetLogCapture(true);
  {
    engine::BuildScope scope;
    PlaySceneSetup setup;
    setup.Only<StageManager, EnemyContainer>();
    setup.battleWorld = false;
    PlayScene scene = BuildPlayScene(setup);
    EXPECT_EQ(scene.get<StageManager>()->_EnemyContainer, scene.get<EnemyContainer>());
    EXPECT_EQ(scene.get<StageManager>()->_DungeonManager, nullptr);
    EXPECT_EQ(scene.get<GameManager>(), nullptr);
  }
  EXPECT_EQ(platform::CapturedLog().find("Play scene:"), std::string::npos);
  platform::SetLogCapture(false);
}

#ifdef NDEBUG
TEST_F(CompositionTest, AMissingLinkIsLogged) {
  platform::SetLogCapture(true);
  engine::BuildScope scope;
  PlaySceneSetup setup;  // every manager, but no main screen built: its UIManager is missing
  setup.battleWorld = false;
  BuildPlayScene(setup);
  EXPECT_NE(platform::CapturedLog().find("CharacterInfo._UIManager has no UIManager"), std::string::npos)
      << platform::CapturedLog();
  platform::SetLogCapture(false);
}
#else
TEST_F(CompositionTest, AMissingLinkFailsAnAssertion) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        engine::BuildScope scope;
        PlaySceneSetup setup;  // every manager, but no main screen built: its UIManager is missing
        setup.battleWorld = false;
        BuildPlayScene(setup);
      },
      "play-scene link is missing");
}
#endif
