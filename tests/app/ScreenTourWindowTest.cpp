// Screens no other window test draws, each reached by clicks and drawn for a screenshot and
// the layout check: the notice banners over the battle view, a boss fight, the quit popup,
// the equipment screen's effect tab and ring grid, the stage pass, the skill equip mode and a
// promotion trial with the panel it hides.
#include <gtest/gtest.h>

#include "app/GameWindowFixture.h"
#include "battle/DungeonManager.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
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
    if (!t->gameObject->activeInHierarchy() || t->text.empty()) continue;
    const engine::Rect ink = LayoutCheck::InkRect(*t);
    const bool apart = ink.x + ink.w <= back.x || back.x + back.w <= ink.x || ink.y + ink.h <= back.y || back.y + back.h <= ink.y;
    const bool hidden = ink.x >= back.x && ink.x + ink.w <= back.x + back.w && ink.y >= back.y && ink.y + ink.h <= back.y + back.h;
    EXPECT_TRUE(apart || hidden) << t->gameObject->Path() << " \"" << t->text << "\" is cut by the hint's band";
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
