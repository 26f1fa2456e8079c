#include "battle/QuickSlotSkillManager.h"

#include <algorithm>

#include "battle/SkillManager.h"
#include "data/GuardedStore.h"
#include "growth/UISkillManager.h"

int QuickSlotSkillManager::iSkillQuickSlotOpenLevelIndex(int level) {
  if (level < 40) return 0;
  if (level < 70) return 1;
  if (level < 150) return 2;
  if (level < 250) return 3;
  if (level < 400) return 4;
  return 5;
}

int QuickSlotSkillManager::iCurrenSlotOpenLevel() {
  int next = std::clamp(iQuickSlotOpenIndex + 1, 0, static_cast<int>(iSkillSlotOpenLevel.size()) - 1);
  return iSkillSlotOpenLevel[static_cast<size_t>(next)];
}

void QuickSlotSkillManager::SkillQuickSlotInit() {
  for (int i = 0; i < 6; ++i) SkillQuickSlotInfoSet(i);
}

int QuickSlotSkillManager::iEquipedSkillIndex(int slot) {
  if (slot < 0 || slot >= 6) return 0;
  const int set = std::clamp(iSkillFreeSetIndex, 0, 2);
  return iQuickSlotSkillIndex[static_cast<size_t>(set)][static_cast<size_t>(slot)];
}

void QuickSlotSkillManager::SkillQuickSlotInfoSet(int slotindex) {
  if (slotindex < 0 || slotindex >= 6) return;
  QuickSlotSkillInfo* cell = QuickSlotSkillInfo_[static_cast<size_t>(slotindex)];
  if (!cell) return;
  cell->iSkillIndex = iEquipedSkillIndex(slotindex);
  if (!cell->image_Skill) return;
  cell->image_Skill->sprite = UISkillManager::sprt_SkillIcon(0, cell->iSkillIndex);
  if (cell->image_Skill->gameObject->activeSelf() != (cell->iSkillIndex > 0))
    cell->image_Skill->gameObject->SetActive(cell->iSkillIndex > 0);
}

void QuickSlotSkillManager::SkillQuickSlotRelease(int skillindex) {
  const int set = std::clamp(iSkillFreeSetIndex, 0, 2);
  for (int s = 0; s < 6; ++s) {
    int& k = iQuickSlotSkillIndex[static_cast<size_t>(set)][static_cast<size_t>(s)];
    if (k != skillindex || k == 0) continue;
    k = 0;
    GuardedStore::SetInt("QUICK_SKILL_INDEX_0" + std::to_string(set + 1) + "_0" + std::to_string(s + 1), 0);
    SkillQuickSlotInfoSet(s);
    if (s <= iQuickSlotOpenIndex) SkillManager::fSkillDelayTimer[static_cast<size_t>(s)] = SkillManager::fSkillCoolTime[static_cast<size_t>(s)];
  }
  if (skillindex >= 1 && skillindex <= 10) UISkillManager::iActiveSkill_Equiped[static_cast<size_t>(set)][static_cast<size_t>(skillindex)] = 0;
  if (_UISkillManager) {
    _UISkillManager->SkillInfoSet(0, skillindex);
    if (UISkillManager::iCurrentSelectSkillType == 0 && UISkillManager::iCurrentSelectSkillIndex == skillindex &&
        _UISkillManager->obj_DetailPopUp && _UISkillManager->obj_DetailPopUp->activeSelf())
      _UISkillManager->SkillDetailPopUpSet(0, skillindex, false);
  }
}

void QuickSlotSkillManager::QuickSkillEnable() { UISkillManager::bQuickSkillEquipFlag = true; }

void QuickSlotSkillManager::QuickSkillDisable() { UISkillManager::bQuickSkillEquipFlag = false; }
