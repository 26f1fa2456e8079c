// Screens no other window test draws, each reached by clicks and drawn for a screenshot and
// the layout check: the notice banners over the battle view, a boss fight, the quit popup,
// the equipment screen's effect tab and ring grid, the stage pass, the skill equip mode and a
// promotion trial with the panel it hides; the logo, the loading bar and indicator, the title's
// server-check and the blocked-user popups; the dungeon tab with every card open, a fight in the
// dragon king's room and in the training ground with their reward popups.
#include <gtest/gtest.h>

#include "app/GameWindowFixture.h"
#include "battle/DungeonManager.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "growth/ArtifactManager.h"
#include "growth/UpgradeManager.h"
#include "online/LoginManager.h"
#include "ui/SceneLoading.h"
#include "engine/Engine.h"
#include "growth/PromotionManager.h"
#include "growth/UISkillManager.h"
#include "support/LayoutAssert.h"
#include "ui/GlobalToast.h"
#include "ui/LayoutCheck.h"

namespace {
constexpr int64_t kNow = 1798372800;  // 2026-12-27 12:00 UTC
}  // namespace

class ScreenTourWindow : public testing_support::GameWindowFixture {
 protected:
  void SetUp() override {
    GameWindowFixture::SetUp();
    if (IsSkipped()) return;
    online_.service->SetServerTime(kNow);
  }
  void Start() {
    Open();
    ToGame();
    ASSERT_FALSE(HasFatalFailure());
    if (Visible("PopupCanvas/OffLineRewardPopUp")) Click("PopupCanvas/OffLineRewardPopUp/Panel/Body/ConfirmBtn");
  }
  // A drawn frame: saved, then the layout check of what is shown.
  void Look(const char* png, const char* root = nullptr) {
    Frames(2);
    Save(png);
    if (root) {
      engine::GameObject* o = engine::FindObject(root);
      ASSERT_TRUE(o && o->activeInHierarchy()) << root;
      EXPECT_TRUE(LayoutCheck::IsOnTop(o)) << root;
      EXPECT_LAYOUT_OK(o);
    } else {
      EXPECT_LAYOUT_OK();
    }
  }
};

TEST_F(ScreenTourWindow, BannersBossFightAndQuitPopup) {
  Start();
  ASSERT_FALSE(HasFatalFailure());
  auto* dm = engine::FindObjectOfType<DungeonManager>(true);
  ASSERT_TRUE(dm);
  dm->list_ObjPoolIndex = {0, 5};
  dm->ObjPoolSet();
  Look("harudan-tour-banners.png");
  // The banners keep to the right lane and above the chat line.
  for (engine::GameObject* b : dm->obj_ObjPool) {
    const engine::Rect r = b->rect->WorldRect();
    EXPECT_GE(r.x, Style::kLaneRightX - 0.5f);
    EXPECT_LE(r.y + r.h, Style::kChatLineY + 0.5f);
  }

  Click("GameCanvas/StageTop/BossChallengeBtn");
  Play(2);
  Look("harudan-tour-boss-fight.png");
  if (Visible("GameCanvas/StageTop/BossGiveUpBtn")) Click("GameCanvas/StageTop/BossGiveUpBtn");
  Play(1);

  PressEscape();
  ASSERT_TRUE(GlobalToast::instance->obj_GameQuitPopUp->activeInHierarchy());
  Look("harudan-tour-quit.png", GlobalToast::instance->obj_GameQuitPopUp->Path().c_str());
  PressEscape();
  EXPECT_FALSE(GlobalToast::instance->obj_GameQuitPopUp->activeInHierarchy());
}

TEST_F(ScreenTourWindow, EquipmentTabsStagePassAndSkillEquipMode) {
  Start();
  ASSERT_FALSE(HasFatalFailure());
  Click("GameCanvas/MenuBar/EquipBtn");
  Click("PopupCanvas/InventoryScreen/TabPage0/SlotBtn1");
  Look("harudan-tour-rings.png", "PopupCanvas/InventoryScreen");
  Click("PopupCanvas/InventoryScreen/TabBtn1");
  Look("harudan-tour-equipment-effects.png", "PopupCanvas/InventoryScreen");
  Click("PopupCanvas/InventoryScreen/Close");

  CharacterInfo::instance->CurrentLevel(125);
  Click("GameCanvas/MenuBar/MenuBtn");
  Click("GameCanvas/ExtraMenu/PassBtn");
  Click("PopupCanvas/PassScreen/Panel/Body/TabBtn2");
  Look("harudan-tour-stage-pass.png", "PopupCanvas/PassScreen");
  Click("PopupCanvas/PassScreen/Panel/Close");

  UISkillManager::GetSkillAmount(0, 1, 3);
  Click("GameCanvas/MenuBar/SkillBtn");
  Click("PopupCanvas/SkillScreen/ActiveGrid/Active1");
  Click("PopupCanvas/SkillDetailPopUp/Panel/Body/LearnBtn");
  if (Visible("PopupCanvas/RewardSkillPopUp")) Click("PopupCanvas/RewardSkillPopUp/Panel/Close");
  Click("PopupCanvas/SkillDetailPopUp/Panel/Body/EquipBtn");
  ASSERT_TRUE(UISkillManager::bQuickSkillEquipFlag);
  Look("harudan-tour-skill-equip.png");
  // The hint sits on a band of its own: each label of the dimmed popup is clear of it or hidden whole.
  engine::GameObject* pill = engine::FindObject("PopupCanvas/EquipQuickSkillParent/QuickSkillBlackBG/HintBack");
  ASSERT_TRUE(pill && pill->activeInHierarchy());
  EXPECT_GE(pill->GetComponent<engine::Image>()->color.a, LayoutCheck::Options{}.opaqueAlpha);
  const engine::Rect back = pill->rect->WorldRect();
  std::vector<engine::Text*> under;
  engine::FindObject("PopupCanvas/SkillDetailPopUp")->GetComponentsInChildren<engine::Text>(under);
  for (engine::Text* t : under) {
    if (!t->gameObject->activeInHierarchy() || t->text().empty()) continue;
    const engine::Rect ink = LayoutCheck::InkRect(*t);
    const bool apart = ink.x + ink.w <= back.x || back.x + back.w <= ink.x || ink.y + ink.h <= back.y || back.y + back.h <= ink.y;
    const bool hidden = ink.x >= back.x && ink.x + ink.w <= back.x + back.w && ink.y >= back.y && ink.y + ink.h <= back.y + back.h;
    EXPECT_TRUE(apart || hidden) << t->gameObject->Path() << " \"" << t->text() << "\" is cut by the hint's band";
  }
}

TEST_F(ScreenTourWindow, PromotionTrial) {
  Start();
  ASSERT_FALSE(HasFatalFailure());
  CharacterInfo::instance->CurrentLevel(PromotionManager::iPromotionChallengeLevel[0]);
  Click("GameCanvas/CharacterPanel/TabPage0/LeftBtn2");
  Frames(2);
  Click("GameCanvas/CharacterPanel/TabPage0/LeftPage2/Trial0/ChallengeBtn");
  Play(1.5f);
  Look("harudan-tour-promotion-trial.png");
  EXPECT_TRUE(StageManager::bPromotionBossChallengeFlag);
}

TEST_F(ScreenTourWindow, LogoLoadingAndTitlePopups) {
  Open();
  engine::SceneManager::LoadScene(0);
  Play(3.0f);  // the titles faded in
  Look("harudan-tour-logo.png");
  for (int i = 0; i < 600 && testing_support::ActiveScene() != 1; ++i) Play(0.1f);
  ASSERT_EQ(testing_support::ActiveScene(), 1);
  Play(0.5f);
  SignIn();
  ASSERT_FALSE(HasFatalFailure());
  auto* login = engine::FindObjectOfType<LoginManager>(true);
  ASSERT_TRUE(login && login->obj_ServerCheckPopUp);
  login->obj_ServerCheckPopUp->SetActive(true);
  Look("harudan-tour-server-check.png", login->obj_ServerCheckPopUp->Path().c_str());
  login->obj_ServerCheckPopUp->SetActive(false);
  GlobalToast::instance->obj_BlockUserPopUp->SetActive(true);
  Look("harudan-tour-blocked-user.png", GlobalToast::instance->obj_BlockUserPopUp->Path().c_str());
  GlobalToast::instance->obj_BlockUserPopUp->SetActive(false);
  SceneLoading::instance->LoadingBarActive(true);
  Play(0.4f);
  Look("harudan-tour-loading-indicator.png");
  SceneLoading::instance->LoadingBarActive(false);

  Click("IntroCanvas/GameStartBtn");
  Play(0.5f);
  ASSERT_TRUE(SceneLoading::instance->obj_ProgressBar->activeInHierarchy());
  Look("harudan-tour-loading-bar.png");
  for (int i = 0; i < 100 && testing_support::ActiveScene() != 2; ++i) Play(0.1f);
  EXPECT_EQ(testing_support::ActiveScene(), 2);
}

TEST_F(ScreenTourWindow, DungeonsOpenAndTheirFights) {
  Start();
  ASSERT_FALSE(HasFatalFailure());
  StageManager::iStageClearIndex = 500;
  DataManager::NORMAL_STAGE_CLEAR_INDEX = 500;
  DataManager::UPGRADE_ENCHANT_LEVEL_01 = 299999;
  UpgradeManager::LoadStoredLevels();
  ArtifactManager::SetArtifactLevel(0, 20);
  auto* dm = engine::FindObjectOfType<DungeonManager>(true);
  dm->list_ObjPoolIndex.clear();
  dm->ObjPoolSet();
  Click("GameCanvas/MenuBar/DungeonBtn");
  Click("PopupCanvas/DungeonScreen/Panel/Body/TabBtn1");
  Look("harudan-tour-dungeons-open.png", "PopupCanvas/DungeonScreen");

  Click("PopupCanvas/DungeonScreen/Panel/Body/TabSlot1/DungeonCard2/EnterBtn");
  ASSERT_TRUE(Visible("PopupCanvas/DragonKingsRoomStagePopUp"));
  Click("PopupCanvas/DragonKingsRoomStagePopUp/Panel/Body/BattleBtn");
  Play(3);
  ASSERT_TRUE(StageManager::bDragonKingsRommChallengeFlag);
  Look("harudan-tour-room-fight.png");
  for (int i = 0; i < 400 && !dm->obj_AdventureRewardPopUp->activeInHierarchy(); ++i) Play(0.1f);
  ASSERT_TRUE(dm->obj_AdventureRewardPopUp->activeInHierarchy());
  Play(1);
  // Drawn for the look only: which of it and the next stage's popup is on top is checked where
  // the popups' order is.
  Look("harudan-tour-room-reward.png");
  dm->obj_AdventureRewardPopUp->SetActive(false);
  if (Visible("PopupCanvas/DragonKingsRoomStagePopUp")) Click("PopupCanvas/DragonKingsRoomStagePopUp/Panel/Close");
  Play(1);

  if (!Visible("PopupCanvas/DungeonScreen")) Click("GameCanvas/MenuBar/DungeonBtn");
  if (!Visible("PopupCanvas/DungeonScreen/Panel/Body/TabSlot1")) Click("PopupCanvas/DungeonScreen/Panel/Body/TabBtn1");
  Click("PopupCanvas/DungeonScreen/Panel/Body/TabSlot1/DungeonCard4/EnterBtn");
  Play(3);
  ASSERT_TRUE(StageManager::bTrainingGroundChallengeFlag);
  Look("harudan-tour-training-fight.png");
  for (int i = 0; i < 300 && !dm->obj_AdventureRewardPopUp->activeInHierarchy(); ++i) Play(0.1f);
  ASSERT_TRUE(dm->obj_AdventureRewardPopUp->activeInHierarchy());
  Play(1);
  Look("harudan-tour-training-reward.png", dm->obj_AdventureRewardPopUp->Path().c_str());
}
