#include "economy/QuestManager.h"

#include <algorithm>
#include <climits>

#include "data/DataManager.h"

namespace {
const IntProperty* const kDailyKeys[] = {
    &DataManager::QUEST_DAILY_COUNT_01, &DataManager::QUEST_DAILY_COUNT_02, &DataManager::QUEST_DAILY_COUNT_03,
    &DataManager::QUEST_DAILY_COUNT_04, &DataManager::QUEST_DAILY_COUNT_05, &DataManager::QUEST_DAILY_COUNT_06};
const IntProperty* const kRepeatKeys[] = {
    &DataManager::QUEST_REPEAT_COUNT_01, &DataManager::QUEST_REPEAT_COUNT_02, &DataManager::QUEST_REPEAT_COUNT_03,
    &DataManager::QUEST_REPEAT_COUNT_04, &DataManager::QUEST_REPEAT_COUNT_05, &DataManager::QUEST_REPEAT_COUNT_06,
    &DataManager::QUEST_REPEAT_COUNT_07};

bool StoredInSteps(int type, int index) { return (type == 0 && (index == 2 || index == 5)) || (type == 1 && index == 5); }
}  // namespace

std::vector<int>* QuestManager::Counts(int type) {
  return type == 0 ? &iDailyQuestCount : type == 1 ? &iRepeatQuestCount : nullptr;
}

int QuestManager::GetQuestCount(int type, int index) const {
  const auto& list = type == 0 ? iDailyQuestCount : iRepeatQuestCount;
  if ((type != 0 && type != 1) || index < 0 || static_cast<size_t>(index) >= list.size()) return 0;
  return list[static_cast<size_t>(index)];
}

void QuestManager::IncreaseCount(int type, int index, int count) {
  // A stored count near the int limit saturates instead of wrapping.
  long long sum = static_cast<long long>(GetQuestCount(type, index)) + count;
  SetQuestCount(type, index, static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)), false);
}

void QuestManager::SetQuestCount(int type, int index, int count, bool forcesave) {
  std::vector<int>* list = Counts(type);
  size_t keys = type == 0 ? std::size(kDailyKeys) : std::size(kRepeatKeys);
  if (!list || index < 0 || static_cast<size_t>(index) >= list->size() || static_cast<size_t>(index) >= keys) return;
  int& current = (*list)[static_cast<size_t>(index)];
  if (current < 0) return;  // a claimed daily quest
  current = count;
  if (StoredInSteps(type, index)) {
    int& mark = (type == 0 ? iDailySaveMark : iRepeatSaveMark)[static_cast<size_t>(index)];
    if (count - mark < 60 && !forcesave) return;
    mark = count;
  }
  *(type == 0 ? kDailyKeys : kRepeatKeys)[index] = count;
}

void QuestManager::AwakeInit_QuestData() {
  for (size_t i = 0; i < iDailyQuestCount.size() && i < std::size(kDailyKeys); ++i)
    iDailyQuestCount[i] = iDailySaveMark[i] = kDailyKeys[i]->get();
  for (size_t i = 0; i < iRepeatQuestCount.size() && i < std::size(kRepeatKeys); ++i)
    iRepeatQuestCount[i] = iRepeatSaveMark[i] = kRepeatKeys[i]->get();
}

int QuestManager::Quest_Need_Count(int type, int index) const {
  if (type == 0 && index >= 0 && index < static_cast<int>(std::size(DAILY_QUEST_COUNT))) return DAILY_QUEST_COUNT[index];
  if (type == 1 && index >= 0 && index < static_cast<int>(std::size(REPEAT_QUEST_COUNT))) return REPEAT_QUEST_COUNT[index];
  return 0;
}
