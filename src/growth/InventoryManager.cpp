#include "growth/InventoryManager.h"

int InventoryManager::CharacterEquipStat(int kind, int ability) {
  if (kind < 0 || kind > 2) return 0;
  if (kind == 0) ability = 0;  // the weapon's attack ignores the ability argument
  if (ability < 0 || ability > 1) return 0;
  return iEquipStatCache[kind][ability];
}

std::string InventoryManager::sprt_Item(int itemtype, int index) const {
  static const char* kKinds[3] = {"weapon", "ring", "necklace"};
  if (itemtype < 0 || itemtype > 2 || index < 0 || index > 23) return {};
  return std::string("item_") + kKinds[itemtype] + "_" + std::to_string(index);
}

void InventoryManager::AddItem(int itemtype, int itemindex, int amount) {
  if (itemtype < 0 || itemtype > 2 || itemindex < 0 || itemindex >= 24) return;
  iItemDropAmount[itemtype][itemindex] += amount;
}
