// Level milestones: forty levels each pay L + 900 rubies once when claimed (reward code 102)
// and add 10 x k x L attack percent while the claims run unbroken from milestone 1
// (iRewardLevelStat, read by battle). The claimed flags are stored as one {"t":[...]} text.
//
// Lifecycle: the title loader fills sLevelRewardGet; AwakeInit_LevelRewardData builds the flags
// at play-scene creation, before any level is applied. Screen objects are set by the screen
// builder; any may be null headless.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/Statics.h"

class CharacterInfo;
class RewardManager;
class UIManager;
class CharacterLevelRewardManager;

// One milestone row.
class CharacterLevelRewardInfo : public engine::Component {
 public:
  int iRewardIndex = 0;
  CharacterLevelRewardManager* _LevelRewardManager = nullptr;
  engine::Text* text_RewardLevel = nullptr;
  engine::Text* text_BonusStat = nullptr;
  engine::Text* text_RewardAmount = nullptr;
  engine::Image* image_RewardBtn = nullptr;
  bool bAwake = false;
  static constexpr engine::Color color_BtnEnable{0, 0, 0, 0};
  static constexpr engine::Color color_BtnDisable{0, 0, 0, 0.8039216f};

  void RewardBtn();
  void RewardInfoSet();
  void RewardInfoIInit();
};

class CharacterLevelRewardManager : public engine::Component {
 public:
  static constexpr int kRows = 40;
  static inline int iRewardLevelStat = 0;
  static inline std::string sLevelRewardGet;
  // Entry 0 belongs to no milestone; entries 1..40 are the milestone levels.
  static constexpr std::array<int, 41> iRewardLevelValue{
      0,    100,  150,  200,  250,  300,  400,  500,  600,  700,   800,   1000,  1200,  1400,
      1600, 1800, 2100, 2400, 2700, 3000, 3300, 3700, 4100, 4500,  4900,  5300,  5800,  6300,
      6800, 7300, 7800, 8400, 9000, 9600, 10200, 10800, 11500, 12200, 12900, 13600, 14300};

  std::vector<int> iRewardGet;  // one 0/1 claim flag per milestone row
  std::vector<CharacterLevelRewardInfo*> _LevelRewarInfo;
  engine::Text* text_AllBonusStat = nullptr;
  engine::GameObject* obj_LevelRewardScreen = nullptr;
  CharacterInfo* _CharacterInfo = nullptr;
  RewardManager* _RewardManager = nullptr;
  UIManager* _UIManager = nullptr;

  static int iRewardLevelStatValue(int index);
  static int iRewardLevelRubyValue(int index);

  void AwakeInit_LevelRewardData();
  // The flags exist before any level is applied (the record's level setter may come first).
  void Awake() override { AwakeInit_LevelRewardData(); }
  // Recomputes iRewardLevelStat: adds each claimed milestone up to `level`, stopping at the
  // first row that is above the level or unclaimed; then the red dot.
  void LevelRewardStatApply(int level);
  void NoticeSet();
  void RewardGetDataSave();
  void RewardInfoSet();
  // The claim of row `row` (milestone row+1).
  void RewardClaim(int row);
  void LevelRewardScreenOpen();
  void LevelRewardScreenClose();
  int CurrentLevel() const;
  std::string sAllBonusText() const;
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kCharacterLevelRewardManagerStatics{
    "CharacterLevelRewardManager", platform::StaticsScope::Run,
    CharacterLevelRewardManager::iRewardLevelStat,
    CharacterLevelRewardManager::sLevelRewardGet};
