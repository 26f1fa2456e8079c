// The battery-saver screen. Shell: the flag battle reads until the screen lands.
#pragma once
#include "engine/Object.h"
#include "platform/Statics.h"

class BatterySafeModeManager : public engine::Component {
 public:
  // Automatic opening after idle time: on/off, the delay (300 s until the options set it)
  // and the idle time so far, advanced by the main screen tick.
  static inline bool bBatterySafeAutoMode = false;
  static inline float fSafeAutoModeDelayTime = 300;
  static inline float fSafeAutoModeTimer = 0;
  // True while the saver screen is shown: battle keeps fighting and paying but skips its
  // costly presentation.
  static inline bool bBatterySafeMode = false;
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kBatterySafeModeManagerStatics{
    "BatterySafeModeManager", platform::StaticsScope::Run,
    BatterySafeModeManager::bBatterySafeAutoMode,
    BatterySafeModeManager::fSafeAutoModeDelayTime,
    BatterySafeModeManager::fSafeAutoModeTimer,
    BatterySafeModeManager::bBatterySafeMode};
