/*
 * Sells the shop's products and keeps their buy counts, daily limits and cooldowns. A button
 * stores the selection in iShopTypeSetIndex and iProductIndex, BuyTry reads the server day, and
 * the product's sale kind then picks the path: free and mileage goods go straight to
 * SetInappSuccess, ads wait for GlobalToast, and store goods come back through ProcessPurchase.
 * Both ends meet in Grant, which updates the counts and pays the reward but tests no limit itself.
 * AwakInit_ShopData must run first; after that Update polls the store, while ShopUpdate counts the
 * cooldowns down.
 */
#include "economy/ShopManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>

#include "battle/BuffManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/Utility.h"
#include "economy/MissionManager.h"
#include "economy/PassSystemManager.h"
#include "economy/RewardManager.h"
#include "economy/ServiceErrorRule.h"
#include "ui/CommonPopUpManager.h"
#include "mainscreen/UIManager.h"
#include "platform/Device.h"
#include "platform/GameService.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "ui/GlobalToast.h"

using platform::BigInteger;
using platform::DateTime;
using Popup = CommonPopUpManager::POPUP_TYPE;

namespace {

// The values are row numbers in Products(). Mileage has to stay last, because InappInitializeAsync
// walks only the rows before it when it collects store products.
constexpr int kTabPackage = 0, kTabRuby = 1, kTabPass = 2, kTabMileage = 3;
constexpr const char* kSoldOut = "구매 완료";

size_t U(int i) { return static_cast<size_t>(i); }

// Stored keys end in two digits, and callers pass the index plus one: index 0 gives "..._01". A
// change of this format would cut players off from their saved counts.
std::string StoreKey(const char* prefix, int n) { return fmt::format("{}{:02d}", prefix, n); }

void StoreInt(const std::string& key, int v) { DataManager::SetInt(key, v); }
int LoadInt(const std::string& key) { return DataManager::GetInt(key); }

// Day slot j: its count and stored count key.
int* SlotCount(int j) {
  // The twelve day slots cover only what renews daily: slots 0-3 are packages 1-4, 4-5 are the
  // free and ad rubies, 6-11 are the mileage goods. Packages 0, 5 and 6 are limited per account
  // and have no slot, so the day check never resets them.
  if (j >= 0 && j <= 3) return &ShopManager::iPackageBuyCount[U(j + 1)];
  if (j == 4 || j == 5) return &ShopManager::iRubyBuyCount[U(j - 4)];
  if (j >= 6 && j <= 11) return &ShopManager::iMileageBuyCount[U(j - 6)];
  return nullptr;
}
// The result has to be the key Grant writes for the same product. Slot 2 is package index 3, and
// both sides arrive at "SHOP_PACKAGE_BUY_COUNT_04".
std::string SlotCountKey(int j) {
  if (j <= 3) return StoreKey("SHOP_PACKAGE_BUY_COUNT_", j + 2);
  if (j <= 5) return StoreKey("SHOP_RUBY_BUY_COUNT_", j - 3);
  return StoreKey("SHOP_MILEAGE_BUY_COUNT_", j - 5);
}

// The ledger is a JSON array of transaction ids. Text that does not parse or is not an array reads
// as an empty list, and entries that are not strings are passed over.
std::vector<std::string> LedgerIds() {
  std::vector<std::string> ids;
  std::optional<platform::Json> j = platform::ParseJson(DataManager::SHOP_GRANTED_TRANSACTIONS.get());
  if (j && j->is_array())
    for (const platform::Json& e : *j)
      if (e.is_string()) ids.push_back(e.get<std::string>());
  return ids;
}

}  // namespace

// ---- The table.

const std::array<std::vector<ShopManager::Product>, 4>& ShopManager::Products() {
  using S = Sale;
  // Codes and amounts pair up by position, so both lists of a row need the same length. A row's
  // position is its identity for the counts, limits, labels and stored keys, so inserting or
  // reordering rows would move players' saved counts to other products. Where a question names a
  // base and a bonus, the amount is their sum: 2,000 + 400 is granted as "2400".
  static const std::array<std::vector<Product>, 4> table{{
      {
          {"com.vemra.pelinora.noads", S::Store, {102, 106}, {"2000", "660"}, "광고제거 + 광고 버프 무한 을 구매하시겠습니까?", "5,500원"},
          {"package_free_01", S::Free, {102, 105, 104}, {"500", "2000", "50"}, "무료 패키지 를 구매하시겠습니까?", "무료"},
          {"com.vemra.pelinora.package101", S::Store, {102, 105, 104, 106}, {"1500", "6600", "250", "110"}, "매일 패키지 를 구매하시겠습니까?", "1,100원"},
          {"com.vemra.pelinora.package102", S::Store, {102, 105, 104, 106}, {"16500", "88000", "3000", "990"}, "매일 패키지 PLUS 를 구매하시겠습니까?", "11,000원"},
          {"com.vemra.pelinora.package103", S::Store, {102, 105, 104, 106}, {"55000", "330000", "10000", "3300"}, "매일 패키지 SPECIAL 를 구매하시겠습니까?", "33,000원"},
          {"com.vemra.pelinora.package111", S::Store, {216, 316, 416, 102, 106}, {"1", "1", "1", "22000", "3300"}, "전설 패키지 를 구매하시겠습니까?", "55,000원"},
          {"com.vemra.pelinora.package112", S::Store, {220, 320, 420, 102, 106}, {"1", "1", "1", "77000", "9900"}, "신화 패키지 를 구매하시겠습니까?", "99,000원"},
      },
      {
          {"ruby_free_01", S::Free, {102}, {"100"}, "루비 100개 를 구매하시겠습니까?", "무료"},
          {"ruby_ads_01", S::Ads, {102}, {"300"}, "루비 300개 를 구매하시겠습니까?", "광고"},
          {"com.vemra.pelinora.ruby01", S::Store, {102, 106}, {"2400", "110"}, "루비 2,000개 + 400개 를 구매하시겠습니까?", "2,200원"},
          {"com.vemra.pelinora.ruby02", S::Store, {102, 106}, {"13000", "550"}, "루비 10,000개 + 3,000개 를 구매하시겠습니까?", "11,000원"},
          {"com.vemra.pelinora.ruby03", S::Store, {102, 106}, {"28000", "1100"}, "루비 20,000개 + 8,000개 를 구매하시겠습니까?", "22,000원"},
          {"com.vemra.pelinora.ruby04", S::Store, {102, 106}, {"90000", "3300"}, "루비 60,000개 + 30,000개 를 구매하시겠습니까?", "66,000원"},
          {"com.vemra.pelinora.ruby05", S::Store, {102, 106}, {"160000", "5500"}, "루비 100,000개 + 60,000개 를 구매하시겠습니까?", "110,000원"},
          {"com.vemra.pelinora.ruby06", S::Store, {102, 106}, {"340000", "11000"}, "루비 200,000개 + 140,000개 를 구매하시겠습니까?", "220,000원"},
      },
      {
          {"com.vemra.pelinora.pass301", S::Store, {106}, {"990"}, "레벨 패스 i 을 구매하시겠습니까?", "9,900원"},
          {"com.vemra.pelinora.pass302", S::Store, {106}, {"2900"}, "레벨 패스 ii 을 구매하시겠습니까?", "29,000원"},
          {"com.vemra.pelinora.pass303", S::Store, {106}, {"5900"}, "레벨 패스 iii 을 구매하시겠습니까?", "59,000원"},
          {"com.vemra.pelinora.pass304", S::Store, {106}, {"8900"}, "레벨 패스 iv 을 구매하시겠습니까?", "89,000원"},
          {"com.vemra.pelinora.pass311", S::Store, {106}, {"990"}, "스테이지 패스 i 을 구매하시겠습니까?", "9,900원"},
          {"com.vemra.pelinora.pass312", S::Store, {106}, {"2900"}, "스테이지 패스 ii 을 구매하시겠습니까?", "29,000원"},
          {"com.vemra.pelinora.pass313", S::Store, {106}, {"5900"}, "스테이지 패스 iii 을 구매하시겠습니까?", "59,000원"},
          {"com.vemra.pelinora.pass314", S::Store, {106}, {"8900"}, "스테이지 패스 iv 을 구매하시겠습니까?", "89,000원"},
      },
      {
          {"Mileage01", S::Mileage, {107}, {"1"}, "모험 열쇠를 구매하시겠습니까?", "200"},
          {"Mileage02", S::Mileage, {108}, {"1"}, "용왕의방 입장권을 구매하시겠습니까?", "200"},
          {"Mileage03", S::Mileage, {109}, {"1"}, "오행산 파괴 입장권을 구매하시겠습니까?", "200"},
          {"Mileage04", S::Mileage, {110}, {"1"}, "용의둥지 입장권을 구매하시겠습니까?", "400"},
          {"Mileage05", S::Mileage, {102}, {"3000"}, "루비 3,000개를 구매하시겠습니까?", "330"},
          {"Mileage06", S::Mileage, {104}, {"300"}, "청옥 300개를 구매하시겠습니까?", "330"},
      },
  }};
  return table;
}

// Negative numbers are refused before U() casts them, since -1 would turn into a huge size_t.
const ShopManager::Product* ShopManager::FindProduct(int tab, int index) {
  if (tab < 0 || tab > 3) return nullptr;
  const auto& list = Products()[U(tab)];
  if (index < 0 || U(index) >= list.size()) return nullptr;
  return &list[U(index)];
}

// When the id is not found, `tab` and `index` keep the values the caller gave them, so they may be
// used only after a true result.
bool ShopManager::ProductOf(const std::string& id, int& tab, int& index) {
  for (int t = 0; t < 4; ++t)
    for (size_t i = 0; i < Products()[U(t)].size(); ++i)
      if (id == Products()[U(t)][i].id) {
        tab = t;
        index = static_cast<int>(i);
        return true;
      }
  return false;
}

std::string ShopManager::sProduct_Name(int tab, int index) {
  const Product* p = FindProduct(tab, index);
  return p ? p->id : std::string();
}

// ---- Start-up and the daily check.

void ShopManager::AwakInit_ShopData() {
  // Index 0 is the free ruby and 1 the ad ruby. What is left of each cooldown is worked out from
  // the stored grant time and the device clock, the same clock Grant stamps it with. An empty or
  // unreadable time leaves the cooldown as it is.
  for (int k = 0; k < 2; ++k) {
    if (sRubyTime[U(k)].empty()) continue;
    std::optional<DateTime> t = platform::ParseDateTime(sRubyTime[U(k)]);
    if (!t) continue;
    datetime_RubyTime[U(k)] = *t;
    const int delay = k == 0 ? iFreeRubyDelayTime : iAdsRubyDelayTime;
    RubyCooldown(k) = Utility::CooldownLeft(t->ToUnixSeconds(), platform::Device::NowUnix(), delay);
  }
  // The day check comes before the labels, which show the counts it loads or resets.
  ShopBuyDayChk();
  for (int i = 0; i < 7; ++i) ShopInfoSet(kTabPackage, i);
  for (int i = 0; i < 2; ++i) ShopInfoSet(kTabRuby, i);
  for (int i = 0; i < 8; ++i) ShopInfoSet(kTabPass, i);
  for (int i = 0; i < 6; ++i) ShopInfoSet(kTabMileage, i);
  // The store is started last, once the counts that ProcessPurchase tests against the limits are
  // in place.
  InappInitializeAsync();
}

// A failed read leaves datetime_BuyTry at its former value, so callers must look at the result
// before they rely on the day.
bool ShopManager::ReadServerDay(const char* label) {
  std::optional<DateTime> t = ReadServerLocalTime(label);
  if (!t) return false;
  datetime_BuyTry = *t;
  return true;
}

void ShopManager::ShopBuyDayChk() {
  // Without a server answer no count is reset or reloaded; only the labels below are drawn again
  // from what is in memory.
  if (ReadServerDay("ShopBuyDayChk")) {
    for (int j = 0; j < 12; ++j) {
      int* count = SlotCount(j);
      // The slot was last stamped today, so its count still holds and is read back from the store,
      // with 0 as the lowest value allowed.
      if (iBuyMonths[U(j)] == datetime_BuyTry.month && iBuyDays[U(j)] == datetime_BuyTry.day) {
        const std::string key = SlotCountKey(j);
        *count = Utility::StoredInRange(key, LoadInt(key), 0, INT_MAX);
        continue;
      }
      // The new day is kept in memory only; the stored date changes with the next grant, in
      // StoreDaySlot. A restart before that finds the old date and sets the count to 0 again,
      // which changes nothing.
      iBuyMonths[U(j)] = datetime_BuyTry.month;
      iBuyDays[U(j)] = datetime_BuyTry.day;
      *count = 0;
      StoreInt(SlotCountKey(j), 0);
      engine::Text* label = nullptr;
      std::string text;
      // ShopInfoSet writes the sold-out text over a button's price and never puts the price back,
      // so the new day has to do it here. Slot 8, for example, restores the button of mileage
      // index 2 with iMileageBuyPrice[2].
      if (j <= 3) {
        label = U(j + 1) < text_PackageBuyBtn.size() ? text_PackageBuyBtn[U(j + 1)] : nullptr;
        text = FindProduct(kTabPackage, j + 1)->label;
      } else if (j <= 5) {
        label = U(j - 4) < text_RubyBuyBtn.size() ? text_RubyBuyBtn[U(j - 4)] : nullptr;
        text = j == 4 ? "무료" : "광고";
      } else {
        label = U(j - 6) < text_MileageBuyBtn.size() ? text_MileageBuyBtn[U(j - 6)] : nullptr;
        text = std::to_string(iMileageBuyPrice[U(j - 6)]);
      }
      if (label) label->SetText(text);
    }
  }
  for (int i = 1; i <= 4; ++i) ShopInfoSet(kTabPackage, i);
  for (int i = 0; i < 2; ++i) ShopInfoSet(kTabRuby, i);
  for (int i = 0; i < 6; ++i) ShopInfoSet(kTabMileage, i);
}

// ---- Labels.

void ShopManager::SetSprite(engine::Image* image, int which) {
  // Sprite 0 marks a product that can be bought and 1 one at its limit. The picture is assigned
  // only when it differs.
  if (image && image->sprite != sprt_BuyBtn[U(which)]) image->sprite = sprt_BuyBtn[U(which)];
}

void ShopManager::ShopInfoSet(int tab, int index) {
  // Gives null for a widget the scene did not set, so the counts work without a screen.
  auto at = [](auto& v, int i) { return U(i) < v.size() ? v[U(i)] : nullptr; };
  if (tab == kTabPackage && index >= 0 && index < 7) {
    // The count goes between the two parts: package 2 bought once today reads "매일 3회 (1/3)". The
    // totals are fixed text here, so a change of iPackageBuyLimit needs a change in this table
    // too.
    static const char* prefix[7] = {"계정 당 1회 (", "매일 1회 (", "매일 3회 (", "매일 3회 (", "매일 3회 (", "계정 당 5회 (", "계정 당 5회 ("};
    static const char* suffix[7] = {"/1)", "/1)", "/3)", "/3)", "/3)", "/5)", "/5)"};
    if (auto* t = at(text_PackageBuyCount, index)) t->SetText(prefix[index] + std::to_string(iPackageBuyCount[U(index)]) + suffix[index]);
    if (iPackageBuyCount[U(index)] < iPackageBuyLimit[U(index)]) {
      SetSprite(at(image_PackageBuyBtn, index), 0);
    } else {
      SetSprite(at(image_PackageBuyBtn, index), 1);
      if (auto* t = at(text_PackageBuyBtn, index)) t->SetText(kSoldOut);
    }
  } else if (tab == kTabRuby && (index == 0 || index == 1)) {
    // A running cooldown takes the place of the count in the label. `cool` is a reference to the
    // live counter, not a copy.
    int& cool = RubyCooldown(index);
    if (auto* t = at(text_RubyBuyCount, index))
      t->SetText(cool > 0 ? "무료 루비 (" + Utility::f_delayTime(cool) + ")"
                         : "무료 루비 (" + std::to_string(iRubyBuyCount[U(index)]) + "/5)");
    if (iRubyBuyCount[U(index)] < iRubyLimit[U(index)]) {
      SetSprite(at(image_RubyBuyBtn, index), 0);
    } else {
      cool = 0;
      SetSprite(at(image_RubyBuyBtn, index), 1);
      if (auto* t = at(text_RubyBuyBtn, index)) t->SetText(kSoldOut);
    }
  } else if (tab == kTabMileage && index >= 0 && index < 6) {
    if (auto* t = at(text_MileageBuyCount, index)) t->SetText("매일 3회 (" + std::to_string(iMileageBuyCount[U(index)]) + "/3)");
    if (iMileageBuyCount[U(index)] >= iMileageBuyLimit[U(index)]) {
      SetSprite(at(image_MileageBuyBtn, index), 1);
      if (auto* t = at(text_MileageBuyBtn, index)) t->SetText(kSoldOut);
    } else {
      SetSprite(at(image_MileageBuyBtn, index), 0);
    }
  }
}

// ---- Per frame.

void ShopManager::ShopUpdate() {
  // Each cooldown has its own time accumulator, so the free and the ad ruby count down
  // independently. The label is written only when a whole second has gone by, not on every frame.
  for (int k = 0; k < 2; ++k) {
    int& cool = RubyCooldown(k);
    if (cool <= 0) continue;
    float& acc = k == 0 ? fTempFreeTime : fTempAdsTime;
    acc += engine::Time::deltaTime;
    if (acc < 1.0f) continue;
    acc = 0;
    --cool;
    if (U(k) < text_RubyBuyCount.size() && text_RubyBuyCount[U(k)])
      text_RubyBuyCount[U(k)]->SetText("무료 루비 (" + Utility::f_delayTime(cool) + ")");
  }
}

void ShopManager::Update() {
  // Store answers arrive here, never inside the call that asked.
  platform::Purchases().Poll();
}

void ShopManager::OnDestroy() {
  // Detaching takes this object off the service it was registered with in InappInitializeAsync;
  // otherwise a later store answer would call a destroyed shop.
  platform::Purchases().Detach(this);
  storeController = extensionProvider = nullptr;
}

// ---- Tabs and buttons.

void ShopManager::tabBtn(int _index) {
  // Everything is switched off first, so exactly the chosen tab is left on. The index kept at the
  // end decides how ProductBuyBtn reads its own index.
  for (auto* o : obj_tabEnableButton)
    if (o && o->activeSelf()) o->SetActive(false);
  for (auto* o : obj_tabSlot)
    if (o && o->activeSelf()) o->SetActive(false);
  if (U(_index) < obj_tabEnableButton.size() && obj_tabEnableButton[U(_index)]) obj_tabEnableButton[U(_index)]->SetActive(true);
  if (U(_index) < obj_tabSlot.size() && obj_tabSlot[U(_index)]) obj_tabSlot[U(_index)]->SetActive(true);
  iShopTabIndex = _index;
}

void ShopManager::ShopOpen() {
  // An open shop returns early, so iPopUpActiveCount goes up once per opening and ShopClose can
  // take it down by one.
  if (obj_ShopPopUp && obj_ShopPopUp->activeSelf()) return;
  if (obj_ShopPopUp) obj_ShopPopUp->SetActive(true);
  ++UIManager::iPopUpActiveCount;
  // Checked on each opening, so a game left running past midnight offers the new day's goods.
  ShopBuyDayChk();
}

void ShopManager::ShopClose() {
  if (obj_ShopPopUp && !obj_ShopPopUp->activeSelf()) return;
  if (obj_ShopPopUp) obj_ShopPopUp->SetActive(false);
  --UIManager::iPopUpActiveCount;
}

static void AskConfirm(CommonPopUpManager* popup, int tab) {
  CommonPopUpManager* p = popup ? popup : CommonPopUpManager::instance;
  if (p) p->PopUpActive(Popup::SHOP, tab);
}

void ShopManager::ProductBuyBtn(int _index) {
  // The selection is stored before any test because BuyAskName, BuyTry and SetInappSuccess read it
  // from here. Mileage goods and the first two rubies are then bought at once, while packages and
  // the rest ask for confirmation first.
  iProductIndex = _index;
  iShopTypeSetIndex = iShopTabIndex;
  if (iShopTabIndex == kTabMileage) {
    if (_index < 0 || _index >= 6 || iMileageBuyCount[U(_index)] >= iMileageBuyLimit[U(_index)]) return;
    // A balance equal to the price is enough. SetInappSuccess tests it again just before the
    // grant.
    if (CharacterInfo::instance && CharacterInfo::instance->CurrentMileage() < BigInteger(iMileageBuyPrice[U(_index)])) {
      view::Toast(11);
      return;
    }
    BuyTry();
  } else if (iShopTabIndex == kTabRuby && (_index == 0 || _index == 1)) {
    if (iRubyBuyCount[U(_index)] >= iRubyLimit[U(_index)]) return;
    if (RubyCooldown(_index) > 0) {
      view::Toast(Utility::f_delayTime_01(RubyCooldown(_index)) + " 후에 가능합니다.");
      return;
    }
    BuyTry();
  } else if (iShopTabIndex == kTabPackage) {
    if (_index < 0 || _index >= 7 || iPackageBuyCount[U(_index)] >= iPackageBuyLimit[U(_index)]) return;
    AskConfirm(_CommonPopUpManager, iShopTabIndex);
  } else {
    // Rubies from index 2 up arrive here without a limit test, since they can be bought any number
    // of times.
    AskConfirm(_CommonPopUpManager, iShopTabIndex);
  }
}

void ShopManager::PassProductBuyBtn(int _index) {
  iProductIndex = _index;
  // The tab is set to the pass row outright instead of being taken from iShopTabIndex, so the call
  // works whichever shop tab was last open.
  iShopTypeSetIndex = kTabPass;
  if (_index >= 0 && _index < 8 && iPassBuyCount[U(_index)] < iPassBuyLimit[U(_index)]) AskConfirm(_CommonPopUpManager, kTabPass);
}

std::string ShopManager::BuyAskName() {
  const Product* p = FindProduct(iShopTypeSetIndex, iProductIndex);
  return p ? p->ask : std::string();
}

void ShopManager::BuyTry() {
  // The day read here is the one Grant stamps on the product's day slot, so it has to be fresh
  // before anything is granted.
  if (!ReadServerDay("BuyTry")) return;  // nothing bought, the popup stays open
  const Product* p = FindProduct(iShopTypeSetIndex, iProductIndex);
  if (p) {
    switch (p->sale) {
      case Sale::Free:
      case Sale::Mileage: SetInappSuccess(p->id); break;
      case Sale::Ads:
        // Once the ad-removal package is bought, the ad ruby is granted without showing an ad.
        if (BuffManager::iBuffAdsBuy > 0) SetInappSuccess(p->id);
        else AdsTry();
        break;
      case Sale::Store: BuyProductID(p->id); break;
    }
  }
  // The popup closes without waiting for the store or the ad, whose answers come in later.
  CommonPopUpManager* popup = _CommonPopUpManager ? _CommonPopUpManager : CommonPopUpManager::instance;
  if (popup) popup->PopUpDisable();
}

// ---- The ad rubies.

void ShopManager::AdsTry() {
  GlobalToast* g = GlobalToast::instance;
  // With no toast object, or while another ad is being handled, the request is dropped and nothing
  // is granted.
  if (!g || g->bAdsBusy()) return;
  // The wait for the ad's end is the gateway's (GlobalToast::cou_WaitAds, once a frame); its
  // waiter outlives the shop popup, so it finds the shop again when the ad ends.
  g->RewardedAdsRequest(iProductIndex, [](bool success, int) {
    auto* shop = engine::FindObjectOfType<ShopManager>();
    if (!shop) return;
    // The selection may have changed while the ad ran, so the grant goes ahead only if the ad ruby
    // is still the chosen product. Both indices are static, which lets the callback read them
    // without holding a shop pointer.
    if (success && iShopTypeSetIndex == kTabRuby && iProductIndex == 1) shop->SetInappSuccess("ruby_ads_01");
    if (shop->_MissionManager) shop->_MissionManager->MissionCondtionApply(1, 5, 1);
  });
}

// ---- Store purchases.

void ShopManager::BuyProductID(const std::string& productId) {
  // This test has to come first, because storeController is null until OnInitialized has run.
  if (!IsInitialized()) {
    platform::LogDebug("BuyProductID FAIL. Not initialized.");
    return;
  }
  if (bStorePurchaseRunning) return;  // one purchase at a time; the store answers later
  const platform::PurchaseProduct* p = storeController->WithID(productId);
  if (!p || !p->availableToPurchase) {
    platform::LogDebug("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
    return;
  }
  // Both are set before the request goes out, because the answer is matched against
  // CurretProductID to release bStorePurchaseRunning. Without that match later purchases would
  // stay blocked.
  CurretProductID = productId;
  bStorePurchaseRunning = true;
  storeController->InitiatePurchase(productId);
}

void ShopManager::InappInitializeAsync() {
  platform::PurchaseService& s = platform::Purchases();
  if (!s.InitializeServices(environment)) {
    platform::LogDebug("InappInitializeAsync: the services did not start");
    return;
  }
  // Keeps a second call from registering this object and the catalogue again.
  if (IsInitialized()) return;
  std::vector<platform::PurchaseProduct> catalogue;
  // Only the package, ruby and pass rows are searched; free and ad entries among them are left out
  // by their sale kind.
  for (int t = 0; t < 3; ++t)
    for (const Product& p : Products()[U(t)])
      if (p.sale == Sale::Store) catalogue.push_back({p.id, "GooglePlay", p.ask, p.label, true});
  s.Initialize(std::move(catalogue), this);
}

void ShopManager::OnInitialized(platform::PurchaseService* sc, platform::PurchaseService* ep) {
  storeController = sc;
  extensionProvider = ep;
}

void ShopManager::OnInitializeFailed(platform::InitializationFailureReason reason) {
  platform::LogDebug(std::string("OnInitializeFailed InitializationFailureReason:") + platform::ReasonName(reason));
}

void ShopManager::OnPurchaseFailed(const platform::PurchaseProduct& product, platform::PurchaseFailureReason reason) {
  // A failure reported for some other product does not release the purchase that is still under
  // way.
  if (product.id == CurretProductID) bStorePurchaseRunning = false;
  platform::LogDebug(fmt::format("OnPurchaseFailed: FAIL. Product: '{}', PurchaseFailureReason: {}", product.id,
                                 platform::ReasonName(reason)));
}

bool ShopManager::Granted(const std::string& txn) {
  std::vector<std::string> ids = LedgerIds();
  return std::find(ids.begin(), ids.end(), txn) != ids.end();
}

// Complete tells the store the purchase is settled; Pending leaves it there to be delivered again.
// Each early exit therefore picks Pending unless the goods were already given. The order matters:
// ledger first, then product, day and limit, and only then the grant.
platform::ProcessingResult ShopManager::ProcessPurchase(const platform::Purchase& purchase) {
  using R = platform::ProcessingResult;
  if (purchase.productId == CurretProductID) bStorePurchaseRunning = false;
  // The store can deliver one transaction more than once. An id found in the ledger is settled
  // without a second grant.
  if (Granted(purchase.transactionId)) {
    platform::LogDebug("ProcessPurchase: transaction " + purchase.transactionId + " was granted already");
    return R::Complete;
  }
  int tab = 0, index = 0;
  const Product* p = ProductOf(purchase.productId, tab, index) ? FindProduct(tab, index) : nullptr;
  // A known id is not enough: free, ad and mileage products never come from the store, so they are
  // refused here as well.
  if (!p || p->sale != Sale::Store) {
    platform::LogWarn("ProcessPurchase: unknown product '" + purchase.productId + "'; nothing granted, kept with the store");
    return R::Pending;
  }
  // Store packages 2 to 4 have a daily limit. The day check may set their count back to 0, so it
  // has to run before AtLimit: a package left at 3 of 3 yesterday can then be granted today.
  if (tab == kTabPackage && index >= 2 && index <= 4) {
    // A daily package counts for a server day read in this run, never the unset date.
    ShopBuyDayChk();
    if (datetime_BuyTry.year <= 2021) return R::Pending;
  }
  if (AtLimit(tab, index)) {
    platform::LogWarn("ProcessPurchase: '" + purchase.productId + "' is at its limit; kept with the store");
    return R::Pending;
  }
  {
    // The grant and its ledger entry reach the file together, or neither does.
    platform::PrefGroup group(platform::Prefs());
    // The whole list is read again, extended by this id and written back, so earlier transactions
    // stay known.
    std::vector<std::string> ids = LedgerIds();
    ids.push_back(purchase.transactionId);
    platform::Json j = platform::Json::array();
    for (const std::string& id : ids) j.push_back(id);
    DataManager::SHOP_GRANTED_TRANSACTIONS = j.dump();
    Grant(tab, index);
  }
  // The inner block has ended the group by now, so the flush covers the ledger entry and the
  // grant. Complete may be returned only after it succeeds, since the store then stops keeping the
  // purchase.
  if (!platform::Prefs().Flush()) {
    platform::LogError("ProcessPurchase: the grant of " + purchase.transactionId + " is not on disk yet; the store keeps it");
    return R::Pending;
  }
  if (CurretProductID == purchase.productId) CurretProductID.clear();
  return R::Complete;
}

// Rubies from index 2 up have no limit, and an unknown tab counts as being at its limit so that
// nothing is granted for it. The arrays are read unchecked, so the pair must come from a product
// that exists.
bool ShopManager::AtLimit(int tab, int index) const {
  switch (tab) {
    case kTabPackage: return iPackageBuyCount[U(index)] >= iPackageBuyLimit[U(index)];
    case kTabRuby: return index < 2 && iRubyBuyCount[U(index)] >= iRubyLimit[U(index)];
    case kTabPass: return iPassBuyCount[U(index)] >= iPassBuyLimit[U(index)];
    case kTabMileage: return iMileageBuyCount[U(index)] >= iMileageBuyLimit[U(index)];
  }
  return true;
}

// ---- Grants.

void ShopManager::SetInappSuccess(const std::string& _productID) {
  // An answer for a product that is no longer the selected one grants nothing.
  if (_productID != sProduct_Name(iShopTypeSetIndex, iProductIndex)) return;
  const Product* p = FindProduct(iShopTypeSetIndex, iProductIndex);
  if (!p || p->sale == Sale::Store) return;  // store products are granted by their purchase only
  // Tested again at the grant: an answer that comes late must not pass a limit.
  if (AtLimit(iShopTypeSetIndex, iProductIndex)) return;
  // Grant subtracts the price without a test of its own, so a balance that has shrunk since the
  // button was pressed must be stopped here.
  if (p->sale == Sale::Mileage && CharacterInfo::instance &&
      CharacterInfo::instance->CurrentMileage() < BigInteger(iMileageBuyPrice[U(iProductIndex)]))
    return;
  // The group lasts to the end of the function and holds the count, the day, the price paid and
  // the reward together.
  platform::PrefGroup group(platform::Prefs());
  Grant(iShopTypeSetIndex, iProductIndex);
}

void ShopManager::StoreDaySlot(int j, const DateTime& d) {
  // Stored slots count from 1, so the free ruby in slot 4 is kept under "SHOP_BUY_MONTH_05". The
  // copy in memory is updated too; otherwise the next day check in this run would take the slot
  // for an old one and reset the count just raised.
  StoreInt(StoreKey("SHOP_BUY_MONTH_", j + 1), d.month);
  StoreInt(StoreKey("SHOP_BUY_DAY_", j + 1), d.day);
  iBuyMonths[U(j)] = d.month;
  iBuyDays[U(j)] = d.day;
}

void ShopManager::Grant(int tab, int index) {
  // Limits and balance are the caller's business. Here the count, day and price are booked first,
  // then the label is redrawn from the new count, and the reward comes last.
  const Product* p = FindProduct(tab, index);
  if (!p) return;
  std::vector<int> codes = p->codes;
  std::vector<std::string> amounts = p->amounts;
  if (tab == kTabPackage) {
    int& c = iPackageBuyCount[U(index)];
    c = Utility::SaturatingAdd(c, 1);  // a redelivered purchase is granted past the day's limit
    StoreInt(StoreKey("SHOP_PACKAGE_BUY_COUNT_", index + 1), c);
    if (index == 0) {
      if (_BuffManager) _BuffManager->BuffAdsBuySet();
      BuffManager::iBuffAdsBuy = c;  // the bought count (the buffs' step marks it 1)
      if (_MissionManager) _MissionManager->MissionInfoSet();
      if (_PassSystemManager) _PassSystemManager->AttentionNoticeSet();
    } else if (index <= 4) {
      // Day slots start at package 1, hence the minus one: package 3 stamps slot 2, the slot whose
      // count SlotCount maps back to it.
      StoreDaySlot(index - 1, datetime_BuyTry);
    }
  } else if (tab == kTabRuby && index < 2) {
    // The device clock is used for the cooldown, as in AwakInit_ShopData, while the daily limit
    // below is stamped with the server day.
    sRubyTime[U(index)] = platform::FormatDateTime(platform::Device::Now());
    (index == 0 ? DataManager::SHOP_RUBY_FREE_TIME : DataManager::SHOP_RUBY_ADS_TIME) = sRubyTime[U(index)];
    datetime_RubyTime[U(index)] = platform::Device::Now();
    RubyCooldown(index) = index == 0 ? iFreeRubyDelayTime : iAdsRubyDelayTime;
    iRubyBuyCount[U(index)] = Utility::SaturatingAdd(iRubyBuyCount[U(index)], 1);
    StoreInt(StoreKey("SHOP_RUBY_BUY_COUNT_", index + 1), iRubyBuyCount[U(index)]);
    StoreDaySlot(4 + index, datetime_BuyTry);
  } else if (tab == kTabPass) {
    // A pass is owned or not, so the count is set to 1 instead of being raised.
    iPassBuyCount[U(index)] = 1;
    StoreInt(StoreKey("SHOP_PASS_BUY_COUNT_", index + 1), 1);
    // Passes 0-3 belong to page 1 and 4-7 to page 2, with the remainder as the place on the page:
    // index 6 gives page 2, place 2.
    if (_PassSystemManager) _PassSystemManager->PagePassTicketInfoSet(index < 4 ? 1 : 2, index % 4);
    if (_RewardManager) _RewardManager->RewardPopUpSet(106, amounts[0], 1);
    // The pass has paid its reward on the line above. Emptying the lists keeps the shared call at
    // the end from paying it a second time.
    codes.clear();
    amounts.clear();
  } else if (tab == kTabMileage) {
    iMileageBuyCount[U(index)] = Utility::SaturatingAdd(iMileageBuyCount[U(index)], 1);
    StoreInt(StoreKey("SHOP_MILEAGE_BUY_COUNT_", index + 1), iMileageBuyCount[U(index)]);
    if (CharacterInfo* info = CharacterInfo::instance)
      info->CurrentMileage(info->CurrentMileage() - BigInteger(iMileageBuyPrice[U(index)]));
    StoreDaySlot(6 + index, datetime_BuyTry);
  }
  ShopInfoSet(tab, index);
  // This call both grants the codes and opens the popup. Without a reward manager the purchase is
  // still counted, but nothing is paid out.
  if (!codes.empty() && _RewardManager) _RewardManager->RewardPopUpSet(codes, amounts, 1);
  CurretProductID.clear();
}
