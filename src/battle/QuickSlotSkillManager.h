// The quick-slot bar: six slots (slot 0 always open, 1..5 by level 40, 70, 150, 250, 400 or
// earlier for rubies), three preset sets of slot contents, and equip mode (the skill screen puts
// its selected skill into the tapped slot).
//
// Stored: "QUICK_SKILL_INDEX_01_01".."_03_06" (set, then slot), "QUICK_SKILL_OPEN_INDEX",
// "SKILL_FREE_SET_INDEX"; read by the skill screen's loader. Slot skills outside 0..10 read as
// empty; the open index is held to 0..5, the set to 0..2.
#pragma once
#include <array>
#include <string>

#include "engine/Engine.h"
#include "platform/Statics.h"

class SkillManager;
class UISkillManager;
class CommonPopUpManager;
class MissionManager;
class QuickSlotSkillManager;

// One slot button: its slot, the skill it holds in the current set, and its parts.
class QuickSlotSkillInfo : public engine::Component {
 public:
  int iIndex = 0;
  int iSkillIndex = 0;
  engine::GameObject* obj_SkillBtn = nullptr;
  engine::GameObject* obj_SkillSlotAddBtn = nullptr;
  engine::GameObject* obj_SkillSlotLock = nullptr;
  engine::Image* image_Skill = nullptr;  // the skill's icon
  engine::Image* image_SkillDelay = nullptr;
  engine::Text* text_SkillDelay = nullptr;
  QuickSlotSkillManager* _QuickSlotSkillManager = nullptr;
  UISkillManager* _UISkillManager = nullptr;
  SkillManager* _SkillManager = nullptr;

  void SkillBtn();
  void SlotAddBtn();
};

class QuickSlotSkillManager : public engine::Component {
 public:
  // Preset set 0..2 ("SKILL_FREE_SET_INDEX") and the skill number per set and slot
  // ("QUICK_SKILL_INDEX_01_01".."_03_06", 0 empty); the skill book loads them.
  static inline int iSkillFreeSetIndex = 0;
  static inline std::array<std::array<int, 6>, 3> iQuickSlotSkillIndex{};
  // Highest open slot, stored under "QUICK_SKILL_OPEN_INDEX".
  static inline int iQuickSlotOpenIndex = 0;
  // Level that opens slot k (the seventh entry: every slot open).
  static constexpr std::array<int, 7> iSkillSlotOpenLevel{0, 40, 70, 150, 250, 400, 99999};
  // Ruby price of opening slot k early.
  static constexpr std::array<int, 7> iSkillSlotOpenPrice{0, 200, 400, 600, 800, 1000, 0};

  std::array<QuickSlotSkillInfo*, 6> QuickSlotSkillInfo_{};
  UISkillManager* _UISkillManager = nullptr;
  SkillManager* _SkillManager = nullptr;
  CommonPopUpManager* _CommonPopUpManager = nullptr;
  MissionManager* _MissionManager = nullptr;
  engine::GameObject* obj_QuickSkillBlackBG = nullptr;
  engine::Transform* trs_kSkillQuickSlotContainer = nullptr;
  engine::Transform* trs_EquipQuickSkillParent = nullptr;
  engine::Transform* trs_NormalQuickSkillParent = nullptr;
  int iNormalSiblingIndex = -1;  // the bar's place under its normal parent
  engine::GameObject* obj_SkillScreen = nullptr;  // shown by a tap on an empty slot (null: a toast)

  // Skill number in `slot` of the current set (0 empty or outside the table).
  static int iEquipedSkillIndex(int slot);
  static int iEquipedSkillIndex(int set, int slot);
  // The stored key of a set and slot ("QUICK_SKILL_INDEX_01_01"); empty outside the table.
  static std::string SlotKey(int set, int slot);
  // Highest slot open at that level.
  static int iSkillQuickSlotOpenLevelIndex(int level);
  // The level that opens the next closed slot.
  static int iCurrenSlotOpenLevel();

  void SkillQuickSlotIndexSet(int set, int slot, int skill);
  void SkillQuickSlotEquip(int slot);
  // Empties every slot of the current set holding `skillindex` and stores it.
  void SkillQuickSlotRelease(int skillindex);
  // Shows the open slots and the next add button and redraws the icons.
  // Virtual so a test can stand in for the bar.
  virtual void SkillQuickSlotInit();
  // Redraws one slot's icon (hidden for an empty slot).
  void SkillQuickSlotInfoSet(int slotindex);
  void SkillQuickSlotAddBtn(int slot);
  virtual int SkillSlotOpenPrice(int slot) {
    return slot >= 0 && slot < static_cast<int>(iSkillSlotOpenPrice.size()) ? iSkillSlotOpenPrice[slot] : 0;
  }
  virtual std::string sSkillSlotAddDescription(int slot) {
    int level = slot >= 0 && slot < static_cast<int>(iSkillSlotOpenLevel.size()) ? iSkillSlotOpenLevel[slot] : 0;
    return "슬롯을 오픈하시겠습니까?\n[ " + std::to_string(level) + "레벨 달성시 자동 오픈 ]";
  }
  virtual void SkillQuickSlotAddTry(int slot);
  // Equip mode on and off.
  void QuickSkillEnable();
  void QuickSkillDisable();
  void SkillQuickSlotBtn(int slot);
  // The bar's auto switch (the skill screen's toggle): flips auto-use and stores "SKILL_AUTO".
  void SkillAutoBtn();
  engine::GameObject* obj_SkillAutoCheck = nullptr;  // the switch's "on" mark
  void SkillAutoUISet();
  void Update() override;

 private:
  void ShowSkillScreen();
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kQuickSlotSkillManagerStatics{
    "QuickSlotSkillManager", platform::StaticsScope::Run,
    QuickSlotSkillManager::iQuickSlotOpenIndex,
    QuickSlotSkillManager::iSkillFreeSetIndex,
    QuickSlotSkillManager::iQuickSlotSkillIndex};
