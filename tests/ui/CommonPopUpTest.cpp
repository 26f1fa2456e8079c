// Confirmation popup: per kind its sentence, price row, confirm button, the owner's action it
// runs and who closes it. The owners are stand-ins that record the call.
#include <gtest/gtest.h>

#include <functional>

#include "battle/QuickSlotSkillManager.h"
#include "economy/ShopManager.h"
#include "engine/HeadlessHost.h"
#include "growth/DragonAltarManager.h"
#include "growth/PromotionManager.h"
#include "growth/UpgradeManager.h"
#include "ui/CommonPopUpManager.h"
#include "scenes/PlayScene.h"
#include "ui/GlobalToast.h"

namespace {

using POPUP_TYPE = CommonPopUpManager::POPUP_TYPE;

// Opens the confirmation popup, confirms or cancels it by host clicks or direct calls, and
// compares its texts, buttons and open state with what is expected. The owners of the actions are
// replaced by subclasses that append their call to this shared list, so a test can tell which
// action ran and with what argument. The fixture empties the list, then builds the toast, the
// owners and the popup before a test body starts. Because the list outlives a single popup run, a
// loop over several kinds has to empty it again for each one.
std::vector<std::string> calls;

// The sentence of a SHOP popup is asked of the shop, so the fixed string here is what the case
// table expects to read back.
struct FakeShop : ShopManager {
  std::string BuyAskName() override { return "패키지를 구매하시겠습니까?"; }
  void BuyTry() override { calls.push_back("BuyTry"); }
};
struct FakeQuickSlot : QuickSlotSkillManager {
  bool rubiesEnough = false;
  void SkillQuickSlotAddTry(int slot) override {
    calls.push_back("SkillQuickSlotAddTry(" + std::to_string(slot) + ")");
    if (!rubiesEnough) {
      GlobalToast::instance->ShowToast(1);
      return;
    }
    CommonPopUpManager::instance->PopUpDisable();
  }
};
struct FakePromotion : PromotionManager {
  void PromotionStatChange(bool ignore) override { calls.push_back(std::string("PromotionStatChange(") + (ignore ? "true)" : "false)")); }
};
struct FakeAltar : DragonAltarManager {
  void OptionStatChange(bool ignore) override { calls.push_back(std::string("OptionStatChange(") + (ignore ? "true)" : "false)")); }
};
struct FakeUpgrade : UpgradeManager {
  void StatInit() override { calls.push_back("StatInit"); }
};

class PopUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    BuildGlobalToast();
    // The popup and the owners of its actions; no main screen (its UIManager is left out).
    PlaySceneSetup setup;
    setup.Only<CommonPopUpManager>()
        .StandIn<ShopManager, FakeShop>()
        .StandIn<QuickSlotSkillManager, FakeQuickSlot>()
        .StandIn<PromotionManager, FakePromotion>()
        .StandIn<DragonAltarManager, FakeAltar>()
        .StandIn<UpgradeManager, FakeUpgrade>();
    setup.battleWorld = false;
    setup.overlays = [](PlayScene& s) { s.Put(BuildCommonPopUp(engine::CreateCanvas("Popups", 20))); };
    PlayScene scene = BuildPlayScene(setup);
    popup = scene.get<CommonPopUpManager>();
    // The downcast holds only because the setup above puts a FakeQuickSlot in the
    // QuickSlotSkillManager place; change both together.
    quick = static_cast<FakeQuickSlot*>(scene.get<QuickSlotSkillManager>());
    ASSERT_EQ(CommonPopUpManager::instance, popup);
    ASSERT_FALSE(popup->gameObject->activeSelf());
  }
  bool Open() const { return popup->gameObject->activeInHierarchy(); }

  // As a fixture member the host exists before SetUp builds any object.
  engine::HeadlessHost host;
  CommonPopUpManager* popup = nullptr;
  FakeQuickSlot* quick = nullptr;
};

TEST_F(PopUpTest, EachKindShowsItsSentencePriceAndRunsItsOwnersAction) {
  const std::string topOption = "최상급 옵션 능력이 포합되어있습니다.\n능력을 바꾸시겠습니까?";
  struct Case {
    POPUP_TYPE type;
    int index;
    std::string sentence;
    const char* price;  // nullptr: row hidden
    int button;
    const char* call;   // nullptr: nothing runs
    bool openAfter;
  };
  // The quick slot rows show that the index picks both the level and the price: slot 1 gives level
  // 40 and 200, slot 5 gives level 400 and 1,000. The last two rows, NONE and a value with no row
  // of its own, give an empty sentence, confirm button 0 and no call, and the popup stays open.
  const Case cases[] = {
      {POPUP_TYPE::SHOP, 4, "패키지를 구매하시겠습니까?", nullptr, 0, "BuyTry", true},
      {POPUP_TYPE::SKILL_QUICKSLOT, 1, "슬롯을 오픈하시겠습니까?\n[ 40레벨 달성시 자동 오픈 ]", "200", 1,
       "SkillQuickSlotAddTry(1)", true},
      {POPUP_TYPE::SKILL_QUICKSLOT, 5, "슬롯을 오픈하시겠습니까?\n[ 400레벨 달성시 자동 오픈 ]", "1,000", 1,
       "SkillQuickSlotAddTry(5)", true},
      {POPUP_TYPE::PROMOTION_CHANGE_STOP, 0, topOption, nullptr, 0, "PromotionStatChange(true)", false},
      {POPUP_TYPE::DRAGON_ALTAR_OPTION_CHANGE_STOP, 0, topOption, nullptr, 0, "OptionStatChange(true)", false},
      {POPUP_TYPE::UPGRADE_STAT_INIT, 0, "스탯을 초기화하시겠습니까??", "3,000", 0, "StatInit", false},
      {POPUP_TYPE::NONE, 0, "", nullptr, 0, nullptr, true},
      {static_cast<POPUP_TYPE>(9), 0, "", nullptr, 0, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    calls.clear();
    popup->PopUpActive(c.type, c.index);
    ASSERT_TRUE(Open());
    EXPECT_EQ(popup->text_Description->text(), c.sentence);
    EXPECT_EQ(popup->obj_Ruby->activeSelf(), c.price != nullptr);
    if (c.price) {
      EXPECT_EQ(popup->text_RubyPrice->text(), c.price);
    }
    EXPECT_TRUE(popup->obj_ConfirmBtn[c.button]->activeSelf());
    // There are two confirm buttons, so 1 - c.button is the other one: kind SHOP shows 0 and hides
    // 1.
    EXPECT_FALSE(popup->obj_ConfirmBtn[1 - c.button]->activeSelf());

    ASSERT_TRUE(host.Click(popup->obj_ConfirmBtn[c.button]));
    host.Step();
    if (c.call) {
      EXPECT_EQ(calls, std::vector<std::string>{c.call});
    } else {
      EXPECT_TRUE(calls.empty());
    }
    EXPECT_EQ(Open(), c.openAfter);
    // Some kinds stay open after confirm; closing here makes the next case start from a closed
    // popup.
    popup->PopUpDisable();
  }
}

TEST_F(PopUpTest, QuickSlotClosesOnlyWhenThePurchaseSucceeds) {
  popup->PopUpActive(POPUP_TYPE::SKILL_QUICKSLOT, 2);
  popup->ConfirmBtn();
  EXPECT_TRUE(Open());
  EXPECT_EQ(GlobalToast::instance->Text_Toast->text(), "루비가 부족합니다");
  quick->rubiesEnough = true;
  // Same popup, second try: the failed purchase left the type and slot in place, so nothing has to
  // be reopened.
  popup->ConfirmBtn();
  EXPECT_FALSE(Open());
}

// The second call leaves out the index, so iIndex stays 3 while the sentence, price and confirm
// button switch to the new kind.
TEST_F(PopUpTest, OpeningWithoutIndexKeepsTheLastIndex) {
  popup->PopUpActive(POPUP_TYPE::SKILL_QUICKSLOT, 3);
  popup->PopUpActive(POPUP_TYPE::UPGRADE_STAT_INIT);
  EXPECT_EQ(popup->iIndex, 3);
  EXPECT_TRUE(popup->obj_ConfirmBtn[0]->activeSelf());
  EXPECT_FALSE(popup->obj_ConfirmBtn[1]->activeSelf());
  EXPECT_EQ(popup->text_RubyPrice->text(), "3,000");
  EXPECT_TRUE(popup->bRubyPrice());
}

TEST_F(PopUpTest, CancelClosesWithoutAction) {
  popup->PopUpActive(POPUP_TYPE::UPGRADE_STAT_INIT);
  ASSERT_TRUE(host.Click(popup->gameObject->Find("Panel/Body/Cancel")));
  host.Step();
  EXPECT_FALSE(Open());
  EXPECT_TRUE(calls.empty());
  popup->PopUpDisable();  // harmless when closed
  EXPECT_FALSE(Open());
}

}  // namespace
