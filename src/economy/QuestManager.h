// QuestManager: six daily quests (each claimable once per server day) and seven repeat quests
// (claimable again each time their count reaches the target), all paid in rubies (code 102).
//
// Every countable event of the game arrives through IncreaseCount. The kill and play-time
// counts (daily 2, daily 5, repeat 5) are written once they have grown by 60 since their last
// write, and at every claim; all other counts at every change. The save marks start at 0 with
// each play scene, so the first count after a start is always written.
//
// Lifecycle: the play scene's initialiser runs AwakeInit_QuestData (counts and stored day);
// the quest screen builder (QuestScreen.cpp) fills the rows and obj_ fields; opening the
// screen runs SetQuestInfo (the daily reset against the server clock, then every row's redraw).
// Update drives hold-to-claim. Any screen field may be null in tests.
#pragma once
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/Format.h"

class QuestManager;
class RewardManager;
class UIManager;

// One quest row of the quest screen.
class QuestInfo : public engine::Component {
 public:
  int typeindex = 0;  // 0 daily, 1 repeat
  int index = 0;
  bool bRewardGetFlag = false;       // moved up as claimable
  bool bRewardCompleteFlag = false;  // moved down as claimed
  engine::Image* image_Gauge = nullptr;
  engine::Text* text_Title = nullptr;
  engine::Text* text_GaugeValue = nullptr;
  engine::GameObject* obj_RewardBtn = nullptr;
  engine::GameObject* obj_blockImage = nullptr;
  engine::GameObject* obj_RewardGetEffect = nullptr;
  QuestManager* _QuestManager = nullptr;

  // Redraws the row and moves it: ready rows to the top, claimed rows to the bottom.
  void SetList();

 private:
  std::string gauge_;  // reused, so a redraw does not allocate
};

class QuestManager : public engine::Component {
 public:
  static constexpr int kDailyCount = 6;
  static constexpr int kRepeatCount = 7;
  // Targets and rubies of the daily and repeat quests.
  static constexpr int DAILY_QUEST_COUNT[kDailyCount] = {5, 1, 500, 30, 30, 1800};
  static constexpr int REPEAT_QUEST_COUNT[kRepeatCount] = {1, 1, 20, 10, 20, 900, 30};
  static constexpr int DAILY_QUEST_REWARD[kDailyCount] = {1000, 300, 300, 300, 300, 300};
  static constexpr int REPEAT_QUEST_REWARD[kRepeatCount] = {10, 15, 50, 25, 30, 15, 20};
  // A claimed daily quest's count until the next daily reset.
  static constexpr int kClaimed = -99;
  // Throttled counts are written once they have grown by this much.
  static constexpr int kSaveStep = 60;

  RewardManager* _RewardManager = nullptr;
  UIManager* _UIManager = nullptr;

  // Current counts; a daily count below 0 is claimed. Not capped at the target.
  std::vector<int> iDailyQuestCount = std::vector<int>(kDailyCount, 0);
  std::vector<int> iRepeatQuestCount = std::vector<int>(kRepeatCount, 0);
  // The value last written of each throttled count; 0 at each play-scene start.
  std::vector<int> iDailyQuestSaveCount = std::vector<int>(kDailyCount, 0);
  std::vector<int> iRepeatQuestSaveCount = std::vector<int>(kRepeatCount, 0);
  // Server time text of the last daily reset ("QUEST_DAILY_TIME") and its local date.
  std::string sDailyTime;
  platform::DateTime date_DailyTime;

  // Screen (QuestScreen.cpp).
  engine::GameObject* obj_QuestScreen = nullptr;
  std::vector<QuestInfo*> QuestInfo_Daily;
  std::vector<QuestInfo*> QuestInfo_Repeat;
  std::vector<engine::GameObject*> obj_QuestSlot;  // one page per tab
  int iTabIndex = 0;
  int iDailySiblingIndex = kDailyCount;
  int iRepeatSiblingIndex = kRepeatCount;
  // Hold-to-claim: the row held, its timer and the two times.
  QuestInfo* _QuestInfo_Touch = nullptr;
  float fStartTouchTime = -0.5f;
  float fLoopTime = 0.025f;
  float fTouchTimer = -0.5f;

  static std::string GetQuestTitle(int _type, int _index);
  int Quest_Need_Count(int _type, int _index) const;
  int GetQuestCount(int _type, int _index) const;
  // The stored count of a quest; 0 for a pair without a stored property.
  int TempGetQuestCount(int _type, int _index) const;

  // The hook every countable event calls. Virtual so a test can stand in.
  virtual void IncreaseCount(int _type, int _index, int count);
  void SetQuestCount(int _type, int _index, int _count, bool _forcesave);

  void SetRewardQuest(QuestInfo* _QuestInfo);
  void AllReward();
  void tabBtn(int _index);
  void ButtonClick(QuestInfo* _QuestInfo);
  void ButtonDown(QuestInfo* _QuestInfo);
  void ButtonUp();

  void AwakeInit_QuestData();
  // The daily reset against the server clock, then every row's redraw.
  void SetQuestInfo();
  void DailyQuestCountClear();

  // The menu's 퀘스트 button and the screen's close button.
  void QuestScreenOpen();
  void QuestScreenClose();
  bool ScreenOpen() const;

  void Update() override;
  void OnDestroy() override;

 private:
  std::vector<int>* Counts(int type);
  void DotsUpdate();
  // Daily claim: count -99 written, daily quest 0 counts it, the row redrawn; the ruby.
  int ClaimDaily(int index);
  void TakeDay(const std::string& utc);
  QuestInfo* Row(int type, int index) const;
  bool counted_ = false;  // this screen's share of UIManager::iPopUpActiveCount
};
