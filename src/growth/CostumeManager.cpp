/*
 * Works out what costumes are worth and drives the costume screen, where they are selected, worn
 * and enchanted for rubies. Ownership comes from CollectionManager's flags, the worn costume from
 * CharacterController, and the enchant levels are kept here. Two numberings meet: flags, screen
 * arrays and the selected index run 0..6, whereas levels, value tables and the worn index use
 * 1..7, with 0 for none. CostumeDetailSelectBtn sets the selection that the equip and enchant
 * buttons act on, and CostumeDetailInfoSet redraws the popup from it.
 */
#include "growth/CostumeManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "battle/CharacterController.h"
#include "data/CharacterInfo.h"
#include "data/DataManager.h"
#include "data/Kinds.h"
#include "data/Utility.h"
#include "growth/CollectionManager.h"
#include "mainscreen/UIManager.h"
#include "platform/Format.h"
#include "ui/GlobalToast.h"
#include "ui/SoundManager.h"
#include "ui/ViewSteps.h"

namespace {

using view::Show;
using view::SetText;
// Takes the 0-based index and treats one outside 0..6 as not owned, so callers may pass an
// unchecked index.
bool Owned(int i) { return i >= 0 && i < 7 && CollectionManager::iCollectionCostumeGet[static_cast<size_t>(i)] == 1; }

// The memo of a triangular series: entry j-1 holds unit * j * (j+1) / 2.
int Triangular(std::vector<int>& memo, int level, int unit) {
  if (level <= 0) return 0;
  // A memo that is too short is rebuilt from the start: unit 100 and level 3 store 100, 300 and
  // 600. A longer memo also serves lower levels.
  if (static_cast<int>(memo.size()) < level) {
    memo.clear();
    int v = 0;
    for (int j = 1; j <= level; ++j) memo.push_back(v += unit * j);
  }
  return memo[static_cast<size_t>(level - 1)];
}

}  // namespace

// Levels come from the store held to 0..49; an out-of-range one here never grows a memo.
int CostumeManager::Level(int n) {
  // Takes the costume number 1..7, not the 0-based index; other numbers count as level 0.
  if (n < 1 || n > kCostumes) return 0;
  return std::clamp(iCostumeEnchantStat[static_cast<size_t>(n)], 0, iCostumeEnchantMaxLevel);
}

// The argument is an enchant level, whatever its name says. Level 0 or below adds nothing, and the
// cap limits the total to 100 * 1225 = 122500.
int CostumeManager::iCostume_02_Increase(int index) {
  return Triangular(iCostume_02_Increase_list, std::min(index, iCostumeEnchantMaxLevel), 100);
}
int CostumeManager::iCostume_07_Increase(int index) {
  return Triangular(iCostume_07_Increase_list, std::min(index, iCostumeEnchantMaxLevel), 10000);
}

// Costumes 2 and 7 grow by a larger amount at each level, the others by a fixed one. Costume 2 at
// level 3 gives 5000 + 600 = 5600, while costume 6 at level 4 gives 8 + 0.5 * 4 = 10.
float CostumeManager::SpecialValue(int n, int lv) {
  if (n == 2) return 5000.0f + static_cast<float>(iCostume_02_Increase(lv));
  if (n == 7) return 500000.0f + static_cast<float>(iCostume_07_Increase(lv));
  const size_t k = static_cast<size_t>(n);
  return fSpecialAbilityStat[k] + fSpecialAbilityEnchantStat[k] * static_cast<float>(lv);
}

// Owning the costume is enough, it need not be worn. The 0-based index becomes a costume number
// for the level and value lookups.
float CostumeManager::iCostumeSpecialAbilityStat(int index) {
  if (!Owned(index)) return 0;
  return SpecialValue(index + 1, Level(index + 1));
}

// Price of the next level, from the 0-based index. At level 3, costume 1 costs 300 + 600 = 900 and
// costume 7 costs 1200 + 2400 = 3600.
int CostumeManager::iCostumeEnchantPrice(int index) const {
  if (index < 0 || index >= kCostumes) return 0;
  const int lv = Level(index + 1);
  if (index == 5) return 600 + 400 * lv;
  if (index == 6) return 1200 + 800 * lv;
  return 300 + 200 * lv;
}

std::string CostumeManager::sCostumeAbilityText(int type, int index) const {
  // Here the index is the costume number 1..7, unlike in iCostumeEnchantPrice.
  if (index < 1 || index > kCostumes) return std::string();
  if (type == 0) return "공격력 + " + std::to_string(iNormalAbilityStat[static_cast<size_t>(index)]) + "%";
  if (type != 1) return std::string();
  static const char* kLabel[8] = {"", "골드 획득량 ", "공격력 ", "경험치 획득량 ", "골드 획득량 ", "아이템 획득량 ", "공격속도 ", "공격력 "};
  const int lv = Level(index);
  const float value = lv == 0 ? (index == 2 ? 5000.0f : index == 7 ? 500000.0f : fSpecialAbilityStat[static_cast<size_t>(index)])
                              : SpecialValue(index, lv);
  float increase = fSpecialAbilityEnchantStat[static_cast<size_t>(index)];
  // The text shows what the next level adds. Costume 2 at level 3 goes from 5600 to 6000, which is
  // 100 * 4 = 400.
  if (index == 2 || index == 7) increase *= static_cast<float>(lv + 1);
  // Costume 7 passes seven digits from level 44: always written in full.
  const std::string v = index == 7 ? fmt::format("{:.0f}", static_cast<double>(value)) : platform::FormatFloat(value);
  const std::string inc = index == 7 ? fmt::format("{:.0f}", static_cast<double>(increase)) : platform::FormatFloat(increase);
  return std::string(kLabel[index]) + v + "%<color=#40FF48>(+" + inc + "%)</color> 증가";
}

// ---- Screen.

void CostumeManager::CostumeScreenOpen() {
  // Opening the screen counts as having seen the new costume, so the dot goes out.
  if (_UIManager) _UIManager->NoticeSet(RedDot::kCostumeGet, false);
  for (int i = 0; i < kCostumes; ++i) {
    if (!Owned(i)) continue;
    Show(obj_CostumeDisableFrame[static_cast<size_t>(i)], false);
    SetText(text_CostumeEnchantLevel[static_cast<size_t>(i)], "LV." + std::to_string(Level(i + 1) + 1));
  }
  const int worn = CharacterController::iCharacterCostumeIndex;
  if (worn >= 1 && worn <= kCostumes) Show(obj_CostumeEquipedFrame[static_cast<size_t>(worn - 1)], true);
  Show(obj_CostumeScreen, true);
}

void CostumeManager::CostumeScreenClose() {
  Show(obj_Detail_EnchantEffect, false);
  Show(obj_DetailPopUp, false);
  Show(obj_CostumeScreen, false);
}

void CostumeManager::CostumeDetailSelectBtn(int index) {
  if (index < 0 || index >= kCostumes) return;
  // The old frame goes off before the new one comes on, so selecting the same costume again leaves
  // it lit.
  Show(obj_CostumeSelectFrame[static_cast<size_t>(iCostumeSelectIndex)], false);
  iCostumeSelectIndex = index;
  Show(obj_CostumeSelectFrame[static_cast<size_t>(index)], true);
  CostumeDetailInfoSet();
  view::Cue(&SoundManager::ButtonBase01);
}

void CostumeManager::CostumeDetailInfoSet() {
  const int i = iCostumeSelectIndex, n = i + 1;
  const int lv = Level(n);
  if (Owned(i)) {
    // The condition text is cleared when the button group comes back, which is after an unowned
    // costume had hidden the group and written its notice.
    if (obj_DetailBtnGroup && !obj_DetailBtnGroup->activeSelf()) {
      obj_DetailBtnGroup->SetActive(true);
      SetText(text_Detail_GetConditionNotice, "");
    }
    const bool worn = CharacterController::iCharacterCostumeIndex == n;
    Show(obj_Detail_EquipBtn, !worn);
    Show(obj_Detail_ReleaseBtn, worn);
    SetText(text_Detail_EnchantLevel, "LV." + std::to_string(lv + 1));
    Show(obj_Detail_EnchantBtn, lv < iCostumeEnchantMaxLevel);
  } else {
    Show(obj_DetailBtnGroup, false);
    SetText(text_Detail_GetConditionNotice, sGetConditionNotice[static_cast<size_t>(i)]);
    SetText(text_Detail_EnchantLevel, "");
  }
  if (image_Detail_Icon) {
    // The popup gives the picture its size.
    image_Detail_Icon->sprite = sprt_Costume[static_cast<size_t>(i)];
  }
  SetText(text_Detail_GetAbility, sCostumeAbilityText(0, n));
  if (text_Detail_GetSpecialAbility) {
    text_Detail_GetSpecialAbility->richText = true;
    text_Detail_GetSpecialAbility->SetText(sCostumeAbilityText(1, n));
  }
  SetText(text_Detail_EnchantPrice, Utility::SetComma(iCostumeEnchantPrice(i)));
  SetText(text_Detail_Name, sCostumeName[static_cast<size_t>(i)]);
  // The effect is hidden only when the popup is about to open. A redraw while it is open, as after
  // an enchant, leaves the running effect alone.
  if (obj_DetailPopUp && !obj_DetailPopUp->activeSelf()) {
    Show(obj_Detail_EnchantEffect, false);
    obj_DetailPopUp->SetActive(true);
  }
}

void CostumeManager::CostumeEquipBtn() {
  const int i = iCostumeSelectIndex;
  if (!Owned(i)) return;
  const int worn = CharacterController::iCharacterCostumeIndex;
  // The frame of the costume worn so far must go off before the equip call changes the worn index.
  if (worn >= 1 && worn <= kCostumes) Show(obj_CostumeEquipedFrame[static_cast<size_t>(worn - 1)], false);
  if (_CharacterController) _CharacterController->CharacterCostumeEquip(i + 1);
  else {
    // With no hero in the scene, the worn index and its stored copy are written directly.
    CharacterController::iCharacterCostumeIndex = i + 1;
    DataManager::COSTUME_EQUIP_INDEX = i + 1;
  }
  Show(obj_Detail_EquipBtn, false);
  Show(obj_Detail_ReleaseBtn, true);
  Show(obj_CostumeEquipedFrame[static_cast<size_t>(i)], true);
  view::Cue(&SoundManager::Equip);
}

// Acts on the worn costume rather than the selected one; index 0 means none is worn.
void CostumeManager::CostumeReleaseBtn() {
  const int worn = CharacterController::iCharacterCostumeIndex;
  if (worn >= 1 && worn <= kCostumes) Show(obj_CostumeEquipedFrame[static_cast<size_t>(worn - 1)], false);
  if (_CharacterController) _CharacterController->CharacterCostumeEquip(0);
  else {
    CharacterController::iCharacterCostumeIndex = 0;
    DataManager::COSTUME_EQUIP_INDEX = 0;
  }
  Show(obj_Detail_EquipBtn, true);
  Show(obj_Detail_ReleaseBtn, false);
  view::Cue(&SoundManager::Equip);
}

void CostumeManager::CostumeEnchantBtn() {
  const int i = iCostumeSelectIndex, n = i + 1;
  CharacterInfo* info = _CharacterInfo ? _CharacterInfo : CharacterInfo::instance;
  const platform::BigInteger price(iCostumeEnchantPrice(i));
  if (!info || info->CurrentRuby() < price) {
    view::Toast(1);
    return;
  }
  const int lv = Level(n);
  if (lv >= iCostumeEnchantMaxLevel) {
    view::Toast(12);
    return;
  }
  info->CurrentRuby(info->CurrentRuby() - price);
  // Written from the clamped level, so the new value stays within 1..49 and the store receives the
  // same number.
  iCostumeEnchantStat[static_cast<size_t>(n)] = lv + 1;
  if (const StoredPropertyInfo* p = DataManager::FindByKey(fmt::format("COSTUME_ENCHANT_{:02d}", n)))
    DataManager::SetInt(*p, lv + 1);
  // The new level is lv + 1 and the display counts from 1, so going from level 0 to 1 reads LV.2.
  SetText(text_CostumeEnchantLevel[static_cast<size_t>(i)], "LV." + std::to_string(lv + 2));
  if (obj_Detail_EnchantEffect) {
    obj_Detail_EnchantEffect->SetActive(false);
    obj_Detail_EnchantEffect->SetActive(true);
  }
  // Runs after the level is raised, so the price and ability text are for the new level and the
  // enchant button disappears at 49.
  CostumeDetailInfoSet();
  view::Cue(&SoundManager::Upgrade02);
}
