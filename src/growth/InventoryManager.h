// The equipment inventory. For now what battle, the stage popup and the item-get feed use:
// the percent bonuses of the equipped items ((0, 0) attack, (1, 0) critical damage, (1, 1)
// experience, (2, 0) skill damage, (2, 1) gold; 0 until the inventory lands) and the item
// pictures and grade tables.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "platform/Statics.h"
#include "ui/UIPoolManager.h"

class WeaponInfo;

class InventoryManager : public engine::Component {
 public:
  // Play-scene initialiser (empty until the inventory screen lands).
  void AwakeInit_InventoryData() {}
  static inline std::array<std::array<int, 2>, 3> iEquipStatCache{};

  // Per item index 0..23: grade 0..5, stars, grade word, grade colour; names by kind and index.
  static inline std::array<int, 24> iGrade{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
                                           3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};
  static inline std::array<int, 24> iGradeStar{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3,
                                               0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
  static inline std::array<std::string, 6> sGradeText{"하급", "고급", "희귀", "영웅", "전설", "신화"};
  static inline std::array<engine::Color, 6> color_Grade{
      engine::Color(215 / 255.f, 215 / 255.f, 215 / 255.f), engine::Color(140 / 255.f, 255 / 255.f, 59 / 255.f),
      engine::Color(47 / 255.f, 195 / 255.f, 215 / 255.f),  engine::Color(179 / 255.f, 34 / 255.f, 215 / 255.f),
      engine::Color(243 / 255.f, 22 / 255.f, 3 / 255.f),    engine::Color(255 / 255.f, 223 / 255.f, 43 / 255.f)};
  // "<grade word> <base name by stars>", e.g. "하급 낭아곤" (weapon 0), "신화 홍옥목걸이" (necklace 23).
  static const std::array<std::array<std::string, 24>, 3> sEquipName;
  std::array<std::string, 6> sprt_Grade{"frame_grade_0", "frame_grade_1", "frame_grade_2",
                                       "frame_grade_3", "frame_grade_4", "frame_grade_5"};
  std::array<float, 3> v3_DetailItemRot{};

  static int CharacterEquipStat(int kind, int ability);
  // Icon of item `index` (0..23) of kind `itemtype` (0 weapon, 1 ring, 2 necklace).
  std::string sprt_Item(int itemtype, int index) const;

  // ---- Least form for battle's drops (until the inventory lands): copies gained per kind
  // (0 weapon, 1 ring, 2 necklace) and item index 0..23, in memory only; nothing is stored
  // yet, so no item list of another format is ever written. Any other kind or index is ignored.
  static inline std::array<std::array<int, 24>, 3> iItemDropAmount{};
  void AddItem(int itemtype, int itemindex, int amount);
  // The weapon views that show the equipped weapon (the hero's and the clones').
  std::vector<WeaponInfo*> weaponInfo;
  // ---- End of battle's members.
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kInventoryManagerStatics{
    "InventoryManager", platform::StaticsScope::Run,
    InventoryManager::iEquipStatCache,
    InventoryManager::iGrade,
    InventoryManager::iGradeStar,
    InventoryManager::sGradeText,
    InventoryManager::color_Grade,
    InventoryManager::iItemDropAmount};

// The item feed's look of an item (picture and turn from the play scene's inventory, name and
// grade colour from the tables).
void InventoryFeedLook(int type, int index, ItemFeedLook& out);
inline const bool kInventoryFeedLookInstalled = (UIItemGetObjectPoolManager::itemLook = &InventoryFeedLook, true);
