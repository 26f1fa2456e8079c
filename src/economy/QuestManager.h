// QuestManager: six daily and seven repeat quests that pay rubies.
#pragma once
#include <vector>

#include "engine/Engine.h"

class QuestManager : public engine::Component {
 public:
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
