/*
 * Runs the skill bar: taps cast or equip skills, rubies open further slots, and changed slot
 * contents are stored and redrawn. Equipping and releasing both go through SkillQuickSlotIndexSet,
 * which keeps the stored key, the skill screen's equipped marks, the static table, the button and
 * the delay timer in step. The table, the open index and the current set are statics shared by the
 * whole program, and SkillQuickSlotInit draws the bar from them, so it must run again after the
 * open index changes. Equip mode is a flag on UISkillManager that changes what a tap means, while
 * the bar itself moves to another parent and back.
 */
#include "battle/QuickSlotSkillManager.h"

#include <algorithm>
#include <fmt/format.h>

#include "battle/SkillManager.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "economy/MissionManager.h"
#include "growth/UISkillManager.h"
#include "ui/CommonPopUpManager.h"
#include "ui/GlobalToast.h"
#include "ui/SoundManager.h"
#include "ui/ViewSteps.h"

namespace {
using view::Show;
// Clamped because the result indexes the fixed three-set arrays directly.
size_t Set() { return static_cast<size_t>(std::clamp(QuickSlotSkillManager::iSkillFreeSetIndex, 0, 2)); }
}  // namespace

// ---- one slot button -------------------------------------------------------------------------

void QuickSlotSkillInfo::SkillBtn() {
  // Equip mode is tested first, so a tap on a filled slot then replaces its skill instead of
  // casting it. Outside equip mode an empty slot leads to the skill screen, and a filled one casts
  // only while auto-use is off.
  if (!_QuickSlotSkillManager) return;
  if (UISkillManager::bQuickSkillEquipFlag) {
    _QuickSlotSkillManager->SkillQuickSlotEquip(iIndex);
    // The equip redraws the skill's detail, which ends equip mode: the dim and hint go.
    _QuickSlotSkillManager->QuickSkillDisable();
    if (SoundManager::instance) SoundManager::instance->SoundSfxPlay(SoundManager::instance->Upgrade01);
  } else if (iSkillIndex == 0) {
    _QuickSlotSkillManager->SkillQuickSlotBtn(iIndex);
  } else if (!UISkillManager::bSKillAutoEnable) {
    if (_SkillManager) _SkillManager->SkillAttack(iIndex, iSkillIndex, false);
  }
}

void QuickSlotSkillInfo::SlotAddBtn() {
  if (_QuickSlotSkillManager) _QuickSlotSkillManager->SkillQuickSlotAddBtn(iIndex);
}

// ---- the bar ---------------------------------------------------------------------------------

int QuickSlotSkillManager::iEquipedSkillIndex(int slot) { return iEquipedSkillIndex(iSkillFreeSetIndex, slot); }

// Reads never fail: a slot outside 0..5 or a stored skill outside 0..10 gives 0, the empty slot,
// and a set outside 0..2 reads set 0.
int QuickSlotSkillManager::iEquipedSkillIndex(int set, int slot) {
  if (slot < 0 || slot >= 6) return 0;
  if (set < 0 || set > 2) set = 0;
  const int k = iQuickSlotSkillIndex[static_cast<size_t>(set)][static_cast<size_t>(slot)];
  return k >= 0 && k <= 10 ? k : 0;
}

std::string QuickSlotSkillManager::SlotKey(int set, int slot) {
  if (set < 0 || set > 2 || slot < 0 || slot > 5) return {};
  // Indexes count from 0 and keys from 1, so set 2, slot 5 becomes "QUICK_SKILL_INDEX_03_06".
  // Changing the format would orphan contents already saved.
  return fmt::format("QUICK_SKILL_INDEX_{:02d}_{:02d}", set + 1, slot + 1);
}

// The limits repeat iSkillSlotOpenLevel and must change together with it. Level 69 gives slot 1
// and level 70 gives slot 2.
int QuickSlotSkillManager::iSkillQuickSlotOpenLevelIndex(int level) {
  if (level < 40) return 0;
  if (level < 70) return 1;
  if (level < 150) return 2;
  if (level < 250) return 3;
  if (level < 400) return 4;
  return 5;
}

int QuickSlotSkillManager::iCurrenSlotOpenLevel() {
  // With slot 1 as the highest open, entry 2 gives level 70. With all open, 5 + 1 = 6 reaches the
  // closing entry 99999, which is why the table has seven entries for six slots.
  int next = std::clamp(iQuickSlotOpenIndex + 1, 0, static_cast<int>(iSkillSlotOpenLevel.size()) - 1);
  return iSkillSlotOpenLevel[static_cast<size_t>(next)];
}

// The single write path for a slot's content; 0 empties it. One argument out of range cancels the
// whole call before anything is stored.
void QuickSlotSkillManager::SkillQuickSlotIndexSet(int set, int slot, int skill) {
  if (set < 0 || set > 2 || slot < 0 || slot > 5 || skill < 0 || skill > 10) return;
  DataManager::SetInt(SlotKey(set, slot), skill);
  const size_t cur = Set();
  // Taken before the table is overwritten, since the skill that leaves the slot must lose its
  // equipped mark.
  const int old = iQuickSlotSkillIndex[static_cast<size_t>(set)][static_cast<size_t>(slot)];
  auto refresh = [&](int s, int mark) {
    // The mark is set even without a skill screen; the redraws below need one, and the detail
    // popup is redrawn only if it is open on this very skill.
    UISkillManager::iActiveSkill_Equiped[cur][static_cast<size_t>(s)] = mark;
    if (!_UISkillManager) return;
    _UISkillManager->SkillInfoSet(0, s);
    if (UISkillManager::iCurrentSelectSkillType == 0 && UISkillManager::iCurrentSelectSkillIndex == s &&
        _UISkillManager->obj_DetailPopUp && _UISkillManager->obj_DetailPopUp->activeSelf())
      _UISkillManager->SkillDetailPopUpSet(0, s, true);
  };
  // The old skill is cleared before the new one is marked, so putting skill 3 over skill 3 ends
  // with its mark at 1, not 0.
  if (old > 0 && old <= 10) refresh(old, 0);
  if (skill > 0) refresh(skill, 1);
  iQuickSlotSkillIndex[static_cast<size_t>(set)][static_cast<size_t>(slot)] = skill;
  if (QuickSlotSkillInfo* b = QuickSlotSkillInfo_[static_cast<size_t>(slot)]) b->iSkillIndex = skill;
  // Must follow the table write, as it reads the slot back from the current set. After a write to
  // another set, the button therefore returns to the current set's skill.
  SkillQuickSlotInfoSet(slot);
  if (_SkillManager) _SkillManager->SkillDelayTimerSet(slot, false);
}

void QuickSlotSkillManager::SkillQuickSlotEquip(int slot) {
  const int s = UISkillManager::iCurrentSelectSkillIndex;
  const int set = static_cast<int>(Set());
  // A skill sits in at most one slot of a set, so other copies are emptied first. Moving skill 3
  // from slot 1 to slot 4 sets its mark to 0, then to 1; the reverse order would leave it
  // unmarked.
  for (int k = 0; k < 6; ++k)
    if (k != slot && iEquipedSkillIndex(set, k) == s) SkillQuickSlotIndexSet(set, k, 0);
  SkillQuickSlotIndexSet(set, slot, s);
  // This tutorial step counts only for skill 1 and only while its count is still 0 or less; the
  // size is checked before the count is read.
  if (MissionManager::iTutorialIndex == 5 && MissionManager::iTutorialCount.size() > 5 && MissionManager::iTutorialCount[5] <= 0 && s == 1 && _MissionManager)
    _MissionManager->MissionCondtionApply(0, 5, 1);
}

void QuickSlotSkillManager::SkillQuickSlotRelease(int skillindex) {
  // 0 means empty and would match every empty slot.
  if (skillindex <= 0) return;
  const int set = static_cast<int>(Set());
  for (int k = 0; k < 6; ++k)
    if (iEquipedSkillIndex(set, k) == skillindex) SkillQuickSlotIndexSet(set, k, 0);
}

void QuickSlotSkillManager::SkillQuickSlotInit() {
  // Slot 0 is always open, so both loops start at 1 and leave its button parts alone; only its
  // icon is redrawn at the end.
  const int open = std::clamp(iQuickSlotOpenIndex, 0, 5);
  for (int k = 1; k <= open; ++k) {
    QuickSlotSkillInfo* b = QuickSlotSkillInfo_[static_cast<size_t>(k)];
    if (!b) continue;
    Show(b->obj_SkillBtn, true);
    Show(b->obj_SkillSlotLock, false);
    Show(b->obj_SkillSlotAddBtn, false);
  }
  // The slot after the last open one can be bought.
  for (int k = 1; k < 6; ++k) {
    QuickSlotSkillInfo* b = QuickSlotSkillInfo_[static_cast<size_t>(k)];
    if (!b || k <= open) continue;
    Show(b->obj_SkillBtn, false);
    // With slot 2 as the highest open, slot 3 gets the add button and slots 4 and 5 the lock. With
    // 5 open, no slot reaches this point.
    Show(b->obj_SkillSlotLock, k != open + 1);
    Show(b->obj_SkillSlotAddBtn, k == open + 1);
  }
  for (int k = 0; k < 6; ++k) SkillQuickSlotInfoSet(k);
}

void QuickSlotSkillManager::SkillQuickSlotInfoSet(int slotindex) {
  if (slotindex < 0 || slotindex >= 6) return;
  QuickSlotSkillInfo* cell = QuickSlotSkillInfo_[static_cast<size_t>(slotindex)];
  if (!cell) return;
  // Updated before the image check, because SkillBtn decides by this number even on a button with
  // no icon.
  cell->iSkillIndex = iEquipedSkillIndex(slotindex);
  if (!cell->image_Skill) return;
  cell->image_Skill->sprite = UISkillManager::sprt_SkillIcon(0, cell->iSkillIndex);
  Show(cell->image_Skill->gameObject, cell->iSkillIndex > 0);
}

void QuickSlotSkillManager::SkillQuickSlotAddBtn(int slot) {
  if (_CommonPopUpManager) _CommonPopUpManager->PopUpActive(CommonPopUpManager::POPUP_TYPE::SKILL_QUICKSLOT, slot);
}

// Checks the slot again before charging, because the popup may have stayed open while the bar
// changed. Too few rubies shows a toast and leaves the popup up; a purchase closes it.
void QuickSlotSkillManager::SkillQuickSlotAddTry(int slot) {
  // A slot the level (or an earlier buy) opened while the popup was up costs nothing.
  if (slot < 1 || slot > 5 || slot <= iQuickSlotOpenIndex || iQuickSlotOpenIndex >= 5) {
    if (_CommonPopUpManager) _CommonPopUpManager->PopUpDisable();
    return;
  }
  CharacterInfo* info = CharacterInfo::instance;
  if (!info) return;
  const platform::BigInteger price(iSkillSlotOpenPrice[static_cast<size_t>(slot)]);
  if (info->CurrentRuby() < price) {
    view::Toast(1);
    return;
  }
  info->CurrentRuby(info->CurrentRuby() - price);
  // Buying slot 3 with slot 2 the highest open costs 600 and raises the index to 3. The index is
  // stored and raised before SkillQuickSlotInit, which draws from it.
  iQuickSlotOpenIndex = std::min(iQuickSlotOpenIndex + 1, 5);
  DataManager::SetInt("QUICK_SKILL_OPEN_INDEX", iQuickSlotOpenIndex);
  SkillQuickSlotInit();
  if (_CommonPopUpManager) _CommonPopUpManager->PopUpDisable();
}

void QuickSlotSkillManager::QuickSkillEnable() {
  UISkillManager::bQuickSkillEquipFlag = true;
  Show(obj_QuickSkillBlackBG, true);
  if (trs_kSkillQuickSlotContainer && trs_EquipQuickSkillParent) {
    engine::GameObject* bar = trs_kSkillQuickSlotContainer->gameObject;
    // Moves the bar only if it is not already there, so a second call cannot replace the
    // remembered place with one under the equip parent.
    if (bar->parent() != trs_EquipQuickSkillParent->gameObject) {
      iNormalSiblingIndex = bar->GetSiblingIndex();
      bar->SetParent(trs_EquipQuickSkillParent->gameObject);
    }
    bar->SetAsLastSibling();  // above the dark background
  }
}

void QuickSlotSkillManager::QuickSkillDisable() {
  UISkillManager::bQuickSkillEquipFlag = false;
  if (trs_kSkillQuickSlotContainer && trs_NormalQuickSkillParent) {
    engine::GameObject* bar = trs_kSkillQuickSlotContainer->gameObject;
    // Calling this outside equip mode leaves the bar where it is, so callers need not check the
    // mode first.
    if (bar->parent() != trs_NormalQuickSkillParent->gameObject) {
      bar->SetParent(trs_NormalQuickSkillParent->gameObject);
      // Back to its place among the main screen's parts, so it draws as before.
      if (iNormalSiblingIndex >= 0) bar->SetSiblingIndex(iNormalSiblingIndex);
    }
  }
  Show(obj_QuickSkillBlackBG, false);
}

void QuickSlotSkillManager::SkillQuickSlotBtn(int slot) {
  if (iEquipedSkillIndex(slot) == 0) ShowSkillScreen();
}

void QuickSlotSkillManager::ShowSkillScreen() {
  if (_UISkillManager) _UISkillManager->OpenSkill();
  else Show(obj_SkillScreen, true);
}

void QuickSlotSkillManager::SkillAutoBtn() {
  if (_UISkillManager) {
    // Only one branch may flip the flag; doing both would switch it twice and change nothing.
    _UISkillManager->SkillAutoEnableBtn();  // the skill screen's toggle: flag, store, its mark
  } else {
    UISkillManager::bSKillAutoEnable = !UISkillManager::bSKillAutoEnable;
    DataManager::SetInt("SKILL_AUTO", UISkillManager::bSKillAutoEnable ? 1 : 0);
  }
  SkillAutoUISet();
}

// The bar's mark follows the switch, whichever screen flipped it.
void QuickSlotSkillManager::Update() { SkillAutoUISet(); }

void QuickSlotSkillManager::SkillAutoUISet() { Show(obj_SkillAutoCheck, UISkillManager::bSKillAutoEnable); }
