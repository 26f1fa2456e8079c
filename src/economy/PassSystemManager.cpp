// The attendance board and the level and stage passes.
//
// What it guarantees: a side pays only when its cell is reached and not yet claimed, whatever
// the screen shows (an overlay is a look, not a rule); the ad of an attendance cell pays that
// cell; a day counts once per server day (the local service's clock never runs back); a damaged
// flag list never lets a reward be claimed twice (reached cells are taken as claimed and the
// repaired list is written).
#include "economy/PassSystemManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "battle/BuffManager.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/Kinds.h"
#include "data/Serialization.h"
#include "data/Utility.h"
#include "economy/MissionManager.h"
#include "economy/RewardManager.h"
#include "economy/ServiceErrorRule.h"
#include "economy/ShopManager.h"
#include "mainscreen/UIManager.h"
#include "platform/GameService.h"
#include "platform/Log.h"
#include "ui/GlobalToast.h"
#include "ui/ViewSteps.h"

namespace {

// The cast turns a negative index into a huge one, so callers rule out negatives before they use
// it.
size_t U(int i) { return static_cast<size_t>(i); }

using view::Show;
using view::SetText;
// Anything but a stored 1 reads as unclaimed, and so does an index outside the list. Flag(v, -1)
// is false, so callers test reach and range themselves before they pay.
bool Flag(const std::vector<int>& v, int i) { return i >= 0 && U(i) < v.size() && v[U(i)] == 1; }
// A side just claimed: its mark shows, its effect hides.
void MarkClaimed(PassSystemSlot* s, bool paid) {
  // A cell with no slot object still gets claimed and paid; only the drawing is left out.
  if (!s) return;
  Show(paid ? s->obj_PaidPassRewardGet : s->obj_FreePassRewardGet, true);
  Show(paid ? s->obj_PaidPassRewardEffect : s->obj_FreePassRewardEffect, false);
}

// The six lists in one order: attendance free, paid; level free, paid; stage free, paid.
enum List { kAttFree, kAttPaid, kLvFree, kLvPaid, kStFree, kStPaid, kLists };

// Ties one flag list to its text in memory, its stored property and the key under which the stored
// value is checked.
struct ListInfo {
  std::string* text;
  const TextProperty* stored;
  const char* key;
};
// Maps a List value to its texts. The stage paid list is the default branch, so a new List entry
// needs its own case or it would be saved over that list.
ListInfo Info(int list) {
  using P = PassSystemManager;
  switch (list) {
    case kAttFree: return {&P::sAttendance_reward_free_get, &DataManager::ATTENDANCE_REWARD_FREE_GET, "ATTENDANCE_REWARD_FREE_GET"};
    case kAttPaid: return {&P::sAttendance_reward_paid_get, &DataManager::ATTENDANCE_REWARD_PAID_GET, "ATTENDANCE_REWARD_PAID_GET"};
    case kLvFree: return {&P::sLevel_reward_free_get, &DataManager::LEVEL_REWARD_FREE_GET, "LEVEL_REWARD_FREE_GET"};
    case kLvPaid: return {&P::sLevel_reward_paid_get, &DataManager::LEVEL_REWARD_PAID_GET, "LEVEL_REWARD_PAID_GET"};
    case kStFree: return {&P::sStage_reward_free_get, &DataManager::STAGE_REWARD_FREE_GET, "STAGE_REWARD_FREE_GET"};
    default: return {&P::sStage_reward_paid_get, &DataManager::STAGE_REWARD_PAID_GET, "STAGE_REWARD_PAID_GET"};
  }
}

// Gives 0 while no character exists, which makes every level step count as unreached.
int PlayerLevel() { return CharacterInfo::instance ? CharacterInfo::instance->current_level : 0; }

// The server day, or nullopt after the error rule (no log line at this site).
std::optional<platform::DateTime> ServerDay() {
  platform::ServiceResult r = platform::Service().ServerTime();
  if (!r.IsSuccess()) {
    EconomyServiceError("DayChk", r, /*silent=*/true);
    return std::nullopt;
  }
  // The type is tested before get, because asking the JSON value for a string it does not hold
  // would throw.
  std::string utc = r.body.is_object() && r.body.contains("utcTime") && r.body["utcTime"].is_string()
                        ? r.body["utcTime"].get<std::string>()
                        : std::string();
  std::optional<platform::DateTime> t = platform::ServiceTimeToLocal(utc);
  if (!t) EconomyServiceError("DayChk", platform::ServiceResult::Fail(std::nullopt, "bad server time"), true);
  return t;
}

}  // namespace

// Rows are the labels and columns the pages: row 0 the pass name, row 1 the ruby figure put into
// the sentence, rows 2 and 3 shown as they stand. PagePassTicketInfoSet reads it as
// rows[label][page].
const std::array<std::array<const char*, PassSystemManager::kPages>, 4> PassSystemManager::sLevelPassTicket_Description{{
    {"레벨 패스 1", "레벨 패스 2", "레벨 패스 3", "레벨 패스 4"},
    {"73,500", "179,850", "304,200", "446,550"},
    {"990", "2,900", "5,900", "8,900"},
    {"9,900", "29,000", "59,000", "89,000"},
}};
const std::array<std::array<const char*, PassSystemManager::kPages>, 4> PassSystemManager::sStagePassTicket_Description{{
    {"스테이지 패스 1", "스테이지 패스 2", "스테이지 패스 3", "스테이지 패스 4"},
    {"73,500", "179,850", "304,200", "446,550"},
    {"990", "2,900", "5,900", "8,900"},
    {"9,900", "29,000", "59,000", "89,000"},
}};

// One pass's lists and screen objects, so the level and stage code is written once.
struct PassSystemManager::Board {
  // The members point into the manager or at its statics, so a Board is built for one call and not
  // kept. Writing through it changes the real lists.
  std::vector<int>* free;
  std::vector<int>* paid;
  int freeList, paidList;
  // A pointer and not a copy, so that PassPageBtn can turn the page through it.
  int* page;
  std::vector<PassSystemSlot*>* slots;
  std::vector<engine::GameObject*>* pageBtnEnable;
  std::vector<engine::GameObject*>* badges;
  int dot;
  // Takes the step counted over the whole pass, not the cell's place on the page.
  bool (*reached)(int k);
};

// Pass 0 is the level pass and any other value the stage pass. Callers on a tab get the number as
// iTabIndex - 1.
PassSystemManager::Board PassSystemManager::BoardOf(int pass) {
  if (pass == 0)
    return {&iLevel_reward_free_get, &iLevel_reward_paid_get, kLvFree, kLvPaid, &iLevelPassPageIndex, &slot_LevelPass,
            &obj_LevelPassPageBtnEnable, &obj_LevelPassNumberNotice, RedDot::kLevelPass, &LevelReached};
  return {&iStage_reward_free_get, &iStage_reward_paid_get, kStFree, kStPaid, &iStagePassPageIndex, &slot_StagePass,
          &obj_StagePassPageBtnEnable, &obj_StagePassNumberNotice, RedDot::kStagePass, &StageReached};
}

// Step 0 opens at level 10 and step 4 at level 50. The upper bound matters because claims use k to
// index the flag list directly.
bool PassSystemManager::LevelReached(int k) { return k >= 0 && k < kPassSteps && PlayerLevel() >= 10 * (k + 1); }
// The same rule in strides of 15: step 0 needs a clear index of 15, step 1 needs 30.
bool PassSystemManager::StageReached(int k) {
  return k >= 0 && k < kPassSteps && StageManager::iStageClearIndex >= 15 * (k + 1);
}
// The shop keeps both passes in one count list, level pages from 0 and stage pages from 4, so page
// 2 of the stage pass is entry 6. PassTicketBuyBtn sends the same numbers.
bool PassSystemManager::PageOwned(int pass, int page) {
  if (page < 0 || page >= kPages) return false;
  return ShopManager::iPassBuyCount[U(page + (pass == 0 ? 0 : 4))] > 0;
}
// Decides whether the paid attendance side is claimed directly or by way of an ad, and whether it
// counts for the dot and the end of a cycle.
bool PassSystemManager::bNoAds() { return BuffManager::iBuffAdsBuy != 0; }

// ---- Start-up.

void PassSystemManager::AwakeInit_PassSystemData() {
  iTabIndex = 0;
  iLevelPassPageIndex = iStagePassPageIndex = 0;
  // The step counts opened cells: 3 means cells 0 to 2 are reached. It has to be set before the
  // loop below, which uses it to repair the attendance lists.
  iAttendanceStep = Utility::StoredInRange("ATTENDANCE_STEP", iAttendanceStep, 0, kAttendanceCells);
  // Reach for the repair of a damaged list: the record's level may not be loaded yet.
  const int level = std::max(PlayerLevel(), static_cast<int>(DataManager::PLAYER_LEVEL));
  // The order must match enum List, since the same number picks the list here and its key in Info.
  std::vector<int>* lists[kLists] = {&iAttendance_reward_free_get, &iAttendance_reward_paid_get, &iLevel_reward_free_get,
                                     &iLevel_reward_paid_get,      &iStage_reward_free_get,      &iStage_reward_paid_get};
  for (int l = 0; l < kLists; ++l) {
    const ListInfo info = Info(l);
    const size_t n = l < kLvFree ? U(kAttendanceCells) : U(kPassSteps);
    std::vector<int>& flags = *lists[l];
    Serialization<int> s;
    // Three things mark a list as damaged: text that does not parse, a stored value that fails its
    // check, and an entry other than 0 or 1.
    bool damaged = !Serialization<int>::Parse(*info.text, s);
    if (const StoredPropertyInfo* p = DataManager::FindByKey(info.key); p && DataManager::FailsCheck(*p)) damaged = true;
    flags = std::move(s.t);
    if (flags.size() > n) flags.resize(n);  // extra entries belong to no cell
    // A short list, such as that of a new player, is filled up with unclaimed cells. From here on
    // each list has exactly n entries, which the claim code relies on when it writes by index.
    flags.resize(n, 0);
    for (int& f : flags)
      if (f != 0 && f != 1) {
        damaged = true;
        f = 0;
      }
    if (!damaged) continue;
    platform::LogWarn(std::string("Stored ") + info.key + " is damaged; reached cells are taken as claimed");
    // With a step of 3, cells 0 to 2 become claimed and later cells keep what was read. The player
    // may lose an open reward but can't collect one twice.
    for (size_t i = 0; i < n; ++i) {
      const int k = static_cast<int>(i);
      const bool reached = l < kLvFree ? k < iAttendanceStep
                           : l < kStFree ? level >= 10 * (k + 1)
                                         : StageManager::iStageClearIndex >= 15 * (k + 1);
      if (reached) flags[i] = 1;
    }
    // Writing the repaired list back keeps the same damage from being met again at the next start.
    SaveFlags(l);
  }
  // Runs after the lists are loaded, because a full board is reset or kept according to its flags.
  DayChk();
  // Cells learn their place and their manager here; their buttons depend on both. For the two
  // passes the index is the place on the page, not the step.
  for (std::vector<PassSystemSlot*>* v : {&slot_Attendance, &slot_LevelPass, &slot_StagePass})
    for (size_t i = 0; i < v->size(); ++i)
      if (PassSystemSlot* s = (*v)[i]) {
        s->iSlotIndex = static_cast<int>(i);
        s->_PassSystemManager = this;
      }
}

// Refreshes the text in memory and the stored property together, so the two agree after each save.
// Callers change the flags first.
void PassSystemManager::SaveFlags(int list) {
  const std::vector<int>* v[kLists] = {&iAttendance_reward_free_get, &iAttendance_reward_paid_get, &iLevel_reward_free_get,
                                       &iLevel_reward_paid_get,      &iStage_reward_free_get,      &iStage_reward_paid_get};
  const ListInfo info = Info(list);
  *info.text = Serialization<int>(*v[list]).ToJson();
  *info.stored = *info.text;
}

// ---- The day check.

void PassSystemManager::DayChk() {
  // Without a server day nothing changes, and the next call tries again.
  std::optional<platform::DateTime> today = ServerDay();
  if (!today) return;
  Attendance_current_time = *today;
  const std::string stored = DataManager::ATTENDANCE_REWARD_GET_TIME;
  // With no stored day the code falls through, so a new player gets the first cell at once.
  if (!stored.empty()) {
    std::optional<platform::DateTime> last = platform::ParseDateTime(stored);
    if (!last) {
      // Today becomes the stored day; no day is given or taken for the unreadable one.
      platform::LogWarn("Stored ATTENDANCE_REWARD_GET_TIME \"" + stored + "\" is unreadable; today is kept instead");
      // Keeping today means the next different day is counted as usual, instead of the board
      // hanging on a text that can't be read.
      DataManager::ATTENDANCE_REWARD_GET_TIME = platform::FormatDateTime(*today);
      return;
    }
    Attendance_reward_get_time = *last;
    if (last->month == today->month && last->day == today->day) return;
  }
  // Each counted day opens one cell, however many days were missed: a step of 3 becomes 4, which
  // makes cell 3 claimable.
  if (iAttendanceStep < kAttendanceCells) {
    ++iAttendanceStep;
    DataManager::ATTENDANCE_STEP = iAttendanceStep;
  } else if (bAttendanceCycleComplete()) {
    // The reset leaves the step at 0 and the day is stored below, so the first cell of the new
    // round opens on the next counted day.
    AttendanceCycleReset();
  } else {
    // As the stored day stays old, a player who clears the board later today gets the first cell
    // of the new round at the next check, still on the same day.
    return;  // a full board waits for its claims; the day is not used up
  }
  DataManager::ATTENDANCE_REWARD_GET_TIME = platform::FormatDateTime(*today);
}

bool PassSystemManager::bAttendanceCycleComplete() const {
  for (int i = 0; i < kAttendanceCells; ++i) {
    if (!Flag(iAttendance_reward_free_get, i)) return false;
    // Paid sides hold the board back only when ads are bought off. Otherwise a round ends with the
    // free sides, and ad rewards not taken by then are gone.
    if (bNoAds() && !Flag(iAttendance_reward_paid_get, i)) return false;
  }
  return true;
}

void PassSystemManager::AttendanceCycleReset() {
  std::fill(iAttendance_reward_free_get.begin(), iAttendance_reward_free_get.end(), 0);
  std::fill(iAttendance_reward_paid_get.begin(), iAttendance_reward_paid_get.end(), 0);
  // Covers must be put back here, since AttendanceSlotSet leaves the marks and covers of unreached
  // cells as they are.
  for (PassSystemSlot* s : slot_Attendance) {
    if (!s) continue;
    Show(s->obj_FreePassRewardGet, false);
    Show(s->obj_PaidPassRewardGet, false);
    Show(s->obj_FreePassRewardEffect, false);
    Show(s->obj_PaidPassRewardEffect, false);
    Show(s->obj_PassStepDisable, true);
  }
  SaveFlags(kAttPaid);
  iAttendanceStep = 0;
  DataManager::ATTENDANCE_STEP = 0;
  SaveFlags(kAttFree);
}

// ---- Cell views.

void PassSystemManager::AttendanceSlotSet(int _index, bool _awakeflag) {
  if (_index < 0 || U(_index) >= slot_Attendance.size() || !slot_Attendance[U(_index)]) return;
  PassSystemSlot* s = slot_Attendance[U(_index)];
  // This can only switch the dot on. AttendanceDotRecompute is what switches it off after a claim.
  if (_index < iAttendanceStep) {
    const bool free = Flag(iAttendance_reward_free_get, _index), paid = Flag(iAttendance_reward_paid_get, _index);
    Show(s->obj_FreePassRewardGet, free);
    Show(s->obj_FreePassRewardEffect, !free);
    Show(s->obj_PaidPassRewardGet, paid);
    Show(s->obj_PaidPassRewardEffect, !paid);
    if (!free || (!paid && bNoAds())) SetDot(RedDot::kAttendance, true);
    Show(s->obj_PassStepDisable, false);
  }
  // Amounts and numbers depend on the index alone, so they are written only on request. The number
  // shown starts at 1.
  if (_awakeflag) {
    SetText(s->text_FreePassReward, Utility::GetUnitText(std::to_string(AttendanceFree(_index))));
    SetText(s->text_PaidPassReward, Utility::GetUnitText(std::to_string(AttendancePaid(_index))));
    SetText(s->text_step, std::to_string(_index + 1));
  }
}

void PassSystemManager::LevelSlotSet(int _index, bool _pageset) { PassSlotSet(0, _index, _pageset); }
void PassSystemManager::StageSlotSet(int _index, bool _pageset) { PassSlotSet(1, _index, _pageset); }

void PassSystemManager::PassSlotSet(int pass, int _index, bool _pageset) {
  Board b = BoardOf(pass);
  if (_index < 0 || U(_index) >= b.slots->size() || !(*b.slots)[U(_index)]) return;
  PassSystemSlot* s = (*b.slots)[U(_index)];
  // The step is the cell's place plus the steps of the pages before it, so the same slot object
  // stands for another step on each page.
  const int p = *b.page, k = kPageSteps * p + _index;
  // Slots are reused between pages, so an unreached step has to clear the marks and effects left
  // by the page shown before.
  if (!b.reached(k)) {
    Show(s->obj_FreePassRewardGet, false);
    Show(s->obj_PaidPassRewardGet, false);
    Show(s->obj_FreePassRewardEffect, false);
    Show(s->obj_PaidPassRewardEffect, false);
    Show(s->obj_PassStepDisable, true);
  } else {
    const bool free = Flag(*b.free, k), paid = Flag(*b.paid, k);
    Show(s->obj_FreePassRewardGet, free);
    Show(s->obj_FreePassRewardEffect, !free);
    Show(s->obj_PaidPassRewardGet, paid);
    Show(s->obj_PaidPassRewardEffect, !paid);
    // An unclaimed paid side raises the dot only if its page is owned. Only the shown page is seen
    // here; PassNotice judges the whole pass.
    if (!free || (!paid && PageOwned(pass, p))) SetDot(b.dot, true);
    Show(s->obj_PassStepDisable, false);
  }
  if (_pageset) {
    SetText(s->text_FreePassReward, Utility::SetComma(PassFree(k)));
    SetText(s->text_PaidPassReward, Utility::SetComma(PassPaid(k)));
    // Shows the level or clear index the step asks for, with the strides of LevelReached and
    // StageReached: step 2 reads 30 or 45. The three places must change together.
    SetText(s->text_step, std::to_string((pass == 0 ? 10 : 15) * (k + 1)));
  }
}

void PassSystemManager::SlotSet() {
  for (size_t i = 0; i < slot_Attendance.size(); ++i) AttendanceSlotSet(static_cast<int>(i), true);
  for (size_t i = 0; i < slot_LevelPass.size(); ++i) LevelSlotSet(static_cast<int>(i), true);
  for (size_t i = 0; i < slot_StagePass.size(); ++i) StageSlotSet(static_cast<int>(i), true);
}

// ---- Tabs, pages, header.

void PassSystemManager::tabBtn(int _index) {
  if (_index < 0 || _index > kTabStage) return;
  // The tab objects are ordered like the tab numbers. All are hidden first, so exactly one can
  // remain visible.
  for (engine::GameObject* o : obj_PassSystemSlot) Show(o, false);
  if (U(_index) < obj_PassSystemSlot.size()) Show(obj_PassSystemSlot[U(_index)], true);
  iTabIndex = _index;
  if (_index == kTabLevel) PagePassTicketInfoSet(kTabLevel, iLevelPassPageIndex);
  if (_index == kTabStage) PagePassTicketInfoSet(kTabStage, iStagePassPageIndex);
}

void PassSystemManager::PassPageBtn(int _index) {
  if (iTabIndex != kTabLevel && iTabIndex != kTabStage) return;
  if (_index < 0 || _index >= kPages) return;
  // Level and stage tabs follow attendance, so taking 1 off gives the pass number that BoardOf
  // expects.
  const int pass = iTabIndex - 1;
  Board b = BoardOf(pass);
  // The old button is unmarked while the page field still names it. The slots are redrawn only
  // after the field has changed, because PassSlotSet reads the page from there.
  if (U(*b.page) < b.pageBtnEnable->size()) Show((*b.pageBtnEnable)[U(*b.page)], false);
  if (U(_index) < b.pageBtnEnable->size()) Show((*b.pageBtnEnable)[U(_index)], true);
  *b.page = _index;
  for (size_t i = 0; i < b.slots->size(); ++i) PassSlotSet(pass, static_cast<int>(i), true);
  PagePassTicketInfoSet(iTabIndex, _index);
}

void PassSystemManager::PagePassTicketInfoSet(int _tabindex, int _pageindex) {
  if ((_tabindex != kTabLevel && _tabindex != kTabStage) || _pageindex < 0 || _pageindex >= kPages) return;
  const bool level = _tabindex == kTabLevel;
  const auto& rows = level ? sLevelPassTicket_Description : sStagePassTicket_Description;
  std::vector<engine::Text*>& labels = level ? text_LevelPassBuyText : text_StagePassBuyText;
  const size_t p = U(_pageindex);
  // The second label is built from two rows: level page 0 puts its name in brackets and 73,500
  // before the ruby text.
  const std::string texts[4] = {
      rows[0][p],
      std::string("<color=#FFDD00>[") + rows[0][p] + "]</color> 구매시\n최대 <color=#FF4285>" + rows[1][p] +
          "루비</color> 추가 획득!!",
      rows[2][p], rows[3][p]};
  for (size_t i = 0; i < 4 && i < labels.size(); ++i) SetText(labels[i], texts[i]);
  Show(level ? obj_LevelPassBuyDisableBtn : obj_StagePassBuyDisableBtn, PageOwned(level ? 0 : 1, _pageindex));
  // Badges and dot depend on ownership too, so they are worked out again with the ticket info.
  PassNotice(level ? 0 : 1);
}

void PassSystemManager::PassTicketBuyBtn() {
  if (!_ShopManager) return;
  if (iTabIndex == kTabLevel) _ShopManager->PassProductBuyBtn(iLevelPassPageIndex);
  else if (iTabIndex == kTabStage) _ShopManager->PassProductBuyBtn(iStagePassPageIndex + 4);
}

// ---- Buttons and claims.

void PassSystemManager::FreeRewardBtn(int _index) {
  if (iTabIndex == kTabAttendance) AttendanceReward(_index, 0);
  else if (iTabIndex == kTabLevel) LevelReward(_index, 0);
  else if (iTabIndex == kTabStage) StageReward(_index, 0);
}

// On the pass tabs an unowned page ends in a toast. On the attendance tab the paid side goes to an
// ad, or straight to the claim when ads are bought off.
void PassSystemManager::PiadRewardBtn(int _index) {
  if (iTabIndex == kTabLevel || iTabIndex == kTabStage) {
    const int pass = iTabIndex - 1;
    if (!PageOwned(pass, *BoardOf(pass).page)) {
      Toast(kBuyPassText);
      return;
    }
    PassReward(pass, _index, 1);
    return;
  }
  if (iTabIndex != kTabAttendance) return;
  if (!bNoAds()) {
    AdsTry(_index);
    return;
  }
  AttendanceReward(_index, 1);
}

void PassSystemManager::AttendanceReward(int _index, int _paid) {
  // Only a reached, unclaimed side pays, whatever the covers on screen show.
  if (_index < 0 || _index >= kAttendanceCells || _index >= iAttendanceStep) return;
  std::vector<int>& flags = _paid ? iAttendance_reward_paid_get : iAttendance_reward_free_get;
  // The flag is the guard against a second payment, so two quick presses pay once.
  if (Flag(flags, _index)) return;
  MarkClaimed(U(_index) < slot_Attendance.size() ? slot_Attendance[U(_index)] : nullptr, _paid != 0);
  // The flag is set and saved before the payment, so a stop between the two can't leave a paid
  // cell open for another claim.
  flags[U(_index)] = 1;
  SaveFlags(_paid ? kAttPaid : kAttFree);
  Pay(_paid ? AttendancePaid(_index) : AttendanceFree(_index));
  // Comes after the payment, because it clears the flags and the step this claim was checked
  // against. The dot is then worked out from the new state and goes off after a reset.
  if (iAttendanceStep >= kAttendanceCells && bAttendanceCycleComplete()) AttendanceCycleReset();
  AttendanceDotRecompute();
}

void PassSystemManager::LevelReward(int _index, int _paid) { PassReward(0, _index, _paid); }
void PassSystemManager::StageReward(int _index, int _paid) { PassReward(1, _index, _paid); }

void PassSystemManager::PassReward(int pass, int _index, int _paid) {
  if (_index < 0 || _index >= kPageSteps) return;
  Board b = BoardOf(pass);
  const int p = *b.page, k = kPageSteps * p + _index;
  // Tested here as well as in PiadRewardBtn, since LevelReward and StageReward reach this code
  // without passing through that button.
  if (_paid && !PageOwned(pass, p)) {
    Toast(kBuyPassText);
    return;
  }
  if (!b.reached(k)) return;
  std::vector<int>& flags = _paid ? *b.paid : *b.free;
  if (Flag(flags, k)) return;
  MarkClaimed(U(_index) < b.slots->size() ? (*b.slots)[U(_index)] : nullptr, _paid != 0);
  flags[U(k)] = 1;
  SaveFlags(_paid ? b.paidList : b.freeList);
  Pay(_paid ? PassPaid(k) : PassFree(k));
  // Works out the whole pass again, as this may have been the last open reward of its page or of
  // all pages.
  PassNotice(pass);
}

// Here the index is the pass, not a cell. It collects the current page only; rewards on other
// pages stay open and keep their badges.
void PassSystemManager::AllReceiveBtn(int _index) {
  if (_index != 0 && _index != 1) return;
  Board b = BoardOf(_index);
  const int p = *b.page;
  const bool owned = PageOwned(_index, p);
  long long freeTotal = 0, paidTotal = 0;
  for (int j = 0; j < kPageSteps; ++j) {
    const int k = kPageSteps * p + j;
    if (!b.reached(k)) continue;
    PassSystemSlot* s = U(j) < b.slots->size() ? (*b.slots)[U(j)] : nullptr;
    if (!Flag(*b.free, k)) {
      MarkClaimed(s, false);
      (*b.free)[U(k)] = 1;
      freeTotal += PassFree(k);
    }
    // Paid sides of a page that is not owned are passed over without a toast, so the free ones can
    // still be collected.
    if (owned && !Flag(*b.paid, k)) {
      MarkClaimed(s, true);
      (*b.paid)[U(k)] = 1;
      paidTotal += PassPaid(k);
    }
  }
  // The totals also tell whether a list changed, which holds as long as each step's amount is
  // above 0. With nothing to collect, no popup opens.
  if (freeTotal == 0 && paidTotal == 0) return;
  if (freeTotal > 0) SaveFlags(b.freeList);
  if (paidTotal > 0) SaveFlags(b.paidList);
  // One payment for both sides gives one popup, after both lists have been saved.
  Pay(freeTotal + paidTotal);
  PassNotice(_index);
}

void PassSystemManager::Pay(long long amount) {
  if (_RewardManager) _RewardManager->RewardPopUpSet(102, std::to_string(amount), 0);
}

// ---- The attendance ad.

void PassSystemManager::AdsTry(int _index) {
  GlobalToast* g = GlobalToast::instance;
  // A request made while another ad is running is dropped, not queued.
  if (!g || g->ShowRewardAds || g->bAdsBusy()) return;
  // No ad for a side that could not pay.
  if (_index < 0 || _index >= iAttendanceStep || _index >= kAttendanceCells || Flag(iAttendance_reward_paid_get, _index))
    return;
  // The gateway's waiter outlives this screen; find the manager again when the ad ends, and
  // claim the cell asked for whatever tab is shown by then.
  g->RewardedAdsRequest(_index, [](bool success, int index) {
    if (auto* m = engine::FindObjectOfType<PassSystemManager>()) m->cou_WaitReward(index, success);
  });
}

void PassSystemManager::cou_WaitReward(int _index, bool _success) {
  // The claim passes all checks of AttendanceReward again, so a cell claimed, or a board reset,
  // while the ad ran pays nothing.
  if (_success) AttendanceReward(_index, 1);
  if (_MissionManager) _MissionManager->MissionCondtionApply(1, 5, 1);
}

// ---- Notices.

void PassSystemManager::SetDot(int index, bool on) {
  if (_UIManager) _UIManager->NoticeSet(index, on);
}

void PassSystemManager::Toast(const std::string& text) { view::Toast(text); }

// Goes through the opened cells until one has something to collect and sets the dot either way.
// With a step of 0 the dot goes off.
void PassSystemManager::AttendanceDotRecompute() {
  bool on = false;
  for (int i = 0; i < iAttendanceStep && i < kAttendanceCells && !on; ++i)
    on = !Flag(iAttendance_reward_free_get, i) || (bNoAds() && !Flag(iAttendance_reward_paid_get, i));
  SetDot(RedDot::kAttendance, on);
}

// Only raises the dot and never clears it, unlike AttendanceDotRecompute.
void PassSystemManager::AttentionNoticeSet() {
  for (int i = 0; i < iAttendanceStep && i < kAttendanceCells; ++i)
    if (!Flag(iAttendance_reward_free_get, i) || (bNoAds() && !Flag(iAttendance_reward_paid_get, i))) {
      SetDot(RedDot::kAttendance, true);
      return;
    }
}

void PassSystemManager::LevelPassNotice() { PassNotice(0); }
void PassSystemManager::StagePassNotice() { PassNotice(1); }

// Sets the badge of each page and the pass's dot from the flags alone, so it is right whichever
// page or tab is shown.
void PassSystemManager::PassNotice(int pass) {
  Board b = BoardOf(pass);
  std::array<bool, kPages> marked{};
  // The walk ends at the last step: levels and clears past the board read no flag beyond it.
  for (int k = 0; k < kPassSteps && b.reached(k); ++k) {
    const int p = k / kPageSteps;
    if (!Flag(*b.free, k) || (PageOwned(pass, p) && !Flag(*b.paid, k))) marked[U(p)] = true;
  }
  bool any = false;
  for (int p = 0; p < kPages; ++p) {
    any = any || marked[U(p)];
    // Badges are switched off as well as on, which clears the mark of a page that was just
    // emptied.
    if (U(p) < b.badges->size()) Show((*b.badges)[U(p)], marked[U(p)]);
  }
  SetDot(b.dot, any);
}

// ---- The screen.

void PassSystemManager::PassScreenOpen() {
  if (obj_PassScreen) obj_PassScreen->SetActive(true);
  // The first opening sets the dots from the stored claims; later ones rely on the claims and
  // redraws to keep them current.
  if (!bNoticesDone_) {
    bNoticesDone_ = true;
    AttentionNoticeSet();
    LevelPassNotice();
    StagePassNotice();
  }
  // The day check comes before the cells are drawn, so a cell opened today shows as open at once.
  // The tab comes last and brings back the one used before, with its ticket info.
  DayChk();
  SlotSet();
  tabBtn(iTabIndex);
}

void PassSystemManager::PassScreenClose() {
  if (obj_PassScreen) obj_PassScreen->SetActive(false);
}

// ---- Cell.

void PassSystemSlot::FreePassRewardBtn() {
  // The cell passes on only its index; the manager picks the reward from the tab and page that are
  // open.
  if (_PassSystemManager) _PassSystemManager->FreeRewardBtn(iSlotIndex);
}

void PassSystemSlot::PaidPassRewardBtn() {
  if (_PassSystemManager) _PassSystemManager->PiadRewardBtn(iSlotIndex);
}
