// A button dimmed by its manager's veil shows the toolkit's one disabled look instead of a
// darkened fill, and its own colours again once the veil clears, whether the manager lights
// the veil by colour or by showing it.
#include <gtest/gtest.h>

#include "engine/HeadlessHost.h"
#include "engine/UI.h"
#include "ui/LayoutCheck.h"
#include "ui/Style.h"
#include "ui/Widgets.h"

namespace {

using engine::Color;
using engine::Rect;

struct Veiled {
  engine::Button* button;
  engine::Image* veil;
  engine::Image* fill() const { return button->gameObject->GetComponent<engine::Image>(); }
  engine::Text* label() const { return Widgets::ButtonLabel(button); }
};

Veiled Make(engine::GameObject* canvas, Color veilColour) {
  engine::Button* b = Widgets::MakeButton(canvas, "Claim", "받기", Rect{20, 20, 150, 56}, Widgets::ButtonKind::Confirm);
  engine::Image* veil = Widgets::Panel(b->gameObject, "Veil", Rect{0, 0, 150, 56}, veilColour, false);
  veil->raycastTarget = false;
  veil->gameObject->SetAsFirstSibling();
  Widgets::FollowVeil(b, veil);
  return {b, veil};
}

TEST(FollowVeil, LitByColourDrawsTheDisabledLookAndClearedTheOwnColours) {
  engine::HeadlessHost host;
  engine::GameObject* canvas = engine::CreateCanvas("C");
  Veiled v = Make(canvas, Color(0, 0, 0, 0.76f));
  const Color ownText = v.label()->color;
  host.Step(1);
  EXPECT_FALSE(v.veil->enabled()) << "the veil is the manager's mark, not drawn";
  EXPECT_EQ(v.fill()->color, Style::kDisabledFill);
  EXPECT_EQ(v.label()->color, Style::kDisabledText);
  EXPECT_TRUE(LayoutCheck::Check(canvas).empty()) << LayoutCheck::Describe(LayoutCheck::Check(canvas));

  v.veil->color = Color(0, 0, 0, 0);  // the manager clears it: the claim is ready
  host.Step(1);
  EXPECT_EQ(v.fill()->color, Style::kConfirm);
  EXPECT_EQ(v.label()->color, ownText);
  EXPECT_EQ(v.veil->color, Color(0, 0, 0, 0)) << "the manager's colour is kept";
}

TEST(FollowVeil, LitByShowingItAndPressesStillReachTheHandler) {
  engine::HeadlessHost host;
  engine::GameObject* canvas = engine::CreateCanvas("C");
  Veiled v = Make(canvas, Color(0, 0, 0, 0.55f));
  int presses = 0;
  v.button->onClick.Add([&presses] { ++presses; });
  v.veil->gameObject->SetActive(false);
  host.Step(1);
  EXPECT_EQ(v.fill()->color, Style::kConfirm);
  v.veil->gameObject->SetActive(true);
  host.Step(1);
  EXPECT_EQ(v.fill()->color, Style::kDisabledFill);
  ASSERT_TRUE(host.Click(v.button->gameObject));
  host.Step(1);
  EXPECT_EQ(presses, 1) << "the handler says why nothing happens";
}

}  // namespace
