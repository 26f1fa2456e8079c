// The shop: limits by day and account, cooldowns, the ad rubies, each grant, and store
// purchases end to end through the scripted store under the grant rule.
#include <memory>

#include "battle/BuffManager.h"
#include "data/GuardedStore.h"
#include "data/Utility.h"
#include "economy/MissionManager.h"
#include "economy/PassSystemManager.h"
#include "economy/ShopManager.h"
#include "growth/inventory_fixture.h"
#include "ui/CommonPopUpManager.h"
#include "platform/Device.h"
#include "platform/GameService.h"
#include "platform/Log.h"
#include "platform/PurchaseStores.h"
#include "platform/ScriptedRewardedAds.h"
#include "platform/ScriptedGameService.h"
#include "platform/Statics.h"

using platform::BigInteger;

namespace {

// Stands in for the mission manager so a test can count reports without real mission data. Only
// the pair type 1, index 5 is summed, so other mission reports during a purchase leave adsWatched
// alone.
struct TallyMission : MissionManager {
  int adsWatched = 0, infoSets = 0;
  void MissionCondtionApply(int type, int index, int val) override {
    if (type == 1 && index == 5) adsWatched += val;
  }
  void MissionInfoSet() override { ++infoSets; }
};
// Records pass-screen calls instead of drawing them. pages keeps each call's arguments in order,
// so comparing the whole vector checks the values and also that no extra call was made.
struct TallyPassShop : PassSystemManager {
  int attention = 0;
  std::vector<std::pair<int, int>> pages;
  void LevelPassNotice() override {}
  void AttentionNoticeSet() override { ++attention; }
  void PagePassTicketInfoSet(int type, int page) override { pages.emplace_back(type, page); }
};

constexpr int64_t kDay1 = 1798372800;  // 2026-12-27 12:00 UTC

}  // namespace

// Runs the real ShopManager against a scripted store, server, ad player and device clock. A test
// sets stored state first, then calls BuildShop, presses with Buy, answers through store or ads,
// and steps frames before reading balances.
class ShopTest : public InventoryScene {
 protected:
  void SetUp() override {
    InventoryScene::SetUp();
    // Statics such as the buy counts and the open tab outlive a scene, so an earlier test's
    // purchases would otherwise count here. The DataManager writes below come after the reset so
    // that it cannot undo them.
    platform::ResetAllStatics();
    NewPlayerStore();
    DataManager::ACTIVE_SKILL_AMOUNT = "0,0,0,0,0,0,0,0,0,0,0";
    DataManager::PASSIVE_SKILL_AMOUNT = "0,0,0,0,0,0,0,0,0,0,0";
    // The list holds pointers so that the assignment reaches the real properties and not copies.
    // Starting from zero lets tests compare absolute balances, such as exactly 500 rubies after
    // the free package.
    for (const TextProperty* p : {&DataManager::PLAYER_GOLD, &DataManager::PLAYER_RUBY, &DataManager::PLAYER_SAPPHIRE,
                                  &DataManager::PLAYER_ENCHANTSTONE, &DataManager::PLAYER_MILEAGE, &DataManager::PLAYER_EXP})
      *p = "0";
    auto s = std::make_unique<platform::ScriptedGameService>();
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards. The
    // platform owns the object; the fixture's pointer is for scripting it and is good only until
    // TearDown replaces the service.
    service = s.get();
    service->SetServerTime(kDay1);
    platform::SetService(std::move(s));
    auto st = std::make_unique<platform::ScriptedPurchaseService>();
    store = st.get();
    platform::SetPurchases(std::move(st));
    auto ad = std::make_unique<platform::ScriptedRewardedAds>();
    ads = ad.get();
    platform::SetAds(std::move(ad));
    // Device and server clocks start at the same instant but move separately: the day-limit test
    // shifts only the server's, while the restart cooldowns are measured against this one.
    platform::Device::SetNowUnix(kDay1);
    platform::SetLogCapture(true);
  }
  // The scene goes first, while the services it was built with are still installed. Some tests
  // also call TearDown and SetUp by hand between cases, so the pair must work repeatedly within
  // one test.
  void TearDown() override {
    InventoryScene::TearDown();
    platform::SetService(nullptr);
    platform::SetPurchases(nullptr);
    platform::SetAds(nullptr);
    platform::SetLogCapture(false);
    platform::Device::UseRealClock();
  }
  // Anything the shop reads at start-up, such as sRubyTime or a failing store, must be set before
  // this call and after SetUp, which resets the statics.
  void BuildShop() {
    Build();
    {
      engine::BuildScope scope;
      shop = root->AddComponent<ShopManager>();
      buff = root->AddComponent<BuffManager>();
      mission = root->AddComponent<TallyMission>();
      pass = root->AddComponent<TallyPassShop>();
      shop->_BuffManager = buff;
      shop->_MissionManager = mission;
      shop->_PassSystemManager = pass;
      shop->_RewardManager = reward;
      reward->_BuffManager = buff;
      reward->_PassSystemManager = pass;
      engine::GameObject* labels = engine::GameObject::Create("ShopLabels");
      auto make = [&](std::vector<engine::Text*>& v, int n) {
        for (int i = 0; i < n; ++i) v.push_back(engine::GameObject::Create("t", labels)->AddComponent<engine::Text>());
      };
      auto images = [&](std::vector<engine::Image*>& v, int n) {
        for (int i = 0; i < n; ++i) v.push_back(engine::GameObject::Create("i", labels)->AddComponent<engine::Image>());
      };
      // The sizes cover products that show a buy count, with the vector index equal to the product
      // index. The ruby tab gets only 2, though it sells more, because its store products from
      // index 2 on have no limit.
      make(shop->text_PackageBuyCount, 7), make(shop->text_PackageBuyBtn, 7), images(shop->image_PackageBuyBtn, 7);
      make(shop->text_RubyBuyCount, 2), make(shop->text_RubyBuyBtn, 2), images(shop->image_RubyBuyBtn, 2);
      make(shop->text_MileageBuyCount, 6), make(shop->text_MileageBuyBtn, 6), images(shop->image_MileageBuyBtn, 6);
    }
    // Runs after the scope above has closed and every manager reference is wired. The store's
    // answer arrives frames later, so IsInitialized means little until the steps below are done.
    shop->AwakInit_ShopData();
    Step(2);  // the store's ready answer
  }
  // Presses buy on tab/index; packages and store products confirm in the popup.
  void Buy(int tab, int index) {
    ShopManager::iShopTabIndex = tab;
    shop->ProductBuyBtn(index);
    // The free and ad rubies (tab 1, index 0 and 1) and the mileage tab act on the press itself.
    // The whole package tab confirms, even the free package.
    bool confirms = tab == 2 || (tab == 0) || (tab == 1 && index >= 2);
    // Called even if the press was refused, so tests of sold-out or blocked products also check
    // that a confirm without a valid purchase changes nothing.
    if (confirms) shop->BuyTry();  // the confirmation popup's confirm
  }
  BigInteger Ruby() const { return player->CurrentRuby(); }
  BigInteger Mileage() const { return player->CurrentMileage(); }
  std::string Ledger() const { return DataManager::SHOP_GRANTED_TRANSACTIONS.get(); }

  platform::ScriptedGameService* service = nullptr;
  platform::ScriptedPurchaseService* store = nullptr;
  platform::ScriptedRewardedAds* ads = nullptr;
  ShopManager* shop = nullptr;
  BuffManager* buff = nullptr;
  TallyMission* mission = nullptr;
  TallyPassShop* pass = nullptr;
};

TEST_F(ShopTest, TableHasTwentyNineProductsAndTwentyStoreOnes) {
  int all = 0, storeOnes = 0;
  for (const auto& tab : ShopManager::Products())
    for (const auto& p : tab) {
      ++all;
      storeOnes += p.sale == ShopManager::Sale::Store;
      // Codes and amounts are parallel lists, so a length mismatch would leave a reward without
      // its amount or an amount without its reward.
      EXPECT_EQ(p.codes.size(), p.amounts.size()) << p.id;
    }
  EXPECT_EQ(all, 29);
  EXPECT_EQ(storeOnes, 20);
  // A product index or a tab past the end gives an empty name instead of reading outside the
  // table. Tabs run from 0 to 3.
  EXPECT_EQ(ShopManager::sProduct_Name(1, 8), "");
  EXPECT_EQ(ShopManager::sProduct_Name(4, 0), "");
  EXPECT_EQ(ShopManager::sProduct_Name(3, 3), "Mileage04");
}

TEST_F(ShopTest, FreePackageOncePerServerDayYearNotCompared) {
  BuildShop();
  Buy(0, 1);
  EXPECT_EQ(Ruby(), BigInteger(500));
  EXPECT_EQ(shop->text_PackageBuyCount[1]->text(), "매일 1회 (1/1)");
  EXPECT_EQ(shop->text_PackageBuyBtn[1]->text(), "구매 완료");
  EXPECT_EQ(shop->image_PackageBuyBtn[1]->sprite, shop->sprt_BuyBtn[1]);
  Buy(0, 1);
  EXPECT_EQ(Ruby(), BigInteger(500)) << "the second press does nothing";
  shop->SetInappSuccess("package_free_01");  // a late second answer
  EXPECT_EQ(Ruby(), BigInteger(500)) << "the limit is tested again at the grant";

  // Same month and day a year later counts as today.
  service->SetServerTime(kDay1 + 365 * 86400);
  shop->ShopBuyDayChk();
  // 365 days after 2026-12-27 is 2027-12-27, so month and day agree and the count stays at 1. One
  // more day gives the 28th, and the count drops to 0.
  EXPECT_EQ(ShopManager::iPackageBuyCount[1], 1);
  // The next server day restores it.
  service->SetServerTime(kDay1 + 366 * 86400);
  shop->ShopBuyDayChk();
  EXPECT_EQ(ShopManager::iPackageBuyCount[1], 0);
  EXPECT_EQ(shop->text_PackageBuyBtn[1]->text(), "무료");
  EXPECT_EQ(shop->text_PackageBuyCount[1]->text(), "매일 1회 (0/1)");
}

TEST_F(ShopTest, FreeRubiesFiveTimesWithCooldownThenSoldOut) {
  BuildShop();
  for (int i = 0; i < 5; ++i) {
    Buy(1, 0);
    EXPECT_EQ(Ruby(), BigInteger(100 * (i + 1)));
    // Claims one to four each start a 600 s wait. The fifth starts none, since no claim is left to
    // wait for.
    EXPECT_EQ(shop->iFreeRubyTime, i < 4 ? 600 : 0);
    if (i < 4) {
      Buy(1, 0);
      EXPECT_EQ(Ruby(), BigInteger(100 * (i + 1))) << "cooling down";
      EXPECT_EQ(ToastText(), Utility::f_delayTime_01(600) + " 후에 가능합니다.");
      // 1202 steps of 0.5 s make 601 s, one second more than the cooldown. ShopUpdate is called by
      // hand because no main screen runs here.
      for (int f = 0; f < 1202; ++f) {  // the main screen's tick
        host->Step(1, 0.5f);
        shop->ShopUpdate();
      }
      EXPECT_EQ(shop->iFreeRubyTime, 0);
    }
  }
  EXPECT_EQ(shop->text_RubyBuyBtn[0]->text(), "구매 완료");
  // The timer is at 0 by now, so only the limit of five can refuse this sixth press.
  Buy(1, 0);
  EXPECT_EQ(Ruby(), BigInteger(500));
}

TEST_F(ShopTest, AdRubiesNeedAWatchedAdUnlessNoAdsIsOwned) {
  BuildShop();
  ads->outcomes.push_back(platform::ScriptedAdOutcome::ClosedEarly);
  Buy(1, 1);
  // No frame passes between the two presses, so the second arrives while the first ad is still
  // unresolved.
  Buy(1, 1);
  Step(5);
  EXPECT_EQ(ads->CountLog("show primary"), 1) << "one request at a time";
  EXPECT_EQ(Ruby(), BigInteger(0));
  EXPECT_EQ(mission->adsWatched, 1) << "an unfinished ad still counts the mission";
  ads->outcomes.push_back(platform::ScriptedAdOutcome::Watched);
  // This press goes through at once, which shows that the ad closed early started no cooldown.
  Buy(1, 1);
  Step(5);
  EXPECT_EQ(Ruby(), BigInteger(300));
  EXPECT_EQ(mission->adsWatched, 2);

  // The watched ad has just started a cooldown; without clearing it, the next press would be
  // refused for that reason and prove nothing about no-ads.
  shop->iAdsRubyTime = 0;
  BuffManager::iBuffAdsBuy = 1;
  Buy(1, 1);
  EXPECT_EQ(ads->CountLog("show primary"), 2) << "no ad with no-ads";
  EXPECT_EQ(Ruby(), BigInteger(600));
  EXPECT_EQ(mission->adsWatched, 2) << "and no mission count";
}

TEST_F(ShopTest, StorePurchasesGrantAsTheTableSays) {
  struct Case {
    int tab, index;
    int64_t ruby, mileage;
    int slots;  // reward slots shown
  };
  const Case cases[] = {
      {0, 0, 2000, 660, 2},      // no-ads
      {0, 5, 22000, 3300, 5},    // legend package: weapon, ring, necklace 16
      {2, 0, 0, 990, 1},         // pass: the mileage only
      {1, 2, 2400, 110, 2},      // store rubies
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ShopManager::sProduct_Name(c.tab, c.index));
    // Each case gets a fresh fixture, because the expected figures are whole balances counted from
    // zero, not differences.
    TearDown();
    SetUp();
    BuildShop();
    Buy(c.tab, c.index);
    // The store must hold an open request before it can be approved, so the test stops here if the
    // press never reached it.
    ASSERT_NE(store->Awaiting(), nullptr);
    EXPECT_EQ(Ruby(), BigInteger(0)) << "nothing before the store answers";
    store->Approve();
    Step();
    EXPECT_EQ(Ruby(), BigInteger(c.ruby));
    EXPECT_EQ(Mileage(), BigInteger(c.mileage));
    EXPECT_EQ(store->Confirmed().size(), 1u) << "completed after the grant";
    EXPECT_TRUE(store->Unconfirmed().empty());
    // The transaction identifier must be in the saved ledger, since that is how a repeated
    // delivery is recognised later.
    EXPECT_NE(Ledger().find(store->Confirmed()[0]), std::string::npos);
  }
}

TEST_F(ShopTest, NoAdsMakesBuffsPermanentAndSellsOut) {
  BuildShop();
  Buy(0, 0);
  store->Approve();
  Step();
  EXPECT_EQ(BuffManager::iBuffAdsBuy, 1);
  EXPECT_EQ(BuffManager::iAdsBuff, (std::array<int, 3>{1, 1, 1}));
  EXPECT_EQ(DataManager::SHOP_PACKAGE_BUY_COUNT_01.get(), 1);
  EXPECT_EQ(mission->infoSets, 1);
  EXPECT_EQ(pass->attention, 1);
  EXPECT_EQ(shop->text_PackageBuyCount[0]->text(), "계정 당 1회 (1/1)");
  EXPECT_EQ(shop->text_PackageBuyBtn[0]->text(), "구매 완료");
}

TEST_F(ShopTest, PassPageIsNeverSoldTwiceAndStoreRubiesHaveNoLimit) {
  BuildShop();
  shop->PassProductBuyBtn(4);
  shop->BuyTry();
  store->Approve();
  Step();
  EXPECT_EQ(ShopManager::iPassBuyCount[4], 1);
  // Pass product 4 maps to type 2, page 0, and the single entry shows the page was refreshed once.
  EXPECT_EQ(pass->pages, (std::vector<std::pair<int, int>>{{2, 0}}));
  int before = store->initiated;
  shop->PassProductBuyBtn(4);
  EXPECT_EQ(store->initiated, before) << "an owned page opens nothing";
  for (int i = 0; i < 6; ++i) {
    Buy(1, 3);
    store->Approve();
    Step();
  }
  EXPECT_EQ(Ruby(), BigInteger(6 * 13000));
}

TEST_F(ShopTest, MileageItemThreeCostsFourHundredForANestTicket) {
  BuildShop();
  // One short of the price of 400, to test the edge. With 1000 the purchase goes through and
  // leaves 600.
  player->CurrentMileage(BigInteger(399));
  Buy(3, 3);
  EXPECT_EQ(ToastText(), "마일리지가 부족합니다");
  EXPECT_EQ(ShopManager::iMileageBuyCount[3], 0);
  player->CurrentMileage(BigInteger(1000));
  // The ticket count is compared with its earlier value because this fixture does not set a
  // starting number.
  int tickets = DungeonManager::iDungeonTicket[1];
  Buy(3, 3);
  EXPECT_EQ(Mileage(), BigInteger(600));
  EXPECT_EQ(DungeonManager::iDungeonTicket[1], tickets + 1);
  EXPECT_EQ(shop->text_MileageBuyCount[3]->text(), "매일 3회 (1/3)");
}

TEST_F(ShopTest, RestartCooldownsFollowTheDeviceClock) {
  // 200 s after a claim the game closes; it opens 100 s later: 300 left. A clock set back an
  // hour after the claim gives the whole 600, never more; a claim 600 s ago or longer, none.
  struct Case {
    int64_t claimedAgo;
    int expected;
  };
  for (Case c : {Case{300, 300}, Case{-3600, 600}, Case{0, 600}, Case{600, 0}, Case{86400, 0}}) {
    TearDown();
    SetUp();
    const std::string claimed = platform::FormatDateTime(platform::DateTime::FromUnixSeconds(kDay1 - c.claimedAgo));
    // Both timers, free and ad, get the same claim time. For a claim 300 s ago, 600 - 300 leaves
    // 300; for one an hour in the future the elapsed time is negative and the wait is held at 600.
    ShopManager::sRubyTime = {claimed, claimed};
    BuildShop();
    EXPECT_EQ(shop->iFreeRubyTime, c.expected) << c.claimedAgo;
    EXPECT_EQ(shop->iAdsRubyTime, c.expected) << c.claimedAgo;
  }
}

TEST_F(ShopTest, StoreAnswersFollowTheGrantRule) {
  BuildShop();
  // Cancelled and failed: nothing granted, nothing counted, and a new purchase may start.
  for (auto reason : {platform::PurchaseFailureReason::UserCancelled, platform::PurchaseFailureReason::PaymentDeclined}) {
    // The second round's purchase also proves that the cancelled first one released the running
    // flag.
    Buy(0, 2);
    store->Decline(reason);
    Step();
    EXPECT_EQ(Ruby(), BigInteger(0));
    EXPECT_EQ(ShopManager::iPackageBuyCount[2], 0);
    EXPECT_FALSE(shop->bStorePurchaseRunning);
  }
  EXPECT_NE(platform::CapturedLog().find("OnPurchaseFailed: FAIL. Product: 'com.vemra.pelinora.package101', PurchaseFailureReason: UserCancelled"),
            std::string::npos);

  // A second press while one is running does nothing.
  Buy(0, 2);
  int started = store->initiated;
  Buy(0, 3);
  EXPECT_EQ(store->initiated, started);

  // Another product becomes pending before the answer: the bought one is still granted.
  ShopManager::iShopTabIndex = 1;
  // Only the press, with no confirm, so the pending product changes while the store still holds
  // package 2. The grant must follow the identifier in the store's answer: 1500 rubies and a count
  // for package 2.
  shop->ProductBuyBtn(5);
  store->Approve();
  Step();
  EXPECT_EQ(Ruby(), BigInteger(1500));
  EXPECT_EQ(ShopManager::iPackageBuyCount[2], 1);
  EXPECT_EQ(DataManager::SHOP_BUY_DAY_02.get(), platform::DateTime::FromUnixSeconds(kDay1).day);

  // The same transaction delivered again grants nothing and is completed.
  std::string txn = store->Confirmed().back();
  // Reuses an identifier already in the ledger, so this tests the repeat check and not the daily
  // limit.
  store->DeliverPurchase({txn, "com.vemra.pelinora.package101"});
  Step();
  EXPECT_EQ(Ruby(), BigInteger(1500));
  EXPECT_NE(platform::CapturedLog().find("granted already"), std::string::npos);

  // An unknown identifier grants nothing and stays with the store.
  store->DeliverPurchase({"txn-x", "com.other.product"});
  Step();
  EXPECT_EQ(Ruby(), BigInteger(1500));
  ASSERT_EQ(store->Unconfirmed().size(), 1u);
  EXPECT_EQ(store->Unconfirmed()[0].transactionId, "txn-x");
}

TEST_F(ShopTest, PendingPurchaseComesAgainAtTheNextStartAndIsGrantedOnce) {
  BuildShop();
  // Server time fails at the answer: a daily package cannot be counted for an unknown day, so
  // the purchase stays with the store.
  shop->datetime_BuyTry = {};
  Buy(0, 2);
  // Set only after Buy, because a purchase is refused outright while server time fails. Every
  // later time request then fails until Unstick.
  service->Stick(platform::ServiceOp::ServerTime, platform::ServiceResult::Fail("503", "busy"));
  // Buy has filled in the time of the press. Clearing it leaves the grant with no known day to
  // count the package against.
  shop->datetime_BuyTry = {};
  store->Approve();
  Step();
  EXPECT_EQ(Ruby(), BigInteger(0));
  ASSERT_EQ(store->Unconfirmed().size(), 1u);

  // Next start: delivered at start-up, granted once by its identifier.
  service->Unstick(platform::ServiceOp::ServerTime);
  // Only the scene is rebuilt. TearDown and SetUp would also replace the store and reset the
  // statics, losing the unconfirmed purchase this start has to pick up.
  host.reset();
  host = std::make_unique<engine::HeadlessHost>();
  BuildShop();
  Step();
  EXPECT_EQ(Ruby(), BigInteger(1500));
  EXPECT_TRUE(store->Unconfirmed().empty());
  EXPECT_EQ(ShopManager::iPackageBuyCount[2], 1);
}

TEST_F(ShopTest, InitialisationFailedBuysNothing) {
  // Must come before BuildShop, which is where the shop connects to the store.
  store->SetInitializeFails(true);
  BuildShop();
  EXPECT_FALSE(shop->IsInitialized());
  EXPECT_NE(platform::CapturedLog().find("OnInitializeFailed InitializationFailureReason:PurchasingUnavailable"), std::string::npos);
  Buy(0, 2);
  EXPECT_EQ(store->initiated, 0);
  EXPECT_NE(platform::CapturedLog().find("BuyProductID FAIL. Not initialized."), std::string::npos);
}

TEST_F(ShopTest, ServerTimeFailingRefusesAPurchase) {
  BuildShop();
  // Set after BuildShop so that start-up still has a working server. Even a free package is
  // refused, since its daily limit depends on the server's day.
  service->Stick(platform::ServiceOp::ServerTime, platform::ServiceResult::Fail("503", "busy"));
  Buy(0, 1);
  EXPECT_EQ(Ruby(), BigInteger(0));
  EXPECT_NE(platform::CapturedLog().find("BuyTry Error Message : busy"), std::string::npos);
  EXPECT_EQ(ToastText(), "서버가 불안정합니다");
}
