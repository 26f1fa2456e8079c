// QuickSlotSkillManager: the six-slot quick skill bar and its three presets.
#pragma once
#include <array>

#include "engine/Engine.h"
#include "platform/Statics.h"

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
  // Ruby price of opening slot k early, and the confirmation popup's text and action for it.
  static constexpr std::array<int, 7> iSkillSlotOpenPrice{0, 200, 400, 600, 800, 1000, 0};
  virtual int SkillSlotOpenPrice(int slot) {
    return slot >= 0 && slot < static_cast<int>(iSkillSlotOpenPrice.size()) ? iSkillSlotOpenPrice[slot] : 0;
  }
  virtual std::string sSkillSlotAddDescription(int slot) {
    int level = slot >= 0 && slot < static_cast<int>(iSkillSlotOpenLevel.size()) ? iSkillSlotOpenLevel[slot] : 0;
    return "슬롯을 오픈하시겠습니까?\n[ " + std::to_string(level) + "레벨 달성시 자동 오픈 ]";
  }
  virtual void SkillQuickSlotAddTry(int /*slot*/) {}
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kQuickSlotSkillManagerStatics{
    "QuickSlotSkillManager", platform::StaticsScope::Run,
    QuickSlotSkillManager::iQuickSlotOpenIndex};
