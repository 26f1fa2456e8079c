// The equipment inventory: three ladders of 24 items (weapon, ring, necklace), the copies,
// enchant levels and ownership of each, the equipped index per kind, the effect formulas with
// their caches, the only entry through which items arrive (AddItem), enchanting and combining,
// the better-item queue and the inventory screen's handlers.
//
// Records, caches and the highest owned indexes are statics, so battle's getter
// CharacterEquipStat needs no instance. The lists are empty until AwakeInit_InventoryData
// builds them at play-scene creation; before that every effect reads 0.
//
// Stored form per kind: {"d":[{"t":[iIndex,iGet,iAmount,iUpgrade]},...]}, one row per item.
// A stored list that is damaged (fails its check or does not parse) loads empty, is logged
// with a toast, and is never saved over in this run, so a restore can still recover it.
//
// Screen objects (obj_/text_/image_ and the cells) are set by InventoryScreen.cpp; any may be
// null in headless tests.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "platform/Statics.h"
#include "ui/HoldButton.h"
#include "ui/UIPoolManager.h"

class WeaponInfo;
class InventoryManager;
class QuestManager;
class SummonManager;
class UIManager;
class CollectionManager;

struct ITEM_DATA {
  int iIndex = 0;
  int iGet = 0;
  int iAmount = 0;
  int iUpgrade = 0;
  int iType = 0;
};

// One view of one item: a grid cell, the detail view, the better-item view, or a reward slot.
class InventoryItemInfo : public engine::Component {
 public:
  int _itemtype = 0;
  int iIndex = 0;
  InventoryManager* _inventoryManager = nullptr;

  std::array<engine::GameObject*, 3> obj_Star{};
  std::array<engine::GameObject*, 3> obj_DetailBtn{};  // equip, enchant, combine
  engine::GameObject* obj_equiped = nullptr;
  engine::GameObject* obj_ItemBolckImage = nullptr;
  engine::GameObject* obj_SelectImage = nullptr;
  engine::Image* image_grade = nullptr;
  engine::Image* image_icon = nullptr;
  engine::Image* image_Amount = nullptr;
  std::array<engine::Text*, 2> text_DetailAbility{};
  engine::Text* text_DetailEquipName = nullptr;
  engine::Text* text_grade = nullptr;
  engine::Text* text_amount = nullptr;
  engine::Text* text_upgrade = nullptr;
  // Reward-slot parts (reward popup).
  engine::GameObject* obj_ExpText = nullptr;
  engine::GameObject* obj_Skill = nullptr;
  engine::GameObject* obj_Item = nullptr;
  engine::GameObject* obj_OutLine = nullptr;
  engine::Image* image_skill = nullptr;
  engine::Image* image_skillbook = nullptr;

  HoldButton hold_;  // the enchant button

  void itemBtn();
  void EquipBtn();
  void EnchantBtnClick();
  void EnchantBtnDown();
  void EnchantBtnUp();
  void CombineBtn();
};

class InventoryManager : public engine::Component {
 public:
  // The scene's one inventory, for the item feed that shows a picture per gain.
  static inline InventoryManager* instance = nullptr;

  static constexpr int kItems = 24;
  static constexpr int kCombineCopies = 5;

  // ---- Static tables.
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
  static inline std::array<std::array<std::string, 2>, 3> sAbilityText{
      {{"공격력", "공격력"}, {"치명타 공격력", "경험치 획득량"}, {"스킬 공격력", "골드 획득량"}}};
  static inline std::array<std::array<std::string, 2>, 3> sAbilityEndText{
      {{"% 증가", "% 증가"}, {"% 증가", "% 증가"}, {"% 증가", "% 증가"}}};

  // ---- Item state (statics: battle reads them without an instance).
  static inline std::vector<ITEM_DATA> itemdata_Weapon, itemdata_Ring, itemdata_Necklase;
  static inline int iGetTopWeaponIndex = 0, iGetTopRingIndex = 0, iGetTopNeckIndex = 0;
  static inline std::array<int, 3> iEnchantMaxLevel{199, 199, 199};
  // Effect caches [row][index][level] per kind and the shared enchant-price cache; 0 = not
  // computed yet (no valid value is 0).
  using StatCache = std::array<std::array<std::array<int, 201>, 25>, 2>;
  static inline StatCache iWeaponEquipStat{}, iRingEquipStat{}, iNeckklaseEquipStat{};
  static inline std::array<std::array<int, 201>, 25> iEquipUpgradePrice{};
  // Possession effect of each owned record (0 for one never owned), kept beside the records
  // and refreshed with them, so the per-hit sum reads one array.
  static inline std::array<std::array<int, 24>, 3> iPossessionStat{};
  static inline std::array<int, 3> iPossessionSum{};  // the sum of each kind's row above
  // Kinds whose stored list was damaged at load: never written over in this run.
  static inline std::array<bool, 3> bLoadFailed{};

  // Back to a fresh title scene (tests, scene reload).
  static void ResetStatics();

  // ---- Instance state.
  std::vector<int> list_BetterEquipType, list_BetterEquipIndex;
  int _currentItemType = 0;
  int iCurrentItemIndex = 0;
  int iInventorySlotIndex = 0;
  int iTabIndex = 0;
  std::array<engine::Vec2, 3> v3_DetailItemPos{engine::Vec2{-7.12f, -11}, engine::Vec2{0, -1.9f}, engine::Vec2{0, -1.9f}};
  std::array<float, 3> v3_DetailItemRot{-45, 0, 0};
  std::array<std::string, 6> sprt_Grade{"frame_grade_0", "frame_grade_1", "frame_grade_2",
                                       "frame_grade_3", "frame_grade_4", "frame_grade_5"};

  // Screen (set by the screen builder; null headless).
  std::array<std::vector<InventoryItemInfo*>, 3> _inventoryInfo;  // weapon, ring, necklace cells
  InventoryItemInfo* _detailItemInfo = nullptr;
  InventoryItemInfo* _betteriteminfo = nullptr;
  std::vector<WeaponInfo*> _weaponInfo;
  engine::GameObject* obj_Inventory = nullptr;  // the whole screen
  engine::GameObject* obj_detailPopUp = nullptr;
  engine::GameObject* obj_DetailPopUpEnchantEffect = nullptr;
  engine::GameObject* obj_BetterEquipPopUp = nullptr;
  std::vector<engine::GameObject*> obj_InventorySlot;
  std::vector<engine::GameObject*> obj_TabSlot;
  engine::Text* text_EnchantNeedAmount = nullptr;
  QuestManager* _QuestManager = nullptr;
  SummonManager* _SummonManager = nullptr;
  UIManager* _UIManager = nullptr;
  CollectionManager* _CollectionManager = nullptr;

  // ---- Getters.
  static std::vector<ITEM_DATA>* Items(int itemtype);
  static int* TopIndex(int itemtype);
  static int iEquipStatSet(int type, int index, int abilityindex, int upgrade);
  static int EquipStat(int type, int index, int abilityindex, int upgrade);
  static int CharacterEquipStat(int type, int index);
  static int EquipUpgradePrice(int itemindex, int itemlevel);
  static int iEquipUpgradePriceSet(int index, int level);
  static int EquippedIndex(int itemtype);
  // Icon of item `index` (0..23) of kind `itemtype` (0 weapon, 1 ring, 2 necklace).
  std::string sprt_Item(int itemtype, int index) const;

  // ---- Items.
  void AddItem(int itemtype, int itemindex, int amount);
  void SaveItemData(int itemtype);
  void LoadItemData(int itemtype);
  void AwakeInit_InventoryData();

  // ---- Views.
  InventoryItemInfo* Cell(int itemtype, int index) const;
  void ItemInfoSet(int itemtype, InventoryItemInfo* view, const ITEM_DATA& item);
  void DetailPopUpSet();
  void DetailItemInfoSet(const ITEM_DATA& item);
  bool DetailOpen() const;

  // ---- Handlers.
  void ItemBtn(int itemtype, int index);
  void EquipBtn(int itemtype, int index);
  void InventorySlotBtn(int index);
  void TabSlotBtn(int index);
  void Awake() override;
  void OnDestroy() override;
  void InventoryOpen();
  void InventoryClose();
  void DetailPopUpClose();

  // ---- Better-item queue.
  void BetterEquipPopUpSet(int itemtype, int itemindex);
  void BetterEquipPopUpInfoSet();
  void BetterEquipBtn();
  void BetterEquipPopUpDisableBtn();
  void BetterEquipListSet();

  // ---- Enchanting and combining.
  void EnchantBtn(int itemtype, int index);
  void CombineBtn(int itemtype, int index);
  void AllCombineBtn();

  static constexpr const char* kDamagedListText = "장비 데이터를 읽지 못했습니다. 복구 전까지 저장하지 않습니다.";

  // Recomputes the possession effect kept beside record `index` (or every record) of a kind;
  // for code that changes records directly (tests).
  static void RefreshPossession(int itemtype, int index);
  static void RefreshPossession(int itemtype);

 private:
  bool bCounted_ = false;  // this screen's share of iPopUpActiveCount
  bool CombineStep(int itemtype, int index);
  void ShowMark(int itemtype, int index, bool on);
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kInventoryManagerStatics{
    "InventoryManager", platform::StaticsScope::Run,
    InventoryManager::iGrade,
    InventoryManager::iGradeStar,
    InventoryManager::sGradeText,
    InventoryManager::color_Grade,
    InventoryManager::sAbilityText,
    InventoryManager::sAbilityEndText,
    InventoryManager::itemdata_Weapon,
    InventoryManager::itemdata_Ring,
    InventoryManager::itemdata_Necklase,
    InventoryManager::iGetTopWeaponIndex,
    InventoryManager::iGetTopRingIndex,
    InventoryManager::iGetTopNeckIndex,
    InventoryManager::iEnchantMaxLevel,
    InventoryManager::iWeaponEquipStat,
    InventoryManager::iRingEquipStat,
    InventoryManager::iNeckklaseEquipStat,
    InventoryManager::iEquipUpgradePrice,
    InventoryManager::iPossessionStat,
    InventoryManager::iPossessionSum,
    InventoryManager::bLoadFailed};

// The item feed's look of an item (picture and turn from the play scene's inventory, name and
// grade colour from the tables).
void InventoryFeedLook(int type, int index, ItemFeedLook& out);
inline const bool kInventoryFeedLookInstalled = (UIItemGetObjectPoolManager::itemLook = &InventoryFeedLook, true);
