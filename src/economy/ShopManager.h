// The shop (shell: what the confirmation popup calls; the shop screen and purchases build on it).
#pragma once
#include <array>
#include <string>

#include "engine/Object.h"
#include "platform/Statics.h"

class ShopManager : public engine::Component {
 public:
  // Purchases per package (entry 0 the no-ads purchase) and per pass page (level 0..3, stage
  // 4..7), as stored under "SHOP_PACKAGE_BUY_COUNT_01".. and "SHOP_PASS_BUY_COUNT_01"..
  static inline std::array<int, 7> iPackageBuyCount{};
  static inline std::array<int, 8> iPassBuyCount{};
  // Play-scene initialiser and per-frame cooldown tick (empty until the shop lands).
  virtual void AwakInit_ShopData() {}
  virtual void ShopUpdate() {}
  // Sentence of the product now selected; buy it after confirmation (closes the popup).
  // Virtual so a test can stand in.
  virtual std::string BuyAskName() { return {}; }
  virtual void BuyTry() {}
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kShopManagerStatics{
    "ShopManager", platform::StaticsScope::Run, ShopManager::iPackageBuyCount, ShopManager::iPassBuyCount};
