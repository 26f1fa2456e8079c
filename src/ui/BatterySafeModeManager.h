// The battery-saver screen. Shell: the flag battle reads until the screen lands.
#pragma once
#include "engine/Object.h"

class BatterySafeModeManager : public engine::Component {
 public:
  // True while the saver screen is shown: battle keeps fighting and paying but skips its
  // costly presentation.
  static inline bool bBatterySafeMode = false;
};
