// The rules every dungeon shares: tickets and their daily refill, ad entries, entry gates, the
// charge of a won battle or a sweep, the common battle end, the tabs, hand pointers and the
// unlock notices.
#include "battle/DungeonManager.h"

#include <algorithm>
#include <string>

#include "battle/BossController.h"
#include "battle/BuffManager.h"
#include "battle/EnemyContainer.h"
#include "battle/SkillManager.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "growth/DragonAltarManager.h"
#include "mainscreen/UIManager.h"
#include "online/BackendErrorRule.h"
#include "platform/GameService.h"
#include "platform/Log.h"
#include "ui/GlobalToast.h"
#include "ui/Style.h"
#include "ui/ViewSteps.h"

namespace {

using view::Show;
using view::Toast;

using view::SetText;



const IntProperty& TicketKey(int i) {
  // The order is the ticket index order, shared with iDungeonTicket. The index is not checked
  // here; SaveTicket tests it with TicketIndex first.
  static const IntProperty* keys[4] = {&DataManager::ADVENTURE_DUNGEON_TICKET, &DataManager::DRAGON_DUNGEON_TICKET,
                                       &DataManager::DRAGONKINGSROOM_TICKET, &DataManager::MOUNTAINDESTROYD_TICKET};
  return *keys[i];
}

const IntProperty& AdsEnterKey(int i) {
  static const IntProperty* keys[4] = {&DataManager::ADVENTURE_DUNGEON_ADS_ENTER, &DataManager::DRAGON_DUNGEON_ADS_ENTER,
                                       &DataManager::DRAGONKINGSROOM_ADS_ENTER, &DataManager::MOUNTAINDESTROYD_ADS_ENTER};
  return *keys[i];
}

bool TicketIndex(int i) { return i >= 0 && i < DungeonManager::kTickets; }

// A stored value held to its range before any table is indexed with it; logged when not.
void ClampInto(const char* name, int& v, int lo, int hi) {
  if (v >= lo && v <= hi) return;
  // Only one bound can be broken at this point, so the nearer one is the replacement: 12 in a
  // range of 0..9 becomes 9, and -3 becomes 0.
  const int c = v < lo ? lo : hi;
  platform::LogWarn(std::string("Dungeon value ") + name + " = " + std::to_string(v) + " is out of range; " +
                    std::to_string(c) + " is used");
  v = c;
}

// As an upper bound this lets through every int, so values clamped to it are corrected only when
// negative.
constexpr int kIntMax = 0x7fffffff;

}  // namespace

// ---- Lifecycle.

void DungeonManager::Awake() {
  if (!instance) instance = this;
}

void DungeonManager::OnDestroy() {
  // A second manager never took over the pointer in Awake, so destroying it must not clear the
  // first one's registration.
  if (instance == this) instance = nullptr;
}

void DungeonManager::AwakeInit_DungeonData() {
  // Clamping comes first because the steps after it work from the stored values, and a damaged one
  // could index outside a table.
  ClampStoredDungeonValues();
  AdventureUISet();
  TicketDayChk();
}

void DungeonManager::ClampStoredDungeonValues() {
  ClampInto("iAdventureSelectStage", iAdventureSelectStage, 0, kMaps - 1);
  ClampInto("iAdventureSelectChapter", iAdventureSelectChapter, 0, kDifficulties - 1);
  ClampInto("iAdventureClearChapter", iAdventureClearChapter, 0, kDifficulties - 1);
  // This counts cleared maps, so kMaps itself is allowed, unlike the selected map above. A stored
  // 12 on EASY becomes 10 here and then 9 in the check below, which relies on the chapter having
  // been clamped already.
  ClampInto("iAdventureClearStage", iAdventureClearStage, 0, kMaps);
  // 10 maps cleared exists only on HELL, where everything is cleared.
  if (iAdventureClearStage == kMaps && iAdventureClearChapter != kDifficulties - 1) {
    platform::LogWarn("Dungeon value iAdventureClearStage = 10 below HELL; 9 is used");
    iAdventureClearStage = kMaps - 1;
  }
  // Day 0 is kept as valid: it equals no calendar day, so the first successful time check refills
  // everything.
  ClampInto("iDungeonTicketDay", iDungeonTicketDay, 0, 31);
  for (int i = 0; i < kTickets; ++i) {
    ClampInto("iDungeonTicket", iDungeonTicket[static_cast<size_t>(i)], 0, kIntMax);
    ClampInto("iDungeonAdsEnter", iDungeonAdsEnter[static_cast<size_t>(i)], 0, kIntMax);
  }
  ClampInto("iDragonDungeonClearStage", iDragonDungeonClearStage, 0, kIntMax);
  ClampInto("iDragonKingsRoomSelectStage", iDragonKingsRoomSelectStage, 0, kIntMax);
  ClampInto("iDragonKingsRoomClearStage", iDragonKingsRoomClearStage, 0, kIntMax);
  ClampInto("iMountainDestroydClearStage", iMountainDestroydClearStage, 0, kIntMax);
  ClampInto("iMountainRewardGetIndex", iMountainRewardGetIndex, 0, kIntMax);
  ClampInto("iTrainingGroundClearStage", iTrainingGroundClearStage, 0, kIntMax);
}

void DungeonManager::SaveTicket(int index) {
  if (TicketIndex(index)) TicketKey(index) = iDungeonTicket[static_cast<size_t>(index)];
}

void DungeonManager::SaveAdsEnter(int index) {
  if (TicketIndex(index)) AdsEnterKey(index) = iDungeonAdsEnter[static_cast<size_t>(index)];
}

// ---- Screen shown / hidden.

void DungeonManager::OnScreenShown() {
  AdventureLevelLockSet();
  TicketDayChk();
  DungeonPopUpSet();
}

void DungeonManager::OnScreenHidden() { TutorialHandPointDisable(); }

// ---- Daily refill.

void DungeonManager::TicketDayChk() {
  // The day comes from the server, not the device clock. When the call fails, no count changes and
  // the error goes to the shared rule.
  platform::ServiceResult r = platform::Service().ServerTime();
  if (!r.IsSuccess()) {
    platform::LogDebug("TicketDayChk Error Message : " + BackendErrorRule::ShownText(r.message));
    BackendErrorRule::Apply("TicketDayChk", r);
  } else {
    // The field is converted only once the body is known to be an object that holds it as a
    // string; a reply of another shape ends in the bad time branch below.
    const std::string utc = r.body.is_object() && r.body.contains("utcTime") && r.body["utcTime"].is_string()
                                ? r.body["utcTime"].get<std::string>()
                                : std::string();
    std::optional<platform::DateTime> t = platform::ServiceTimeToLocal(utc);
    std::optional<platform::MonthDay> md = platform::ServiceLocalMonthDay(utc);
    if (!t || !md || md->day < 1 || md->day > 31) {
      platform::LogDebug("TicketDayChk Error Message : bad server time");
      BackendErrorRule::Apply("TicketDayChk", platform::ServiceResult::Fail(std::nullopt, "bad server time"));
    } else {
      // The time is kept on every good reply, even when the day has not changed.
      datetime_TicketTime = *t;
      // Only the day of the month is compared.
      if (md->day != iDungeonTicketDay) {
        // The new day is remembered and stored along with the refill, so later checks on the same
        // day leave spent tickets and used ad entries alone.
        iDungeonTicketDay = md->day;
        DataManager::DUNGEON_TICKET_DAY = iDungeonTicketDay;
        for (int i = 0; i < kTickets; ++i) {
          const auto k = static_cast<size_t>(i);
          iDungeonAdsEnter[k] = 0;
          SaveAdsEnter(i);
          // The refill tops up and does not add: with a maximum of 6, 2 tickets become 6, while 9
          // stay 9 and need no store.
          if (iDungeonTicket[k] < iDungeonMaxTicket[k]) {
            iDungeonTicket[k] = iDungeonMaxTicket[k];
            SaveTicket(i);
          }
        }
      }
    }
  }
  // The labels are redrawn on every path, failures included, so they show the counts held in
  // memory.
  DungeonTicketLabelsSet();
}

void DungeonManager::DungeonTicketLabelsSet() {
  for (int i = 0; i < kTickets; ++i) {
    const auto k = static_cast<size_t>(i);
    if (iDungeonTicket[k] <= 0) {
      // The mode objects are switched only when the ticket text is missing or still shows the
      // other mode; the label itself is rewritten either way, because the count can change within
      // one mode.
      if (!obj_DungeonTicketText[k] || obj_DungeonTicketText[k]->activeSelf()) DungeonTicketBtnSet(i, false);
      TicketLabelSet(i);
    } else {
      if (!obj_DungeonTicketText[k] || !obj_DungeonTicketText[k]->activeSelf()) DungeonTicketBtnSet(i, true);
      TicketLabelSet(i);
    }
  }
}

// The label of the mode shown: tickets "n/max", or ad entries left "n/limit" (never below 0).
void DungeonManager::TicketLabelSet(int index) {
  if (!TicketIndex(index)) return;
  const auto k = static_cast<size_t>(index);
  if (iDungeonTicket[k] <= 0) {
    // With a limit of 2 and 1 entry used the label reads "1/2"; with 3 used it reads "0/2".
    const int left = std::max(0, iDungeonAdsEnterLimit[k] - iDungeonAdsEnter[k]);
    SetText(text_DungeonAdsEnter[k], std::to_string(left) + "/" + std::to_string(iDungeonAdsEnterLimit[k]));
  } else {
    SetText(text_DungeonTicket[k], std::to_string(iDungeonTicket[k]) + "/" + std::to_string(iDungeonMaxTicket[k]));
  }
}

void DungeonManager::DungeonTicketBtnSet(int index, bool enable) {
  if (!TicketIndex(index)) return;
  const auto k = static_cast<size_t>(index);
  // The two groups of three are exact opposites, so ticket mode and ad mode are never shown
  // together for one dungeon.
  Show(obj_DungeonTicketText[k], enable);
  Show(obj_DungeonEnterText[k], enable);
  Show(obj_DungeonSweepEnterText[k], enable);
  Show(obj_DungeonAdsTicketText[k], !enable);
  Show(obj_DungeonAdsEnterText[k], !enable);
  Show(obj_DungeonSweepAdsEnterText[k], !enable);
  // The ad label is written here as well, because DungeonCharge switches modes by this call alone
  // when the last ticket goes, without TicketLabelSet.
  if (!enable) {
    const int left = std::max(0, iDungeonAdsEnterLimit[k] - iDungeonAdsEnter[k]);
    SetText(text_DungeonAdsEnter[k], std::to_string(left) + "/" + std::to_string(iDungeonAdsEnterLimit[k]));
  }
}

// ---- Lock covers and best scores.

void DungeonManager::DungeonPopUpSet() {
  const int c = StageManager::iStageClearIndex;
  // The order is that of the lock index (room, training, mountain, nest), not of the ticket index,
  // and must match the lock and score object arrays.
  const int best[4] = {iDragonKingsRoomClearStage, iTrainingGroundClearStage, iMountainDestroydClearStage,
                       iDragonDungeonClearStage};
  for (int i = 0; i < kLocks; ++i) {
    const auto k = static_cast<size_t>(i);
    // Covers are only taken away here, never put back, so a cover stays as it was built until the
    // stage limit is reached.
    if (c >= iDungeonEnterStageLimit[k]) Show(obj_DungeonBtnLock[k], false);
    // A best of 0 means nothing has been cleared yet, and the score badge is left untouched.
    if (best[i] > 0) {
      Show(obj_DungeonBsetScoreBG[k], true);
      SetText(text_DungeonBestScore[k], "최고 단계 : " + std::to_string(best[i]));
    }
  }
}

// ---- Entry gates.

void DungeonManager::DungeonEnterBtn(int index) {
  const int c = StageManager::iStageClearIndex;
  struct Gate { int stages; const char* refused; };
  // The gates are indexed by battle number, while iDungeonEnterStageLimit holds the same four
  // limits by lock index: the nest's 500 is entry 1 here and entry 3 there. A changed limit has to
  // be changed in both, and in the message text.
  static const Gate gates[5] = {{0, ""},
                                {500, "500 스테이지 클리어 후 도전 가능"},
                                {50, "50 스테이지 클리어 후 도전 가능"},
                                {100, "100 스테이지 클리어 후 도전 가능"},
                                {200, "200 스테이지 클리어 후 도전 가능"}};
  if (index < 0 || index > 4) return;
  // The adventure has no stage gate here, so it leaves before the check and before the hand
  // pointers are hidden.
  if (index == 0) {
    AdventureBattleBtn();
    return;
  }
  // Reaching the limit exactly is enough: 50 cleared stages open the room, 49 show the message and
  // keep the hand pointer.
  if (c < gates[index].stages) {
    Toast(std::string(gates[index].refused));
    return;
  }
  TutorialHandPointDisable();
  switch (index) {
    case 1: DragonPopUpBtn(); break;
    case 2: DragonKingsRoomStagePopUpSet(); break;
    case 3: MountainPopUpBtn(); break;
    case 4: TrainingGroundBattleBtn(); break;
    default: break;
  }
}

// ---- Ad entries.

bool DungeonManager::DungeonAdsEnterTry(int index) {
  if (!TicketIndex(index)) return false;
  const auto k = static_cast<size_t>(index);
  return iDungeonAdsEnter[k] < iDungeonAdsEnterLimit[k];
}

void DungeonManager::AdsTry(int index) {
  if (index < 0 || index > 7) return;
  // The no-ads purchase grants at once, still using one of the day's entries.
  if (BuffManager::iBuffAdsBuy > 0) {
    // Going through the same ending as a watched ad keeps the daily limit and the running fight
    // check in force for buyers too.
    cou_WaitReward(index, true);
    return;
  }
  GlobalToast* g = GlobalToast::instance;
  if (!g || g->bAdsBusy() || g->ShowRewardAds) return;  // one request at a time
  g->RewardedAdsRequest(index, [](bool success, int slot) {
    // The manager is read from the static pointer when the ad ends, so a result that arrives after
    // it was destroyed is dropped.
    if (instance) instance->cou_WaitReward(slot, success);
  });
}

void DungeonManager::SetAdsEnterMark(int ticket) {
  bAdsEnterFlag = true;
  // Flag and ticket are set as a pair; DungeonCharge and BattleClear act on the mark only when
  // both fit.
  iAdsEnterTicket = ticket;
}

void DungeonManager::cou_WaitReward(int index, bool success) {
  if (!success || index < 0 || index > 7) return;
  // Even actions are battles and odd ones sweeps. A sweep is not held back by a running fight.
  const bool battle = index % 2 == 0;
  // A battle whose ad ends while another fight runs (an automatic boss) starts nothing.
  if (battle && StageManager::bDungeonChallengeFlag()) {
    Toast(6);
    return;
  }
  // Ticket index of the action's dungeon: 0, 1 adventure; 2, 3 nest; 4, 5 room; 6, 7 mountain.
  static constexpr int kTicketOfAction[8] = {0, 0, 1, 1, 2, 2, 3, 3};
  // Action 5, for example, gives ticket 2: a sweep of the room.
  const int ticket = kTicketOfAction[index];
  // The day's limit holds even when the ad ended after the last entry was used elsewhere.
  if (!DungeonAdsEnterTry(ticket)) {
    Toast(8);
    return;
  }
  // The mark has to be in place before the action starts, so that a charge made during a sweep
  // already finds it; a battle carries it until it is won or lost.
  SetAdsEnterMark(ticket);
  switch (index) {
    case 0: AdventureBattle(); break;
    case 1: AdventureSweepTry(1); break;
    case 2: DragonBattle(); break;
    case 3: DragonSweepTry(1); break;
    case 4: DragonKingsBattle(); break;
    case 5: DragonKingsRoomSweepTry(1); break;
    case 6: MountainDestryedBattle(); break;
    case 7: MountainSweepTry(1); break;
    default: break;
  }
}

// ---- Charge.

void DungeonManager::DungeonCharge(int ticket, int count, bool redrawAds, bool redrawTicket) {
  if (!TicketIndex(ticket)) return;
  const auto k = static_cast<size_t>(ticket);
  // The ad mark charges only the dungeon it was granted for.
  if (bAdsEnterFlag && iAdsEnterTicket == ticket) {
    // One granted ad is worth one entry, so the count is ignored on this path and no ticket is
    // spent.
    iDungeonAdsEnter[k] += 1;
    SaveAdsEnter(ticket);
    if (redrawAds) {
      const int left = std::max(0, iDungeonAdsEnterLimit[k] - iDungeonAdsEnter[k]);
      SetText(text_DungeonAdsEnter[k], std::to_string(left) + "/" + std::to_string(iDungeonAdsEnterLimit[k]));
    }
    bAdsEnterFlag = false;
    // The mark is used up here, so a second charge of the same dungeon goes to the tickets.
    iAdsEnterTicket = -1;
    return;
  }
  // A negative count is taken as 0, so a charge can never add tickets, and the balance stops at 0:
  // 2 tickets less a count of 3 leaves 0.
  iDungeonTicket[k] = std::max(0, iDungeonTicket[k] - std::max(0, count));
  SaveTicket(ticket);
  if (redrawTicket)
    SetText(text_DungeonTicket[k], std::to_string(iDungeonTicket[k]) + "/" + std::to_string(iDungeonMaxTicket[k]));
  // The switch to ad mode happens even when the caller asked for no ticket redraw, since the entry
  // buttons change with it.
  if (iDungeonTicket[k] <= 0) DungeonTicketBtnSet(ticket, false);
}

// ---- Battle end.

void DungeonManager::BattleClear(int _battletype, bool _success) {
  if (_battletype < 0 || _battletype > 4) return;
  iBattleClear = _battletype;
  bBattleClearSuccess = _success;
  // A lost or abandoned fight drops its own ad mark: it charges nothing, now or later.
  static constexpr int kTicketOfBattle[5] = {0, 1, 2, 3, -1};
  // A win keeps the mark, as the charge of the won battle still needs it to take an ad entry in
  // place of a ticket.
  if (!_success && bAdsEnterFlag && iAdsEnterTicket == kTicketOfBattle[_battletype]) {
    bAdsEnterFlag = false;
    iAdsEnterTicket = -1;
  }
  if (SkillManager::bSkill_04_SturnFlag) SkillManager::bSkill_04_SturnFlag = false;
  // The linked manager is preferred and the global instance is the fallback; with neither, the
  // enemies and skills below are still cleared.
  if (StageManager* sm = _StageManager ? _StageManager : StageManager::instance) {
    switch (_battletype) {
      case 0: sm->AdventureMapSet(false, _success); break;
      case 1: sm->DragonMapSet(false, _success); break;
      case 2: sm->DragonKingsRoomMapSet(false, _success); break;
      case 3: sm->MountainDestroydMapSet(false, _success); break;
      case 4: sm->TrainingGroundMapSet(false, _success); break;
      default: break;
    }
    sm->BossChallengeClear(false);
  }
  if (EnemyContainer* c = _EnemyContainer ? _EnemyContainer : EnemyContainer::instance) c->EnemyClear();
  if (_SkillManager) _SkillManager->SkillAllStopClear();
}

// ---- Tabs and hand pointers.

void DungeonManager::TabSlotBtn(int index) {
  if (index < 0 || index > 1) return;
  // The old tab is hidden before the index moves, while it still names that tab. Choosing the
  // current tab hides it and shows it again.
  Show(obj_TabSlot[static_cast<size_t>(iTabSlotIndex)], false);
  iTabSlotIndex = index;
  Show(obj_TabSlot[static_cast<size_t>(index)], true);
  TutorialHandPointDisable();
}

void DungeonManager::TutorialHandPointDisable() {
  // The flag spares a walk over the pointers when none was raised. Only HandPointShow sets it, so
  // a pointer shown in some other way would not be hidden here.
  if (!bTutorialdHandPointActive) return;
  for (engine::GameObject* p : obj_TutorialHandPoint)
    if (p && p->activeSelf()) p->SetActive(false);
  bTutorialdHandPointActive = false;
}

void DungeonManager::HandPointShow(int index) {
  if (index < 0 || index >= kHandPoints) return;
  Show(obj_TutorialHandPoint[static_cast<size_t>(index)], true);
  bTutorialdHandPointActive = true;
}

// ---- Unlock notices.

int DungeonManager::iAdventureEnterLevel(int level) {
  // Limits are matched exactly, so a notice belongs to the moment a level is reached: 40 returns
  // 2, for map 2, while 41 returns 0. The result is the map number from 1, and 0 means that
  // nothing opens.
  if (level > iAdventureEnterLevelLimit.back()) return 0;
  for (size_t i = 0; i < iAdventureEnterLevelLimit.size(); ++i)
    if (iAdventureEnterLevelLimit[i] == level) return static_cast<int>(i) + 1;
  return 0;
}

int DungeonManager::iDungeonEnterStage(int stage) {
  // 500 is the highest entry of the limit table, so this only saves a search. A match returns the
  // lock index plus one: 100 stages give 3, the mountain at lock index 2.
  if (stage > 500) return 0;
  for (size_t i = 0; i < iDungeonEnterStageLimit.size(); ++i)
    if (iDungeonEnterStageLimit[i] == stage) return static_cast<int>(i) + 1;
  return 0;
}

void DungeonManager::ObjPoolIndexSort(int index) {
  if (index < 0 || index >= kNotices) return;
  // Duplicates are not filtered out: a notice queued twice takes two places in the list.
  list_ObjPoolIndex.push_back(index);
  ObjPoolSet();
}

void DungeonManager::ObjPoolSet() {
  // Banner i always mirrors entry i of the list. Entries beyond the number of banners stay queued
  // and appear as earlier ones are removed.
  const size_t n = list_ObjPoolIndex.size();
  for (size_t i = 0; i < obj_ObjPool.size(); ++i) {
    if (i < n) {
      const int notice = list_ObjPoolIndex[i];
      // The text list is checked separately because it may be shorter than the banner list; the
      // banner is then shown without new text.
      if (i < text_ObjPool.size() && notice >= 0 && notice < kNotices)
        SetText(text_ObjPool[i], sObjPoolDescription[static_cast<size_t>(notice)]);
      Show(obj_ObjPool[i], true);
    } else {
      Show(obj_ObjPool[i], false);
    }
  }
}

void DungeonManager::ObjPoolActiveBtn(int index) {
  if (index < 0 || index >= static_cast<int>(list_ObjPoolIndex.size())) return;
  // The index is a banner position, not a notice number. The notice is copied out before the
  // erase, which moves the later entries forward and would leave another one at this position.
  const int notice = list_ObjPoolIndex[static_cast<size_t>(index)];
  list_ObjPoolIndex.erase(list_ObjPoolIndex.begin() + index);
  ObjPoolActive(notice);
  ObjPoolSet();
}

void DungeonManager::ObjPoolHideBtn(int index) {
  if (index < 0 || index >= static_cast<int>(list_ObjPoolIndex.size())) return;
  // Dismissing drops the entry without opening its screen; the redraw then closes the gap.
  list_ObjPoolIndex.erase(list_ObjPoolIndex.begin() + index);
  ObjPoolSet();
}

void DungeonManager::ObjPoolActive(int index) {
  if (index < 0 || index >= kNotices) return;
  // The altar has a screen of its own, so this notice touches neither the dungeon tabs nor the
  // hand pointers.
  if (index == 4) {
    if (_DragonAltarManager && _DragonAltarManager->obj_DragonAltarScreen) _DragonAltarManager->DragonAltarScreenOpen();
    return;
  }
  // Dungeon notices 0..3 open tab 1 and map notices 5..14 open tab 0. This must come before the
  // pointer is shown, because TabSlotBtn hides the active pointers.
  TabSlotBtn(index < 4 ? 1 : 0);
  // The altar has no hand pointer, so the numbers after it move down by one: notice 5 uses pointer
  // 4, and notice 14 uses pointer 13, the last one.
  HandPointShow(index < 4 ? index : index - 1);
  Show(obj_DungeonScreen, true);
}
