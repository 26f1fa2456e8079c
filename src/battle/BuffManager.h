// The three ad buffs. Shell: the activity test battle reads until the buffs land.
#pragma once
#include <array>

#include "engine/Object.h"
#include "platform/Statics.h"

class BuffManager : public engine::Component {
 public:
  // Play-scene initialiser and per-frame timer tick (empty until the buffs land).
  void AwakeInit_BuffData() {}
  void BuffUpdate() {}
  static inline std::array<int, 3> iAdsBuff{};  // 1 while buff 0 attack, 1 gold, 2 experience runs
  static inline int iBuffAdsBuy = 0;            // the no-ads purchase count

  // The no-ads purchase owned: every ad buff runs for good.
  void BuffAdsBuySet() {
    iBuffAdsBuy = 1;
    iAdsBuff = {1, 1, 1};
  }

  static bool bBuffActive(int index) {
    if (iBuffAdsBuy > 0) return true;
    return index >= 0 && index < 3 && iAdsBuff[index] > 0;
  }
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kBuffManagerStatics{
    "BuffManager", platform::StaticsScope::Run,
    BuffManager::iAdsBuff,
    BuffManager::iBuffAdsBuy};
