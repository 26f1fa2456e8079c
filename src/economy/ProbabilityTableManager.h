// Summon levels and draw odds of the equipment summons: the summon experience of each kind
// (0 weapon, 1 ring, 2 necklace) and the fifteen levels derived from it, the grade odds of
// each level, the draw of one item, the level reward board and the odds popup.
//
// Lifecycle: AwakeInit_ProbabilityData runs once per play scene, from the summon manager's
// initialiser. Experience and the claim lists are statics written at every change; levels are
// recomputed only by ProbabilityLevelUISet. The draw (iProbabilityGrade) allocates nothing.
//
// A claim list is the row flags joined by ","; one that fails its check or holds an entry that
// is not a whole number is repaired at load: the rows unlocked then count as taken (the list
// cannot tell which were), the repaired list is written back and the damage logged.
//
// Screen objects are set by SummonScreen.cpp; any may be null headless.
#pragma once
#include <array>
#include <string>

#include "engine/Engine.h"
#include "platform/Statics.h"

class InventoryItemInfo;
class InventoryManager;
class MissionManager;
class RewardManager;
class SummonManager;

namespace summon_odds {

inline constexpr int kKinds = 3, kLevels = 15, kGrades = 6, kRows = 14;

// Parts per million by (level, grade); every row sums to 1,000,000.
inline constexpr int kOdds[kLevels][kGrades] = {
    {855000, 120000, 20000, 5000, 0, 0},     {760000, 190000, 40000, 10000, 0, 0},
    {665000, 260000, 60000, 15000, 0, 0},    {569750, 330000, 80000, 20000, 250, 0},
    {474480, 400000, 100000, 25000, 500, 20}, {379215, 470000, 120000, 30000, 750, 35},
    {283950, 540000, 140000, 35000, 1000, 50}, {188685, 610000, 160000, 40000, 1250, 65},
    {93420, 680000, 180000, 45000, 1500, 80}, {0, 748155, 200000, 50000, 1750, 95},
    {0, 722890, 220000, 55000, 2000, 110},    {0, 697625, 240000, 60000, 2250, 125},
    {0, 672360, 260000, 65000, 2500, 140},    {0, 647085, 280000, 70000, 2750, 165},
    {0, 621820, 300000, 75000, 3000, 180}};

constexpr bool RowsSumToMillion() {
  for (const auto& row : kOdds) {
    int sum = 0;
    for (int v : row) sum += v;
    if (sum != 1000000) return false;
  }
  return true;
}
static_assert(RowsSumToMillion(), "every odds row must sum to 1,000,000 ppm");

// Running sums of each row, for the draw: the grade of a roll r is the number of sums below r.
struct Cumulative {
  int v[kLevels][kGrades];
};
constexpr Cumulative MakeCumulative() {
  Cumulative c{};
  for (int l = 0; l < kLevels; ++l) {
    int sum = 0;
    for (int g = 0; g < kGrades; ++g) c.v[l][g] = sum += kOdds[l][g];
  }
  return c;
}
inline constexpr Cumulative kCumulative = MakeCumulative();

}  // namespace summon_odds

class ProbabilityTableManager : public engine::Component {
 public:
  static constexpr int kRows = summon_odds::kRows;
  using RowFlags = std::array<int, kRows>;

  // ---- Player state (statics; the cloud save reads the texts and the experience).
  static inline std::array<int, 3> iSummonExp{};
  static inline std::string sLevelUpRewardGet_Weapon_Item, sLevelUpRewardGet_Weapon_Ruby, sLevelUpRewardGet_Ring_Item,
      sLevelUpRewardGet_Ring_Ruby, sLevelUpRewardGet_Neck_Item, sLevelUpRewardGet_Neck_Ruby;
  static inline RowFlags iLevelUpRewardGet_Weapon_Item{}, iLevelUpRewardGet_Weapon_Ruby{}, iLevelUpRewardGet_Ring_Item{},
      iLevelUpRewardGet_Ring_Ruby{}, iLevelUpRewardGet_Neck_Item{}, iLevelUpRewardGet_Neck_Ruby{};

  // ---- Tables.
  std::array<int, 3> iSummonLevel{};  // 0-based 0..14, from the experience at the last refresh
  int iSummonMaxLevel = 14;
  static constexpr std::array<int, 15> iSummonLevelUpNeedExp{100,   400,   1000,  2000,  3500,  5700,  8800,    13000,
                                                             18500, 25600, 34600, 45800, 59500, 76100, 99999999};
  static constexpr std::array<int, 15> iSummonLevelUpExp{100,  300,  600,  1000,  1500,  2200,  3100,    4200,
                                                         5500, 7100, 9000, 11200, 13700, 16600, 99999999};
  static constexpr std::array<int, 14> iSummonLevelUpRewardRuby{600,  1000, 1500, 2100, 2800,  3600,  4500,
                                                                5500, 6600, 7800, 9100, 10500, 12000, 13600};
  std::array<std::string, 3> sSummonTitle{"무기 소환 레벨", "반지 소환 레벨", "목걸이 소환 레벨"};

  // ---- Screen state.
  std::array<int, 3> iTableLevelIndex{};  // the level the odds popup shows per kind
  int iTableIndex = 0;                    // the kind the odds popup shows
  int iLevelUpRewardViewIndex = 0;        // the kind the board shows

  // ---- Scene objects.
  std::array<engine::Text*, 3> text_SummonLevel{}, text_SummonExp{};
  std::array<engine::Image*, 3> image_SummonExp{};
  engine::Text* text_ResultSummonLevel = nullptr;
  engine::Text* text_ResultSummonExp = nullptr;
  engine::Image* image_ResultSummonExp = nullptr;
  engine::Text* text_ResultSummonTitle = nullptr;
  std::array<engine::GameObject*, 3> obj_LevelUpRewardNotice{};
  engine::GameObject* obj_ProbabilityPopUp = nullptr;
  engine::Text* text_title = nullptr;
  std::array<engine::Text*, 6> text_probability{};
  std::array<engine::GameObject*, 2> obj_levelBtn{};  // 0 down, 1 up
  engine::GameObject* obj_LevelUpRewardPopUp = nullptr;
  engine::Text* text_RewardTitle = nullptr;
  engine::Text* text_RewardTitleLevel = nullptr;
  std::array<InventoryItemInfo*, kRows> iteminfo_ItemReward{};
  std::array<engine::GameObject*, kRows> obj_ItemRewardDisable{}, obj_RubyRewardDisable{};
  std::array<engine::GameObject*, kRows> obj_ItemRewardGetChk{}, obj_RubyRewardGetChk{};
  std::array<engine::GameObject*, kRows> obj_ItemRewardEffect{}, obj_RubyRewardEffect{};
  std::array<engine::Text*, kRows> text_RowLevel{};  // "LV.n" of each row

  // ---- Links.
  SummonManager* _SummonManager = nullptr;
  RewardManager* _RewardManager = nullptr;
  MissionManager* _MissionManager = nullptr;
  InventoryManager* _InventoryManager = nullptr;

  // ---- Start-up and levels.
  void AwakeInit_ProbabilityData();
  void ProbabilityLevelUISet();
  // The 0-based level of an experience (the first entry it is below; 14 past the table).
  static int LevelOfExp(int exp);

  // ---- Draws.
  static int iProbabilityGrade(int _itemtype, int _summonlevel);
  static int iProbabilityValue_01(int _level, int _grade);
  static int iProbabilityValue_02(int _grade);
  static int iSummonLevelUpRewardAmount(int _summontype, int _rewardindex, int _level);
  // "85.5000%" from 855000 ppm.
  static std::string PercentText(int ppm);

  // ---- Board.
  void GetRewardNoticeSet(int _summonindex);
  void LevelUpRewardViewBtn(int _index);
  void LevelUpRewardGetInfoSet(int _typeindex, int _gettype, int _getindex);
  void LevelUpRewardGetItemInfoSet(int _typeindex);
  void LevelUpRewardBtn(int _index);
  void LevelUpRewardGet(int _index, int _infoindex);
  void AdsTry(int _index, int _infoindex);
  // The ad's end for the ruby part of row `_infoindex` of kind `kind`.
  void cou_WaitReward(int _index, int _infoindex, int kind, bool success);
  void LevelUpRewardPopUpClose();

  // ---- Odds popup.
  void TablePopUp(int _index);
  void TableLevelBtn(int _val);
  void TableSet();
  void TablePopUpClose();

  // Flags and stored text of one list (gettype 0 item, 1 ruby).
  static RowFlags& Flags(int kind, int gettype);
  static std::string& ListText(int kind, int gettype);
  void DataSave_LevelUpRewardGet(int kind, int gettype);
  void DataLoad_LevelUpRewardGet(int kind, int gettype);
  // The store's summon experience of a kind.
  static void SaveSummonExp(int kind);

 private:
  int LevelOf(int kind) const { return kind >= 0 && kind < 3 ? iSummonLevel[static_cast<size_t>(kind)] : 0; }
};

inline const platform::StaticsRegistration kProbabilityTableManagerStatics{
    "ProbabilityTableManager", platform::StaticsScope::Run, ProbabilityTableManager::iSummonExp,
    ProbabilityTableManager::sLevelUpRewardGet_Weapon_Item, ProbabilityTableManager::sLevelUpRewardGet_Weapon_Ruby,
    ProbabilityTableManager::sLevelUpRewardGet_Ring_Item, ProbabilityTableManager::sLevelUpRewardGet_Ring_Ruby,
    ProbabilityTableManager::sLevelUpRewardGet_Neck_Item, ProbabilityTableManager::sLevelUpRewardGet_Neck_Ruby,
    ProbabilityTableManager::iLevelUpRewardGet_Weapon_Item, ProbabilityTableManager::iLevelUpRewardGet_Weapon_Ruby,
    ProbabilityTableManager::iLevelUpRewardGet_Ring_Item, ProbabilityTableManager::iLevelUpRewardGet_Ring_Ruby,
    ProbabilityTableManager::iLevelUpRewardGet_Neck_Item, ProbabilityTableManager::iLevelUpRewardGet_Neck_Ruby};
