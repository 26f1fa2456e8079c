#include "economy/MissionManager.h"

#include "data/DataManager.h"
#include "data/Serialization.h"

namespace {
const IntProperty* const kMissionCountKeys[] = {
    &DataManager::MISSION_COUNT_01, &DataManager::MISSION_COUNT_02, &DataManager::MISSION_COUNT_03,
    &DataManager::MISSION_COUNT_04, &DataManager::MISSION_COUNT_05, &DataManager::MISSION_COUNT_06,
    &DataManager::MISSION_COUNT_07};
}

void MissionManager::SaveTutorialCount() {
  sTutorialCount = Msg<int>({Serialization<int>(iTutorialCount)}).ToJson();
  DataManager::TUTORIAL_COUNT = sTutorialCount;
}

void MissionManager::MissionCondtionApply(int type, int index, int val) {
  if (type == 0) {
    if (iTutorialIndex > 13) return;
    if (iTutorialCount.size() < 14) iTutorialCount.resize(14, 0);
    if (index < 0 || index >= 14) return;
    int& count = iTutorialCount[static_cast<size_t>(index)];
    count = index == 2 ? val : count + val;
    if (index == 1) {
      if (count - iTutorialKillSaved < 60) return;
      iTutorialKillSaved = count;
    }
    SaveTutorialCount();
  } else if (type == 1) {
    if (index != iMissionIndex || index < 0 || index >= 7) return;
    if (iMissionCount.size() < 7) iMissionCount.resize(7, 0);
    int& count = iMissionCount[static_cast<size_t>(index)];
    count += val;
    if (index == 2) {
      if (count - iMissionKillSaved < 50) return;
      iMissionKillSaved = count;
    }
    *kMissionCountKeys[index] = count;
  }
}
