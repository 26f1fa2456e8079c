/*
 * Keeps the player's three kinds of equipment, 24 items each: their records, derived stats,
 * enchanting, combining, equipping and the views that show them. AwakeInit_InventoryData must run
 * first; it builds the lists, wires the cells and loads the saved text. After that a change
 * follows one path: edit the record, refresh its possession stat, redraw its views, then save the
 * whole list of that kind. Combat reads the results through CharacterEquipStat, which relies on
 * the possession sums being kept up to date. Newly reached higher items also enter a queue that
 * feeds the better-item popup.
 */
#include "growth/InventoryManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "battle/CharacterController.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/Serialization.h"
#include "data/Utility.h"
#include "economy/QuestManager.h"
#include "economy/SummonManager.h"
#include "engine/SpriteNames.h"
#include "growth/CollectionManager.h"
#include "platform/Log.h"
#include "ui/GlobalToast.h"
#include "ui/SoundManager.h"
#include "mainscreen/UIManager.h"
#include "ui/ViewSteps.h"

using platform::BigInteger;

namespace {

using view::Toast;
using view::Cue;

// Upgrades count from 0 while LevelText adds one, so the top stored level 199 reads "LV.200".
constexpr int kMaxLevel = 199;

bool ValidKind(int k) { return k >= 0 && k <= 2; }
bool ValidIndex(int i) { return i >= 0 && i < InventoryManager::kItems; }



using view::Show;

bool Open(const engine::GameObject* o) { return o && o->activeSelf(); }

std::string LevelText(int upgrade) { return "LV." + std::to_string(upgrade + 1); }

// These selectors map a kind to its DataManager entry: the Stored ones give the saved property,
// the Memory ones the working copy. A kind other than 0 or 1 falls through to the necklace entry,
// so callers check the kind first.
const TextProperty& StoredList(int k) {
  return k == 0 ? DataManager::WEAPON_DATA : k == 1 ? DataManager::RING_DATA : DataManager::NECKLASE_DATA;
}
std::string& MemoryList(int k) {
  return k == 0 ? DataManager::weapon_data : k == 1 ? DataManager::ring_data : DataManager::necklase_data;
}
const IntProperty& StoredEquip(int k) {
  return k == 0 ? DataManager::EQUIP_WEAPON_INDEX : k == 1 ? DataManager::EQUIP_RING_INDEX
                                                           : DataManager::EQUIP_NECKLASE_INDEX;
}
int& MemoryEquip(int k) {
  return k == 0 ? DataManager::equip_weapon_index : k == 1 ? DataManager::equip_ring_index
                                                           : DataManager::equip_necklase_index;
}

InventoryManager::StatCache& Cache(int k) {
  return k == 0 ? InventoryManager::iWeaponEquipStat : k == 1 ? InventoryManager::iRingEquipStat
                                                              : InventoryManager::iNeckklaseEquipStat;
}

// Whether the store holds an entry for this list that fails its check (it read as empty).
bool StoredListDamaged(int k) {
  // A key that was never written is a fresh start, not damage, so HasKey has to hold before the
  // check result counts.
  const StoredPropertyInfo* p = DataManager::FindByKey(StoredList(k).key);
  return p && DataManager::HasKey(*p) && DataManager::FailsCheck(*p);
}

}  // namespace

// ---- Tables.

static std::array<std::array<std::string, 24>, 3> BuildEquipNames() {
  // Index / 4 picks the grade word and index % 4 the base name: weapon 5 gives grade 1 and base 1,
  // "고급 여의봉".
  static const char* kBase[3][4] = {{"낭아곤", "여의봉", "비문창", "용천곤"},
                                    {"숲의반지", "청옥반지", "자수정반지", "홍옥반지"},
                                    {"숲의목걸이", "청옥목걸이", "자수정목걸이", "홍옥목걸이"}};
  // Own copy of the grade words: this runs during static initialisation.
  static const char* kGrade[6] = {"하급", "고급", "희귀", "영웅", "전설", "신화"};
  std::array<std::array<std::string, 24>, 3> names;
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 24; ++i) names[k][i] = std::string(kGrade[i / 4]) + " " + kBase[k][i % 4];
  return names;
}

const std::array<std::array<std::string, 24>, 3> InventoryManager::sEquipName = BuildEquipNames();

// The equip stat and price caches stay filled: their values depend only on the formula inputs, so
// a new session can reuse them.
void InventoryManager::ResetStatics() {
  itemdata_Weapon.clear();
  itemdata_Ring.clear();
  itemdata_Necklase.clear();
  iGetTopWeaponIndex = iGetTopRingIndex = iGetTopNeckIndex = 0;
  iPossessionStat = {};
  iPossessionSum = {};
  bLoadFailed = {};
}

std::vector<ITEM_DATA>* InventoryManager::Items(int itemtype) {
  switch (itemtype) {
    case 0: return &itemdata_Weapon;
    case 1: return &itemdata_Ring;
    case 2: return &itemdata_Necklase;
    default: return nullptr;
  }
}

int* InventoryManager::TopIndex(int itemtype) {
  switch (itemtype) {
    case 0: return &iGetTopWeaponIndex;
    case 1: return &iGetTopRingIndex;
    case 2: return &iGetTopNeckIndex;
    default: return nullptr;
  }
}

// Catalogue pictures are named by kind number and item index.
std::string InventoryManager::sprt_Item(int itemtype, int index) const {
  // A bad index gives an empty name, while an unknown kind falls back to the weapon pictures.
  if (!ValidIndex(index)) return {};
  if (itemtype != 1 && itemtype != 2) itemtype = 0;
  return engine::sprites::ItemName(itemtype, index);
}

// ---- Effect formulas: 32-bit float step by step, in the order written.

int InventoryManager::iEquipStatSet(int type, int index, int abilityindex, int upgrade) {
  // Ability 0 is the equip effect and ability 1 the possession effect. The formulas work on n =
  // index + 1, so the first item doesn't come out as zero.
  const int n = index + 1;
  const int u = upgrade;
  if (type == 0) {
    int a = 1;
    // Rounds up at every step, so the order matters: a runs 1, 2, 4, 7 for indexes 0 to 3. One
    // power at the end would give other numbers.
    for (int i = 0; i < index; ++i) a = static_cast<int>(std::ceil(static_cast<float>(a) * 1.57f));
    float p = Utility::Powf(static_cast<float>(n), 1.38f);
    float q = p * static_cast<float>(n * a);
    // For index 0 at upgrade 0, p and a are both 1, so b is 80: an equip effect of 80 and a
    // possession effect of 8.
    int b = static_cast<int>(std::floor(q + 79.0f));
    if (u >= 1) {
      float f = static_cast<float>(u) * 0.007f;
      f = f * static_cast<float>(b);
      // Each upgrade adds 1 plus 0.7% of the base value; b on the right is still the value before
      // upgrades.
      b = b + u + Utility::F0Int(f);
    }
    if (abilityindex == 0) return b;
    // Halves go to the even neighbour (the default rounding mode).
    return static_cast<int>(std::nearbyint(static_cast<float>(b) * 0.1f));
  }
  if (type == 1 || type == 2) {
    // Ring and necklace possession ignores the upgrade: 7 for the first item, 168 for the last.
    if (abilityindex == 1) return 7 * n;
    // The first ring or necklace starts at 1 + 15 = 16 before upgrades.
    int r = static_cast<int>(std::floor(Utility::Powf(static_cast<float>(n), 2.87f) + 15.0f));
    if (u >= 1) {
      float f = static_cast<float>(u) * 0.007f;
      f = f * static_cast<float>(r);
      r = r + u + Utility::F0Int(f);
    }
    return r;
  }
  return 0;
}

// Computes through a cache in which 0 means not filled yet. Inputs outside 0..24 or 0..200 bypass
// the table and go straight to the formula, so they can't index past the checked range.
int InventoryManager::EquipStat(int type, int index, int abilityindex, int upgrade) {
  if (!ValidKind(type)) return 0;
  if (abilityindex < 0 || abilityindex > 1 || index < 0 || index > 24 || upgrade < 0 || upgrade > 200)
    return iEquipStatSet(type, index, abilityindex, upgrade);
  int& cell = Cache(type)[abilityindex][index][upgrade];
  if (cell == 0) cell = iEquipStatSet(type, index, abilityindex, upgrade);
  return cell;
}

// Gives a valid item index whatever is stored, with 0 standing in for a bad kind or index, so
// callers can index the lists with it once these are built.
int InventoryManager::EquippedIndex(int itemtype) {
  if (!ValidKind(itemtype)) return 0;
  const int i = MemoryEquip(itemtype);
  return ValidIndex(i) ? i : 0;
}

// Read on every hit: the possession part is the running sum kept with the records, the equip
// part one cache cell.
int InventoryManager::CharacterEquipStat(int type, int index) {
  // For weapons the index is ignored and the result is equip plus possession. For rings and
  // necklaces index 0 gives the equip effect, index 1 the possession sum, and other indexes 0.
  if (type < 0 || type > 2) return 0;
  const std::vector<ITEM_DATA>& items = *Items(type);
  // Before the lists are built the character simply gets no bonus.
  if (items.size() < static_cast<size_t>(kItems)) return 0;
  if (type != 0) {
    if (index == 1) return iPossessionSum[static_cast<size_t>(type)];
    if (index != 0) return 0;
  }
  const ITEM_DATA& e = items[static_cast<size_t>(EquippedIndex(type))];
  const int possession = type == 0 ? iPossessionSum[0] : 0;
  // The unsigned cast lets one comparison catch both ends: -1 turns into a huge number and takes
  // the checked route.
  if (static_cast<unsigned>(e.iUpgrade) > 200u || static_cast<unsigned>(e.iIndex) > 24u)
    return EquipStat(type, e.iIndex, 0, e.iUpgrade) + possession;
  int& cell = Cache(type)[0][static_cast<size_t>(e.iIndex)][static_cast<size_t>(e.iUpgrade)];
  if (cell == 0) cell = iEquipStatSet(type, e.iIndex, 0, e.iUpgrade);
  return cell + possession;
}

// Updates one item's share of the possession sum by its difference, so repeating the call doesn't
// count the item twice. If a weapon's share goes from 8 to 9, the sum grows by 1. Call it after
// every change to iGet or iUpgrade, or combat keeps using the old total.
void InventoryManager::RefreshPossession(int itemtype, int index) {
  const std::vector<ITEM_DATA>* items = Items(itemtype);
  if (!items || !ValidIndex(index) || static_cast<size_t>(index) >= items->size()) return;
  const ITEM_DATA& r = (*items)[static_cast<size_t>(index)];
  int& cell = iPossessionStat[static_cast<size_t>(itemtype)][static_cast<size_t>(index)];
  const int v = r.iGet > 0 ? EquipStat(itemtype, index, 1, r.iUpgrade) : 0;
  iPossessionSum[static_cast<size_t>(itemtype)] += v - cell;
  cell = v;
}

void InventoryManager::RefreshPossession(int itemtype) {
  for (int i = 0; i < kItems; ++i) RefreshPossession(itemtype, i);
}

// Raises (level + 1) * (index + 1) to a power that itself grows by 0.005 per level. Item 0 at
// level 0 costs 1 + 10 = 11.
int InventoryManager::iEquipUpgradePriceSet(int index, int level) {
  float base = static_cast<float>((level + 1) * (index + 1));
  float e = static_cast<float>(level + 1) * 0.005f;
  e = e + 1.5f;
  return Utility::F0Int(Utility::Powf(base, e)) + 10;
}

// The level is the current one, so the result is the cost of the step to the next. As in
// EquipStat, a zero cell means not computed.
int InventoryManager::EquipUpgradePrice(int itemindex, int itemlevel) {
  if (itemindex < 0 || itemindex > 24 || itemlevel < 0 || itemlevel > 200)
    return iEquipUpgradePriceSet(itemindex, itemlevel);
  int& cell = iEquipUpgradePrice[static_cast<size_t>(itemindex)][static_cast<size_t>(itemlevel)];
  if (cell == 0) cell = iEquipUpgradePriceSet(itemindex, itemlevel);
  return cell;
}

// ---- Items.

void InventoryManager::AddItem(int itemtype, int itemindex, int amount) {
  // Entry point for items arriving from outside; an unknown kind or index, or a list not built
  // yet, leaves everything unchanged.
  std::vector<ITEM_DATA>* items = Items(itemtype);
  if (!items) return;
  if (items->empty()) {
    // A scene built without the inventory's initialiser (benchmarks, partial fixtures).
    static bool told = false;
    if (!told) platform::LogWarn("AddItem before the item lists were built; arrivals ignored");
    told = true;
    return;
  }
  if (!ValidIndex(itemindex) || static_cast<size_t>(itemindex) >= items->size()) {
    platform::LogWarn(fmt::format("AddItem: no item {} of kind {}; ignored", itemindex, itemtype));
    return;
  }
  ITEM_DATA& r = (*items)[static_cast<size_t>(itemindex)];
  int* top = TopIndex(itemtype);
  // Must run before iGet is set below, since an item already owned isn't news. Item 0 is never
  // announced here, because the top index starts at 0 and the comparison is strict.
  if (itemindex > *top && r.iGet == 0) {
    *top = itemindex;
    BetterEquipPopUpSet(itemtype, itemindex);
  }
  if (amount >= 1) r.iGet = 1;
  r.iAmount += amount;
  // Ownership may just have changed from none to some, so the possession sum is brought up to date
  // before anything reads it.
  RefreshPossession(itemtype, itemindex);
  ItemInfoSet(itemtype, Cell(itemtype, itemindex), r);
  if (amount >= 1) CollectionManager::CollectionAmountData(itemtype, itemindex, amount);
  SaveItemData(itemtype);
}

// Writes the whole list of one kind as text, to both the working copy and the store.
void InventoryManager::SaveItemData(int itemtype) {
  const std::vector<ITEM_DATA>* items = Items(itemtype);
  if (!items) return;
  // Saving here would overwrite the damaged text that LoadItemData kept for a restore. Changes
  // made meanwhile live only in the records.
  if (bLoadFailed[static_cast<size_t>(itemtype)]) {
    platform::LogWarn(fmt::format("Item list {} was damaged at load; not saved over", StoredList(itemtype).key));
    return;
  }
  Msg<int> m;
  m.d.reserve(items->size());
  // The field order is the save format: LoadItemData reads index, iGet, amount and upgrade back by
  // position, so changing it here alone would misread existing saves.
  for (const ITEM_DATA& r : *items) m.d.emplace_back(std::vector<int>{r.iIndex, r.iGet, r.iAmount, r.iUpgrade});
  std::string text = m.ToJson();
  MemoryList(itemtype) = text;
  StoredList(itemtype) = text;
}

// Overlays saved rows on the default records that AwakeInit_InventoryData has just made. Fields or
// rows absent from the text keep their defaults.
void InventoryManager::LoadItemData(int itemtype) {
  std::vector<ITEM_DATA>* items = Items(itemtype);
  if (!items) return;
  const size_t k = static_cast<size_t>(itemtype);
  const std::string& text = MemoryList(itemtype);
  const char* key = StoredList(itemtype).key;
  Msg<int> m;
  // Empty text is ambiguous: it's normal for a new player, but also what an entry that fails its
  // check reads as, so the store is asked which it is.
  bool ok = text.empty() ? !StoredListDamaged(itemtype) : Msg<int>::Parse(text, m);
  if (!ok) {
    // Returning before the loop leaves this kind at its defaults, and the flag stops SaveItemData
    // from writing those defaults out.
    bLoadFailed[k] = true;
    platform::LogError(fmt::format("Item list {} is damaged; loaded empty and kept for a restore", key));
    view::Toast(kDamagedListText);
    return;
  }
  if (m.d.size() > items->size())
    platform::LogWarn(fmt::format("Item list {} holds {} rows; rows past {} ignored", key, m.d.size(), items->size()));
  int* top = TopIndex(itemtype);
  for (size_t i = 0; i < m.d.size() && i < items->size(); ++i) {
    const std::vector<int>& t = m.d[i].t;
    ITEM_DATA& r = (*items)[i];
    // A mismatched index is only logged. The records are looked up by position everywhere, so
    // trusting the saved number would break that link.
    if (!t.empty() && t[0] != static_cast<int>(i))
      platform::LogWarn(fmt::format("Item list {} row {} names index {}; the position is used", key, i, t[0]));
    r.iIndex = static_cast<int>(i);
    if (t.size() > 1) r.iGet = t[1];
    if (t.size() > 2) r.iAmount = t[2];
    if (t.size() > 3) {
      r.iUpgrade = t[3];
      // A level of 250 becomes 199 and -3 becomes 0, which keeps the stat and price lookups within
      // their cached range.
      if (r.iUpgrade < 0 || r.iUpgrade > kMaxLevel) {
        platform::LogWarn(fmt::format("Item list {} row {} level {} outside 0..{}; clamped", key, i, t[3], kMaxLevel));
        r.iUpgrade = r.iUpgrade < 0 ? 0 : kMaxLevel;
      }
    }
    r.iType = itemtype;
    // The top index isn't saved; it is rebuilt from the owned rows. Nothing is queued for the
    // popup here, so old items aren't announced again on load.
    if (r.iGet > 0 && r.iIndex > *top) *top = r.iIndex;
    RefreshPossession(itemtype, static_cast<int>(i));
    ItemInfoSet(itemtype, Cell(itemtype, static_cast<int>(i)), r);
  }
}

// Runs in a fixed order: repair the equipped indexes, reset the derived state, build empty records
// and wire cells, load, then mark what is equipped.
void InventoryManager::AwakeInit_InventoryData() {
  for (int k = 0; k < 3; ++k) {
    int& e = MemoryEquip(k);
    // Repaired before weaponChange, which is handed the weapon index just below.
    if (!ValidIndex(e)) {
      platform::LogWarn(fmt::format("Stored {} {} outside 0..23; read as 0", StoredEquip(k).key, e));
      e = 0;
    }
  }
  for (WeaponInfo* w : _weaponInfo)
    if (w) w->weaponChange(DataManager::equip_weapon_index);

  iGetTopWeaponIndex = iGetTopRingIndex = iGetTopNeckIndex = 0;
  // The per-item shares and their sum are cleared together; resetting only one would make the
  // differences added by RefreshPossession wrong from then on.
  iPossessionStat = {};
  iPossessionSum = {};
  bLoadFailed = {};
  for (int k = 0; k < 3; ++k) {
    std::vector<ITEM_DATA>& items = *Items(k);
    items.assign(kItems, ITEM_DATA{});
    for (int i = 0; i < kItems; ++i) {
      items[static_cast<size_t>(i)].iIndex = i;
      items[static_cast<size_t>(i)].iType = k;
      // Gives each cell its kind, index and manager, which its button handlers pass back. A
      // missing cell is skipped, so the records work without a full screen.
      if (InventoryItemInfo* c = Cell(k, i)) {
        c->_itemtype = k;
        c->iIndex = i;
        c->_inventoryManager = this;
      }
    }
  }
  for (int k = 0; k < 3; ++k) LoadItemData(k);
  for (int k = 0; k < 3; ++k) ShowMark(k, EquippedIndex(k), true);
}

// ---- Views.

InventoryItemInfo* InventoryManager::Cell(int itemtype, int index) const {
  // Returns null for a bad kind, an index outside the grid or an unassigned cell, so callers test
  // the result.
  if (!ValidKind(itemtype) || index < 0) return nullptr;
  const auto& cells = _inventoryInfo[static_cast<size_t>(itemtype)];
  return static_cast<size_t>(index) < cells.size() ? cells[static_cast<size_t>(index)] : nullptr;
}

bool InventoryManager::DetailOpen() const { return Open(obj_detailPopUp); }

void InventoryManager::ShowMark(int itemtype, int index, bool on) {
  if (InventoryItemInfo* c = Cell(itemtype, index)) Show(c->obj_equiped, on);
}

namespace {
// The text shows the true count but the bar stops at full: 3 copies fill it to 0.6, and 8 copies
// read "8/5" on a full bar.
void SetCopies(InventoryItemInfo* v, int amount) {
  if (!v) return;
  if (v->text_amount) v->text_amount->SetText(std::to_string(amount) + "/5");
  if (v->image_Amount) v->image_Amount->fillAmount = std::clamp(static_cast<float>(amount) / 5.0f, 0.0f, 1.0f);
}
}  // namespace

void InventoryManager::ItemInfoSet(int itemtype, InventoryItemInfo* view, const ITEM_DATA& item) {
  // The open detail popup is a separate view of the same record, so its copy count has to follow
  // the grid cell's.
  if (_detailItemInfo && DetailOpen() && _currentItemType == itemtype && iCurrentItemIndex == item.iIndex)
    SetCopies(_detailItemInfo, item.iAmount);
  if (!view) return;
  // This only ever hides the image, as items don't become unowned; DetailItemInfoSet shows it for
  // an item not yet owned.
  if (item.iGet > 0) Show(view->obj_ItemBolckImage, false);
  if (view->text_upgrade) view->text_upgrade->SetText(LevelText(item.iUpgrade));
  SetCopies(view, item.iAmount);
}

// Redraws the popup from the current record, and sets the equipped mark, which DetailItemInfoSet
// leaves alone.
void InventoryManager::DetailPopUpSet() {
  const std::vector<ITEM_DATA>* items = Items(_currentItemType);
  if (!items || !ValidIndex(iCurrentItemIndex) || static_cast<size_t>(iCurrentItemIndex) >= items->size()) return;
  DetailItemInfoSet((*items)[static_cast<size_t>(iCurrentItemIndex)]);
  if (_detailItemInfo) Show(_detailItemInfo->obj_equiped, EquippedIndex(_currentItemType) == iCurrentItemIndex);
}

void InventoryManager::DetailItemInfoSet(const ITEM_DATA& item) {
  InventoryItemInfo* v = _detailItemInfo;
  if (!v || !ValidKind(item.iType) || !ValidIndex(item.iIndex)) return;
  const int grade = iGrade[static_cast<size_t>(item.iIndex)];
  const engine::Color color = color_Grade[static_cast<size_t>(grade)];
  if (v->text_DetailEquipName) {
    v->text_DetailEquipName->SetText(sEquipName[static_cast<size_t>(item.iType)][static_cast<size_t>(item.iIndex)]);
    v->text_DetailEquipName->color = color;
  }
  if (v->text_grade) {
    v->text_grade->SetText(sGradeText[static_cast<size_t>(grade)]);
    v->text_grade->color = color;
  }
  if (v->image_grade) v->image_grade->sprite = sprt_Grade[static_cast<size_t>(grade)];
  if (v->image_icon) {
    v->image_icon->sprite = sprt_Item(item.iType, item.iIndex);
    v->image_icon->gameObject->transform.SetLocalPosition(v3_DetailItemPos[static_cast<size_t>(item.iType)]);
    v->image_icon->gameObject->transform.SetLocalRotation(v3_DetailItemRot[static_cast<size_t>(item.iType)]);
    // Comes after the sprite is assigned, because the native size is taken from the current
    // picture.
    v->image_icon->SetNativeSize();
  }
  // Row 0 shows the equip effect and row 1 the possession effect, both at the item's present
  // upgrade.
  for (int r = 0; r < 2; ++r)
    if (engine::Text* t = v->text_DetailAbility[static_cast<size_t>(r)])
      t->SetText(sAbilityText[static_cast<size_t>(item.iType)][static_cast<size_t>(r)] + " " +
                Utility::GetUnitText(std::to_string(EquipStat(item.iType, item.iIndex, r, item.iUpgrade))) +
                sAbilityEndText[static_cast<size_t>(item.iType)][static_cast<size_t>(r)]);
  for (int s = 0; s < 3; ++s) Show(v->obj_Star[static_cast<size_t>(s)], s < iGradeStar[static_cast<size_t>(item.iIndex)]);
  if (item.iGet != 0) {
    // Shows all the buttons first, then takes the third away from item 23, which has no next item
    // to combine into.
    for (engine::GameObject* b : v->obj_DetailBtn) Show(b, true);
    Show(v->obj_DetailBtn[2], item.iIndex < 23);
  } else {
    Show(v->obj_ItemBolckImage, true);
    for (engine::GameObject* b : v->obj_DetailBtn) Show(b, false);
  }
  // Fills the level and copy count through the same code as the grid cells; for an owned item it
  // also removes the block image left by an unowned one.
  ItemInfoSet(item.iType, v, item);
  if (text_EnchantNeedAmount)
    text_EnchantNeedAmount->SetText(Utility::GetUnitText(std::to_string(EquipUpgradePrice(item.iIndex, item.iUpgrade))));
}

// ---- Handlers.

void InventoryManager::ItemBtn(int itemtype, int index) {
  if (!ValidKind(itemtype) || !ValidIndex(index)) return;
  // Clears the old selection within the pressed kind's grid, so it must run before
  // iCurrentItemIndex changes. InventorySlotBtn clears the selection of a grid being left.
  if (InventoryItemInfo* c = Cell(itemtype, iCurrentItemIndex)) Show(c->obj_SelectImage, false);
  if (InventoryItemInfo* c = Cell(itemtype, index)) Show(c->obj_SelectImage, true);
  _currentItemType = itemtype;
  iCurrentItemIndex = index;
  // The popup's own buttons act on these two fields, so without them they would equip or enchant
  // the item shown before.
  if (_detailItemInfo) {
    _detailItemInfo->_itemtype = itemtype;
    _detailItemInfo->iIndex = index;
  }
  DetailPopUpSet();
  Show(obj_DetailPopUpEnchantEffect, false);
  Show(obj_detailPopUp, true);
  if (_UIManager) Show(_UIManager->obj_EnchantStone, true);
}

// Equips an owned item; pressing one not yet owned does nothing. The better-item popup comes
// through here too.
void InventoryManager::EquipBtn(int itemtype, int index) {
  std::vector<ITEM_DATA>* items = Items(itemtype);
  if (!items || !ValidIndex(index) || static_cast<size_t>(index) >= items->size()) {
    Cue(&SoundManager::Equip);
    return;
  }
  if ((*items)[static_cast<size_t>(index)].iGet == 0) return;
  // EquippedIndex reads the memory copy, so the old mark has to go before that copy is
  // overwritten.
  ShowMark(itemtype, EquippedIndex(itemtype), false);
  StoredEquip(itemtype) = index;
  MemoryEquip(itemtype) = index;
  ShowMark(itemtype, index, true);
  if (_detailItemInfo && _currentItemType == itemtype && iCurrentItemIndex == index)
    Show(_detailItemInfo->obj_equiped, true);
  // Weapons alone have a visible model to swap, so each WeaponInfo is told the new index.
  if (itemtype == 0)
    for (WeaponInfo* w : _weaponInfo)
      if (w) w->weaponChange(index);
  Cue(&SoundManager::Equip);
}

void InventoryManager::DetailPopUpClose() {
  if (DetailOpen()) Show(obj_detailPopUp, false);
  if (_UIManager) Show(_UIManager->obj_EnchantStone, false);
}

// Switches the kind shown in the grid. The selection mark and the detail popup belong to the old
// kind, so both are dropped before iInventorySlotIndex moves on.
void InventoryManager::InventorySlotBtn(int index) {
  if (ValidKind(iInventorySlotIndex))
    if (InventoryItemInfo* c = Cell(iInventorySlotIndex, iCurrentItemIndex)) Show(c->obj_SelectImage, false);
  if (DetailOpen()) DetailPopUpClose();
  auto grid = [this](int i) -> engine::GameObject* {
    return i >= 0 && static_cast<size_t>(i) < obj_InventorySlot.size() ? obj_InventorySlot[static_cast<size_t>(i)] : nullptr;
  };
  // Hides before showing, so pressing the tab that is already open leaves it visible.
  Show(grid(iInventorySlotIndex), false);
  Show(grid(index), true);
  iInventorySlotIndex = index;
}

void InventoryManager::TabSlotBtn(int index) {
  auto tab = [this](int i) -> engine::GameObject* {
    return i >= 0 && static_cast<size_t>(i) < obj_TabSlot.size() ? obj_TabSlot[static_cast<size_t>(i)] : nullptr;
  };
  Show(tab(iTabIndex), false);
  Show(tab(index), true);
  iTabIndex = index;
}

// Opening counts once in the shared popup counter; a second call while open returns early.
// bCounted_ records that this manager owes one decrement.
void InventoryManager::InventoryOpen() {
  if (Open(obj_Inventory)) return;
  Show(obj_Inventory, true);
  ++UIManager::iPopUpActiveCount;
  bCounted_ = true;
}

// A scene that ends with the screen open gives its count back.
void InventoryManager::Awake() { instance = this; }

void InventoryManager::OnDestroy() {
  // Lets go of the pointer only if it is still this manager's, so one that has replaced it keeps
  // its place.
  if (instance == this) instance = nullptr;
  if (bCounted_) --UIManager::iPopUpActiveCount;
  bCounted_ = false;
}

void InventoryManager::InventoryClose() {
  if (!Open(obj_Inventory)) return;
  DetailPopUpClose();
  Show(obj_Inventory, false);
  // Checks the flag rather than assuming, as a screen that was active without InventoryOpen never
  // added to the counter.
  if (bCounted_) --UIManager::iPopUpActiveCount;
  bCounted_ = false;
}

// ---- Better-item queue.

void InventoryManager::BetterEquipPopUpSet(int itemtype, int itemindex) {
  // Keeps at most one entry per kind, the highest. With weapon 5 queued, weapon 7 replaces it at
  // the back of the queue; with weapon 9 queued, weapon 7 is dropped. The two lists run in
  // parallel, so each erase or push is done on both.
  for (size_t i = 0; i < list_BetterEquipType.size();) {
    if (list_BetterEquipType[i] == itemtype) {
      if (list_BetterEquipIndex[i] >= itemindex) return;
      list_BetterEquipType.erase(list_BetterEquipType.begin() + static_cast<std::ptrdiff_t>(i));
      list_BetterEquipIndex.erase(list_BetterEquipIndex.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
  list_BetterEquipType.push_back(itemtype);
  list_BetterEquipIndex.push_back(itemindex);
  BetterEquipPopUpInfoSet();
}

// Fills the popup from the front entry and shows it. The newest entry may be further back, waiting
// its turn.
void InventoryManager::BetterEquipPopUpInfoSet() {
  if (list_BetterEquipType.empty()) return;
  const int kind = list_BetterEquipType.front(), index = list_BetterEquipIndex.front();
  if (InventoryItemInfo* v = _betteriteminfo; v && ValidKind(kind) && ValidIndex(index)) {
    const int grade = iGrade[static_cast<size_t>(index)];
    v->_itemtype = kind;
    v->iIndex = index;
    if (v->text_grade) {
      v->text_grade->SetText(sGradeText[static_cast<size_t>(grade)]);
      v->text_grade->color = color_Grade[static_cast<size_t>(grade)];
    }
    if (v->text_DetailEquipName) {
      v->text_DetailEquipName->SetText(sEquipName[static_cast<size_t>(kind)][static_cast<size_t>(index)]);
      v->text_DetailEquipName->color = color_Grade[static_cast<size_t>(grade)];
    }
    if (v->image_grade) v->image_grade->sprite = sprt_Grade[static_cast<size_t>(grade)];
    if (v->image_icon) {
      v->image_icon->sprite = sprt_Item(kind, index);
      v->image_icon->gameObject->transform.SetLocalPosition(v3_DetailItemPos[static_cast<size_t>(kind)]);
      v->image_icon->gameObject->transform.SetLocalRotation(v3_DetailItemRot[static_cast<size_t>(kind)]);
      v->image_icon->SetNativeSize();
    }
    for (int s = 0; s < 3; ++s) Show(v->obj_Star[static_cast<size_t>(s)], s < iGradeStar[static_cast<size_t>(index)]);
  }
  // While the summon results are up the popup stays as it is; its content is ready and the entry
  // remains queued.
  if (_SummonManager && Open(_SummonManager->g_EquipSummonResultPopUp)) return;
  if (obj_BetterEquipPopUp) {
    // Switching it off first makes it activate afresh even when it was already showing.
    obj_BetterEquipPopUp->SetActive(false);
    obj_BetterEquipPopUp->SetActive(true);
  }
}

void InventoryManager::BetterEquipBtn() {
  if (list_BetterEquipType.empty()) return;
  // Equips the front entry before BetterEquipListSet removes it; the other order would equip the
  // next one or read an empty list.
  EquipBtn(list_BetterEquipType.front(), list_BetterEquipIndex.front());
  BetterEquipListSet();
}

void InventoryManager::BetterEquipPopUpDisableBtn() { BetterEquipListSet(); }

// Drops the entry just answered, whether equipped or declined, then shows the next or hides the
// popup when none is left.
void InventoryManager::BetterEquipListSet() {
  if (!list_BetterEquipType.empty()) {
    list_BetterEquipType.erase(list_BetterEquipType.begin());
    list_BetterEquipIndex.erase(list_BetterEquipIndex.begin());
  }
  if (list_BetterEquipType.empty()) Show(obj_BetterEquipPopUp, false);
  else BetterEquipPopUpInfoSet();
}

// ---- Enchanting and combining.

void InventoryManager::EnchantBtn(int itemtype, int index) {
  // Raises an item by one level for enchant stones. The level cap and the price are both checked
  // before anything is spent.
  std::vector<ITEM_DATA>* items = Items(itemtype);
  if (!items || !ValidIndex(index) || static_cast<size_t>(index) >= items->size()) return;
  ITEM_DATA& r = (*items)[static_cast<size_t>(index)];
  if (r.iUpgrade >= iEnchantMaxLevel[static_cast<size_t>(itemtype)]) {
    Toast(12);
    return;
  }
  // Priced at the level before the raise, the same figure the detail popup displays.
  const BigInteger price(EquipUpgradePrice(index, r.iUpgrade));
  CharacterInfo* info = CharacterInfo::instance;
  // Having no CharacterInfo is treated like having too few stones, so no free upgrade is given.
  if (!info || price > info->CurrentEnchantStone()) {
    Toast(7);
    return;
  }
  info->CurrentEnchantStone(info->CurrentEnchantStone() - price);
  r.iUpgrade += 1;
  // A higher weapon level raises its possession effect too, so the running sum needs the new
  // value.
  RefreshPossession(itemtype, index);
  ItemInfoSet(itemtype, Cell(itemtype, index), r);
  const bool shown = _currentItemType == itemtype && iCurrentItemIndex == index;
  if (_detailItemInfo && shown && _detailItemInfo->text_upgrade) _detailItemInfo->text_upgrade->SetText(LevelText(r.iUpgrade));
  // Redraws the abilities and the price of the next level, so the next press shows what it will
  // cost.
  if (DetailOpen() && shown) DetailItemInfoSet(r);
  if (obj_DetailPopUpEnchantEffect) {
    // Off and on again, so a quick second enchant restarts the effect instead of leaving the first
    // one running.
    obj_DetailPopUpEnchantEffect->SetActive(false);
    obj_DetailPopUpEnchantEffect->SetActive(true);
  }
  SaveItemData(itemtype);
  Cue(&SoundManager::Upgrade02);
}

// Turns every full set of five into copies of the next item and returns whether it did anything.
// It neither saves nor counts quests; the callers do that, and they must also have checked the
// kind, since the list pointer is used unchecked.
bool InventoryManager::CombineStep(int itemtype, int index) {
  std::vector<ITEM_DATA>& items = *Items(itemtype);
  if (index < 0 || index >= kItems - 1 || static_cast<size_t>(index + 1) >= items.size()) return false;
  ITEM_DATA& r = items[static_cast<size_t>(index)];
  if (r.iAmount < kCombineCopies) return false;
  ITEM_DATA& next = items[static_cast<size_t>(index + 1)];
  const int n = r.iAmount;
  // 13 copies leave 3 here and add 2 to the next item.
  r.iAmount = n % 5;
  next.iAmount += n / 5;
  int* top = TopIndex(itemtype);
  // As in AddItem, the test comes before iGet is set, or a newly made item would look already
  // owned and not be announced.
  if (index + 1 > *top && next.iGet == 0) {
    *top = index + 1;
    BetterEquipPopUpSet(itemtype, index + 1);
  }
  next.iGet = 1;
  RefreshPossession(itemtype, index + 1);
  ItemInfoSet(itemtype, Cell(itemtype, index), r);
  ItemInfoSet(itemtype, Cell(itemtype, index + 1), next);
  return true;
}

void InventoryManager::CombineBtn(int itemtype, int index) {
  if (!Items(itemtype)) {
    Cue(&SoundManager::ButtonBase02);
    return;
  }
  if (!CombineStep(itemtype, index)) {
    // A press that does nothing says why: short of five copies.
    const std::vector<ITEM_DATA>& items = *Items(itemtype);
    // The last item has no next one, so it gets no message about missing copies.
    if (index >= 0 && index < kItems - 1 && static_cast<size_t>(index) < items.size() &&
        GlobalToast::instance)
      GlobalToast::instance->ShowToast("합성에는 " + std::to_string(kCombineCopies) + "개가 필요합니다 (" +
                                       std::to_string(items[static_cast<size_t>(index)].iAmount) + "/" +
                                       std::to_string(kCombineCopies) + ")");
    return;
  }
  if (DetailOpen()) DetailPopUpSet();
  if (_QuestManager) {
    // One press counts once, however many items it made.
    _QuestManager->IncreaseCount(0, 4, 1);
    _QuestManager->IncreaseCount(1, 4, 1);
  }
  SaveItemData(itemtype);
  Cue(&SoundManager::ButtonBase02);
}

// Combines the whole grid of the kind currently shown, not the kind in the detail popup.
void InventoryManager::AllCombineBtn() {
  const int kind = iInventorySlotIndex;
  if (Items(kind)) {
    bool any = false;
    // Going upwards lets results feed the next step: 25 copies of item 0 make 5 of item 1, which
    // make 1 of item 2. Each of those two steps counts for the quests.
    for (int i = 0; i < kItems - 1; ++i) {
      if (!CombineStep(kind, i)) continue;
      any = true;
      if (_QuestManager) {
        _QuestManager->IncreaseCount(0, 4, 1);
        _QuestManager->IncreaseCount(1, 4, 1);
      }
    }
    if (any) {
      if (DetailOpen()) DetailPopUpSet();
      // One save after the loop covers all the steps, as each save writes the full list.
      SaveItemData(kind);
    }
  }
  Cue(&SoundManager::ButtonBase02);
}

// ---- Item views' handlers.

void InventoryItemInfo::itemBtn() {
  if (_inventoryManager) _inventoryManager->ItemBtn(_itemtype, iIndex);
  Cue(&SoundManager::ButtonBase01);
}

void InventoryItemInfo::EquipBtn() {
  if (_inventoryManager) _inventoryManager->EquipBtn(_itemtype, iIndex);
}

void InventoryItemInfo::EnchantBtnClick() {
  // Shares hold_ with the press and release handlers, and the click enchants only when
  // hold_.Click() returns true.
  if (hold_.Click() && _inventoryManager) _inventoryManager->EnchantBtn(_itemtype, iIndex);
}

void InventoryItemInfo::EnchantBtnDown() {
  // The callback reads the kind and index when it runs, so it enchants whichever item this view
  // holds at that moment.
  hold_.Press(*this, HoldButton::Always([this] {
    if (_inventoryManager) _inventoryManager->EnchantBtn(_itemtype, iIndex);
  }));
}

void InventoryItemInfo::EnchantBtnUp() { hold_.Release(*this); }

void InventoryItemInfo::CombineBtn() {
  if (_inventoryManager) _inventoryManager->CombineBtn(_itemtype, iIndex);
}

// Fills the look of an item for a feed. The type must be 0..2 and the index 0..23, because both go
// into the tables unchecked.
void InventoryFeedLook(int type, int index, ItemFeedLook& out) {
  out.owner = InventoryManager::instance ? InventoryManager::instance : engine::FindObjectOfType<InventoryManager>(true);
  // With no manager found, the sprite and rotation keep what the caller put there; the name and
  // colour come from static tables and are filled regardless.
  if (out.owner) {
    out.sprite = out.owner->sprt_Item(type, index);
    out.rotation = out.owner->v3_DetailItemRot[static_cast<size_t>(type)];
  }
  out.name = InventoryManager::sEquipName[static_cast<size_t>(type)][static_cast<size_t>(index)];
  out.color = InventoryManager::color_Grade[static_cast<size_t>(InventoryManager::iGrade[static_cast<size_t>(index)])];
}
