/*
 * Runs the boss trials that raise the promotion grade, and the stat options those grades open,
 * kept in three presets. AwakeInit_PromotionData turns the stored texts into kind, grade and lock
 * lists and selects the saved preset, which the price, the slot rows and the applied stats all
 * read. A won trial opens a slot in all three presets, while a reroll is paid for and changes the
 * selected one. PromotionApplyStatSet then rebuilds the totals and notice dots from the lists, and
 * the lists are written back to their DataManager keys.
 */
#include "growth/PromotionManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "battle/EnemyContainer.h"
#include "battle/SkillManager.h"
#include "battle/StageManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/Kinds.h"
#include "data/Utility.h"
#include "economy/MissionManager.h"
#include "engine/SpriteNames.h"
#include "growth/InventoryManager.h"
#include "growth/OptionSlots.h"
#include "ui/CommonPopUpManager.h"
#include "mainscreen/UIManager.h"
#include "platform/Random.h"
#include "ui/GlobalToast.h"
#include "ui/ViewSteps.h"

namespace {

using view::Show;
using view::Toast;
// Hands back a reference to the stored property itself, so assigning to the result writes that
// preset's text. The index is not checked here; callers pass 0 to 2.
const TextProperty& IndexKey(int p) {
  static const TextProperty* k[3] = {&DataManager::PROMOTION_OPTION_STAT_INDEX_01, &DataManager::PROMOTION_OPTION_STAT_INDEX_02,
                                     &DataManager::PROMOTION_OPTION_STAT_INDEX_03};
  return *k[p];
}
const TextProperty& GradeKey(int p) {
  static const TextProperty* k[3] = {&DataManager::PROMOTION_OPTION_STAT_GRADE_01, &DataManager::PROMOTION_OPTION_STAT_GRADE_02,
                                     &DataManager::PROMOTION_OPTION_STAT_GRADE_03};
  return *k[p];
}
const TextProperty& LockKey(int p) {
  static const TextProperty* k[3] = {&DataManager::PROMOTION_OPTION_LOCK_01, &DataManager::PROMOTION_OPTION_LOCK_02,
                                     &DataManager::PROMOTION_OPTION_LOCK_03};
  return *k[p];
}

}  // namespace

// ---- Tables and getters.

const std::array<platform::BigInteger, PromotionManager::kGrades>& PromotionManager::biBossHP() {
  // Each entry is the one before times 350, then 360, and so on up to 400: 1000000 * 350 =
  // 350000000, and that * 360 = 126000000000. The last value is past the range of a 64-bit
  // integer, hence the parsing from text.
  static const std::array<BigInteger, kGrades> t{
      BigInteger::Parse("1000000"),           BigInteger::Parse("350000000"),
      BigInteger::Parse("126000000000"),      BigInteger::Parse("46620000000000"),
      BigInteger::Parse("17715600000000000"), BigInteger::Parse("6909084000000000000"),
      BigInteger::Parse("2763633600000000000000")};
  return t;
}

const std::array<platform::BigInteger, PromotionManager::kGrades>& PromotionManager::biBossDefense() {
  // Built once, on first use, as a hundredth of the health table: 1000000 gives 10000. A change to
  // the health values carries over by itself.
  static const std::array<BigInteger, kGrades> t = [] {
    std::array<BigInteger, kGrades> d;
    for (int i = 0; i < kGrades; ++i) d[static_cast<size_t>(i)] = biBossHP()[static_cast<size_t>(i)] / BigInteger(100);
    return d;
  }();
  return t;
}

// No trial starts at grade 7, so the last row answers any grade past the tables.
platform::BigInteger PromotionManager::bi_BossHP() {
  // The grade counts trials won, so it is also the index of the next trial's boss.
  return biBossHP()[static_cast<size_t>(std::clamp(iPromotionGradeIndex, 0, kGrades - 1))];
}
platform::BigInteger PromotionManager::bi_BossDefense() {
  return biBossDefense()[static_cast<size_t>(std::clamp(iPromotionGradeIndex, 0, kGrades - 1))];
}

int PromotionManager::PromotionApplyStat(int kind) {
  if (kind < 0 || kind >= kKinds) return 0;
  return iPromotionApplyStat[static_cast<size_t>(kind)];
}

std::string PromotionManager::sPromotionGradeName(int index) {
  if (index < 0 || index >= kGrades) return std::string();
  return spromotiongradename[static_cast<size_t>(index)];
}

std::string PromotionManager::sprt_PromotionGrade(int index) { return engine::sprites::PromotionGradeName(index); }

// ---- Lifecycle.

void PromotionManager::Awake() {
  instance = this;
  for (int p = 0; p < 3; ++p) {
    // Lists get their full length before any stored data is read, because the getters check a slot
    // against kListSize and not against the list's real size.
    iPromotion_Option_Stat_Index[static_cast<size_t>(p)].assign(kListSize, option_slots::kUnrolled);
    iPromotion_Option_Stat_Grade[static_cast<size_t>(p)].assign(kListSize, option_slots::kUnrolled);
    iPromotion_Option_Lock[static_cast<size_t>(p)].assign(kListSize, 0);
  }
}
void PromotionManager::OnDestroy() {
  // Clears the pointer just when it is still this object, so destroying an old manager does not
  // drop a newer one.
  if (instance == this) instance = nullptr;
}
// A disabled button may get no release event, so a hold in progress is ended here as well.
void PromotionManager::OnDisable() { hold_.Release(*this); }

// Needs the stored texts and the saved grade and preset to be in the members already. All lists
// are read and repaired before the preset is selected, since selecting it computes the stats from
// them.
void PromotionManager::AwakeInit_PromotionData() {
  for (int p = 0; p < 3; ++p) {
    const size_t i = static_cast<size_t>(p);
    const std::string n = fmt::format("{:02d}", p + 1);
    auto& kind = iPromotion_Option_Stat_Index[i];
    auto& grade = iPromotion_Option_Stat_Grade[i];
    auto& lock = iPromotion_Option_Lock[i];
    kind = option_slots::ReadList(sPromotion_Option_Stat_Index[i], kListSize, option_slots::kUnrolled,
                                  "PROMOTION_OPTION_STAT_INDEX_" + n);
    grade = option_slots::ReadList(sPromotion_Option_Stat_Grade[i], kListSize, option_slots::kUnrolled,
                                   "PROMOTION_OPTION_STAT_GRADE_" + n);
    lock = option_slots::ReadList(sPromotion_Option_Lock[i], kListSize, 0, "PROMOTION_OPTION_LOCK_" + n);
    // After this a slot holds either 99/99 or a pair inside the ranges given to Repair, so a
    // damaged entry cannot index past the stat table.
    option_slots::Repair(kind, grade, kKinds, "promotion preset " + n);
    option_slots::RepairLocks(lock, "promotion preset " + n);
  }
  // Takes the same path as a tap, so the mark, the stored index, the rows and the stats are set
  // together. A stored index of 5 is read as 2.
  PromotionFreesetBtn(std::clamp(iPromotionFreesetIndex, 0, 2));
  PromotionInfoSet();
  PromotionApplyStatSet();
}

// ---- Trials.

void PromotionManager::PromotionChallengeBtn(int index) {
  // Grade 7 has no trial: the tables end at the sixth.
  if (index > iPromotionGradeIndex || index < 0 || index >= kGrades) {
    // Trials open in order: with two won, indexes 0 to 2 get past this check and 3 is refused.
    Toast(9);
    return;
  }
  if (StageManager::bDungeonChallengeFlag()) {
    Toast(6);
    return;
  }
  CharacterInfo* info = _CharacterInfo ? _CharacterInfo : CharacterInfo::instance;
  // With no character info the level is unknown and the trial is refused, the same as for a level
  // that is too low.
  if (!info || info->current_level < iPromotionChallengeLevel[static_cast<size_t>(index)]) {
    Toast(15);
    return;
  }
  // Every refusal comes before this point, so a refused tap leaves the running battle as it was.
  // Enemies, their counters and skills are cleared before the boss stage is asked for, so none of
  // them carry over into it.
  if (_EnemyContainer) {
    _EnemyContainer->EnemyClear();
    _EnemyContainer->iEnemyKillCnt(0);
    _EnemyContainer->iEnemyCreateCnt = 0;
  }
  if (_SkillManager) _SkillManager->SkillAllStopClear();
  StageManager* stage = _StageManager ? _StageManager : StageManager::instance;
  if (stage) stage->BossChallenge(1);
  PromotionScreenClose();
}

void PromotionManager::PromotionChallengeSuccese() {
  // With no live manager the grade is not raised, but the stage still gets the same call that
  // ChallengeSuccess ends with.
  if (instance) instance->ChallengeSuccess();
  else if (StageManager::instance) StageManager::instance->PromotionMapSet(false, true);
}

void PromotionManager::ChallengeSuccess() {
  const int g = std::clamp(iPromotionGradeIndex, 0, kGrades);
  if (g < kGrades) {
    // The grade goes up before the slot is set, because the row and stat refreshes skip slots at
    // or above the grade. Going from 2 to 3 opens slot 2 in each preset.
    iPromotionGradeIndex = g + 1;
    DataManager::PROMOTION_GRADE_INDEX = iPromotionGradeIndex;
    for (int p = 0; p < 3; ++p) PromotionOptionStatSet(p, g, true);
    // PromotionOptionStatSet changes the lists in memory and does not store them, so all three
    // presets are saved here.
    for (int p = 0; p < 3; ++p) OptionStatDataSave(p);
  }
  PromotionInfoSet();
  // The size test keeps the read of entry 13 in range. The step is reported while the tutorial has
  // not passed 13 and its count is still 0 or less, so it is not counted twice.
  if (MissionManager::iTutorialIndex <= 13 && MissionManager::iTutorialCount.size() > 13 &&
      MissionManager::iTutorialCount[13] <= 0 && _MissionManager)
    _MissionManager->MissionCondtionApply(0, 13, 1);
  StageManager* stage = _StageManager ? _StageManager : StageManager::instance;
  if (stage) stage->PromotionMapSet(false, true);
}

// The grade, the slots and the stored data stay as they are after a loss.
void PromotionManager::PromotionChallengeFailed() {
  if (StageManager::instance) StageManager::instance->PromotionMapSet(false, false);
}

// ---- Screen.

void PromotionManager::PromotionScreenOpen() {
  // Makes up for a trial won earlier without the tutorial step being counted: any grade above 0 is
  // enough to report it.
  if (MissionManager::iTutorialIndex <= 13 && iPromotionGradeIndex > 0 && MissionManager::iTutorialCount.size() > 13 &&
      MissionManager::iTutorialCount[13] <= 0 && _MissionManager)
    _MissionManager->MissionCondtionApply(0, 13, 1);
  CharacterInfo* info = _CharacterInfo ? _CharacterInfo : CharacterInfo::instance;
  const int level = info ? info->current_level : 0;
  // Locks are hidden here and not shown again, so this relies on the level not falling. Without
  // character info the level counts as 0.
  for (int i = 0; i < kGrades; ++i)
    if (level >= iPromotionChallengeLevel[static_cast<size_t>(i)]) Show(obj_LevelLock[static_cast<size_t>(i)], false);
  PromotionInfoSet();
  Show(obj_PromotionScreen, true);
}

void PromotionManager::PromotionScreenClose() {
  // Ends a held reroll first; otherwise the repeat could go on once its button is hidden.
  OptionChangeBtnUp();
  Show(obj_OptionPopUp, false);
  Show(obj_PromotionScreen, false);
}

void PromotionManager::PromotionInfoSet() {
  // Here g is the number of trials won, so the badge and name come from g - 1. At 0 there is no
  // badge yet, and the pictures, name and nickname position are left alone.
  const int g = std::clamp(iPromotionGradeIndex, 0, kGrades);
  if (g > 0) {
    const std::string sprite = sprt_PromotionGrade(g - 1);
    if (image_PromotionGrade) {
      image_PromotionGrade->sprite = sprite;
      Show(image_PromotionGrade->gameObject, true);
    }
    if (image_ProfilePromotionGrade) {
      image_ProfilePromotionGrade->sprite = sprite;
      Show(image_ProfilePromotionGrade->gameObject, true);
      // Grades from iGradeSpriteCount up are forced to 16 by 16 instead of taking the size of
      // their sprite.
      if (g < iGradeSpriteCount) image_ProfilePromotionGrade->SetNativeSize();
      else if (auto* rt = image_ProfilePromotionGrade->gameObject->GetComponent<engine::RectTransform>())
        rt->SetSizeDelta({16, 16});
    }
    // Moves the nickname to a fixed x beside the badge and keeps its height. Being an absolute
    // position, repeated calls do not push it further.
    if (trs_NickName) trs_NickName->transform.SetLocalPosition(engine::Vec2(kNickNameGradeX, trs_NickName->transform.localPosition().y));
    if (text_PromotionGradeName) text_PromotionGradeName->SetText(sPromotionGradeName(g - 1));
  }
  if (image_PromotionGrade) image_PromotionGrade->SetNativeSize();
  // With a grade of 3, entries 0 to 2 lose their challenge button and show the completed mark.
  for (int i = 0; i < g && i < kGrades; ++i) {
    Show(obj_ChallengeBtn[static_cast<size_t>(i)], false);
    Show(obj_ChallengeComplete[static_cast<size_t>(i)], true);
  }
}

void PromotionManager::PromotionOptionPopUpBtn() {
  // Filled before it is shown, so old rows are not seen.
  PromotionPopUpInfoSet();
  Show(obj_OptionPopUp, true);
}

void PromotionManager::PromotionPopUpInfoSet() {
  if (text_OptionChangePrice) text_OptionChangePrice->SetText(std::to_string(iPromotionOptionChangePrice()));
  // Handles opened slots alone; the rest keep their disabled cover, and a grade above the number
  // of rows is capped.
  for (int i = 0; i < std::min(iPromotionGradeIndex, kSlots); ++i) {
    Show(obj_SlotDisable[static_cast<size_t>(i)], false);
    Show(obj_SlotRow[static_cast<size_t>(i)], true);
    SlotRowSet(i);
  }
}

void PromotionManager::SlotRowSet(int slot) {
  // A slot that the lists can hold may still be closed or have no row, so such calls end here. The
  // row shows the selected preset, whichever preset the caller has just changed.
  if (slot < 0 || slot >= kSlots || slot >= iPromotionGradeIndex) return;
  const size_t s = static_cast<size_t>(slot);
  Show(obj_SlotLock[s], iPromotionCurrentOptionLock(slot) > 0);
  if (engine::Text* t = text_Slot[s]) {
    t->SetText(sPromotionOptionDescriptionTitle(slot));
    t->color = color_Slot(slot);
  }
}

// ---- Presets, locks, prices.

void PromotionManager::PromotionFreesetBtn(int preset) {
  if (!bValidPreset(preset)) return;
  // The old index is checked too: at start-up it is still the raw stored value, while the argument
  // has been clamped.
  if (bValidPreset(iPromotionFreesetIndex)) Show(obj_FreesetSelect[static_cast<size_t>(iPromotionFreesetIndex)], false);
  iPromotionFreesetIndex = preset;
  DataManager::PROMOTION_FREESET_INDEX = preset;
  Show(obj_FreesetSelect[static_cast<size_t>(preset)], true);
  PromotionPopUpInfoSet();
  PromotionApplyStatSet();
}

void PromotionManager::PromotionLockBtn(int slot) {
  const int p = iPromotionFreesetIndex;
  if (!bValidPreset(p) || slot < 0 || slot >= kSlots) return;
  // A reference into the live list, so the save and the price below already see the new lock.
  int& lock = iPromotion_Option_Lock[static_cast<size_t>(p)][static_cast<size_t>(slot)];
  lock = lock >= 1 ? 0 : 1;
  Show(obj_SlotLock[static_cast<size_t>(slot)], lock == 1);
  LockListSave(p);
  if (text_OptionChangePrice) text_OptionChangePrice->SetText(std::to_string(iPromotionOptionChangePrice()));
}

void PromotionManager::LockListSave(int p) {
  const std::string text = option_slots::WriteList(iPromotion_Option_Lock[static_cast<size_t>(p)]);
  // The member text and the stored key get the same string, so reading the lists from the members
  // again gives the present locks.
  sPromotion_Option_Lock[static_cast<size_t>(p)] = text;
  LockKey(p) = text;
}

// Locks of slots not yet open count too; no player action sets one.
int PromotionManager::iPromotionOptionChangePrice() const {
  const int p = iPromotionFreesetIndex;
  if (!bValidPreset(p)) return 20;
  const auto& lock = iPromotion_Option_Lock[static_cast<size_t>(p)];
  // No locks cost 20, two locks cost 20 + 5 * 2 = 30.
  return 20 + 5 * static_cast<int>(std::count_if(lock.begin(), lock.end(), [](int v) { return v > 0; }));
}

int PromotionManager::iPromotionCurrentStatIndex(int slot) const {
  const int p = iPromotionFreesetIndex;
  // Bad input reads as 0, which is also a real kind, so the result alone does not tell the two
  // apart.
  if (!bValidPreset(p) || slot < 0 || slot >= kListSize) return 0;
  return iPromotion_Option_Stat_Index[static_cast<size_t>(p)][static_cast<size_t>(slot)];
}
int PromotionManager::iPromotionCurrentOptionGradeIndex(int slot) const {
  const int p = iPromotionFreesetIndex;
  if (!bValidPreset(p) || slot < 0 || slot >= kListSize) return 0;
  return iPromotion_Option_Stat_Grade[static_cast<size_t>(p)][static_cast<size_t>(slot)];
}
int PromotionManager::iPromotionCurrentOptionLock(int slot) const {
  const int p = iPromotionFreesetIndex;
  if (!bValidPreset(p) || slot < 0 || slot >= kListSize) return 0;
  return iPromotion_Option_Lock[static_cast<size_t>(p)][static_cast<size_t>(slot)];
}
int PromotionManager::iPromotionCurrentOptionStat(int slot) const {
  const int k = iPromotionCurrentStatIndex(slot), g = iPromotionCurrentOptionGradeIndex(slot);
  // An unrolled slot holds 99, which is outside both ranges, so it adds nothing.
  if (k < 0 || k >= kKinds || g < 0 || g >= 6) return 0;
  return iPromotionOptionStat[static_cast<size_t>(k)][static_cast<size_t>(g)];
}

std::string PromotionManager::sPromotionOptionDescriptionTitle(int slot) const {
  const int k = iPromotionCurrentStatIndex(slot), g = iPromotionCurrentOptionGradeIndex(slot);
  // Shows the "slot opened" text for an unrolled slot, and for any pair that would index past the
  // text tables.
  if (k == option_slots::kUnrolled || k < 0 || k >= kKinds || g < 0 || g >= 6) return "슬롯이 열렸습니다";
  return "[" + InventoryManager::sGradeText[static_cast<size_t>(g)] + "] " +
         sPromotionOptionDescription_01[static_cast<size_t>(k)] + std::to_string(iPromotionCurrentOptionStat(slot)) +
         sPromotionOptionDescription_02[static_cast<size_t>(k)];
}

engine::Color PromotionManager::color_Slot(int slot) const {
  const int g = iPromotionCurrentOptionGradeIndex(slot);
  // An unrolled slot takes the colour of grade 0, as 99 has none of its own.
  return InventoryManager::color_Grade[static_cast<size_t>(g >= 0 && g < 6 ? g : 0)];
}

// ---- Rolls.

int PromotionManager::iProbabilityStatGrade() {
  // Thresholds are tried from grade 0 upward and the first hit wins, so a grade's real chance also
  // depends on the ones before it missing. If all six miss, the result is grade 0.
  for (int g = 0; g < 6; ++g)
    if (Utility::b_gachaProbability(static_cast<float>(iGradeThreshold[static_cast<size_t>(g)]))) return g;
  return 0;
}
int PromotionManager::iProbabilityStatIndex() { return platform::Random::Range(0, kKinds); }
int PromotionManager::iProbabilityValue_02(int grade) {
  return grade >= 0 && grade < 6 ? iGradeThreshold[static_cast<size_t>(grade)] : 0;
}

// Sets one slot in memory, then refreshes the row and the stats. It does not save, so the caller
// must follow with OptionStatDataSave. Both random draws are made first, even when the slot is
// locked or merely being opened, and are then dropped.
void PromotionManager::PromotionOptionStatSet(int preset, int slot, bool open) {
  int kind = iProbabilityStatIndex();
  int grade = iProbabilityStatGrade();
  // Both values must be 99 together; Repair treats a half-set pair as damage.
  if (open) kind = grade = option_slots::kUnrolled;
  if (bValidPreset(preset) && slot >= 0 && slot < kListSize) {
    const size_t p = static_cast<size_t>(preset), s = static_cast<size_t>(slot);
    // A locked slot keeps its roll, so callers can pass every open slot without sorting them
    // first.
    if (iPromotion_Option_Lock[p][s] == 0) {
      iPromotion_Option_Stat_Index[p][s] = kind;
      iPromotion_Option_Stat_Grade[p][s] = grade;
    }
  }
  SlotRowSet(slot);
  PromotionApplyStatSet();
}

// Checks first, pays second, rolls third and saves last, so each early return leaves both the
// currency and the slots untouched. The click and the held repeat both pass skip as false; true
// rolls over a top-grade slot without stopping.
void PromotionManager::PromotionStatChange(bool skip) {
  CharacterInfo* info = _CharacterInfo ? _CharacterInfo : CharacterInfo::instance;
  const int price = iPromotionOptionChangePrice();
  if (!info || info->CurrentSappahire() < BigInteger(price)) {
    Toast(3);
    return;
  }
  const int p = iPromotionFreesetIndex;
  if (!bValidPreset(p)) return;
  const int open = std::min(std::clamp(iPromotionGradeIndex, 0, kGrades), kSlots);
  bool anyUnlocked = false;
  for (int i = 0; i < open; ++i) {
    if (iPromotionCurrentOptionLock(i) != 0) continue;
    anyUnlocked = true;
    // Grade 5 is the highest. An unlocked slot holding it would be lost, so the reroll stops with
    // a popup before anything is paid.
    if (!skip && iPromotionCurrentOptionGradeIndex(i) == 5) {
      if (CommonPopUpManager::instance)
        CommonPopUpManager::instance->PopUpActive(CommonPopUpManager::POPUP_TYPE::PROMOTION_CHANGE_STOP);
      return;
    }
  }
  // With every open slot locked, or none open, the roll would change nothing, so no price is
  // taken.
  if (!anyUnlocked) return;
  info->CurrentSappahire(info->CurrentSappahire() - BigInteger(price));
  for (int i = 0; i < open; ++i) PromotionOptionStatSet(p, i, false);
  OptionStatDataSave(p);
}

void PromotionManager::OptionStatDataSave(int preset) {
  if (!bValidPreset(preset)) return;
  const size_t p = static_cast<size_t>(preset);
  // Kinds and grades are written together, so the next load finds matching pairs.
  const std::string kinds = option_slots::WriteList(iPromotion_Option_Stat_Index[p]);
  const std::string grades = option_slots::WriteList(iPromotion_Option_Stat_Grade[p]);
  sPromotion_Option_Stat_Index[p] = kinds;
  sPromotion_Option_Stat_Grade[p] = grades;
  IndexKey(preset) = kinds;
  GradeKey(preset) = grades;
}

void PromotionManager::PromotionApplyStatSet() {
  // Totals are rebuilt from zero, so calling this again does not add anything twice. Two slots of
  // one kind add up: values 5 and 8 give 13.
  iPromotionApplyStat.fill(0);
  bool unrolled = false;
  const int open = std::min(std::clamp(iPromotionGradeIndex, 0, kGrades), kSlots);
  for (int i = 0; i < open; ++i) {
    const int k = iPromotionCurrentStatIndex(i), g = iPromotionCurrentOptionGradeIndex(i);
    if (k == option_slots::kUnrolled) {
      unrolled = true;
      continue;
    }
    if (k < 0 || k >= kKinds || g < 0 || g >= 6) continue;
    iPromotionApplyStat[static_cast<size_t>(k)] += iPromotionOptionStat[static_cast<size_t>(k)][static_cast<size_t>(g)];
  }
  engine::GameObject* dot0 = obj_Notice[0];
  if (unrolled) {
    // The UI manager is told when the main dot goes from off to on, not at every refresh. If there
    // is no main dot, it is told each time.
    if (!dot0 || !dot0->activeSelf()) {
      Show(dot0, true);
      if (_UIManager) _UIManager->NoticeSet(RedDot::kPromotionOption, true);
    }
    for (size_t i = 1; i < obj_Notice.size(); ++i) Show(obj_Notice[i], false);
    // Entry 0 is the main dot and the presets follow it, so preset 1 lights entry 2. The others
    // were cleared just above, which moves the dot along when the preset changes.
    if (bValidPreset(iPromotionFreesetIndex)) Show(obj_Notice[static_cast<size_t>(iPromotionFreesetIndex) + 1], true);
  } else if (!dot0 || dot0->activeSelf()) {
    // Reached with no unrolled slot left in the selected preset, and while the main dot is still
    // on or absent.
    if (_UIManager) _UIManager->NoticeSet(RedDot::kPromotionOption, false);
    for (auto* o : obj_Notice) Show(o, false);
  }
}

// ---- Hold to repeat.

void PromotionManager::OptionChangeBtnDown() {
  CharacterInfo* info = _CharacterInfo ? _CharacterInfo : CharacterInfo::instance;
  // Decides whether the hold starts at all. PromotionStatChange checks the price again on every
  // repeat, so running out midway is refused there.
  const bool afford = info && info->CurrentSappahire() >= BigInteger(iPromotionOptionChangePrice());
  // Too poor, nothing repeats; the click still says why.
  hold_.Press(*this, afford ? HoldButton::Always([this] { PromotionStatChange(false); }) : nullptr);
}

void PromotionManager::OptionChangeBtnUp() { hold_.Release(*this); }

void PromotionManager::OptionChangeBtnClick() {
  // hold_ decides whether this click counts as a roll of its own. When the price was out of reach
  // on press, this is the path that shows the toast.
  if (hold_.Click()) PromotionStatChange(false);
}
