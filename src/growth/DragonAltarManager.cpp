/*
 * Turns dragon crystals into stone experience, opens option slots as that experience passes fixed
 * thresholds, and rolls, locks and totals the slots' options. The experience setter is the hub: it
 * stores the value, raises the static open count and, after the silent first assignment made at
 * load, marks and saves the newly opened slots. Prices, totals and labels are all worked out from
 * that open count and the three option lists, so the lists must be built before any of them is
 * used. A merge banks its gain at once and then lets a separate pair of gauge fields catch up over
 * several frames. Rerolls check the balance, look for options worth asking about, pay, roll and
 * save, in that order.
 */
#include "growth/DragonAltarManager.h"

#include <algorithm>

#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/Utility.h"
#include "growth/InventoryManager.h"
#include "growth/OptionSlots.h"
#include "ui/CommonPopUpManager.h"
#include "mainscreen/UIManager.h"
#include "platform/Format.h"
#include "platform/Random.h"
#include "ui/GlobalToast.h"
#include "ui/SoundManager.h"
#include "ui/UIPoolManager.h"
#include "ui/ViewSteps.h"

namespace {

using platform::BigInteger;

using view::Show;
void Restart(engine::GameObject* o) {
  if (!o) return;
  o->SetActive(false);
  o->SetActive(true);
}

}  // namespace

// An out-of-range kind reads as no bonus. The value is the last sum made by
// DragonAltarApplyStatSet, so a change to a slot is not seen here until that has run.
float DragonAltarManager::DragonAltarApplyStat(int kind) {
  if (kind < 0 || kind >= kKinds) return 0;
  return fDragonAltarApplyStat[static_cast<size_t>(kind)];
}

void DragonAltarManager::OnDisable() {
  // Zero means "no routine" wherever these handles are tested. They are dropped here without a
  // StopCoroutine call, and both holds are released so neither button stays pressed while the
  // component is disabled.
  cou_merge_routine_ = cou_view_ = 0;
  mergeHold_.Release(*this);
  rerollHold_.Release(*this);
}

// ---- Load.

void DragonAltarManager::AwakInit_DragonAltarData() {
  iDragonAltarMaxOpen = kSlots;
  iDragonAltar_Option_Index = option_slots::ReadList(sDragonAltar_Option_Index, kSlots, 0, "DRAGON_ALTAR_OPTION_INDEX");
  iDragonAltar_Option_Grade = option_slots::ReadList(sDragonAltar_Option_Grade, kSlots, 0, "DRAGON_ALTAR_OPTION_GRADE");
  iDragonAltar_Option_Lock = option_slots::ReadList(sDragonAltar_Option_Lock, kSlots, 0, "DRAGON_ALTAR_OPTION_LOCK");
  // The repairs run before anything below uses the lists as table indexes or counts locks for the
  // price.
  option_slots::Repair(iDragonAltar_Option_Index, iDragonAltar_Option_Grade, kKinds, "dragon altar");
  option_slots::RepairLocks(iDragonAltar_Option_Lock, "dragon altar");
  // The count restarts from zero because the setter below only ever adds stages to it. With the
  // flag false, that first assignment lights the stage marks but plays no effects and leaves the
  // loaded options alone.
  iDragonAltarOpenIndex = 0;
  bExpAwakeFlag = false;
  // A damaged negative experience opens nothing and is kept as stored.
  iDragonStoneExp(DataManager::DRAGON_ALTAR_DRAGON_STONE_EXP);
  // The shown gauge starts level with the real values, so the first merge animates its own gain
  // and not the whole stored experience.
  iStoneGaugeCurrentExp = iDragonStoneExp_;
  iStoneGaugeCurrentLevel = iDragonAltarOpenIndex;
  StoneGaugeFillSet(true, true);
  DragonAltarApplyStatSet();
  // Slot texts are written for open slots only; the others get theirs when the setter opens them.
  for (int i = 0; i < iDragonAltarOpenIndex; ++i) DragonAltarOptionInfoSet(i);
}

// The thresholds are running totals, so the loop resumes at the current count: with nothing open,
// 3600 passes 1000 and 3500 and gives two stages. A lower value is stored but closes nothing,
// since the count never goes down here.
void DragonAltarManager::iDragonStoneExp(int v) {
  iDragonStoneExp_ = v;
  DataManager::DRAGON_ALTAR_DRAGON_STONE_EXP = v;
  const int c0 = iDragonAltarOpenIndex;
  int c = c0;
  while (c < kSlots && v >= iDragonStoneMergeNeedAmount[static_cast<size_t>(c)]) {
    Show(obj_StageMark[static_cast<size_t>(c)], true);
    if (bExpAwakeFlag) {
      Show(obj_StageOpenEffect[static_cast<size_t>(c)], true);
      if (c == 0) Show(obj_FirstStageGuide, true);
      view::Cue(&SoundManager::DragonOpen);
    }
    ++c;
  }
  if (c != c0) {
    if (bExpAwakeFlag) {
      // A merge opens at most one stage; a larger jump marks every stage it opens alike. The
      // count is raised first so the slots count as open.
      iDragonAltarOpenIndex = c;
      // `true` writes the unrolled mark in place of a rolled option, so a new slot gives no bonus
      // until it is rerolled. A slot whose lock is already set keeps what it holds.
      for (int i = c0; i < c; ++i) DragonAltarOptionChangeStatSet(i, true);
      OptionDataSave();
    }
    // The silent load reaches the count only through this line, as the branch above is skipped
    // then.
    iDragonAltarOpenIndex = c;
  }
  bExpAwakeFlag = true;
}

// ---- Merging.

int DragonAltarManager::MergeAmount() const {
  // With all nine stages open the count is 9, one past the table, so the clamp keeps the last
  // price readable. bCanMerge refuses the merge itself in that state.
  const int c = std::clamp(iDragonAltarOpenIndex, 0, kSlots - 1);
  return iDragonStoneMergeAmount[static_cast<size_t>(c)];
}

bool DragonAltarManager::bCanMerge() const {
  CharacterInfo* info = _CharacterInfo ? _CharacterInfo : CharacterInfo::instance;
  return iDragonAltarOpenIndex < iDragonAltarMaxOpen && info && info->CurrentDragonCrystal() >= BigInteger(MergeAmount());
}

void DragonAltarManager::MergeBtnClick() {
  if (!mergeHold_.Click() || !bCanMerge()) return;
  // Stopping a routine that is waiting for a frame loses no experience, because the merge is paid
  // and banked before its first wait. Only the gauge is left behind, and the new routine carries
  // it on from where it stood.
  if (cou_merge_routine_) StopCoroutine(cou_merge_routine_);
  bMergeStarted_ = true;
  cou_merge_routine_ = StartCoroutine(Cou_DragonAltarStoneMerge());
}

void DragonAltarManager::MergeBtnDown() {
  mergeHold_.Press();
  // A full altar returns without a toast; the toast is kept for a lack of crystals.
  if (iDragonAltarOpenIndex >= iDragonAltarMaxOpen) return;
  if (!bCanMerge()) {
    view::Toast("용의 결정이 부족합니다");
    return;
  }
  view::Cue(&SoundManager::DragonPoint);
  // The callback tests the cost again on each call, since earlier merges of the same hold have
  // spent crystals. It answers false when no merge was started.
  mergeHold_.Press(*this, [this] {
    if (!bCanMerge()) return false;
    if (cou_merge_routine_) StopCoroutine(cou_merge_routine_);
    bMergeStarted_ = true;
    cou_merge_routine_ = StartCoroutine(Cou_DragonAltarStoneMerge());
    return true;
  });
}

void DragonAltarManager::MergeBtnUp() { mergeHold_.Release(*this); }

engine::Routine DragonAltarManager::Cou_DragonAltarStoneMerge() {
  // Tested again here because the balance may have changed since the caller's check, and the
  // subtraction below relies on it.
  if (!bCanMerge()) co_return;
  CharacterInfo* info = _CharacterInfo ? _CharacterInfo : CharacterInfo::instance;
  const int a = MergeAmount();
  info->CurrentDragonCrystal(info->CurrentDragonCrystal() - BigInteger(a));
  const int r = platform::Random::Range(1, 1001);
  // The roll picks only the upper end of the multiplier; the lower end stays 0.6. A roll of 960
  // gives a top of 1.4, and if m then comes out as 1.25 at a price of 100, the gain is 125.
  const float top = r <= 920 ? 1.0f : r <= 950 ? 1.2f : r <= 970 ? 1.4f : r <= 985 ? 1.6f : r <= 995 ? 1.8f : 2.0f;
  const float m = platform::Random::Range(0.6f, top);
  const int gain = Utility::F0Int(m * static_cast<float>(a));
  // This may open a stage, save the options and raise the open count at once, while the gauge
  // fields still hold the old values.
  iDragonStoneExp(iDragonStoneExp_ + gain);
  // A tenth of the whole gap, including what an interrupted animation left over. A gap of 125
  // gives steps of 12, so ten frames cover 120 and the eleventh is cut to the total.
  const int step = (iDragonStoneExp_ - iStoneGaugeCurrentExp) / 10;
  if (UIPoolManager::instance && obj_MergeTextAnchor)
    UIPoolManager::instance->UIPoolingText("+" + std::to_string(gain), obj_MergeTextAnchor->transform.position(), 0,
                                           engine::Color::White());
  while (iStoneGaugeCurrentExp < iDragonStoneExp_) {
    // A gap below 10 makes the step 0; the minimum of 1 keeps the loop moving, and the outer
    // minimum stops it at the total.
    iStoneGaugeCurrentExp = std::min(iStoneGaugeCurrentExp + std::max(step, 1), iDragonStoneExp_);
    if (iStoneGaugeCurrentLevel < kSlots &&
        iStoneGaugeCurrentExp >= iDragonStoneMergeNeedAmount[static_cast<size_t>(iStoneGaugeCurrentLevel)]) {
      ++iStoneGaugeCurrentLevel;
      if (text_StageTitle) text_StageTitle->SetText("여의주 " + std::to_string(iStoneGaugeCurrentLevel) + "단계");
      // Needed for the figure, the slot covers and the reroll price. It also writes the gauge from
      // the final total, so the lines after it put the running values back within the same frame.
      DragonAltarInfoSet(false);
      if (iStoneGaugeCurrentLevel < iDragonAltarMaxOpen && text_MergePrice)
        text_MergePrice->SetText(Utility::SetComma(iDragonStoneMergeAmount[static_cast<size_t>(iStoneGaugeCurrentLevel)]));
    }
    if (iStoneGaugeCurrentLevel < iDragonAltarMaxOpen) {
      const int shown = iDisplayDragonMergeAmount(iStoneGaugeCurrentExp, iStoneGaugeCurrentLevel);
      const int size = iDragonStoneMergeNeedAmount_Display[static_cast<size_t>(iStoneGaugeCurrentLevel)];
      if (image_StoneGauge) image_StoneGauge->fillAmount = static_cast<float>(shown) / static_cast<float>(size);
      if (text_StoneGauge) text_StoneGauge->SetText(std::to_string(shown) + "/" + std::to_string(size));
    } else {
      if (image_StoneGauge) image_StoneGauge->fillAmount = 1;
      if (text_StageTitle) text_StageTitle->SetText("여의주 9단계");
      if (text_StoneGauge) text_StoneGauge->SetText("MAX");
      if (text_MergePrice) text_MergePrice->SetText("MAX");
      // Nothing is left to count at the last stage, so the shown value jumps to the total and the
      // loop ends after this frame.
      iStoneGaugeCurrentExp = iDragonStoneExp_;
    }
    co_await engine::NextFrame();
  }
}

// Turns the running total into progress within the current stage. With 4000 experience and two
// stages open, 4000 - 3500 = 500 is shown, out of 6250.
int DragonAltarManager::iDisplayDragonMergeAmount(int exp, int count) {
  if (count <= 0) return exp;
  const int c = std::min(count, kSlots);
  return exp - iDragonStoneMergeNeedAmount[static_cast<size_t>(c - 1)];
}

void DragonAltarManager::StoneGaugeFillSet(bool showLabels, bool immediate) {
  const int c = iDragonAltarOpenIndex;
  // A figure that was not built counts as not shown.
  auto shown = [&](int f) { return obj_Dragon[static_cast<size_t>(f)] && obj_Dragon[static_cast<size_t>(f)]->activeSelf(); };
  // Figures change at three and six stages; below three the figure is left as it is. Both branches
  // act only if the wanted figure is not up yet, so repeated refreshes don't replay the change.
  if (c < 6) {
    if (c >= 3 && !shown(1)) {
      if (immediate) FigureShow(1);
      else {
        // Only one change may be pending, or an older routine could put its own figure up after
        // the newer one.
        if (cou_view_) StopCoroutine(cou_view_);
        bViewStarted_ = true;
        cou_view_ = StartCoroutine(cou_ViewDragonSet(0));
      }
    }
  } else if (!shown(2)) {
    if (immediate) FigureShow(2);
    else {
      if (cou_view_) StopCoroutine(cou_view_);
      bViewStarted_ = true;
      cou_view_ = StartCoroutine(cou_ViewDragonSet(1));
    }
  }
  if (text_OptionChangePrice) text_OptionChangePrice->SetText(std::to_string(iOptionChangePrice()));
  // Covers are only taken away, never put back, which fits a count that does not fall.
  for (int i = 0; i < std::min(c, kSlots); ++i) Show(obj_SlotCover[static_cast<size_t>(i)], false);
  if (!showLabels) return;
  if (c < iDragonAltarMaxOpen) {
    const int v = iDisplayDragonMergeAmount(iDragonStoneExp_, c);
    const int size = iDragonStoneMergeNeedAmount_Display[static_cast<size_t>(c)];
    if (text_StageTitle) text_StageTitle->SetText("여의주 " + std::to_string(c) + "단계");
    if (image_StoneGauge) image_StoneGauge->fillAmount = static_cast<float>(v) / static_cast<float>(size);
    if (text_StoneGauge) text_StoneGauge->SetText(std::to_string(v) + "/" + std::to_string(size));
    if (text_MergePrice) text_MergePrice->SetText(Utility::SetComma(iDragonStoneMergeAmount[static_cast<size_t>(c)]));
  } else {
    if (image_StoneGauge) image_StoneGauge->fillAmount = 1;
    if (text_StageTitle) text_StageTitle->SetText("여의주 9단계");
    if (text_StoneGauge) text_StoneGauge->SetText("MAX");
    if (text_MergePrice) text_MergePrice->SetText("MAX");
  }
}

void DragonAltarManager::FigureShow(int figure) {
  for (int f = 0; f < 3; ++f) Show(obj_Dragon[static_cast<size_t>(f)], f == figure);
  if (figure > 0 && anim_Dragon[static_cast<size_t>(figure)]) anim_Dragon[static_cast<size_t>(figure)]->SetBool("att", true);
}

// The index is the change, not the figure: 0 leads to figure 1 and 1 to figure 2. The old figure
// stays up during the wait, whose 1.7 seconds match the glow's tweens in BuildDragonAltarScreen.
engine::Routine DragonAltarManager::cou_ViewDragonSet(int index) {
  Restart(obj_DragonChangeEffect);
  co_await engine::WaitForSeconds(1.7f);
  FigureShow(index + 1);
}

// ---- Option slots.

int DragonAltarManager::iProbability_Index() {
  const int r = platform::Random::Range(1, 101);
  if (r <= 95) return platform::Random::Range(0, 10);
  return r <= 97 ? 10 : 11;
}

// The bounds add up, so each grade's share is the distance to the bound before it: grade 3 takes
// 76 to 89, which is 14 rolls.
int DragonAltarManager::iProbability_Grade() {
  const int r = platform::Random::Range(1, 101);
  if (r <= 30) return 0;
  if (r <= 55) return 1;
  if (r <= 75) return 2;
  if (r <= 89) return 3;
  if (r <= 97) return 4;
  return 5;
}

void DragonAltarManager::DragonAltarOptionChangeStatSet(int slot, bool open) {
  // Both rolls are drawn even when an opening or a lock throws them away, so moving them would
  // shift the random numbers that follow.
  int kind = iProbability_Index();
  int grade = iProbability_Grade();
  if (open) kind = grade = option_slots::kUnrolled;
  if (slot < 0 || slot >= kSlots || iDragonAltar_Option_Index.size() < kSlots) return;
  const size_t s = static_cast<size_t>(slot);
  if (iDragonAltar_Option_Lock[s] == 0) {
    iDragonAltar_Option_Index[s] = kind;
    iDragonAltar_Option_Grade[s] = grade;
  }
  DragonAltarOptionInfoSet(slot);
  DragonAltarApplyStatSet();
}

// Only locks on open slots raise the price: two of them make 40 + 15 * 2 = 70. Reroll and label
// both ask here, so they agree.
int DragonAltarManager::iOptionChangePrice() const {
  int locked = 0;
  for (int i = 0; i < std::min<int>(iDragonAltarOpenIndex, static_cast<int>(iDragonAltar_Option_Lock.size())); ++i)
    locked += iDragonAltar_Option_Lock[static_cast<size_t>(i)] > 0;
  return 40 + 15 * locked;
}

void DragonAltarManager::OptionStatChange(bool skip) {
  CharacterInfo* info = _CharacterInfo ? _CharacterInfo : CharacterInfo::instance;
  const int price = iOptionChangePrice();
  if (!info || info->CurrentSappahire() < BigInteger(price)) {
    view::Toast(3);
    return;
  }
  const int open = std::min<int>(iDragonAltarOpenIndex, static_cast<int>(iDragonAltar_Option_Lock.size()));
  bool anyUnlocked = false;
  for (int i = 0; i < open; ++i) {
    const size_t s = static_cast<size_t>(i);
    if (iDragonAltar_Option_Lock[s] != 0) continue;
    anyUnlocked = true;
    const int k = iDragonAltar_Option_Index[s], g = iDragonAltar_Option_Grade[s];
    // A top grade or an anger kind in an unlocked slot stops the reroll with a question before
    // anything is paid or rolled. `skip` passes this test.
    if (!skip && g < option_slots::kUnrolled && (g == 5 || k == 10 || k == 11)) {
      if (CommonPopUpManager::instance)
        CommonPopUpManager::instance->PopUpActive(CommonPopUpManager::POPUP_TYPE::DRAGON_ALTAR_OPTION_CHANGE_STOP);
      return;
    }
  }
  // With no slot open, or every open slot locked, a reroll could change nothing, so none is
  // charged.
  if (!anyUnlocked) return;
  info->CurrentSappahire(info->CurrentSappahire() - BigInteger(price));
  for (int i = 0; i < open; ++i) DragonAltarOptionChangeStatSet(i, false);
  OptionDataSave();
}

// Saves kinds and grades only; locks are written by LockBtn when they change.
void DragonAltarManager::OptionDataSave() {
  sDragonAltar_Option_Index = option_slots::WriteList(iDragonAltar_Option_Index);
  sDragonAltar_Option_Grade = option_slots::WriteList(iDragonAltar_Option_Grade);
  DataManager::DRAGON_ALTAR_OPTION_INDEX = sDragonAltar_Option_Index;
  DataManager::DRAGON_ALTAR_OPTION_GRADE = sDragonAltar_Option_Grade;
}

void DragonAltarManager::LockBtn(int slot) {
  if (slot < 0 || slot >= kSlots || iDragonAltar_Option_Lock.size() < kSlots) return;
  int& lock = iDragonAltar_Option_Lock[static_cast<size_t>(slot)];
  lock = lock != 0 ? 0 : 1;
  Show(obj_SlotLock[static_cast<size_t>(slot)], lock == 1);
  // The lock must be flipped before this, because the price is counted from the lock list.
  if (text_OptionChangePrice) text_OptionChangePrice->SetText(std::to_string(iOptionChangePrice()));
  sDragonAltar_Option_Lock = option_slots::WriteList(iDragonAltar_Option_Lock);
  DataManager::DRAGON_ALTAR_OPTION_LOCK = sDragonAltar_Option_Lock;
}

// Kinds 10 and 11 show their range in place of a grade tag: kind 11 at grade 2 has the value 30,
// followed by 10 to 60.
std::string DragonAltarManager::sOptionDescription(int kind, int grade) {
  if (kind == option_slots::kUnrolled || kind < 0 || kind >= kKinds || grade < 0 || grade >= 6) return "슬롯이 열렸습니다";
  const size_t k = static_cast<size_t>(kind);
  const std::string& unit = sOptionDescription_02[k];
  const std::string value = platform::FormatFloat(fOptionStat[k][static_cast<size_t>(grade)]) + unit;
  if (kind == 10 || kind == 11)
    return sOptionDescription_01[k] + value + " (" + platform::FormatFloat(fOptionStat[k][0]) + unit + "~" +
           platform::FormatFloat(fOptionStat[k][5]) + unit + ")";
  return "[" + InventoryManager::sGradeText[static_cast<size_t>(grade)] + "] " + sOptionDescription_01[k] + value;
}

void DragonAltarManager::DragonAltarOptionInfoSet(int slot) {
  if (slot < 0 || slot >= kSlots || iDragonAltar_Option_Index.size() < kSlots) return;
  const size_t s = static_cast<size_t>(slot);
  Show(obj_SlotLock[s], iDragonAltar_Option_Lock[s] == 1);
  engine::Text* t = text_Slot[s];
  if (!t) return;
  const int k = iDragonAltar_Option_Index[s], g = iDragonAltar_Option_Grade[s];
  t->SetText(sOptionDescription(k, g));
  const bool anger = k == 10 || k == 11;
  t->gradient = anger;
  // The gradient supplies the colour of anger options, so their base is white. An unrolled slot
  // has no valid grade and takes the colour of grade 0.
  t->color = anger ? engine::Color::White() : InventoryManager::color_Grade[static_cast<size_t>(g >= 0 && g < 6 ? g : 0)];
}

// Rebuilds the sums from zero, so a replaced option leaves nothing behind. Equal kinds add up: two
// slots of kind 0 at grades 0 and 1 give 3000 + 6000 = 9000.
void DragonAltarManager::DragonAltarApplyStatSet() {
  fDragonAltarApplyStat.fill(0);
  const int open = std::min<int>(iDragonAltarOpenIndex, static_cast<int>(iDragonAltar_Option_Index.size()));
  for (int i = 0; i < open; ++i) {
    const int k = iDragonAltar_Option_Index[static_cast<size_t>(i)], g = iDragonAltar_Option_Grade[static_cast<size_t>(i)];
    if (k < 0 || k >= kKinds || g < 0 || g >= 6) continue;
    fDragonAltarApplyStat[static_cast<size_t>(k)] += fOptionStat[static_cast<size_t>(k)][static_cast<size_t>(g)];
  }
}

// ---- Hold to repeat (reroll).

void DragonAltarManager::OptionChangeBtnDown() {
  CharacterInfo* info = _CharacterInfo ? _CharacterInfo : CharacterInfo::instance;
  const bool afford = info && info->CurrentSappahire() >= BigInteger(iOptionChangePrice());
  // The balance is read once, at the press, to decide whether holding repeats at all. Each repeat
  // then goes through OptionStatChange, which checks the price again.
  rerollHold_.Press(*this, afford ? HoldButton::Always([this] { OptionStatChange(false); }) : nullptr);
}

void DragonAltarManager::OptionChangeBtnUp() { rerollHold_.Release(*this); }

void DragonAltarManager::OptionChangeBtnClick() {
  if (rerollHold_.Click()) OptionStatChange(false);
}

// ---- Screen.

void DragonAltarManager::DragonAltarScreenOpen() {
  ++UIManager::iPopUpActiveCount;
  Show(obj_DragonAltarScreen, true);
}

void DragonAltarManager::DragonAltarScreenClose() {
  // The guard keeps the shared popup count from going negative if the screen is closed without
  // having been opened.
  if (UIManager::iPopUpActiveCount > 0) --UIManager::iPopUpActiveCount;
  if (bViewStarted_) {
    if (cou_view_) StopCoroutine(cou_view_);
    cou_view_ = 0;
    const int c = iDragonAltarOpenIndex;
    const int figure = c >= 6 ? 2 : c >= 3 ? 1 : 0;
    // A change cut off in its wait would leave the old figure up, so the one that fits the open
    // count is set directly.
    if (!obj_Dragon[static_cast<size_t>(figure)] || !obj_Dragon[static_cast<size_t>(figure)]->activeSelf()) FigureShow(figure);
    Show(obj_DragonChangeEffect, false);
  }
  if (bMergeStarted_) {
    if (cou_merge_routine_) StopCoroutine(cou_merge_routine_);
    cou_merge_routine_ = 0;
    // The stopped gauge is moved to the real values before the refresh, so the next merge animates
    // only its own gain.
    iStoneGaugeCurrentExp = iDragonStoneExp_;
    iStoneGaugeCurrentLevel = iDragonAltarOpenIndex;
    StoneGaugeFillSet(true, false);
  }
  for (auto* e : obj_StageOpenEffect) Show(e, false);
  // Ends both holds along with the screen, since a button hidden while pressed may get no release
  // of its own.
  MergeBtnUp();
  OptionChangeBtnUp();
  Show(obj_DragonAltarScreen, false);
}
