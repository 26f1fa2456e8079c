// The one yes/no popup of the play scene shared by the shop, the quick-slot purchase, the two
// rerolls that would replace a top-grade option and the stat reset. The caller names the kind
// (and an index where needed); the popup writes its sentence and ruby price, and its confirm
// button runs the owning manager's action. The popup is this component's own object. It knows
// no feature: each kind's owner (sentence, price, action) is installed by the scene's
// composition, which also fills the manager links below.
//
// Who closes it: SHOP and SKILL_QUICKSLOT leave closing to their action (the quick slot closes
// only on success); the rerolls and the stat reset close after their action; NONE stays open.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "engine/UI.h"

class UIManager;
class ShopManager;
class QuickSlotSkillManager;
class PromotionManager;
class DragonAltarManager;
class UpgradeManager;

class CommonPopUpManager : public engine::Component {
 public:
  enum class POPUP_TYPE : int {
    NONE = 0,
    SHOP = 1,
    SKILL_QUICKSLOT = 2,
    PROMOTION_CHANGE_STOP = 3,
    DRAGON_ALTAR_OPTION_CHANGE_STOP = 4,
    UPGRADE_STAT_INIT = 5,
  };

  // What one kind's owner says and does, each given the popup's index: its sentence (unset: the
  // popup's own, if it has one), the ruby price on the price row and the confirm action.
  struct Owner {
    std::function<std::string(int)> sentence;
    std::function<int(int)> rubyPrice;
    std::function<void(int)> confirm;
  };
  std::array<Owner, 6> owners{};  // by POPUP_TYPE

  // The play scene's popup, for owners that have no reference of their own.
  static inline CommonPopUpManager* instance = nullptr;

  POPUP_TYPE _popup_type = POPUP_TYPE::NONE;
  UIManager* _UiManger = nullptr;
  ShopManager* _ShopManager = nullptr;
  QuickSlotSkillManager* _QuickSlotSkillManager = nullptr;
  PromotionManager* _PromotionManager = nullptr;
  DragonAltarManager* _DragonAltarManager = nullptr;
  UpgradeManager* _UpgradeManager = nullptr;

  std::array<engine::GameObject*, 2> obj_ConfirmBtn{};  // 0 plain, 1 the quick-slot purchase
  engine::GameObject* obj_Ruby = nullptr;
  engine::Text* text_Description = nullptr;
  engine::Text* text_RubyPrice = nullptr;
  int iIndex = 0;

  static constexpr int kStatInitRubyPrice = 3000;

  void Awake() override;
  void OnDestroy() override;

  void PopUpActive(POPUP_TYPE temppopuptype, int index);
  void PopUpActive(POPUP_TYPE temppopuptype);
  void ConfirmBtn();
  void PopUpDisable();
  std::string sPopUpDescription(POPUP_TYPE type);
  int iPopUpIndex(POPUP_TYPE type) const;
  bool bRubyPrice() const;
};

// Builds the popup under `canvas` (hidden) with its confirm, cancel and price row.
CommonPopUpManager* BuildCommonPopUp(engine::GameObject* canvas);
