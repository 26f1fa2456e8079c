// The confirmation popup: sentence, ruby price row, cancel and the two confirm buttons.
#include "engine/UI.h"
#include "ui/CommonPopUpManager.h"
#include "ui/Layout.h"
#include "ui/Widgets.h"

using engine::GameObject;
using engine::Rect;

// Builds the popup's objects and wires them to one CommonPopUpManager on the frame's root. The
// buttons are cut from the body's bottom first, then the sentence and the price row from the top.
// PopUpActive later fills the empty texts and picks the confirm button.
CommonPopUpManager* BuildCommonPopUp(GameObject* canvas) {
  engine::BuildScope scope;
  constexpr float w = 600, h = 440;
  Widgets::PopupFrame f = Widgets::MakePopup(canvas, "CommonPopUp", "알림", w, h, true);
  auto* pm = f.root->AddComponent<CommonPopUpManager>();
  Rect area = Layout::Area(f.body);
  Rect buttons = Layout::CutBottom(area, Style::kButtonHeight);
  pm->text_Description = Widgets::Label(f.body, "Description", "", Layout::CutTop(area, 150, 10), Style::kFontBody);

  // The ruby price: icon and amount centred under the sentence.
  const float priceH = 44, icon = 36, priceW = 160;
  GameObject* ruby = Widgets::Node(f.body, "Ruby", Layout::CutTop(area, priceH));
  // Icon, gap and amount take 36 + 8 + 160 = 204 units, centred as one group.
  std::vector<Rect> price = Layout::RowOf(Layout::Area(ruby), {icon, priceW}, 8);
  Widgets::Icon(ruby, "Icon", "icon_ruby", Layout::Center(price[0], icon, icon));
  pm->text_RubyPrice = Widgets::Label(ruby, "Price", "", price[1], Style::kFontBody, Style::kRuby,
                                      engine::TextAnchor::MiddleLeft, true);
  ruby->SetActive(false);
  pm->obj_Ruby = ruby;

  std::vector<Rect> cells = Layout::Row(buttons, 2);
  Widgets::MakeButton(f.body, "Cancel", "취소", cells[0], Widgets::ButtonKind::Plain, [pm] { pm->PopUpDisable(); });
  // Both confirm buttons share the right-hand cell, so only one may be active; PopUpActive hides
  // both before showing the one iPopUpIndex picks.
  for (int i = 0; i < 2; ++i) {
    auto* b = Widgets::MakeButton(f.body, "Confirm_" + std::to_string(i), i == 0 ? "확인" : "구매",
                                  cells[1],
                                  Widgets::ButtonKind::Confirm, [pm] { pm->ConfirmBtn(); });
    pm->obj_ConfirmBtn[i] = b->gameObject;
    if (i == 1) b->gameObject->SetActive(false);
  }
  return pm;
}
