// The shop, the test store's purchase sheet and the offline-reward popup in the window:
// screenshots of each tab, the sheet and the popup, and a click-through that buys a store
// package (buy, confirm, sheet 구매, reward popup, rubies rise) and then cancels one.
#include <gtest/gtest.h>

#include "app/GameWindowFixture.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "economy/ShopManager.h"
#include "engine/Engine.h"
#include "mainscreen/UIManager.h"
#include "platform/PurchaseStores.h"
#include "platform/TempDir.h"
#include "support/LayoutAssert.h"

namespace {
// Both the server clock and the stored offline time are derived from this one instant, so the away
// time shown in the popup does not depend on the machine's clock.
constexpr int64_t kNow = 1798372800;  // 2026-12-27 12:00 UTC
}

// Runs the game window against a local test store whose file lives in a per-test temporary
// directory. The test drives the store only through clicks and uses the store pointer just to
// inspect what is left afterwards.
class ShopWindow : public testing_support::GameWindowFixture {
 protected:
  // The base fixture goes first because it may skip the test. In that case nothing is installed
  // and store stays null.
  void SetUp() override {
    GameWindowFixture::SetUp();
    if (IsSkipped()) return;
    auto s = std::make_unique<platform::LocalTestStore>(dir.File("test_store.json"));
    // The raw pointer is taken before the unique_ptr is moved away. It is only good while this
    // store stays installed, so not after TearDown.
    store = s.get();
    platform::SetPurchases(std::move(s));
    online_.service->SetServerTime(kNow);
  }
  // The window is taken down while the store is still installed, and only then is the store
  // removed. The temporary directory is a member, so it outlives both steps.
  void TearDown() override {
    GameWindowFixture::TearDown();
    platform::SetPurchases(nullptr);
  }
  // A missing object and an inactive one both give false, so a negative check does not tell a
  // closed popup from a wrong path.
  bool Shown(const char* path) {
    engine::GameObject* o = engine::FindObject(path);
    return o && o->activeInHierarchy();
  }
  // Gives null when the path finds nothing. The checks below dereference the result directly, so
  // their paths must exist.
  engine::Text* TextAt(const char* path) {
    engine::GameObject* o = engine::FindObject(path);
    return o ? o->GetComponent<engine::Text>() : nullptr;
  }
  testutil::TempDir dir;
  platform::LocalTestStore* store = nullptr;
};

TEST_F(ShopWindow, OfflinePopupTabsSheetAndAPurchaseByClicks) {
  // The last reward lies 3 * 3600 + 600 = 11400 seconds before the server time, which the popup
  // must show as 3 hours 10 minutes. It is set before Open so the game starts with it.
  DataManager::OFFLINE_REWARD_GET_TIME = platform::FormatDateTime(platform::DateTime::FromUnixSeconds(kNow - 3 * 3600 - 600));
  Open();
  ToGame();
  ASSERT_FALSE(HasFatalFailure());
  Frames(10);
  ASSERT_TRUE(Shown("PopupCanvas/OffLineRewardPopUp"));
  EXPECT_TRUE(DrawnOnTop("PopupCanvas/OffLineRewardPopUp"));
  EXPECT_EQ(TextAt("PopupCanvas/OffLineRewardPopUp/Panel/Body/OfflineTime")->text(), "3시간 10분");
  EXPECT_LAYOUT_OK(engine::FindObject("PopupCanvas/OffLineRewardPopUp"));
  Save("harudan-offline-reward.png");
  Click("PopupCanvas/OffLineRewardPopUp/Panel/Body/ConfirmBtn");
  EXPECT_FALSE(Shown("PopupCanvas/OffLineRewardPopUp"));

  Click("GameCanvas/MenuBar/ShopBtn");
  Frames(3);
  ASSERT_TRUE(Shown("PopupCanvas/ShopPopUp"));
  // Only the shop is counted, so the offline popup closed above no longer holds a place in the
  // count.
  EXPECT_EQ(UIManager::iPopUpActiveCount, 1);
  const char* tabs[4] = {"PopupCanvas/ShopPopUp/Panel/Body/TabBtn0", "PopupCanvas/ShopPopUp/Panel/Body/TabBtn1",
                         "PopupCanvas/ShopPopUp/Panel/Body/TabBtn2", "PopupCanvas/ShopPopUp/Panel/Body/TabBtn3"};
  const char* shots[4] = {"harudan-shop-packages.png", "harudan-shop-rubies.png", "harudan-shop-passes.png",
                          "harudan-shop-mileage.png"};
  // Counting down from 3 ends on tab 0, the tab whose products the purchases below click.
  for (int t = 3; t >= 0; --t) {
    Click(tabs[t]);
    Frames(3);
    EXPECT_EQ(ShopManager::iShopTabIndex, t);
    EXPECT_LAYOUT_OK(engine::FindObject("PopupCanvas/ShopPopUp"));
    Save(shots[t]);
  }
  EXPECT_EQ(TextAt("PopupCanvas/ShopPopUp/Panel/Body/Tab0/Content/Product2/Count")->text(), "매일 3회 (0/3)");
  EXPECT_EQ(TextAt("PopupCanvas/ShopPopUp/Panel/Body/Tab2/Content/Product1/Count")->text(), "마일리지 2,900");

  // Buy the daily package: confirm, then 구매 on the sheet.
  platform::BigInteger ruby = CharacterInfo::instance->CurrentRuby();
  Click("PopupCanvas/ShopPopUp/Panel/Body/Tab0/Content/Product2/BuyBtn");
  Frames(3);
  ASSERT_TRUE(Shown("PopupCanvas/CommonPopUp")) << "the confirmation popup";
  Click("PopupCanvas/CommonPopUp/Panel/Body/Confirm_0");
  Frames(3);
  ASSERT_TRUE(Shown("PurchaseSheetCanvas/PurchaseSheet"));
  EXPECT_EQ(TextAt("PurchaseSheetCanvas/PurchaseSheet/Panel/Price")->text(), "1,100원");
  EXPECT_LAYOUT_OK(engine::FindObject("PurchaseSheetCanvas"));
  Save("harudan-purchase-sheet.png");
  Click("PurchaseSheetCanvas/PurchaseSheet/Panel/BuyBtn");
  Frames(5);
  EXPECT_FALSE(Shown("PurchaseSheetCanvas/PurchaseSheet"));
  ASSERT_TRUE(Shown("PopupCanvas/RewardPopUp"));
  EXPECT_TRUE(DrawnOnTop("PopupCanvas/RewardPopUp")) << "the purchase's reward over the shop";
  EXPECT_EQ(CharacterInfo::instance->CurrentRuby(), ruby + platform::BigInteger(1500));
  EXPECT_EQ(TextAt("PopupCanvas/ShopPopUp/Panel/Body/Tab0/Content/Product2/Count")->text(), "매일 3회 (1/3)");
  // A finished purchase must also be confirmed to the store, otherwise it would still be listed
  // here.
  EXPECT_TRUE(store->Unconfirmed().empty());
  Save("harudan-shop-bought.png");
  Click("PopupCanvas/RewardPopUp/Panel/Body/ConfirmBtn");

  // Cancel on the sheet: nothing changes.
  ruby = CharacterInfo::instance->CurrentRuby();
  Click("PopupCanvas/ShopPopUp/Panel/Body/Tab0/Content/Product3/BuyBtn");
  Frames(3);
  Click("PopupCanvas/CommonPopUp/Panel/Body/Confirm_0");
  Frames(3);
  ASSERT_TRUE(Shown("PurchaseSheetCanvas/PurchaseSheet"));
  Click("PurchaseSheetCanvas/PurchaseSheet/Panel/CancelBtn");
  Frames(5);
  EXPECT_FALSE(Shown("PurchaseSheetCanvas/PurchaseSheet"));
  EXPECT_FALSE(Shown("PopupCanvas/RewardPopUp"));
  EXPECT_EQ(CharacterInfo::instance->CurrentRuby(), ruby);
  // Product3 is the package just cancelled. Product2 has its own count, already raised by the
  // purchase above.
  EXPECT_EQ(ShopManager::iPackageBuyCount[3], 0);

  Click("PopupCanvas/ShopPopUp/Panel/Close");
  EXPECT_EQ(UIManager::iPopUpActiveCount, 0);
}
