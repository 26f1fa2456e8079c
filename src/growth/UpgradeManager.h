// Gold and stat-point upgrades. For now what battle and the player record use: the bonus of
// each upgrade kind (percent points; kind 17 penetration points) and the flat attack of the two
// attack tracks, both read from caches the upgrade screen refreshes when a level changes (0
// until then); the stat points and the bought level tables.
#pragma once
#include <array>

#include "engine/Object.h"
#include "engine/UI.h"
#include "platform/BigInteger.h"
#include "platform/Statics.h"

class UpgradeManager : public engine::Component {
 public:
  // Play-scene initialiser (empty until the upgrade screen lands).
  void AwakeInit_UpgradeData() {}
  // The character panel hides this effect when its tabs switch.
  engine::GameObject* obj_UpgradeEffect = nullptr;
  using BigInteger = platform::BigInteger;

  static inline int iStatPoint = 0;  // "UPGRADE_STAT_POINT"
  static inline std::array<int, 7> m_iEnchantUpgradeLevel{};
  static inline std::array<int, 8> m_iStatUpgradeLevel{};
  engine::Text* text_StatPoint = nullptr;

  // Bonus per upgrade kind 0..17 and flat attack of the gold (0) and stat-point (1) tracks.
  static inline std::array<float, 18> fUpgradeValueCache{};
  static inline std::array<BigInteger, 2> biUpgradeDamageCache{};

  static float UpgradeValue(int index);
  static const BigInteger& UpgradeDamage(int index);
  // Stat reset for 3000 rubies, run by the confirmation popup. Virtual so a test can stand in.
  virtual void StatInit() {}
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kUpgradeManagerStatics{
    "UpgradeManager", platform::StaticsScope::Run,
    UpgradeManager::iStatPoint,
    UpgradeManager::m_iEnchantUpgradeLevel,
    UpgradeManager::m_iStatUpgradeLevel,
    UpgradeManager::fUpgradeValueCache,
    UpgradeManager::biUpgradeDamageCache};
