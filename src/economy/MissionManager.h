// MissionManager: the fourteen guide missions and the endless cycle of seven missions.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/Statics.h"

class MissionManager : public engine::Component {
 public:
  // Current guide mission 0..13; 14 and above: the guide is done.
  static inline int iTutorialIndex = 0;
  // Current cycle mission 0..6.
  static inline int iMissionIndex = 0;
  // Counts of the 14 guide missions (stored as sTutorialCount) and the 7 cycle missions.
  static inline std::vector<int> iTutorialCount = std::vector<int>(14, 0);
  static inline std::vector<int> iMissionCount = std::vector<int>(7, 0);
  static inline std::string sTutorialCount;
  // The four free guide summons, 1 once used (weapon, ring, artifact, necklace).
  static inline std::array<int, 4> iTutorialGachaGet{};

  // Progress hook. Type 0: guide count `index` grows by val (count 2 holds the level reached);
  // type 1: the current cycle mission grows by val. Kill counts are stored in steps.
  // Virtual so a test can stand in for the banner.
  virtual void MissionCondtionApply(int type, int index, int val);
  // Redraws the mission row (no-op until the mission banner lands); virtual for tests.
  virtual void MissionInfoSet() {}

 private:
  static void SaveTutorialCount();
  // Kill counts as last stored: guide count 1 stores every 60, cycle mission 2 every 50.
  static inline int iTutorialKillSaved = 0;
  static inline int iMissionKillSaved = 0;
  static inline const platform::StaticsRegistration kSavedKillStatics{"MissionManager", platform::StaticsScope::Run,
                                                                      iTutorialKillSaved, iMissionKillSaved};
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kMissionManagerStatics{
    "MissionManager", platform::StaticsScope::Run,
    MissionManager::iTutorialIndex,
    MissionManager::iMissionIndex,
    MissionManager::iTutorialCount,
    MissionManager::iMissionCount,
    MissionManager::sTutorialCount,
    MissionManager::iTutorialGachaGet};
