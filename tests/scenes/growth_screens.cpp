// The promotion page and popup, the dragon altar, the collection book and medal shop, the
// costumes and the level milestones in the play scene, read headless: each passes the layout
// check as it is reached, and the click-throughs a player makes work (a collection claim and a
// milestone claim show the reward popup, a costume is worn, a merge at the altar).
#include <gtest/gtest.h>

#include "battle/CharacterController.h"
#include "battle/DungeonManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "economy/RewardManager.h"
#include "engine/HeadlessHost.h"
#include "engine/Scene.h"
#include "growth/CharacterLevelRewardManager.h"
#include "growth/CollectionManager.h"
#include "growth/CostumeManager.h"
#include "growth/DragonAltarManager.h"
#include "growth/PromotionManager.h"
#include "online/SignInSupport.h"
#include "platform/BigInteger.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "scenes/Scenes.h"
#include "support/LayoutAssert.h"

namespace {

using platform::BigInteger;

class GrowthScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Settings::Reset();
    platform::SetPrefs(platform::MakeMemoryPrefStore());
    platform::Random::Seed(5);
    engine::SceneManager::ClearRegistry();
    RegisterGameScenes();
    testing_support::InstallScriptedOnline();
    host.LoadScene(1);
    host.Step(30);
    ASSERT_TRUE(testing_support::SignInToGameStart(host));
    ASSERT_TRUE(host.Click("IntroCanvas/GameStartBtn"));
    ASSERT_TRUE(host.StepUntil([&] { return engine::SceneManager::GetActiveScene().buildIndex == 2; }, 5));
    host.StepSeconds(1);
    player = CharacterInfo::instance;
    ASSERT_NE(player, nullptr);
  }
  void Click(const char* path) {
    ASSERT_TRUE(host.Click(path)) << path;
    host.StepSeconds(0.3f);
  }
  void Menu(const char* button) {
    Click("GameCanvas/MenuBar/MenuBtn");
    Click((std::string("GameCanvas/ExtraMenu/") + button).c_str());
  }
  template <class T>
  T* Get() {
    return engine::FindObjectOfType<T>(true);
  }
  bool RewardPopupShown() {
    auto* r = Get<RewardManager>();
    return r && r->obj_RewarPopUp && r->obj_RewarPopUp->activeInHierarchy();
  }

  engine::HeadlessHost host;
  CharacterInfo* player = nullptr;
};

}  // namespace

TEST_F(GrowthScreens, PromotionPageAndOptionPopup) {
  auto* m = Get<PromotionManager>();
  ASSERT_TRUE(m && m->obj_OptionPopUp);
  Click("GameCanvas/CharacterPanel/TabPage0/LeftBtn2");
  SCOPED_TRACE("promotion page");
  EXPECT_LAYOUT_OK();
  m->ChallengeSuccess();  // one grade won: slot 0 opened
  host.StepSeconds(2);
  m->PromotionOptionPopUpBtn();
  host.Step();
  EXPECT_TRUE(m->obj_OptionPopUp->activeInHierarchy());
  EXPECT_EQ(m->text_Slot[0]->text, "슬롯이 열렸습니다");
  EXPECT_LAYOUT_OK(m->obj_OptionPopUp);
}

TEST_F(GrowthScreens, AltarMergeByClick) {
  DungeonManager::iDragonDungeonClearStage = 1;
  player->CurrentDragonCrystal(BigInteger(100));
  Menu("DragonAltarBtn");
  auto* m = Get<DragonAltarManager>();
  ASSERT_TRUE(m->obj_DragonAltarScreen->activeInHierarchy());
  EXPECT_LAYOUT_OK(m->obj_DragonAltarScreen);
  Click("PopupCanvas/DragonAltar/Panel/Body/MergeBtn");
  host.StepSeconds(0.5f);
  EXPECT_EQ(player->CurrentDragonCrystal(), BigInteger(0));
  EXPECT_GE(m->iDragonStoneExp(), 60);
  EXPECT_NE(m->text_StoneGauge->text, "0/1000");
}

TEST_F(GrowthScreens, CollectionClaimShowsTheRewardPopup) {
  CollectionManager::CollectionAmountData(0, 0, 1);
  CollectionManager::CollectionAmountData(1, 0, 1);
  CollectionManager::CollectionAmountData(2, 0, 1);
  Menu("CollectionBtn");
  auto* m = Get<CollectionManager>();
  ASSERT_TRUE(m->obj_CollectionScreen->activeInHierarchy());
  EXPECT_LAYOUT_OK(m->obj_CollectionScreen);
  ASSERT_TRUE(host.Click(m->_CollectionInfo[0]->text_RewardBtn->gameObject->parent()));
  host.StepSeconds(0.3f);
  EXPECT_EQ(CollectionManager::iCollectionRewardStep[0], 1);
  EXPECT_TRUE(RewardPopupShown());
  Get<RewardManager>()->RewardPopUpClose();
  m->TabBtn(1);
  host.Step();
  SCOPED_TRACE("medal shop");
  EXPECT_LAYOUT_OK(m->obj_CollectionScreen);
}

TEST_F(GrowthScreens, CostumeIsWorn) {
  CollectionManager::CostumeGet(1, true, nullptr);
  Menu("CostumeBtn");
  auto* m = Get<CostumeManager>();
  ASSERT_TRUE(m->obj_CostumeScreen->activeInHierarchy());
  Click("PopupCanvas/Costume/Panel/Body/Cell1");
  EXPECT_TRUE(m->obj_DetailPopUp->activeInHierarchy());
  EXPECT_LAYOUT_OK(m->obj_CostumeScreen);
  ASSERT_TRUE(host.Click(m->obj_Detail_EquipBtn));
  host.StepSeconds(0.3f);
  EXPECT_EQ(CharacterController::iCharacterCostumeIndex, 2);
  EXPECT_EQ(DataManager::COSTUME_EQUIP_INDEX.get(), 2);
}

TEST_F(GrowthScreens, MilestoneClaimShowsTheRewardPopup) {
  player->CurrentLevel(100);
  Menu("LevelRewardBtn");
  auto* m = Get<CharacterLevelRewardManager>();
  ASSERT_TRUE(m->obj_LevelRewardScreen->activeInHierarchy());
  EXPECT_LAYOUT_OK(m->obj_LevelRewardScreen);
  const BigInteger before = player->CurrentRuby();
  ASSERT_TRUE(host.Click(m->_LevelRewarInfo[0]->text_RewardAmount->gameObject->parent()));
  host.StepSeconds(0.3f);
  EXPECT_EQ(player->CurrentRuby(), before + BigInteger(1000));
  EXPECT_TRUE(RewardPopupShown());
  EXPECT_EQ(CharacterLevelRewardManager::iRewardLevelStat, 1000);
}
