// The confirmation popup: sentence, ruby price row, cancel and the two confirm buttons.
#include "engine/UI.h"
#include "mainscreen/CommonPopUpManager.h"
#include "ui/Widgets.h"

using engine::GameObject;
using engine::Rect;

// Builds the popup and hands its label, ruby row and buttons to the manager component, which later
// switches them per kind through PopUpActive.
CommonPopUpManager* BuildCommonPopUp(GameObject* canvas) {
  engine::BuildScope scope;
  constexpr float w = 600, h = 440;
  Widgets::PopupFrame f = Widgets::MakePopup(canvas, "CommonPopUp", "알림", w, h, true);
  auto* pm = f.root->AddComponent<CommonPopUpManager>();
  float bw = w - 2 * Style::kMargin;
  pm->text_Description = Widgets::Label(f.body, "Description", "", Rect{0, 0, bw, 150}, Style::kFontBody);

  GameObject* ruby = Widgets::Node(f.body, "Ruby", Rect{0, 160, bw, 44});
  // The icon runs from 80 to 44 left of the centre and the price starts 36 left of it, which
  // leaves a gap of 8.
  Widgets::Icon(ruby, "Icon", "icon_ruby", Rect{bw * 0.5f - 80, 4, 36, 36});
  pm->text_RubyPrice = Widgets::Label(ruby, "Price", "", Rect{bw * 0.5f - 36, 0, 160, 44}, Style::kFontBody,
                                      Style::kRuby, engine::TextAnchor::MiddleLeft, true);
  // Stays hidden until PopUpActive meets a kind with a ruby price.
  ruby->SetActive(false);
  pm->obj_Ruby = ruby;

  // Buttons rest on the bottom edge of the body; two halves plus one gap fill the width bw
  // exactly.
  float y = f.body->rect->sizeDelta.y - Style::kButtonHeight, half = (bw - Style::kGap) * 0.5f;
  Widgets::MakeButton(f.body, "Cancel", "취소", Rect{0, y, half, Style::kButtonHeight}, Widgets::ButtonKind::Plain,
                      [pm] { pm->PopUpDisable(); });
  // Both buttons share one rectangle and one handler and differ only in label, so just one may be
  // active at a time. The array position must match iPopUpIndex: 1 is the purchase button.
  for (int i = 0; i < 2; ++i) {
    auto* b = Widgets::MakeButton(f.body, "Confirm_" + std::to_string(i), i == 0 ? "확인" : "구매",
                                  Rect{half + Style::kGap, y, half, Style::kButtonHeight},
                                  Widgets::ButtonKind::Confirm, [pm] { pm->ConfirmBtn(); });
    pm->obj_ConfirmBtn[i] = b->gameObject;
    if (i == 1) b->gameObject->SetActive(false);
  }
  return pm;
}
