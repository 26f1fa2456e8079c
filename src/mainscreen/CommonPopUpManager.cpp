// Confirmation popup: sentence and price per kind, and the action its confirm runs.
#include "mainscreen/CommonPopUpManager.h"

#include "battle/QuickSlotSkillManager.h"
#include "data/Utility.h"
#include "economy/ShopManager.h"
#include "growth/DragonAltarManager.h"
#include "growth/PromotionManager.h"
#include "growth/UpgradeManager.h"

using POPUP_TYPE = CommonPopUpManager::POPUP_TYPE;

static const char* const kTopOptionSentence = "최상급 옵션 능력이 포합되어있습니다.\n능력을 바꾸시겠습니까?";

// The first popup to wake becomes the shared instance; a later one leaves the pointer alone.
void CommonPopUpManager::Awake() {
  if (!instance) instance = this;
}

// Only the registered popup clears the pointer, so destroying a duplicate does not unregister the
// live one.
void CommonPopUpManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// The quick-slot sentence is built from iIndex, not from an argument, so that field must be set
// before this runs. A kind without a case gives an empty string, which blanks the label.
std::string CommonPopUpManager::sPopUpDescription(POPUP_TYPE type) {
  switch (type) {
    case POPUP_TYPE::SHOP: return _ShopManager->BuyAskName();
    case POPUP_TYPE::SKILL_QUICKSLOT:
      return _QuickSlotSkillManager->sSkillSlotAddDescription(iIndex);
    case POPUP_TYPE::PROMOTION_CHANGE_STOP:
    case POPUP_TYPE::DRAGON_ALTAR_OPTION_CHANGE_STOP: return kTopOptionSentence;
    case POPUP_TYPE::UPGRADE_STAT_INIT: return "스탯을 초기화하시겠습니까??";
    default: return {};
  }
}

// Position in obj_ConfirmBtn. The stat reset also costs rubies, yet it uses button 0, so this
// choice is separate from bRubyPrice().
int CommonPopUpManager::iPopUpIndex(POPUP_TYPE type) const { return type == POPUP_TYPE::SKILL_QUICKSLOT ? 1 : 0; }

bool CommonPopUpManager::bRubyPrice() const {
  return _popup_type == POPUP_TYPE::SKILL_QUICKSLOT || _popup_type == POPUP_TYPE::UPGRADE_STAT_INIT;
}

// Fills in everything for the new kind and shows the popup last. The kind and index stored here
// are what ConfirmBtn acts on later.
void CommonPopUpManager::PopUpActive(POPUP_TYPE temppopuptype, int index) {
  _popup_type = temppopuptype;
  // The previous opening may have left the other confirm button on, and both sit in the same
  // place.
  for (auto* b : obj_ConfirmBtn)
    if (b && b->activeSelf()) b->SetActive(false);
  if (auto* b = obj_ConfirmBtn[iPopUpIndex(temppopuptype)]) b->SetActive(true);
  iIndex = index;  // before the sentence: the quick-slot sentence names this slot
  if (text_Description) text_Description->text = sPopUpDescription(temppopuptype);
  if (bRubyPrice()) {
    // The stat reset has a fixed price; a quick slot replaces it with the price of that slot.
    int price = kStatInitRubyPrice;
    if (temppopuptype == POPUP_TYPE::SKILL_QUICKSLOT)
      price = _QuickSlotSkillManager->SkillSlotOpenPrice(iIndex);
    if (obj_Ruby) obj_Ruby->SetActive(true);
    if (text_RubyPrice) text_RubyPrice->text = Utility::SetComma(price);
  } else if (obj_Ruby) {
    // The row may still be showing from an earlier ruby-priced opening.
    obj_Ruby->SetActive(false);
  }
  gameObject->SetActive(true);
}

// Keeps the index of the last opening, for kinds whose sentence and action do not read it.
void CommonPopUpManager::PopUpActive(POPUP_TYPE temppopuptype) { PopUpActive(temppopuptype, iIndex); }

// Both confirm buttons end up here, and the stored kind picks the action. The shop and quick-slot
// cases do not close the popup themselves; the other three do so right after their action.
void CommonPopUpManager::ConfirmBtn() {
  switch (_popup_type) {
    case POPUP_TYPE::SHOP:
      _ShopManager->BuyTry();
      break;
    case POPUP_TYPE::SKILL_QUICKSLOT:
      _QuickSlotSkillManager->SkillQuickSlotAddTry(iIndex);
      break;
    case POPUP_TYPE::PROMOTION_CHANGE_STOP:
      _PromotionManager->PromotionStatChange(true);
      PopUpDisable();
      break;
    case POPUP_TYPE::DRAGON_ALTAR_OPTION_CHANGE_STOP:
      _DragonAltarManager->OptionStatChange(true);
      PopUpDisable();
      break;
    case POPUP_TYPE::UPGRADE_STAT_INIT:
      _UpgradeManager->StatInit();
      PopUpDisable();
      break;
    default:
      break;
  }
}

// Only hides the object: the kind and index stay stored until the next PopUpActive.
void CommonPopUpManager::PopUpDisable() {
  if (gameObject->activeSelf()) gameObject->SetActive(false);
}
