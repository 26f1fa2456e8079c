// QuestManager: six daily and seven repeat quests that pay rubies.
#pragma once
#include <vector>

#include "engine/Engine.h"

class QuestManager : public engine::Component {
 public:
  // Targets of the daily (6) and repeat (7) quests.
  static constexpr int DAILY_QUEST_COUNT[6] = {5, 1, 500, 30, 30, 1800};
  static constexpr int REPEAT_QUEST_COUNT[7] = {1, 1, 20, 10, 20, 900, 30};
  // Play-scene initialiser: the counts from the store (the quest screen builds on it).
  void AwakeInit_QuestData();
  // Target of a quest; 0 for a type other than 0 and 1.
  int Quest_Need_Count(int type, int index) const;
  // Progress of the daily (6) and repeat (7) quests; a daily count below 0 is claimed.
  std::vector<int> iDailyQuestCount = std::vector<int>(6, 0);
  std::vector<int> iRepeatQuestCount = std::vector<int>(7, 0);

  // Adds count to quest `index` of kind `type` (0 daily, 1 repeat) and stores it; the kill and
  // play-time counts are stored once they have grown by 60. Virtual so a test can stand in.
  virtual void IncreaseCount(int type, int index, int count);
  int GetQuestCount(int type, int index) const;
  void SetQuestCount(int type, int index, int count, bool forcesave);

 private:
  std::vector<int>* Counts(int type);
  // Count as last stored, for the quests stored in steps of 60.
  std::vector<int> iDailySaveMark = std::vector<int>(6, 0);
  std::vector<int> iRepeatSaveMark = std::vector<int>(7, 0);
};
