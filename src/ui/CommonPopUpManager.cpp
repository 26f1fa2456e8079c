// Confirmation popup: sentence and price per kind, and the owner's action its confirm runs.
#include "ui/CommonPopUpManager.h"

#include "data/Utility.h"

using POPUP_TYPE = CommonPopUpManager::POPUP_TYPE;

static const char* const kTopOptionSentence = "최상급 옵션 능력이 포합되어있습니다.\n능력을 바꾸시겠습니까?";

void CommonPopUpManager::Awake() {
  if (!instance) instance = this;
}

void CommonPopUpManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

namespace {
// The owner slot of a kind; nullptr for NONE and kinds outside the list.
const CommonPopUpManager::Owner* OwnerOf(const CommonPopUpManager& p, POPUP_TYPE type) {
  int i = static_cast<int>(type);
  if (i <= 0 || i >= static_cast<int>(p.owners.size())) return nullptr;
  return &p.owners[static_cast<size_t>(i)];
}
}  // namespace

std::string CommonPopUpManager::sPopUpDescription(POPUP_TYPE type) {
  if (const Owner* o = OwnerOf(*this, type); o && o->sentence) return o->sentence(iIndex);
  switch (type) {
    case POPUP_TYPE::PROMOTION_CHANGE_STOP:
    case POPUP_TYPE::DRAGON_ALTAR_OPTION_CHANGE_STOP: return kTopOptionSentence;
    case POPUP_TYPE::UPGRADE_STAT_INIT: return "스탯을 초기화하시겠습니까??";
    default: return {};
  }
}

int CommonPopUpManager::iPopUpIndex(POPUP_TYPE type) const { return type == POPUP_TYPE::SKILL_QUICKSLOT ? 1 : 0; }

bool CommonPopUpManager::bRubyPrice() const {
  return _popup_type == POPUP_TYPE::SKILL_QUICKSLOT || _popup_type == POPUP_TYPE::UPGRADE_STAT_INIT;
}

void CommonPopUpManager::PopUpActive(POPUP_TYPE temppopuptype, int index) {
  _popup_type = temppopuptype;
  for (auto* b : obj_ConfirmBtn)
    if (b && b->activeSelf()) b->SetActive(false);
  if (auto* b = obj_ConfirmBtn[iPopUpIndex(temppopuptype)]) b->SetActive(true);
  iIndex = index;  // before the sentence: the quick-slot sentence names this slot
  if (text_Description) text_Description->SetText(sPopUpDescription(temppopuptype));
  if (bRubyPrice()) {
    int price = kStatInitRubyPrice;
    if (const Owner* o = OwnerOf(*this, temppopuptype); o && o->rubyPrice) price = o->rubyPrice(iIndex);
    if (obj_Ruby) obj_Ruby->SetActive(true);
    if (text_RubyPrice) text_RubyPrice->SetText(Utility::SetComma(price));
  } else if (obj_Ruby) {
    obj_Ruby->SetActive(false);
  }
  gameObject->SetActive(true);
}

void CommonPopUpManager::PopUpActive(POPUP_TYPE temppopuptype) { PopUpActive(temppopuptype, iIndex); }

void CommonPopUpManager::ConfirmBtn() {
  const POPUP_TYPE type = _popup_type;
  const Owner* o = OwnerOf(*this, type);
  if (!o || !o->confirm) return;
  o->confirm(iIndex);
  // The shop and the quick slot close it themselves (the quick slot only on success).
  if (type != POPUP_TYPE::SHOP && type != POPUP_TYPE::SKILL_QUICKSLOT) PopUpDisable();
}

void CommonPopUpManager::PopUpDisable() {
  if (gameObject->activeSelf()) gameObject->SetActive(false);
}
