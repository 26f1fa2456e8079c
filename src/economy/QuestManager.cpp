/*
 * Counts progress on daily and repeat quests, pays rubies when a count reaches its target, and
 * restarts the daily quests when the server reports another day. Start-up loads the counts and
 * links the rows; from then on SetQuestCount carries progress and claims to the list, the store
 * and the red dots. A daily count below 0 marks a claimed quest and holds until the reset, while a
 * repeat claim subtracts the target and keeps the rest. The day check runs each time the screen
 * opens.
 */
#include "economy/QuestManager.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "data/DataManager.h"
#include "data/Kinds.h"
#include "economy/RewardManager.h"
#include "economy/ServiceErrorRule.h"
#include "mainscreen/UIManager.h"
#include "platform/GameService.h"
#include "platform/Log.h"

namespace {
// The position is the quest index, shared with the titles, targets and rewards, so a new quest
// needs the same place in each. The assert below catches a wrong length of the key lists, not a
// wrong order.
const IntProperty* const kDailyKeys[] = {
    &DataManager::QUEST_DAILY_COUNT_01, &DataManager::QUEST_DAILY_COUNT_02, &DataManager::QUEST_DAILY_COUNT_03,
    &DataManager::QUEST_DAILY_COUNT_04, &DataManager::QUEST_DAILY_COUNT_05, &DataManager::QUEST_DAILY_COUNT_06};
const IntProperty* const kRepeatKeys[] = {
    &DataManager::QUEST_REPEAT_COUNT_01, &DataManager::QUEST_REPEAT_COUNT_02, &DataManager::QUEST_REPEAT_COUNT_03,
    &DataManager::QUEST_REPEAT_COUNT_04, &DataManager::QUEST_REPEAT_COUNT_05, &DataManager::QUEST_REPEAT_COUNT_06,
    &DataManager::QUEST_REPEAT_COUNT_07};
static_assert(std::size(kDailyKeys) == QuestManager::kDailyCount && std::size(kRepeatKeys) == QuestManager::kRepeatCount);

const char* const kDailyTitles[] = {"일일퀘스트 모두 완료", "일일 출석하기", "몬스터 퇴치", "장비 소환", "장비 합성", "플레이타임"};
const char* const kRepeatTitles[] = {"스테이지 클리어", "캐릭터 레벨업", "장비 소환", "장비 획득",
                                     "장비 합성",       "몬스터 퇴치",   "골드 강화"};

// Kills and play seconds: written in steps, and at claims.
bool Throttled(int type, int index) { return (type == 0 && (index == 2 || index == 5)) || (type == 1 && index == 5); }

bool Valid(int type, int index) {
  return (type == 0 && index >= 0 && index < QuestManager::kDailyCount) ||
         (type == 1 && index >= 0 && index < QuestManager::kRepeatCount);
}

const IntProperty& Key(int type, int index) { return type == 0 ? *kDailyKeys[index] : *kRepeatKeys[index]; }

// The codes after which the error rule has shown "서버가 불안정합니다".
bool UnstableServer(const platform::ServiceResult& r) {
  if (!r.statusCode) return false;
  const std::string& s = *r.statusCode;
  return s == "408" || s == "500" || s == "502" || s == "503";
}

size_t U(int i) { return static_cast<size_t>(i); }
}  // namespace

// ---- Counts.

std::string QuestManager::GetQuestTitle(int _type, int _index) {
  if (!Valid(_type, _index)) return {};
  return _type == 0 ? kDailyTitles[_index] : kRepeatTitles[_index];
}

std::vector<int>* QuestManager::Counts(int type) {
  return type == 0 ? &iDailyQuestCount : type == 1 ? &iRepeatQuestCount : nullptr;
}

int QuestManager::GetQuestCount(int _type, int _index) const {
  if (!Valid(_type, _index)) return 0;
  const auto& list = _type == 0 ? iDailyQuestCount : iRepeatQuestCount;
  return U(_index) < list.size() ? list[U(_index)] : 0;
}

int QuestManager::Quest_Need_Count(int _type, int _index) const {
  if (!Valid(_type, _index)) return 0;
  return _type == 0 ? DAILY_QUEST_COUNT[_index] : REPEAT_QUEST_COUNT[_index];
}

// Reads the store, not the lists; start-up fills the lists from it. For throttled quests it can
// lag behind GetQuestCount.
int QuestManager::TempGetQuestCount(int _type, int _index) const {
  return Valid(_type, _index) ? Key(_type, _index).get() : 0;
}

void QuestManager::IncreaseCount(int _type, int _index, int count) {
  // A count near the int limit saturates instead of wrapping.
  long long sum = static_cast<long long>(GetQuestCount(_type, _index)) + count;
  // For a claimed daily quest this call has no effect, because SetQuestCount leaves counts below 0
  // alone.
  SetQuestCount(_type, _index, static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)), false);
  if (ScreenOpen())
    if (QuestInfo* row = Row(_type, _index)) row->SetList();
}

void QuestManager::SetQuestCount(int _type, int _index, int _count, bool _forcesave) {
  std::vector<int>* list = Counts(_type);
  if (!Valid(_type, _index) || !list || U(_index) >= list->size()) return;
  int& current = (*list)[U(_index)];
  if (current < 0) return;  // claimed until the next daily reset
  current = _count;
  bool write = true;
  if (Throttled(_type, _index)) {
    int& mark = (_type == 0 ? iDailyQuestSaveCount : iRepeatQuestSaveCount)[U(_index)];
    // A throttled count is written once it is kSaveStep past the last written mark, or when
    // forced. With a step of 10, say, and a mark of 20, 29 stays in memory and 30 is written.
    // Claims force the write, which also lowers the mark; otherwise the difference would be
    // negative and writing would stall until the count had regained the old mark.
    write = _forcesave || _count - mark >= kSaveStep;
    if (write) mark = _count;
  }
  if (write) Key(_type, _index) = _count;
  DotsUpdate();
}

// Indexes both lists over their full length, so AwakeInit_QuestData must have sized them. Claimed
// quests sit below 0 and do not light the dot.
void QuestManager::DotsUpdate() {
  if (!_UIManager) return;
  bool daily = false, repeat = false;
  for (int i = 0; i < kDailyCount; ++i) daily = daily || iDailyQuestCount[U(i)] >= DAILY_QUEST_COUNT[i];
  for (int i = 0; i < kRepeatCount; ++i) repeat = repeat || iRepeatQuestCount[U(i)] >= REPEAT_QUEST_COUNT[i];
  _UIManager->NoticeSet(RedDot::kDailyQuest, daily);
  _UIManager->NoticeSet(RedDot::kRepeatQuest, repeat);
}

QuestInfo* QuestManager::Row(int type, int index) const {
  const auto& rows = type == 0 ? QuestInfo_Daily : QuestInfo_Repeat;
  return (type == 0 || type == 1) && index >= 0 && U(index) < rows.size() ? rows[U(index)] : nullptr;
}

// ---- Claims.

int QuestManager::ClaimDaily(int index) {
  // The claim is marked before quest 0 is raised. When index is 0 itself, the increment then meets
  // a claimed count and is dropped; for the other quests it adds one step towards completing them
  // all.
  SetQuestCount(0, index, kClaimed, true);
  IncreaseCount(0, 0, 1);
  if (QuestInfo* row = Row(0, index)) row->SetList();
  return DAILY_QUEST_REWARD[index];
}

void QuestManager::SetRewardQuest(QuestInfo* _QuestInfo) {
  if (!_QuestInfo || !Valid(_QuestInfo->typeindex, _QuestInfo->index)) return;
  const int type = _QuestInfo->typeindex, index = _QuestInfo->index;
  const int count = GetQuestCount(type, index), target = Quest_Need_Count(type, index);
  // This also turns away claimed daily quests, whose count is below 0, so a repeated press pays
  // nothing.
  if (count < target) return;
  int ruby = 0;
  if (type == 1) {
    // One press takes one target and keeps the rest: with a target of 10, a count of 25 leaves 15,
    // enough for another press.
    SetQuestCount(1, index, count - target, true);
    _QuestInfo->SetList();
    ruby = REPEAT_QUEST_REWARD[index];
  } else {
    ruby = ClaimDaily(index);
  }
  if (_RewardManager) _RewardManager->RewardPopUpSet(102, std::to_string(ruby), 0);
}

void QuestManager::AllReward() {
  long long total = 0;
  if (iTabIndex == 0) {
    for (int i = 0; i < kDailyCount; ++i)
      if (iDailyQuestCount[U(i)] >= DAILY_QUEST_COUNT[i]) total += ClaimDaily(i);
    if (_UIManager) _UIManager->NoticeSet(RedDot::kDailyQuest, false);
  } else if (iTabIndex == 1) {
    for (int i = 0; i < kRepeatCount; ++i) {
      const int count = iRepeatQuestCount[U(i)], target = REPEAT_QUEST_COUNT[i];
      if (count < target) continue;
      // Takes all full targets at once: with a target of 10, a count of 25 gives n = 2, leaves 5
      // and pays the reward twice. The check above keeps n at 1 or more.
      const int n = count / target;
      SetQuestCount(1, i, count - n * target, true);
      if (QuestInfo* row = Row(1, i)) row->SetList();
      total += static_cast<long long>(n) * REPEAT_QUEST_REWARD[i];
    }
    if (_UIManager) _UIManager->NoticeSet(RedDot::kRepeatQuest, false);
  } else {
    return;
  }
  if (total >= 1 && _RewardManager) _RewardManager->RewardPopUpSet(102, std::to_string(total), 0);
}

void QuestManager::ButtonClick(QuestInfo* _QuestInfo) {
  fTouchTimer = fStartTouchTime;
  SetRewardQuest(_QuestInfo);
}

void QuestManager::ButtonDown(QuestInfo* _QuestInfo) {
  _QuestInfo_Touch = _QuestInfo;
  fTouchTimer = fStartTouchTime;
}

void QuestManager::ButtonUp() {
  _QuestInfo_Touch = nullptr;
  fTouchTimer = fStartTouchTime;
}

// Repeats the claim while a row is held. The timer starts at fStartTouchTime, so the first repeat
// waits fLoopTime - fStartTouchTime and later ones fLoopTime: with a start of -0.4 and a loop of
// 0.1, say, 0.5 and then 0.1. Resetting to 0 drops the surplus of a long frame, so one frame
// claims at most once.
void QuestManager::Update() {
  if (!_QuestInfo_Touch) return;
  fTouchTimer += engine::Time::deltaTime;
  if (fTouchTimer < fLoopTime) return;
  fTouchTimer = 0;
  SetRewardQuest(_QuestInfo_Touch);
}

// An index outside the pages hides them all. iTabIndex also selects the list that AllReward
// claims.
void QuestManager::tabBtn(int _index) {
  for (engine::GameObject* o : obj_QuestSlot)
    if (o) o->SetActive(false);
  if (_index >= 0 && U(_index) < obj_QuestSlot.size() && obj_QuestSlot[U(_index)]) obj_QuestSlot[U(_index)]->SetActive(true);
  iTabIndex = _index;
}

// ---- The day.

void QuestManager::TakeDay(const std::string& utc) {
  // Setting quest 1 directly replaces even a claimed count, so a caller that must keep a claimed
  // attendance has to restore it afterwards. On a new day this must follow DailyQuestCountClear,
  // which would wipe the attendance.
  sDailyTime = utc;
  DataManager::QUEST_DAILY_TIME = utc;
  if (auto d = platform::ServiceTimeToLocal(utc)) date_DailyTime = *d;
  iDailyQuestCount[1] = 1;  // set directly: the dots follow at the next count
  DataManager::QUEST_DAILY_COUNT_02 = 1;
}

// Writes list and store directly because SetQuestCount would refuse to change claimed quests. The
// save marks return to 0 with the counts, so throttled writing measures from there.
void QuestManager::DailyQuestCountClear() {
  for (int i = 0; i < kDailyCount; ++i) {
    iDailyQuestCount[U(i)] = 0;
    iDailyQuestSaveCount[U(i)] = 0;
    *kDailyKeys[i] = 0;
  }
}

// Without a usable server time no count changes. An empty stored day takes today and keeps the
// progress made so far, an unreadable one also keeps a claimed attendance, and a different day
// resets the daily quests. The same day only redraws the rows.
void QuestManager::SetQuestInfo() {
  platform::ServiceResult r = platform::Service().ServerTime();
  std::string utc;
  if (r.IsSuccess() && r.body.is_object() && r.body.contains("utcTime") && r.body["utcTime"].is_string())
    utc = r.body["utcTime"].get<std::string>();
  std::optional<platform::MonthDay> today = r.IsSuccess() ? platform::ServiceLocalMonthDay(utc) : std::nullopt;
  if (!today) {
    // A success without a readable time is a failure without status.
    if (r.IsSuccess()) r = platform::ServiceResult::Fail(std::nullopt, "bad server time");
    EconomyServiceError("SetQuestInfo", r);
    // After these codes the rows are not redrawn; other failures go on to the redraw with the
    // counts already held.
    if (UnstableServer(r)) return;
  } else if (sDailyTime.empty()) {
    TakeDay(utc);
  } else if (std::optional<platform::MonthDay> last = platform::ServiceLocalMonthDay(sDailyTime); !last) {
    // A damaged stored day: today is taken without a reset, and a claimed attendance stays claimed.
    platform::LogWarn("QUEST_DAILY_TIME is not a server time; today is taken without a reset");
    const int attendance = iDailyQuestCount[1];
    TakeDay(utc);
    if (attendance < 0) iDailyQuestCount[1] = attendance, DataManager::QUEST_DAILY_COUNT_02 = attendance;
  } else if (*last != *today) {
    // Claimed rows have lowered this index and set their flags in SetList. Both return to their
    // starting values, or the rows would not be moved again on the new day.
    iDailySiblingIndex = static_cast<int>(QuestInfo_Daily.size());
    DailyQuestCountClear();
    TakeDay(utc);
    for (QuestInfo* row : QuestInfo_Daily)
      if (row) row->bRewardGetFlag = row->bRewardCompleteFlag = false;
  }
  for (QuestInfo* row : QuestInfo_Daily)
    if (row) row->SetList();
  for (QuestInfo* row : QuestInfo_Repeat)
    if (row) row->SetList();
}

// ---- Start-up and the screen.

void QuestManager::AwakeInit_QuestData() {
  iDailySiblingIndex = static_cast<int>(QuestInfo_Daily.size());
  iRepeatSiblingIndex = static_cast<int>(QuestInfo_Repeat.size());
  sDailyTime = DataManager::QUEST_DAILY_TIME.get();
  if (!sDailyTime.empty()) {
    if (auto d = platform::ServiceTimeToLocal(sDailyTime))
      date_DailyTime = *d;
    else
      platform::LogWarn("QUEST_DAILY_TIME is not a server time; the next opening takes the day afresh");
  }
  iDailyQuestCount.assign(kDailyCount, 0);
  iRepeatQuestCount.assign(kRepeatCount, 0);
  iDailyQuestSaveCount.assign(kDailyCount, 0);
  iRepeatQuestSaveCount.assign(kRepeatCount, 0);
  bool daily = false, repeat = false;
  for (int i = 0; i < kDailyCount; ++i) {
    iDailyQuestCount[U(i)] = TempGetQuestCount(0, i);
    daily = daily || iDailyQuestCount[U(i)] >= DAILY_QUEST_COUNT[i];
  }
  for (int i = 0; i < kRepeatCount; ++i) {
    iRepeatQuestCount[U(i)] = TempGetQuestCount(1, i);
    // Repeat quests never go below 0; a negative stored count would block the quest for good.
    if (iRepeatQuestCount[U(i)] < 0) {
      platform::LogWarn("QUEST_REPEAT_COUNT_0" + std::to_string(i + 1) + " is negative; read as 0");
      iRepeatQuestCount[U(i)] = 0;
    }
    repeat = repeat || iRepeatQuestCount[U(i)] >= REPEAT_QUEST_COUNT[i];
  }
  // A row's place in the list decides its quest. Until _QuestManager is set here, its SetList does
  // nothing.
  for (size_t i = 0; i < QuestInfo_Daily.size(); ++i)
    if (QuestInfo* row = QuestInfo_Daily[i]) row->typeindex = 0, row->index = static_cast<int>(i), row->_QuestManager = this;
  for (size_t i = 0; i < QuestInfo_Repeat.size(); ++i)
    if (QuestInfo* row = QuestInfo_Repeat[i]) row->typeindex = 1, row->index = static_cast<int>(i), row->_QuestManager = this;
  if (_UIManager && daily) _UIManager->NoticeSet(RedDot::kDailyQuest, true);
  if (_UIManager && repeat) _UIManager->NoticeSet(RedDot::kRepeatQuest, true);
}

bool QuestManager::ScreenOpen() const { return obj_QuestScreen && obj_QuestScreen->activeInHierarchy(); }

void QuestManager::QuestScreenOpen() {
  if (obj_QuestScreen && !obj_QuestScreen->activeSelf()) obj_QuestScreen->SetActive(true);
  // counted_ keeps this screen to one share of the static popup counter, however often it is
  // opened. Closing or destroying it gives back that share once, so the counter stays right even
  // if the object goes while open.
  if (!counted_) {
    counted_ = true;
    ++UIManager::iPopUpActiveCount;
  }
  tabBtn(iTabIndex);
  SetQuestInfo();
}

void QuestManager::QuestScreenClose() {
  // Ends a held press first; otherwise Update would go on claiming for that row after the screen
  // is hidden.
  ButtonUp();
  if (obj_QuestScreen && obj_QuestScreen->activeSelf()) obj_QuestScreen->SetActive(false);
  if (counted_) {
    counted_ = false;
    if (UIManager::iPopUpActiveCount > 0) --UIManager::iPopUpActiveCount;
  }
}

void QuestManager::OnDestroy() {
  if (counted_ && UIManager::iPopUpActiveCount > 0) --UIManager::iPopUpActiveCount;
  counted_ = false;
}

// ---- A row.

void QuestInfo::SetList() {
  if (!_QuestManager) return;
  QuestManager& m = *_QuestManager;
  const int count = m.GetQuestCount(typeindex, index), target = m.Quest_Need_Count(typeindex, index);
  int& sibling = typeindex == 0 ? m.iDailySiblingIndex : m.iRepeatSiblingIndex;
  if (image_Gauge) image_Gauge->fillAmount = target > 0 ? static_cast<float>(count) / static_cast<float>(target) : 0;
  if (count < 0) {
    // The flag limits the move and the decrement to the first redraw after the claim; without it
    // each redraw would lower the shared index again. With six daily rows, two claims bring it to
    // 4.
    if (!bRewardCompleteFlag) {
      gameObject->SetAsLastSibling();
      --sibling;
      bRewardCompleteFlag = true;
    }
    if (obj_RewardBtn) obj_RewardBtn->SetActive(false);
    if (text_GaugeValue) text_GaugeValue->SetText("COMPLETE");
    if (image_Gauge) image_Gauge->fillAmount = 1;
    if (obj_RewardGetEffect) obj_RewardGetEffect->SetActive(false);
    return;
  }
  gauge_.clear();
  gauge_ += std::to_string(count);
  gauge_ += '/';
  gauge_ += std::to_string(target);
  if (text_GaugeValue) text_GaugeValue->SetText(gauge_);
  const bool ready = count >= target;
  if (!ready) {
    // bRewardGetFlag remembers that the row was moved to the front, so a row changes place only
    // when its readiness changes and not at each count.
    if (bRewardGetFlag) {
      gameObject->SetSiblingIndex(sibling);
      bRewardGetFlag = false;
    }
  } else if (!bRewardGetFlag) {
    gameObject->SetAsFirstSibling();
    bRewardGetFlag = true;
  }
  if (obj_blockImage) obj_blockImage->SetActive(!ready);
  if (obj_RewardGetEffect) obj_RewardGetEffect->SetActive(ready);
  if (obj_RewardBtn) {
    obj_RewardBtn->SetActive(true);
    obj_RewardBtn->transform.SetLocalScale({1, 1});
  }
}
