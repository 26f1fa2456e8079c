// The shop (shell: what the confirmation popup calls; the shop screen and purchases build on it).
#pragma once
#include <string>

#include "engine/Object.h"

class ShopManager : public engine::Component {
 public:
  // Play-scene initialiser and per-frame cooldown tick (empty until the shop lands).
  virtual void AwakInit_ShopData() {}
  virtual void ShopUpdate() {}
  // Sentence of the product now selected; buy it after confirmation (closes the popup).
  // Virtual so a test can stand in.
  virtual std::string BuyAskName() { return {}; }
  virtual void BuyTry() {}
};
