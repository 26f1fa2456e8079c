// Level milestones. For now what battle and the player record use: the attack percent granted
// by the claimed milestones and its recomputation.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "platform/Statics.h"

class CharacterLevelRewardManager : public engine::Component {
 public:
  // Play-scene initialiser (empty until the level-reward screen lands).
  void AwakeInit_LevelRewardData() {}
  static inline int iRewardLevelStat = 0;
  static inline std::string sLevelRewardGet;
  // Entry 0 belongs to no milestone; entries 1..40 are the milestone levels.
  static constexpr std::array<int, 41> iRewardLevelValue{
      0,    100,  150,  200,  250,  300,  400,  500,  600,  700,   800,   1000,  1200,  1400,
      1600, 1800, 2100, 2400, 2700, 3000, 3300, 3700, 4100, 4500,  4900,  5300,  5800,  6300,
      6800, 7300, 7800, 8400, 9000, 9600, 10200, 10800, 11500, 12200, 12900, 13600, 14300};

  std::vector<int> iRewardGet;  // one 0/1 claim flag per milestone row

  // Recomputes iRewardLevelStat: adds each claimed milestone up to `level`, stopping at the
  // first row that is above the level or unclaimed.
  void LevelRewardStatApply(int level);
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kCharacterLevelRewardManagerStatics{
    "CharacterLevelRewardManager", platform::StaticsScope::Run,
    CharacterLevelRewardManager::iRewardLevelStat,
    CharacterLevelRewardManager::sLevelRewardGet};
