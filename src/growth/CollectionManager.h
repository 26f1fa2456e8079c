// The collection book and its medal shop. 24 rows, one per item index; every copy that arrives
// in the inventory is counted in its row (CollectionAmountData) until the row's last step. A
// claim takes as many steps as the counts pay for and grants medals (111) and rubies (102);
// the medals it pays are also collection experience, which raises the collection level (attack
// for battle, iCollectionAbilty). The shop sells dungeon tickets under daily limits checked
// against the server's date, and costumes 2..7 once. The costume flags and their attack sum
// also live here (see CostumeManager).
//
// Lifecycle: the title loader fills the statics (steps held to 0..99, level to 0..199);
// AwakeInit_CollectionData draws everything at play-scene creation. Screen objects are set by
// the collection screen builder; any may be null headless.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/GameService.h"
#include "platform/Statics.h"

class CharacterInfo;
class InventoryManager;
class RewardManager;
class UIManager;
class CollectionInfo;

class CollectionManager : public engine::Component {
 public:
  static constexpr int kRows = 24;

  // ---- Stored state (title loader).
  static inline int iCollectionLevel = 0;
  static inline int iCollectionExp = 0;
  static inline std::array<int, 7> iCollectionCostumeGet{};
  static inline std::array<int, kRows> iCollectionRewardStep{};
  static inline std::array<int, kRows> iCollectionWeaponAmount{}, iCollectionRingAmount{}, iCollectionNeckAmount{};
  static inline std::array<int, 4> iShopBuyCount{}, iBuyMonth{}, iBuyDay{};

  // ---- Constants.
  static constexpr int iCollectionLevelMax = 199;
  static constexpr int iCollectionRewardStepMaxLevel = 99;
  static constexpr std::array<int, kRows> iMedalRewardBase{10,  20,  30,  40,  50,  60,  70,  80,  90,  100, 110, 120,
                                                           130, 140, 150, 160, 170, 180, 190, 200, 210, 220, 230, 240};
  // Row 19 holds 110, not 20: kept as the game has always paid it.
  static constexpr std::array<int, kRows> iMedalRewardIncrease{1,  2,  3,  4,  5,  6,  7,  8,   9,  10, 11, 12,
                                                               13, 14, 15, 16, 17, 18, 19, 110, 21, 22, 23, 24};
  static constexpr std::array<int, kRows> iRubyRewardBase{100,  200,  300,  400,  500,  600,  700,  800,
                                                          900,  1000, 1100, 1200, 1300, 1400, 1500, 1600,
                                                          1700, 1800, 1900, 2000, 2100, 2200, 2300, 2400};
  static constexpr std::array<int, 4> iShopBuyLimit{3, 2, 2, 1};
  static constexpr std::array<int, 10> iShopBuyPrice{150, 150, 150, 300, 2500, 7000, 18000, 45000, 110000, 250000};
  static constexpr std::array<int, 4> iShopTicketCode{107, 108, 109, 110};
  static constexpr engine::Color color_disable{0.5882353f, 0.5882353f, 0.5882353f, 1};
  static constexpr engine::Color color_enable{1, 1, 1, 1};
  static constexpr engine::Color color_limit{1, 0, 0, 1};
  static constexpr engine::Color color_complete{1, 1, 0, 1};
  static constexpr std::array<engine::Color, 2> color_RewardBtn{engine::Color{0, 0, 0, 0.7647059f},
                                                                engine::Color{0, 0, 0, 0}};

  // ---- Instance state.
  // The server date of the last successful day check (none yet: month 1, day 1, never stored).
  std::optional<platform::MonthDay> datetime_BuyTry;
  int iTabSlotIndex = 0;

  // ---- Links.
  CharacterInfo* _CharacterInfo = nullptr;
  InventoryManager* _InventoryManager = nullptr;
  RewardManager* _RewardManager = nullptr;
  UIManager* _UIManager = nullptr;

  // ---- Screen (set by the screen builder).
  std::vector<CollectionInfo*> _CollectionInfo;
  engine::GameObject* obj_CollectionScreen = nullptr;
  std::array<engine::GameObject*, 2> obj_Slot{};  // tabs: 0 book, 1 shop
  engine::Text* text_Level = nullptr;
  engine::Text* text_Exp = nullptr;
  engine::Text* text_LevelReward = nullptr;
  engine::Text* text_LevelAbility = nullptr;
  engine::Image* image_ExpFill = nullptr;
  engine::Image* image_LevelUpBtn = nullptr;
  engine::Text* text_LevelUpBtn = nullptr;
  engine::GameObject* obj_LevelUpNotice = nullptr;
  engine::Text* text_LevelUpNoticeLevel = nullptr;
  engine::Text* text_LevelUpNoticeReward = nullptr;
  engine::Text* text_LevelUpNoticeAbility = nullptr;
  std::array<engine::Text*, 4> text_ShopLimit{};
  std::array<engine::GameObject*, 6> obj_SoldOut{};

  // ---- The server's date for the day check: platform::Service().ServerTime() in the device's
  // local time. A failed call goes through the backend error rule under `label`; an unreadable
  // time is logged. Both give nullopt. Replaceable by a test.
  using ServerDayFn = std::function<std::optional<platform::MonthDay>(const char* label)>;
  static inline ServerDayFn ServerDay;
  static std::optional<platform::MonthDay> DefaultServerDay(const char* label);

  // ---- Battle's getter and the shared writers.
  static int iCollectionAbilty();
  static void CollectionAmountData(int type, int index, int amount);
  static void CostumeAbilityStatSet();
  // Grants costume index 0..6 (flag and stored key). `notice` lights red dot 12 when it is the
  // only costume owned (shop and battle grants).
  static void CostumeGet(int index, bool notice, UIManager* ui);

  // ---- Operations.
  void AwakeInit_CollectionData();
  void CollectionRewardBtn(int index);
  void CollectionStepData(int index, int amount);
  int iCollectionReward(int type, int index, int amount) const;
  int iCollectionLevelUpExp() const { return 80 * iCollectionLevel + 80; }
  int iCollectionLevelUpReward() const { return 50 * iCollectionLevel + 100; }
  // Steps a claim would take now (0 when the row cannot be claimed).
  int iClaimSteps(int index) const;
  bool bClaimable(int index) const;
  void CollectionLevelUpBtn();
  void ShopBuyBtn(int index);
  // The daily check; true when the server answered.
  bool CollectionBuyDayChk();
  void TabBtn(int index);
  void CollectionScreenOpen();
  void CollectionScreenClose();
  void CollectioninfoSet(int index);
  void CollectionLevelInfoSet();
  void CollectionShopInfoSet();

  static inline CollectionManager* instance = nullptr;
  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

 private:
  void RowsOrder(int movedRow, bool toTop);
  void ClaimDotSet();
  bool bDayCheckedThisScene_ = false;
};

// One row view of the book (set by the screen builder).
class CollectionInfo : public engine::Component {
 public:
  int iCollectionIndex = 0;
  CollectionManager* _CollectionManager = nullptr;
  std::array<engine::Image*, 3> image_RewardItem{}, image_RewardItemBg{};
  std::array<engine::Text*, 3> text_CollectionAmount{};
  std::array<engine::Text*, 2> text_CollectionRewardAmount{};
  engine::Text* text_RewardAmount = nullptr;
  engine::Text* text_RewardBtn = nullptr;
  engine::Image* image_RewardBtn = nullptr;
  void CollectionRewardBtn() {
    if (_CollectionManager) _CollectionManager->CollectionRewardBtn(iCollectionIndex);
  }
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kCollectionManagerStatics{
    "CollectionManager", platform::StaticsScope::Run,
    CollectionManager::iCollectionLevel,
    CollectionManager::iCollectionExp,
    CollectionManager::iCollectionCostumeGet,
    CollectionManager::iCollectionRewardStep,
    CollectionManager::iCollectionWeaponAmount,
    CollectionManager::iCollectionRingAmount,
    CollectionManager::iCollectionNeckAmount,
    CollectionManager::iShopBuyCount,
    CollectionManager::iBuyMonth,
    CollectionManager::iBuyDay,
    CollectionManager::ServerDay};
