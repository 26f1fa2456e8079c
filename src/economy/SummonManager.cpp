/*
 * Runs the summon screen, where batches of equipment or artifacts are drawn for rubies, for a
 * rewarded ad or for free once in the tutorial. A button tests price, limit and cooldown, then
 * starts a coroutine that tests the price again, charges, and deals the batch item by item,
 * granting each item as its card is set. Progress is kept in members, so closing the screen can
 * stop the coroutine and grant the rest at once. bEquipSummonComplete and bArtifactSummonComplete
 * are true while a batch is running, despite their names. In auto mode the coroutine loops until
 * it is switched off or cannot start another batch.
 */
#include "economy/SummonManager.h"

#include <algorithm>
#include <climits>

#include "battle/BuffManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/Utility.h"
#include "economy/MissionManager.h"
#include "economy/ProbabilityTableManager.h"
#include "economy/QuestManager.h"
#include "economy/ServiceErrorRule.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "growth/ArtifactManager.h"
#include "growth/InventoryManager.h"
#include "mainscreen/UIManager.h"
#include "platform/Device.h"
#include "platform/GameService.h"
#include "platform/Log.h"
#include "ui/GlobalToast.h"
#include "ui/SoundManager.h"
#include "ui/ViewSteps.h"
#include "ui/Widgets.h"

using platform::BigInteger;
using platform::DateTime;

namespace {

using view::Toast;

// A negative index becomes a huge value, so a test such as U(i) < size() rejects it together with
// indexes that are too large.
size_t U(int i) { return static_cast<size_t>(i); }

using view::Show;
bool Open(const engine::GameObject* o) { return o && o->activeSelf(); }


// Without a CharacterInfo the balance reads as 0, so any positive price counts as too high.
BigInteger Ruby() { return CharacterInfo::instance ? CharacterInfo::instance->CurrentRuby() : BigInteger(0); }
void TakeRuby(int amount) {
  if (CharacterInfo* info = CharacterInfo::instance; info && amount > 0)
    info->CurrentRuby(info->CurrentRuby() - BigInteger(amount));
}

void SummonSound() {
  if (SoundManager* s = SoundManager::instance; s && s->SummonSound01) s->SoundSfxPlay(s->SummonSound01);
}

// These tables map an equipment kind (0 to 2) to its saved properties; kTutorialGacha below is
// indexed by the tutorial flag instead.
const IntProperty* const kAdsCount[3] = {&DataManager::SUMMON_ADS_GACHA_COUNT_1, &DataManager::SUMMON_ADS_GACHA_COUNT_2,
                                         &DataManager::SUMMON_ADS_GACHA_COUNT_3};
const IntProperty* const kAdsMonth[3] = {&DataManager::SUMMON_ADS_GACHA_MONTH_1, &DataManager::SUMMON_ADS_GACHA_MONTH_2,
                                         &DataManager::SUMMON_ADS_GACHA_MONTH_3};
const IntProperty* const kAdsDay[3] = {&DataManager::SUMMON_ADS_GACHA_DAY_1, &DataManager::SUMMON_ADS_GACHA_DAY_2,
                                       &DataManager::SUMMON_ADS_GACHA_DAY_3};
const TextProperty* const kAdsTime[3] = {&DataManager::SUMMON_ADS_GACHA_TIME_01, &DataManager::SUMMON_ADS_GACHA_TIME_02,
                                         &DataManager::SUMMON_ADS_GACHA_TIME_03};
const IntProperty* const kTutorialGacha[4] = {&DataManager::TUTORIAL_GACHA_GET_01, &DataManager::TUTORIAL_GACHA_GET_02,
                                              &DataManager::TUTORIAL_GACHA_GET_03, &DataManager::TUTORIAL_GACHA_GET_04};

// Free tutorial batches: (flag, tutorial step, label pair) of the 33-item summon of each kind.
struct FreeBatch {
  int flag, step, pair;
};
// The position here is the equipment kind, which is not always the flag: kind 2 uses flag 3,
// because flag 2 belongs to the artifact batch. The label pair differs from the flag in the same
// two places.
constexpr FreeBatch kEquipFree[3] = {{0, 7, 0}, {1, 9, 1}, {3, 11, 2}};
constexpr FreeBatch kArtifactFree = {2, 10, 3};

// An equipment index is kind * 10 + size, with both from 0 to 2. So 12 is kind 1, size 2, while 13
// is rejected because its last digit is 3.
bool IsEquipIndex(int i) { return i >= 0 && i < 30 && i % 10 <= 2; }

}  // namespace

// ---- Mappings.

int SummonManager::iSummonItemType(int _index) {
  if (_index >= 0 && _index <= 2) return 0;
  if (_index >= 10 && _index <= 12) return 1;
  if (_index >= 20 && _index <= 22) return 2;
  return 0;
}

int SummonManager::iEquipSummonCountIndex(int _index) { return IsEquipIndex(_index) ? _index % 10 : 0; }

int SummonManager::iEquipSummonLevel(int _index) const {
  return _ProbabilityTableManager && _index >= 0 && _index < 3 ? _ProbabilityTableManager->iSummonLevel[U(_index)] : 0;
}

// The bundle price is a ceiling: near the end of the collection just the artifacts that still fit
// are charged, by the unit. With room for 4 in a larger bundle, the price is 4 units or the bundle
// price, whichever is lower. With no room it is 0, which passes every ruby test, so the batch
// needs its separate bSummonPossibleFlag test.
int SummonManager::ArtifactSummonPrice(int _index) const {
  if (_index != 0 && _index != 1) return 0;
  long long room = 0;
  for (int i = 0; i < ArtifactManager::kCount; ++i) room += std::max<int64_t>(0, ArtifactManager::ArtifactRoom(i));
  const long long given = std::min<long long>(iArtifactSummonCount[U(_index)], room);
  return static_cast<int>(std::min<long long>(iArtifactSummonBuyPrice[U(_index)], kArtifactUnitPrice * given));
}

// The largest size of each kind is free once, from its tutorial step on. Index 12, for example, is
// kind 1 and needs step 9 or later with flag 1 still 0.
bool SummonManager::TutorialFreeEquip(int _index) const {
  if (!IsEquipIndex(_index) || _index % 10 != 2) return false;
  const FreeBatch& f = kEquipFree[iSummonItemType(_index)];
  return MissionManager::iTutorialIndex >= f.step && MissionManager::iTutorialGachaGet[U(f.flag)] == 0;
}

bool SummonManager::TutorialFreeArtifact(int _index) const {
  return _index == 1 && MissionManager::iTutorialIndex >= kArtifactFree.step &&
         MissionManager::iTutorialGachaGet[U(kArtifactFree.flag)] == 0;
}

// Spends the free batch for good: the flag is set in memory and in the save, and the button goes
// back to its paid label. It runs before any item is dealt, so an interrupted batch cannot be had
// free again.
void SummonManager::UseTutorialFree(int flag, int pair) {
  Show(obj_Summon_Btn_Tutorial_PaidText[U(pair)], true);
  Show(obj_Summon_Btn_Tutorial_FreeText[U(pair)], false);
  MissionManager::iTutorialGachaGet[U(flag)] = 1;
  *kTutorialGacha[flag] = 1;
}

// ---- Start-up, day and tick.

void SummonManager::AwakeInit_SummonData() {
  // Cooldowns are rebuilt from the saved time of the last ad summon, against the same device clock
  // that AdBookkeeping stamps. This comes before SummonDayChk, which draws the labels from them.
  // An empty or unreadable time means no cooldown.
  for (int k = 0; k < 3; ++k) {
    iSummonAdsGachaTime[U(k)] = 0;
    const std::string& text = sSummonAdsGachaTime[U(k)];
    if (text.empty()) continue;
    std::optional<DateTime> t = platform::ParseDateTime(text);
    if (!t) {
      platform::LogWarn("Stored " + std::string(kAdsTime[k]->key) + " is not a date-time; no cooldown");
      continue;
    }
    iSummonAdsGachaTime[U(k)] =
        Utility::CooldownLeft(t->ToUnixSeconds(), platform::Device::NowUnix(), iSummonAdsGachaDelayTime[U(k)]);
  }
  SummonDayChk();
  if (_ProbabilityTableManager) _ProbabilityTableManager->AwakeInit_ProbabilityData();
  RefreshArtifactPrices();
  Show(obj_EquipResultEffectSkipBtn, bEquipEffectSkipFlag);  // the flag outlives the scene
}

// Keeps the previous datetime_AdsTry on failure. AdBookkeeping later takes the month and day from
// that member, so the ad button must get through here first.
bool SummonManager::ReadServerTime(const char* label) {
  std::optional<DateTime> t = ReadServerLocalTime(label);
  if (!t) return false;
  datetime_AdsTry = *t;
  return true;
}

void SummonManager::SummonDayChk() {
  for (int k = 0; k < 3; ++k) {
    const FreeBatch& f = kEquipFree[k];
    // The labels are swapped just when the paid text is currently showing, so repeated calls
    // change nothing.
    if (MissionManager::iTutorialIndex >= f.step && MissionManager::iTutorialGachaGet[U(f.flag)] == 0 &&
        Open(obj_Summon_Btn_Tutorial_PaidText[U(f.pair)])) {
      Show(obj_Summon_Btn_Tutorial_PaidText[U(f.pair)], false);
      Show(obj_Summon_Btn_Tutorial_FreeText[U(f.pair)], true);
    }
  }
  if (MissionManager::iTutorialIndex >= kArtifactFree.step && MissionManager::iTutorialGachaGet[U(kArtifactFree.flag)] == 0 &&
      Open(obj_Summon_Btn_Tutorial_PaidText[U(kArtifactFree.pair)])) {
    Show(obj_Summon_Btn_Tutorial_PaidText[U(kArtifactFree.pair)], false);
    Show(obj_Summon_Btn_Tutorial_FreeText[U(kArtifactFree.pair)], true);
  }
  // Without a server time the counts stay as they are; the device date is never used to start a
  // new day.
  if (ReadServerTime("SummonDayChk")) {
    for (int k = 0; k < 3; ++k) {
      if (iSummonAdsMonths[U(k)] == datetime_AdsTry.month && iSummonAdsDays[U(k)] == datetime_AdsTry.day) {
        iSummonAdsGachaCount[U(k)] = Utility::StoredInRange(kAdsCount[k]->key, kAdsCount[k]->get(), 0, INT_MAX);
        continue;
      }
      // A new day clears the count in memory and in the save, but the new month and day are held
      // in memory here. AdBookkeeping saves them with the next ad summon; until then, another
      // reset merely turns 0 into 0.
      iSummonAdsMonths[U(k)] = datetime_AdsTry.month;
      iSummonAdsDays[U(k)] = datetime_AdsTry.day;
      iSummonAdsGachaCount[U(k)] = 0;
      *kAdsCount[k] = 0;
    }
  }
  for (int k = 0; k < 3; ++k) SummonAdsInfoSet(k);
}

// Counts the cooldowns down in whole seconds, also while the screen is hidden; just the label
// update depends on the screen being shown.
void SummonManager::SummonUpdate() {
  for (int k = 0; k < 3; ++k) {
    int& cool = iSummonAdsGachaTime[U(k)];
    if (cool <= 0) continue;
    float& acc = fTempSummonAdsTime[U(k)];
    acc += engine::Time::deltaTime;
    if (acc < 1.0f) continue;
    acc = 0;
    --cool;
    if (ScreenShown()) SummonAdsInfoSet(k);
  }
}

// A running cooldown takes the label's place from the count. With no cooldown, one summon used and
// a limit of 3 the text is "(1/3)". The button needs both a finished cooldown and a count below
// the limit.
void SummonManager::SummonAdsInfoSet(int _index) {
  if (_index < 0 || _index >= 3 || !text_SummonAdsLimit[U(_index)]) return;
  const int cool = iSummonAdsGachaTime[U(_index)];
  text_SummonAdsLimit[U(_index)]->SetText(cool > 0 ? "(" + Utility::f_delayTime(cool) + ")"
               : "(" + std::to_string(iSummonAdsGachaCount[U(_index)]) + "/" + std::to_string(iSummonAdsGachaLimit[U(_index)]) + ")");
  Widgets::ShowEnabled(adsButtons_[U(_index)], cool <= 0 && iSummonAdsGachaCount[U(_index)] < iSummonAdsGachaLimit[U(_index)]);
}

// ---- Screen.

void SummonManager::SummonOpen() {
  if (Open(obj_SummonPopUp)) return;
  Show(obj_SummonPopUp, true);
  // bCounted_ records that this screen has added itself to the shared popup count, so that closing
  // and destroying together take it off just once.
  if (!bCounted_) ++UIManager::iPopUpActiveCount;
  bCounted_ = true;
  SummonDayChk();
  RefreshArtifactPrices();
}

void SummonManager::SummonClose() {
  if (!Open(obj_SummonPopUp)) return;
  // Auto goes off first. An artifact coroutine in its pause between batches is not stopped by
  // FinishArtifactBatchNow, and ends by itself when it finds the auto flag cleared.
  EquipAutoOff();
  ArtifactAutoOff();
  // These batches are already paid for, so the items not yet dealt are granted now instead of
  // being lost with the screen.
  FinishEquipBatchNow();
  FinishArtifactBatchNow();
  // A confirm still waiting would otherwise close a result popup after the screen has gone.
  if (confirmRoutine_) StopCoroutine(confirmRoutine_);
  confirmRoutine_ = 0;
  Show(g_ArtifactSummonResultPopUp, false);
  if (_ProbabilityTableManager) {
    _ProbabilityTableManager->TablePopUpClose();
    _ProbabilityTableManager->LevelUpRewardPopUpClose();
  }
  Show(obj_SummonPopUp, false);
  if (bCounted_) --UIManager::iPopUpActiveCount;
  bCounted_ = false;
  Show(g_EquipSummonResultPopUp, false);
  if (_InventoryManager) _InventoryManager->BetterEquipPopUpInfoSet();
}

void SummonManager::OnDestroy() {
  // The popup count is static and outlives the scene, so a screen destroyed while open has to take
  // itself off.
  if (bCounted_) --UIManager::iPopUpActiveCount;
  bCounted_ = false;
}

void SummonManager::tabBtn(int _index) {
  for (auto* o : obj_tabSlot) Show(o, false);
  for (auto* o : obj_tabEnableBtn) Show(o, false);
  if (U(_index) < obj_tabSlot.size()) Show(obj_tabSlot[U(_index)], true);
  if (U(_index) < obj_tabEnableBtn.size()) Show(obj_tabEnableBtn[U(_index)], true);
}

// ---- Buttons.

void SummonManager::WeaponSummonBtn(int _index) { EquipSummonButton(_index, "WeaponSummonBtn"); }
void SummonManager::RingSummonBtn(int _index) { EquipSummonButton(_index, "RingSummonBtn"); }
void SummonManager::NeckSummonBtn(int _index) { EquipSummonButton(_index, "NeckSummonBtn"); }

void SummonManager::EquipSummonButton(int _index, const char* label) {
  if (!IsEquipIndex(_index) || bEquipSummonComplete) return;
  // Size 0 is the ad summon. Its tests run before the ad is requested, so the player does not
  // watch one for a summon that would be refused.
  if (iEquipSummonCountIndex(_index) == 0) {
    const int slot = iSummonItemType(_index);
    if (GlobalToast::instance && GlobalToast::instance->bAdsBusy()) return;  // its answer is still to come
    if (!ReadServerTime(label)) return;
    if (iSummonAdsGachaCount[U(slot)] >= iSummonAdsGachaLimit[U(slot)]) {
      Toast("오늘의 광고 소환을 모두 사용했습니다");
      return;
    }
    if (iSummonAdsGachaTime[U(slot)] > 0) {
      Toast(Utility::f_delayTime_01(iSummonAdsGachaTime[U(slot)]) + " 후에 가능합니다.");
      return;
    }
    // With iBuffAdsBuy above 0 the batch starts without showing an ad, but it still counts against
    // the daily limit and starts the cooldown.
    if (BuffManager::iBuffAdsBuy > 0) {
      StartEquipBatch(_index, false);
    } else {
      iTempAdsIndex = slot;
      AdsTry(_index);
    }
    return;
  }
  const int price = iEquipSummonBuyPrice[U(iEquipSummonCountIndex(_index))];
  // A first test so that the player gets a message; the coroutine tests the balance again when it
  // charges.
  if (BigInteger(price) > Ruby() && !TutorialFreeEquip(_index)) {
    Toast(1);
    return;
  }
  StartEquipBatch(_index, false);
}

void SummonManager::AdsTry(int) {
  GlobalToast* g = GlobalToast::instance;
  if (!g || g->bAdsBusy()) return;
  // The unnamed parameter is ignored: the slot comes from iTempAdsIndex, set just before the call,
  // and is copied for the callback.
  const int slot = iTempAdsIndex;
  g->RewardedAdsRequest(slot, [slot](bool success, int) {
    // The manager is searched for when the answer arrives instead of capturing this, because the
    // scene may have been replaced during the ad.
    if (auto* m = engine::FindObjectOfType<SummonManager>(true)) m->cou_WaitReward(slot, success);
  });
}

void SummonManager::cou_WaitReward(int slot, bool success) {
  // Tested again: the day may have turned, or another batch used the slot meanwhile.
  if (success && slot >= 0 && slot < 3 && iSummonAdsGachaCount[U(slot)] < iSummonAdsGachaLimit[U(slot)] &&
      iSummonAdsGachaTime[U(slot)] <= 0 && !bEquipSummonComplete)
    StartEquipBatch(slot * 10, false);
  if (_MissionManager) _MissionManager->MissionCondtionApply(1, 5, 1);
}

void SummonManager::ArtifactSummonBtn(int _index) {
  if ((_index != 0 && _index != 1) || bArtifactSummonComplete) return;
  if (BigInteger(ArtifactSummonPrice(_index)) > Ruby() && !TutorialFreeArtifact(_index)) {
    Toast(1);
    return;
  }
  StartArtifactBatch(_index, false);
}

// The handle allows one equipment batch at a time; a request while one is running is dropped, not
// queued.
void SummonManager::StartEquipBatch(int _index, bool _auto) {
  if (Cou_SetSummonEquipment && IsRunning(Cou_SetSummonEquipment)) return;
  Cou_SetSummonEquipment = StartCoroutine(_setSummon_EQUIPMENT(_index, _auto));
}

void SummonManager::StartArtifactBatch(int _index, bool _auto) {
  if (Cou_SetSummonArtifact && IsRunning(Cou_SetSummonArtifact)) return;
  Cou_SetSummonArtifact = StartCoroutine(_setSummon_ARTIFACT(_index, _auto));
}

void SummonManager::ResultSummonBtn(int _index) {
  if (bAutoEquipSummonBtn || bAutoArtifactSummonBtn || bEquipSummonComplete || bArtifactSummonComplete) return;
  if (_index == 0 || _index == 1) {
    if (BigInteger(iEquipSummonBuyPrice[U(_index + 1)]) > Ruby()) {
      Toast(1);
      return;
    }
    // Builds a full index from the kind shown: kind 2 with button 1 gives 2 * 10 + 1 + 1 = 22.
    // Buttons 10 and 11 stand for artifact bundles 0 and 1.
    StartEquipBatch(iSummonCurrentItemType() * 10 + _index + 1, false);
  } else if (_index == 10 || _index == 11) {
    if (BigInteger(ArtifactSummonPrice(_index - 10)) > Ruby()) {
      Toast(1);
      return;
    }
    StartArtifactBatch(_index - 10, false);
  }
}

void SummonManager::ResultAutoSummonBtn(int _index) {
  if (_index == 0) {
    if (BigInteger(iEquipSummonBuyPrice[U(iEquipSummonCountIndex())]) > Ruby()) {
      Toast(1);
      return;
    }
    if (bAutoEquipSummonBtn) {
      EquipAutoOff();
      return;
    }
    bAutoEquipSummonBtn = true;
    Show(obj_EquipResultAutoSummonBtn, true);
    // If a batch is already running, setting the flag is enough: its coroutine reads the flag at
    // the end of the deal and goes on by itself.
    if (!bEquipSummonComplete) StartEquipBatch(iEquipSummonCurrentIndex, true);
  } else if (_index == 1) {
    if (BigInteger(ArtifactSummonPrice(iArtifactSummonCurrentIndex)) > Ruby()) {
      Toast(1);
      return;
    }
    if (bAutoArtifactSummonBtn) {
      ArtifactAutoOff();
      return;
    }
    bAutoArtifactSummonBtn = true;
    Show(obj_ArtifactResultAutoSummonBtn, true);
    if (!bArtifactSummonComplete) StartArtifactBatch(iArtifactSummonCurrentIndex, true);
  }
}

void SummonManager::EquipAutoOff() {
  bAutoEquipSummonBtn = false;
  Show(obj_EquipResultAutoSummonBtn, false);
}

void SummonManager::ArtifactAutoOff() {
  bAutoArtifactSummonBtn = false;
  Show(obj_ArtifactResultAutoSummonBtn, false);
}

void SummonManager::CloseEquipResult() {
  if (!Open(g_EquipSummonResultPopUp)) return;
  Show(g_EquipSummonResultPopUp, false);
  if (_InventoryManager) _InventoryManager->BetterEquipPopUpInfoSet();
}

void SummonManager::CloseArtifactResult() {
  Show(g_ArtifactSummonResultPopUp, false);
  // The batch has changed how many artifacts still fit, and the price depends on that room.
  RefreshArtifactPrices();
}

void SummonManager::SummonConfirm(int _index) {
  if (confirmRoutine_ && IsRunning(confirmRoutine_)) return;
  if (_index == 0) {
    // Confirming also ends auto mode, otherwise a new batch would reopen the popup being closed.
    EquipAutoOff();
    if (!bEquipSummonComplete) {
      CloseEquipResult();
      return;
    }
    confirmRoutine_ = StartCoroutine(couEquipSummonConfirm());
  } else if (_index == 1) {
    ArtifactAutoOff();
    if (!bArtifactSummonComplete) {
      CloseArtifactResult();
      return;
    }
    confirmRoutine_ = StartCoroutine(couArtifactSummonConfirm());
  }
}

engine::Routine SummonManager::couEquipSummonConfirm() {
  // bEquipSummonItemSetComplete is true while cards are being dealt. When it is false every item
  // has been granted, so the coroutine can be stopped without loss. Otherwise the skip flag
  // removes the pauses between cards, and the short wait lets the coroutine finish dealing before
  // the popup closes.
  if (!bEquipSummonItemSetComplete) {
    // All dealt: the batch is in its closing wait.
    if (Cou_SetSummonEquipment) StopCoroutine(Cou_SetSummonEquipment);
    Cou_SetSummonEquipment = 0;
    bEquipSummonComplete = false;
    equipClosing_ = false;
  } else {
    bEquipSummonSkip = true;
    co_await engine::WaitForSeconds(0.1f);
  }
  CloseEquipResult();
}

engine::Routine SummonManager::couArtifactSummonConfirm() {
  bArtifactSummonSkip = true;
  co_await engine::WaitForSeconds(0.1f);
  CloseArtifactResult();
}

void SummonManager::EquipEffectSkipBtn() {
  bEquipEffectSkipFlag = !bEquipEffectSkipFlag;
  Show(obj_EquipResultEffectSkipBtn, bEquipEffectSkipFlag);
}

// ---- Equipment batches.

void SummonManager::AdBookkeeping(int slot) {
  sSummonAdsGachaTime[U(slot)] = platform::FormatDateTime(platform::Device::Now());
  *kAdsTime[slot] = sSummonAdsGachaTime[U(slot)];
  int& count = iSummonAdsGachaCount[U(slot)];
  ++count;
  *kAdsCount[slot] = count;
  // The last summon allowed for the day starts no cooldown, so the label shows the used-up count
  // instead of a timer. With a limit of 3, counts 1 and 2 start the delay and count 3 does not.
  iSummonAdsGachaTime[U(slot)] = count < iSummonAdsGachaLimit[U(slot)] ? iSummonAdsGachaDelayTime[U(slot)] : 0;
  fTempSummonAdsTime[U(slot)] = 0;
  *kAdsMonth[slot] = datetime_AdsTry.month;
  *kAdsDay[slot] = datetime_AdsTry.day;
  SummonAdsInfoSet(slot);
}

engine::Routine SummonManager::_setSummon_EQUIPMENT(int _index, bool _auto) {
  for (;;) {
    // The price is looked up by size alone, but the number of items by the full index, so the two
    // tables are laid out differently.
    const int kind = iSummonItemType(_index), countIndex = iEquipSummonCountIndex(_index);
    const bool adIndex = countIndex == 0;
    bool free = false;
    // Automatic repeats never use the tutorial batch; it stays for a press by the player.
    if (!_auto && TutorialFreeEquip(_index)) {
      const FreeBatch& f = kEquipFree[kind];
      UseTutorialFree(f.flag, f.pair);
      free = true;
    }
    // Paid first: a batch that stops for want of rubies counts nothing.
    const int price = _auto && adIndex ? iEquipSummonBuyPrice[1] : iEquipSummonBuyPrice[U(countIndex)];
    if (!free && BigInteger(price) > Ruby()) {
      EquipAutoOff();
      co_return;
    }
    if (!free) TakeRuby(price);
    if (adIndex && iSummonAdsGachaCount[U(kind)] < iSummonAdsGachaLimit[U(kind)]) AdBookkeeping(kind);
    SummonSound();

    iEquipSummonCurrentIndex = _index;
    bEquipSummonComplete = true;
    bEquipSummonItemSetComplete = true;
    equipClosing_ = false;
    if (_ProbabilityTableManager) _ProbabilityTableManager->ProbabilityLevelUISet();
    for (Summon_ItemInfo* c : summon_EquipItemInfos)
      if (c) c->InfoDisable();
    Show(g_EquipSummonResultPopUp, true);
    bGradeStop = false;

    dealKind_ = kind;
    dealCount_ = iEquipSummonCount[U(_index)];
    dealt_ = 0;
    // The experience for the whole batch is added and saved before the first card, so ending the
    // deal early does not change it.
    ProbabilityTableManager::iSummonExp[U(kind)] = Utility::SaturatingAdd(ProbabilityTableManager::iSummonExp[U(kind)], dealCount_);
    ProbabilityTableManager::SaveSummonExp(kind);

    while (dealt_ < dealCount_) {
      const int item = EquipItemSet(dealKind_, dealt_);
      // Item 12 is the first of grade 3 (12 / 4), the same threshold at which a card plays its
      // long reveal. It stretches the pause before the next automatic batch from 1 to 3 seconds.
      if (item >= 12 && !bEquipEffectSkipFlag) bGradeStop = true;
      // Nothing suspends between granting an item and this step, so dealt_ equals the number
      // granted whenever the coroutine is stopped. FinishEquipBatchNow relies on that to neither
      // repeat nor lose an item.
      ++dealt_;
      if (!bEquipSummonSkip && !bAutoEquipSummonBtn) co_await engine::WaitForSeconds(0.02f);
    }
    EndEquipDeal();
    if (!bAutoEquipSummonBtn) {
      bEquipSummonComplete = false;
      co_return;
    }
    equipClosing_ = true;
    co_await engine::WaitForSeconds(bGradeStop ? 3.0f : 1.0f);
    equipClosing_ = false;
    bEquipSummonComplete = false;
    // Tested again because auto mode may have been switched off during the pause.
    if (!bAutoEquipSummonBtn) co_return;
    _auto = true;
  }
}

void SummonManager::EndEquipDeal() {
  if (_ProbabilityTableManager) _ProbabilityTableManager->ProbabilityLevelUISet();
  bEquipSummonSkip = false;
  bEquipSummonItemSetComplete = false;
}

// Stops the coroutine first, then deals the rest from dealt_ without pauses. In the closing pause
// nothing is left to deal and just the state is cleared.
void SummonManager::FinishEquipBatchNow() {
  if (!bEquipSummonComplete) return;
  if (Cou_SetSummonEquipment) StopCoroutine(Cou_SetSummonEquipment);
  Cou_SetSummonEquipment = 0;
  if (bEquipSummonItemSetComplete) {
    while (dealt_ < dealCount_) EquipItemSet(dealKind_, dealt_++);
    EndEquipDeal();
  }
  bEquipSummonComplete = false;
  equipClosing_ = false;
}

int SummonManager::EquipItemSet(int _type, int _index) {
  // The draw uses the summon level of that kind, and the item is granted even when there is no
  // card for its position.
  const int item = ProbabilityTableManager::iProbabilityGrade(_type, iEquipSummonLevel(_type));
  if (_InventoryManager) _InventoryManager->AddItem(_type, item, 1);
  if (U(_index) < summon_EquipItemInfos.size() && summon_EquipItemInfos[U(_index)])
    summon_EquipItemInfos[U(_index)]->SetInfo_EQUIPMENT(_type, item);
  if (_QuestManager) {
    _QuestManager->IncreaseCount(0, 3, 1);
    _QuestManager->IncreaseCount(1, 2, 1);
  }
  if (_MissionManager) {
    _MissionManager->MissionCondtionApply(1, 3, 1);
    // The step is read for every card, so progress stops counting as soon as the tutorial moves
    // on. The pairs 7 and 0, 9 and 1, 11 and 2 are the steps and kinds of kEquipFree.
    const int step = MissionManager::iTutorialIndex;
    if ((step == 7 && _type == 0) || (step == 9 && _type == 1) || (step == 11 && _type == 2))
      _MissionManager->MissionCondtionApply(0, step, 1);
  }
  return item;
}

// ---- Artifact batches.

void SummonManager::RefreshArtifactPrices() {
  for (int i = 0; i < 2; ++i) {
    const std::string s = Utility::SetComma(BigInteger(ArtifactSummonPrice(i)));
    if (engine::Text* t = text_ArtifactPrice[U(i)]) t->SetText(s);
    if (engine::Text* t = text_ArtifactTabPrice[U(i)]) t->SetText("루비 " + s);
  }
}

engine::Routine SummonManager::_setSummon_ARTIFACT(int _index, bool _auto) {
  for (;;) {
    bool free = false;
    if (!_auto && TutorialFreeArtifact(_index)) {
      UseTutorialFree(kArtifactFree.flag, kArtifactFree.pair);
      free = true;
    }
    if (!free && BigInteger(ArtifactSummonPrice(_index)) > Ruby()) {
      ArtifactAutoOff();
      co_return;
    }
    // A free batch passes over both this test and the price test, since its flag has already been
    // spent.
    if (!ArtifactManager::bSummonPossibleFlag(_index) && !free) {
      ArtifactAutoOff();
      co_return;
    }
    // Picked first, then charged for what was given.
    artifactPicks_ = ArtifactManager::GetSummonGetIndex(_index);
    // The same formula as ArtifactSummonPrice, applied to the real number of picks: 4 picks cost 4
    // units, or the bundle price if that is lower.
    if (!free)
      TakeRuby(std::min(iArtifactSummonBuyPrice[U(_index)], kArtifactUnitPrice * static_cast<int>(artifactPicks_.size())));

    iArtifactSummonCurrentIndex = _index;
    bArtifactSummonComplete = true;
    for (Summon_ItemInfo* c : summon_ArtifactItemInfos)
      if (c) c->InfoDisable();
    Show(g_ArtifactSummonResultPopUp, true);
    SummonSound();
    artifactType_ = _index;
    artifactCount_ = iArtifactSummonCount[U(_index)];
    artifactDealt_ = 0;
    // Runs over the full bundle size even when there are fewer picks; positions past the last pick
    // keep their cards hidden.
    while (artifactDealt_ < artifactCount_) {
      const int i = artifactDealt_++;
      if (U(i) < artifactPicks_.size()) ArtifactItemSet(artifactType_, i, artifactPicks_[U(i)]);
      if (!bArtifactSummonSkip) co_await engine::WaitForSeconds(0.025f);
    }
    bArtifactSummonSkip = false;
    // Unlike equipment, the running flag is cleared before the pause between automatic batches. A
    // confirm during the pause therefore closes the popup directly, and the loop ends on the auto
    // flag.
    bArtifactSummonComplete = false;
    RefreshArtifactPrices();
    if (!bAutoArtifactSummonBtn) co_return;
    co_await engine::WaitForSeconds(0.8f);
    if (!bAutoArtifactSummonBtn) co_return;
    _auto = true;
  }
}

// Does nothing in the pause between automatic batches, where every pick has already been granted.
// During a deal it continues at artifactDealt_, so no pick is granted twice.
void SummonManager::FinishArtifactBatchNow() {
  if (!bArtifactSummonComplete) return;
  if (Cou_SetSummonArtifact) StopCoroutine(Cou_SetSummonArtifact);
  Cou_SetSummonArtifact = 0;
  while (artifactDealt_ < artifactCount_) {
    const int i = artifactDealt_++;
    if (U(i) < artifactPicks_.size()) ArtifactItemSet(artifactType_, i, artifactPicks_[U(i)]);
  }
  bArtifactSummonSkip = false;
  bArtifactSummonComplete = false;
}

void SummonManager::ArtifactItemSet(int _type, int _index, int _itemindex) {
  if (_itemindex < 0 || _itemindex >= ArtifactManager::kCount) return;
  if (U(_index) < summon_ArtifactItemInfos.size() && summon_ArtifactItemInfos[U(_index)])
    summon_ArtifactItemInfos[U(_index)]->SetInfo_ARTIFACT(_type, _itemindex);
  ArtifactManager::SetArtifactCount(_itemindex, ArtifactManager::m_iSetArtifactCount[U(_itemindex)] + 1);
  // Just the list rows showing this artifact are redrawn, after the new count has been stored.
  if (_ArtifactManager)
    for (ArtifactList* row : _ArtifactManager->artifactLists)
      if (row && row->index == _itemindex) row->SetList();
  if (_MissionManager && MissionManager::iTutorialIndex == 10) _MissionManager->MissionCondtionApply(0, 10, 1);
}

// ---- Cards.

void Summon_ItemInfo::SetInfo_EQUIPMENT(int _itemtype, int _itemindex) {
  // Four items share a grade, so item 13 gives 13 / 4 = 3. Grades 0 to 2 appear at once; from 3 on
  // the card plays its reveal, unless effects are skipped.
  const int grade = _itemindex / 4;
  for (auto* e : obj_GachaEffect) Show(e, false);
  Show(obj_GlowResult, false);
  if (grade < 3 || SummonManager::bEquipEffectSkipFlag) {
    EquipSummonSet(_itemtype, _itemindex, grade);
    return;
  }
  // InfoDisable hid the card at the start of the batch, and an inactive object's routines do not
  // run, so it is shown before the reveal starts.
  Show(gameObject, true);
  // An earlier reveal left running would later overwrite this card with its old item.
  if (cou_Reveal) StopCoroutine(cou_Reveal);
  cou_Reveal = StartCoroutine(Cou_TopGradeEquipSummonSet(_itemtype, _itemindex, grade));
}

engine::Routine Summon_ItemInfo::Cou_TopGradeEquipSummonSet(int _itemtype, int _itemindex, int iGrade) {
  Show(obj_Card, false);
  Show(obj_GachaEffect[0], true);
  // Effect 0 is common to all reveals, and the grade adds its own: grade 3 uses effect 1, grade 5
  // uses effect 3.
  if (iGrade - 2 >= 0 && iGrade - 2 < 4) Show(obj_GachaEffect[U(iGrade - 2)], true);
  Show(obj_GlowResult, true);
  if (particle_Effect) particle_Effect->Play();
  co_await engine::WaitForSeconds(SummonManager::kRevealTime);
  Show(obj_Card, true);
  EquipSummonSet(_itemtype, _itemindex, iGrade);
}

void Summon_ItemInfo::EquipSummonSet(int _itemtype, int _itemindex, int iGrade) {
  // The bounds cover 24 items in six grades and protect the table lookups below.
  if (iGrade < 0 || iGrade > 5 || _itemindex < 0 || _itemindex >= 24) return;
  Show(obj_Card, true);
  if (text_grade) {
    text_grade->SetText(InventoryManager::sGradeText[U(iGrade)]);
    text_grade->color = InventoryManager::color_Grade[U(iGrade)];
  }
  // Without an inventory manager the pictures stay as they were, while grade text and stars are
  // still set.
  InventoryManager* inv = _summonManager ? _summonManager->_InventoryManager : nullptr;
  if (inv && image_grade) image_grade->sprite = inv->sprt_Grade[U(iGrade)];
  if (inv && image_item) {
    image_item->sprite = inv->sprt_Item(_itemtype, _itemindex);
    image_item->gameObject->transform.SetLocalPosition(inv->v3_DetailItemPos[U(_itemtype)]);
    image_item->gameObject->transform.SetLocalRotation(inv->v3_DetailItemRot[U(_itemtype)]);
    // Must follow the sprite change, because the size is taken from the sprite.
    image_item->SetNativeSize();
  }
  if (text_Item) Show(text_Item->gameObject, false);
  for (int s = 0; s < 3; ++s) Show(obj_star[U(s)], s < InventoryManager::iGradeStar[U(_itemindex)]);
  Show(gameObject, true);
}

// The first parameter is unused. Artifacts have no stars, so those are hidden and the name is
// shown, the reverse of an equipment card.
void Summon_ItemInfo::SetInfo_ARTIFACT(int, int _itemindex) {
  if (_itemindex < 0 || _itemindex >= ArtifactManager::kCount) return;
  if (_tweenScale) _tweenScale->to = {1.3f, 1.3f};
  Show(obj_Card, true);
  for (auto* star : obj_star) Show(star, false);
  if (image_item) {
    image_item->sprite = ArtifactManager::sprt_Artifact(_itemindex);
    image_item->SetNativeSize();
  }
  if (text_Item) {
    Show(text_Item->gameObject, true);
    text_Item->SetText(ArtifactManager::sArtifactName[U(_itemindex)]);
  }
  Show(gameObject, true);
}

void Summon_ItemInfo::InfoDisable() { Show(gameObject, false); }

void Summon_ItemInfo::OnDisable() {
  if (particle_Effect) particle_Effect->Stop();
  cou_Reveal = 0;  // the object's routines stop with it
}
