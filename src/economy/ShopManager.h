// The shop: four tabs of products (0 packages, 1 rubies, 2 passes, 3 mileage shop), sold
// through the store, for free, for one rewarded ad or for mileage, with per-account and
// per-day limits (the day is the server's). The shop is the purchase service's listener.
//
// Store purchases follow one grant rule: a purchase is granted only for a catalogued
// identifier, by that identifier (whatever product is pending now), once per transaction id.
// The granted ids are a ledger in the save, written in the same store transaction as the
// grant; the store hears "complete" only after that transaction. A purchase that cannot be
// granted yet (a limit reached, no server day) stays with the store and comes again.
//
// Screen objects are set by ShopScreen.cpp; any may be null headless.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/Format.h"
#include "platform/PurchaseService.h"
#include "platform/Statics.h"

class BuffManager;
class InventoryManager;
class CommonPopUpManager;
class MissionManager;
class RewardManager;
class PassSystemManager;
class UIManager;

class ShopManager : public engine::Component, public platform::PurchaseListener {
 public:
  // One product of the table.
  enum class Sale { Store, Free, Ads, Mileage };
  struct Product {
    const char* id;
    Sale sale;
    std::vector<int> codes;
    std::vector<std::string> amounts;
    const char* ask;    // confirmation text
    const char* label;  // the buy button's own label (price)
  };
  static const std::array<std::vector<Product>, 4>& Products();
  static const Product* FindProduct(int _tabindex, int _productindex);
  // The (tab, index) of a catalogued identifier; false when none.
  static bool ProductOf(const std::string& id, int& tab, int& index);

  // ---- Counts, day slots and claim times (loaded at the title, carried by the cloud save).
  static inline std::array<int, 7> iPackageBuyCount{};
  static inline std::array<int, 2> iRubyBuyCount{};
  static inline std::array<int, 8> iPassBuyCount{};
  static inline std::array<int, 6> iMileageBuyCount{};
  static inline std::array<int, 12> iBuyMonths{};
  static inline std::array<int, 12> iBuyDays{};
  static inline std::array<std::string, 2> sRubyTime{};
  // The tab shown and the pending product (0 at the title).
  static inline int iShopTabIndex = 0;
  static inline int iShopTypeSetIndex = 0;
  static inline int iProductIndex = 0;

  // ---- Constants.
  std::array<int, 7> iPackageBuyLimit{1, 1, 3, 3, 3, 5, 5};
  std::array<int, 8> iRubyLimit{5, 5, 99999, 99999, 99999, 99999, 99999, 99999};
  std::array<int, 8> iPassBuyLimit{1, 1, 1, 1, 1, 1, 1, 1};
  std::array<int, 6> iMileageBuyLimit{3, 3, 3, 3, 3, 3};
  std::array<int, 6> iMileageBuyPrice{200, 200, 200, 400, 330, 330};
  int iFreeRubyDelayTime = 600;
  int iAdsRubyDelayTime = 600;
  std::string environment = "production";

  // ---- Cooldowns and times.
  int iFreeRubyTime = 0, iAdsRubyTime = 0;
  float fTempFreeTime = 0, fTempAdsTime = 0;
  std::array<platform::DateTime, 2> datetime_RubyTime{};
  platform::DateTime datetime_BuyTry{};
  std::string CurretProductID;
  platform::PurchaseService* storeController = nullptr;
  platform::PurchaseService* extensionProvider = nullptr;
  // A store purchase started and not yet answered: a second press does nothing.
  bool bStorePurchaseRunning = false;

  // ---- Scene objects.
  std::vector<engine::GameObject*> obj_tabEnableButton, obj_tabSlot;
  engine::GameObject* obj_ShopPopUp = nullptr;
  std::array<std::string, 2> sprt_BuyBtn{"button_buy", "button_soldout"};
  std::vector<engine::Image*> image_PackageBuyBtn, image_RubyBuyBtn, image_MileageBuyBtn;
  std::vector<engine::Text*> text_PackageBuyCount, text_RubyBuyCount, text_MileageBuyCount;
  std::vector<engine::Text*> text_PackageBuyBtn, text_RubyBuyBtn, text_MileageBuyBtn;
  std::vector<engine::Text*> text_PassBuyCount, text_PassBuyBtn;  // declared, never written

  // ---- Links.
  BuffManager* _BuffManager = nullptr;
  InventoryManager* _InventoryManager = nullptr;
  CommonPopUpManager* _CommonPopUpManager = nullptr;
  MissionManager* _MissionManager = nullptr;
  RewardManager* _RewardManager = nullptr;
  PassSystemManager* _PassSystemManager = nullptr;
  UIManager* _UIManager = nullptr;

  static std::string sProduct_Name(int _tabindex, int _productindex);

  void Update() override;
  void OnDestroy() override;

  virtual void AwakInit_ShopData();
  void ShopBuyDayChk();
  void ShopInfoSet(int _tabindex, int _index);
  virtual void ShopUpdate();
  void tabBtn(int _index);
  void ProductBuyBtn(int _index);
  void PassProductBuyBtn(int _index);
  virtual std::string BuyAskName();
  virtual void BuyTry();
  void AdsTry();
  void BuyProductID(const std::string& productId);
  void SetInappSuccess(const std::string& _productID);
  bool IsInitialized() const { return storeController && extensionProvider; }
  void InappInitializeAsync();
  void ShopOpen();
  void ShopClose();

  // Purchase service callbacks.
  void OnInitialized(platform::PurchaseService* sc, platform::PurchaseService* ep) override;
  void OnInitializeFailed(platform::InitializationFailureReason reason) override;
  platform::ProcessingResult ProcessPurchase(const platform::Purchase& purchase) override;
  void OnPurchaseFailed(const platform::PurchaseProduct& product, platform::PurchaseFailureReason failureReason) override;

  // The ledger of granted transaction ids.
  static bool Granted(const std::string& transactionId);

  // Index of a ruby offer's cooldown (0 free, 1 ad).
  int& RubyCooldown(int k) { return k == 0 ? iFreeRubyTime : iAdsRubyTime; }

 private:
  // Grants product (tab, index): counts, stored values and the reward popup.
  void Grant(int tab, int index);
  bool AtLimit(int tab, int index) const;
  bool ReadServerDay(const char* label);
  void SetSprite(engine::Image* image, int which);
  static void StoreDaySlot(int j, const platform::DateTime& d);
  engine::RoutineHandle waitReward_ = 0;
};

inline const platform::StaticsRegistration kShopManagerStatics{
    "ShopManager", platform::StaticsScope::Run, ShopManager::iPackageBuyCount, ShopManager::iRubyBuyCount,
    ShopManager::iPassBuyCount, ShopManager::iMileageBuyCount, ShopManager::iBuyMonths, ShopManager::iBuyDays,
    ShopManager::sRubyTime};
inline const platform::StaticsRegistration kShopManagerVisitStatics{
    "ShopManager", platform::StaticsScope::Visit, ShopManager::iShopTabIndex, ShopManager::iShopTypeSetIndex,
    ShopManager::iProductIndex};
