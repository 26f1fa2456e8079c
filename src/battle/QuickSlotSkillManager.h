// QuickSlotSkillManager: the six-slot quick skill bar and its three presets.
#pragma once
#include <array>

#include "engine/Engine.h"
#include "platform/Statics.h"

class SkillManager;
class UISkillManager;

// One quick-slot cell: its slot and the skill it shows.
class QuickSlotSkillInfo : public engine::Component {
 public:
  int iIndex = 0;
  int iSkillIndex = 0;
  engine::Image* image_Skill = nullptr;
};

class QuickSlotSkillManager : public engine::Component {
 public:
  // Preset set 0..2 ("SKILL_FREE_SET_INDEX") and the skill number per set and slot
  // ("QUICK_SKILL_INDEX_01_01".."_03_06", 0 empty); the skill book loads them.
  static inline int iSkillFreeSetIndex = 0;
  static inline std::array<std::array<int, 6>, 3> iQuickSlotSkillIndex{};
  std::array<QuickSlotSkillInfo*, 6> QuickSlotSkillInfo_{};
  UISkillManager* _UISkillManager = nullptr;
  SkillManager* _SkillManager = nullptr;
  // Skill number in `slot` of the current set (0 empty or outside the table).
  static int iEquipedSkillIndex(int slot);
  // Redraws one slot's icon (hidden for an empty slot).
  void SkillQuickSlotInfoSet(int slotindex);
  // Empties every slot of the current set holding `skillindex` and stores it.
  void SkillQuickSlotRelease(int skillindex);
  // Equip mode on and off.
  void QuickSkillEnable();
  void QuickSkillDisable();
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
    QuickSlotSkillManager::iQuickSlotOpenIndex,
    QuickSlotSkillManager::iSkillFreeSetIndex,
    QuickSlotSkillManager::iQuickSlotSkillIndex};
