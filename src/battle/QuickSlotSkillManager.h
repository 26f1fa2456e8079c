// QuickSlotSkillManager: the six-slot quick skill bar and its three presets.
#pragma once
#include <array>

#include "engine/Engine.h"

class QuickSlotSkillManager : public engine::Component {
 public:
  // Level that opens slot k (the seventh entry: every slot open).
  static constexpr std::array<int, 7> iSkillSlotOpenLevel{0, 40, 70, 150, 250, 400, 99999};
  // Highest open slot, stored under "QUICK_SKILL_OPEN_INDEX".
  static inline int iQuickSlotOpenIndex = 0;

  // Highest slot open at that level.
  static int iSkillQuickSlotOpenLevelIndex(int level);
  // The level that opens the next closed slot.
  static int iCurrenSlotOpenLevel();
  // Shows the open slots and the next add button and redraws the icons.
  // Virtual so a test can stand in for the bar.
  virtual void SkillQuickSlotInit();
};
