#include "growth/InventoryManager.h"

int InventoryManager::CharacterEquipStat(int kind, int ability) {
  if (kind < 0 || kind > 2) return 0;
  if (kind == 0) ability = 0;  // the weapon's attack ignores the ability argument
  if (ability < 0 || ability > 1) return 0;
  return iEquipStatCache[kind][ability];
}

static std::array<std::array<std::string, 24>, 3> BuildEquipNames() {
  static const char* kBase[3][4] = {{"낭아곤", "여의봉", "비문창", "용천곤"},
                                    {"숲의반지", "청옥반지", "자수정반지", "홍옥반지"},
                                    {"숲의목걸이", "청옥목걸이", "자수정목걸이", "홍옥목걸이"}};
  // Own copy of the grade words: this runs during static initialisation.
  static const char* kGrade[6] = {"하급", "고급", "희귀", "영웅", "전설", "신화"};
  std::array<std::array<std::string, 24>, 3> names;
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 24; ++i)
      names[k][i] = std::string(kGrade[i / 4]) + " " + kBase[k][i % 4];
  return names;
}

const std::array<std::array<std::string, 24>, 3> InventoryManager::sEquipName = BuildEquipNames();

// Catalogue pictures are named by kind number and item index.
std::string InventoryManager::sprt_Item(int itemtype, int index) const {
  if (itemtype < 0 || itemtype > 2 || index < 0 || index > 23) return {};
  return "item_" + std::to_string(itemtype) + "_" + std::to_string(index);
}

void InventoryManager::AddItem(int itemtype, int itemindex, int amount) {
  if (itemtype < 0 || itemtype > 2 || itemindex < 0 || itemindex >= 24) return;
  iItemDropAmount[itemtype][itemindex] += amount;
}

void InventoryFeedLook(int type, int index, ItemFeedLook& out) {
  out.owner = engine::FindObjectOfType<InventoryManager>(true);
  if (out.owner) {
    out.sprite = out.owner->sprt_Item(type, index);
    out.rotation = out.owner->v3_DetailItemRot[static_cast<size_t>(type)];
  }
  out.name = InventoryManager::sEquipName[static_cast<size_t>(type)][static_cast<size_t>(index)];
  out.color = InventoryManager::color_Grade[static_cast<size_t>(InventoryManager::iGrade[static_cast<size_t>(index)])];
}
