// The promotion page and popup, the dragon altar, the collection book and medal shop, the
// costumes and the level milestones in the play scene, read headless: each passes the layout
// check as it is reached, and the click-throughs a player makes work (a collection claim and a
// milestone claim show the reward popup, a costume is worn, a merge at the altar).
#include <gtest/gtest.h>

#include "battle/BossController.h"
#include "battle/CharacterController.h"
#include "battle/DungeonManager.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "economy/RewardManager.h"
#include "engine/HeadlessHost.h"
#include "engine/Scene.h"
#include "engine/SpriteNames.h"
#include "growth/CharacterLevelRewardManager.h"
#include "growth/CollectionManager.h"
#include "growth/CostumeManager.h"
#include "growth/DragonAltarManager.h"
#include "growth/PromotionManager.h"
#include "mainscreen/UICharacterManager.h"
#include "mainscreen/UIManager.h"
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
    Stored();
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
  // Stored keys a test starts from, written before the title loads them.
  virtual void Stored() {}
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

// A player who has won three grades.
class GrowthScreensGradeThree : public GrowthScreens {
 protected:
  void Stored() override { DataManager::PROMOTION_GRADE_INDEX = 3; }
};

// A player at the top grade.
class GrowthScreensGradeSeven : public GrowthScreens {
 protected:
  void Stored() override { DataManager::PROMOTION_GRADE_INDEX = 7; }
};

}  // namespace

// The top grade's emblem is drawn 16x16 by the promotion rule, though its picture is 48x48 like
// the others; it still sits centred beside the moved nickname.
TEST_F(GrowthScreensGradeSeven, TopGradeEmblemIsDrawnSmall) {
  auto* m = Get<PromotionManager>();
  ASSERT_EQ(PromotionManager::iPromotionGradeIndex, 7);
  engine::Image* emblem = m->image_ProfilePromotionGrade;
  ASSERT_TRUE(emblem && emblem->gameObject->activeInHierarchy());
  EXPECT_EQ(emblem->sprite, "promotion_grade_6");
  EXPECT_TRUE(engine::sprites::Known(emblem->sprite));
  EXPECT_EQ(engine::sprites::NativeSize(emblem->sprite), engine::Vec2(48, 48));
  EXPECT_EQ(emblem->gameObject->rect->sizeDelta(), engine::Vec2(16, 16));
  EXPECT_LAYOUT_OK(host.Find("GameCanvas/TopBar"));
}

// The stored grade shows at once in the play scene: the profile's emblem beside the moved
// nickname, and the page's emblem, name and completed trials.
TEST_F(GrowthScreensGradeThree, StoredGradeShowsOnTheProfile) {
  auto* m = Get<PromotionManager>();
  auto* ui = Get<UIManager>();
  ASSERT_EQ(PromotionManager::iPromotionGradeIndex, 3);
  engine::Image* emblem = m->image_ProfilePromotionGrade;
  ASSERT_TRUE(emblem);
  EXPECT_TRUE(emblem->gameObject->activeInHierarchy());
  EXPECT_EQ(emblem->sprite, "promotion_grade_2");
  EXPECT_EQ(emblem->gameObject->rect->sizeDelta().x, 48);
  EXPECT_FLOAT_EQ(ui->text_UserNickName->gameObject->transform.localPosition().x, PromotionManager::kNickNameGradeX);
  EXPECT_EQ(m->text_PromotionGradeName->text(), "혈투사");
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(m->obj_ChallengeBtn[static_cast<size_t>(i)]->activeSelf()) << i;
  EXPECT_TRUE(m->obj_ChallengeBtn[3]->activeSelf());
  EXPECT_LAYOUT_OK(host.Find("GameCanvas/TopBar"));
}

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
  EXPECT_EQ(m->text_Slot[0]->text(), "슬롯이 열렸습니다");
  EXPECT_LAYOUT_OK(m->obj_OptionPopUp);
}

// A trial started from the 승급 page by a click: the page closes for the fight (the panel
// stays, saying why its page is gone) and, once the boss falls, comes back with the grade
// won; the profile shows the new emblem beside the moved nickname.
TEST_F(GrowthScreens, WonTrialBringsThePromotionPageBack) {
  constexpr const char* kPanel = "GameCanvas/CharacterPanel";
  constexpr const char* kPage = "GameCanvas/CharacterPanel/TabPage0/LeftPage2";
  player->CurrentLevel(30);
  auto* m = Get<PromotionManager>();
  auto* ui = Get<UIManager>();
  engine::GameObject* panel = host.Find(kPanel);
  ASSERT_TRUE(panel);
  if (!panel->activeInHierarchy()) Click("GameCanvas/MenuBar/CharacterBtn");
  Click("GameCanvas/CharacterPanel/TabPage0/LeftBtn2");
  ASSERT_TRUE(host.Find(kPage)->activeInHierarchy());
  // The page's opening lifts the level lock the player has reached, and only that one.
  EXPECT_FALSE(m->obj_LevelLock[0]->activeSelf());
  EXPECT_TRUE(m->obj_LevelLock[1]->activeSelf());
  const float nickX = ui->text_UserNickName->gameObject->transform.localPosition().x;
  EXPECT_LT(nickX, PromotionManager::kNickNameGradeX);
  EXPECT_FALSE(m->image_ProfilePromotionGrade->gameObject->activeSelf());

  Click("GameCanvas/CharacterPanel/TabPage0/LeftPage2/Trial0/ChallengeBtn");
  EXPECT_TRUE(StageManager::bPromotionBossChallengeFlag);
  engine::GameObject* page = host.Find(kPage);
  engine::GameObject* caption = host.Find("GameCanvas/CharacterPanel/TabPage0/TrialCaption");
  ASSERT_TRUE(caption);
  host.Step();
  EXPECT_TRUE(panel->activeInHierarchy());  // the panel area keeps its panel
  EXPECT_FALSE(page->activeInHierarchy());  // the page closed for the fight
  EXPECT_TRUE(caption->activeInHierarchy());
  auto* boss = Get<BossController>();
  ASSERT_TRUE(boss && boss->gameObject->activeInHierarchy());
  ASSERT_EQ(boss->iBossType, BossKind::kPromotion);
  boss->biBossHP = BigInteger(1);
  ASSERT_TRUE(boss->TakeDamage(0, 0, true, 0, 0));
  host.StepSeconds(0.5f);
  EXPECT_FALSE(page->activeInHierarchy());  // the boss fades, then the clear notice
  ASSERT_TRUE(host.StepUntil([&] { return page->activeInHierarchy(); }, 4));
  EXPECT_FALSE(caption->activeInHierarchy());

  EXPECT_EQ(PromotionManager::iPromotionGradeIndex, 1);
  EXPECT_FALSE(StageManager::bPromotionBossChallengeFlag);
  ASSERT_TRUE(panel->activeInHierarchy());
  EXPECT_FALSE(m->obj_ChallengeBtn[0]->activeInHierarchy());
  EXPECT_TRUE(m->obj_ChallengeComplete[0]->activeInHierarchy());
  EXPECT_TRUE(m->obj_ChallengeBtn[1]->activeInHierarchy());
  EXPECT_EQ(m->text_PromotionGradeName->text(), "하급투사");
  engine::Image* emblem = m->image_ProfilePromotionGrade;
  EXPECT_TRUE(emblem->gameObject->activeInHierarchy());
  EXPECT_EQ(emblem->sprite, "promotion_grade_0");
  EXPECT_FLOAT_EQ(ui->text_UserNickName->gameObject->transform.localPosition().x, PromotionManager::kNickNameGradeX);
  // The longest nickname still fits beside the emblem, clear of the chips.
  ui->text_UserNickName->SetText("가나다라마바사아");
  host.Step();
  SCOPED_TRACE("top bar with the emblem");
  EXPECT_LAYOUT_OK(host.Find("GameCanvas/TopBar"));
  EXPECT_LAYOUT_OK(panel);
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
  EXPECT_NE(m->text_StoneGauge->text(), "0/1000");
}

// The third stage opened by a merge hands the altar to the young dragon after the change's
// wait; its animator takes "att" and the figure is drawn breathing fire within one clip.
// Closing the screen during a change shows the right figure at once.
TEST_F(GrowthScreens, AltarDragonTakesOverAndBreathes) {
  DungeonManager::iDragonDungeonClearStage = 1;
  Menu("DragonAltarBtn");
  auto* m = Get<DragonAltarManager>();
  ASSERT_TRUE(m->obj_DragonAltarScreen->activeInHierarchy());
  ASSERT_TRUE(m->anim_Dragon[1] && m->anim_Dragon[2]);
  EXPECT_EQ(m->anim_Dragon[0], nullptr);  // the hatchling only rests
  auto* figure0 = m->obj_Dragon[0]->GetComponent<engine::Image>();
  EXPECT_EQ(figure0->sprite, "altar_dragon_0");
  m->iDragonStoneExp(9700);  // two stages
  // The first stage's guide points at the reroll button until the player presses it.
  ASSERT_TRUE(m->obj_FirstStageGuide);
  EXPECT_TRUE(m->obj_FirstStageGuide->activeInHierarchy());
  Click("PopupCanvas/DragonAltar/Panel/Body/OptionChangeBtn");
  EXPECT_FALSE(m->obj_FirstStageGuide->activeSelf());
  player->CurrentDragonCrystal(BigInteger(400));
  Click("PopupCanvas/DragonAltar/Panel/Body/MergeBtn");
  ASSERT_EQ(DragonAltarManager::iDragonAltarOpenIndex, 3);
  host.StepSeconds(0.5f);
  EXPECT_TRUE(m->obj_DragonChangeEffect->activeInHierarchy());
  EXPECT_TRUE(m->obj_Dragon[0]->activeSelf());  // still the hatchling during the change
  host.StepSeconds(1.5f);
  ASSERT_TRUE(m->obj_Dragon[1]->activeInHierarchy());
  EXPECT_FALSE(m->obj_Dragon[0]->activeSelf());
  EXPECT_TRUE(m->anim_Dragon[1]->GetBool("att"));
  EXPECT_TRUE(m->anim_Dragon[1]->IsInState("att"));
  auto* figure1 = m->obj_Dragon[1]->GetComponent<engine::Image>();
  bool breathed = false, rested = false;
  for (int i = 0; i < 80; ++i) {
    host.Step();
    breathed |= figure1->sprite == "altar_dragon_1_att";
    rested |= figure1->sprite == "altar_dragon_1";
  }
  EXPECT_TRUE(breathed);
  EXPECT_TRUE(rested);
  EXPECT_LAYOUT_OK(m->obj_DragonAltarScreen);

  // Six stages: the change starts; closing now shows the elder at once, breathing.
  m->iDragonStoneExp(177750);
  m->DragonAltarInfoSet(false);
  host.Step();
  EXPECT_TRUE(m->obj_DragonChangeEffect->activeSelf());
  Click("PopupCanvas/DragonAltar/Panel/Close");
  EXPECT_TRUE(m->obj_Dragon[2]->activeSelf());
  EXPECT_FALSE(m->obj_Dragon[1]->activeSelf());
  EXPECT_FALSE(m->obj_DragonChangeEffect->activeSelf());
  EXPECT_TRUE(m->anim_Dragon[2]->GetBool("att"));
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

// A level-up by its button: the banner over the level panel tells the new level, the rubies
// and the bonus, then goes by itself.
TEST_F(GrowthScreens, CollectionLevelUpShowsItsNotice) {
  CollectionManager::iCollectionExp = 80;
  Menu("CollectionBtn");
  auto* m = Get<CollectionManager>();
  const BigInteger rubies = player->CurrentRuby();
  Click("PopupCanvas/Collection/Panel/Body/Page0/Level/LevelUpBtn");
  EXPECT_EQ(CollectionManager::iCollectionLevel, 1);
  EXPECT_EQ(player->CurrentRuby(), rubies + BigInteger(100));
  ASSERT_TRUE(m->obj_LevelUpNotice->activeInHierarchy());
  EXPECT_EQ(m->text_LevelUpNoticeLevel->text(), "LV.2");
  EXPECT_EQ(m->text_LevelUpNoticeReward->text(), "100");
  EXPECT_EQ(m->text_LevelUpNoticeAbility->text(), "공격력 150% 증가");
  EXPECT_LAYOUT_OK(m->obj_CollectionScreen);
  host.StepSeconds(2);
  EXPECT_FALSE(m->obj_LevelUpNotice->activeSelf());
  EXPECT_EQ(m->text_Level->text(), "LV.2");
}

TEST_F(GrowthScreens, CostumeIsWorn) {
  CollectionManager::CostumeGet(1, true, nullptr);
  Menu("CostumeBtn");
  auto* m = Get<CostumeManager>();
  ASSERT_TRUE(m->obj_CostumeScreen->activeInHierarchy());
  Click("PopupCanvas/Costume/Panel/Body/Cell1");
  EXPECT_TRUE(m->obj_DetailPopUp->activeInHierarchy());
  EXPECT_LAYOUT_OK(m->obj_CostumeScreen);
  // What the player sees: the hero figure in the battle view is drawn in the new costume.
  auto* hero = Get<CharacterController>();
  ASSERT_TRUE(hero && hero->sprtrender_CharacterCostume_Body);
  engine::SpriteRenderer* body = hero->sprtrender_CharacterCostume_Body;
  EXPECT_EQ(body->sprite, "hero_0");
  ASSERT_TRUE(host.Click(m->obj_Detail_EquipBtn));
  host.StepSeconds(0.3f);
  EXPECT_EQ(CharacterController::iCharacterCostumeIndex, 2);
  EXPECT_EQ(DataManager::COSTUME_EQUIP_INDEX.get(), 2);
  EXPECT_TRUE(body->gameObject->activeInHierarchy());
  EXPECT_EQ(body->sprite, "hero_2");
  EXPECT_TRUE(m->obj_CostumeEquipedFrame[1]->activeInHierarchy());
  // Taken off again: the hero is back in his own clothes.
  ASSERT_TRUE(host.Click(m->obj_Detail_ReleaseBtn));
  host.StepSeconds(0.3f);
  EXPECT_EQ(body->sprite, "hero_0");
  EXPECT_EQ(DataManager::COSTUME_EQUIP_INDEX.get(), 0);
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
