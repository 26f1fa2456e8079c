// The dragon altar. For now only the battle getter: the summed values of the rolled option
// slots per kind 0..11 (0 until the altar's slots land).
#pragma once
#include <array>

#include "engine/Object.h"
#include "platform/Statics.h"

class DragonAltarManager : public engine::Component {
 public:
  // Play-scene initialiser (empty until the altar screen lands).
  void AwakInit_DragonAltarData() {}
  static inline std::array<float, 12> fDragonAltarApplyStatCache{};

  static float DragonAltarApplyStat(int kind);
  // Rerolls the unlocked option slots; `ignore` skips the top-grade question.
  // Virtual so a test can stand in.
  virtual void OptionStatChange(bool /*ignore*/) {}
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kDragonAltarManagerStatics{
    "DragonAltarManager", platform::StaticsScope::Run,
    DragonAltarManager::fDragonAltarApplyStatCache};
