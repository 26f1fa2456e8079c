// Costumes. For now only the battle getters: the attack percent of the owned costumes' normal
// abilities and the special ability of each costume (0 unless owned; 0 until costumes land).
#pragma once
#include <array>

#include "engine/Object.h"
#include "platform/Statics.h"

class CostumeManager : public engine::Component {
 public:
  static inline int iCostumeBasicAbilityStat = 0;
  // Attack percent of each costume's normal ability, by costume 1..7 (entry 0 unused).
  static constexpr std::array<int, 8> iNormalAbilityStat{0, 1000, 1000, 1000, 1000, 1000, 10000, 100000};
  static inline std::array<int, 8> iCostumeEnchantStat{};
  // Special ability percent of costume index 0..6 (only owned costumes are non-zero).
  static inline std::array<float, 7> fCostumeSpecialAbilityCache{};

  static float iCostumeSpecialAbilityStat(int index);
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kCostumeManagerStatics{
    "CostumeManager", platform::StaticsScope::Run,
    CostumeManager::iCostumeBasicAbilityStat,
    CostumeManager::iCostumeEnchantStat,
    CostumeManager::fCostumeSpecialAbilityCache};
