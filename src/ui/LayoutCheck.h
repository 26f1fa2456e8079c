// The layout check: reads the UI as it is shown right now (headless, no pixels) and lists what
// a player would see as broken. Every screen test runs it on its built screen:
//
//   #include "support/LayoutAssert.h"
//   EXPECT_LAYOUT_OK();                        // every shown canvas
//   EXPECT_LAYOUT_OK(host.Find("Popups/StagePopUp"));  // only problems that involve this tree
//
// Rules (each problem names the rule, the object's path and the numbers):
//   inside    every shown child of a panel (Layout::PanelBounds: Widgets::Panel, popup panels)
//             lies inside it, and every panel lies on the canvas; content under a clipping
//             scroll view only has to keep its viewport inside.
//   overlap   no two shown texts overlap as drawn (their lines, aligned in their rects), unless
//             an opaque image drawn between them covers the overlap. Floating feedback
//             (Layout::Floating: damage numbers, notices, feed lines) may overlap other
//             floating feedback, never the rest.
//   covered   no shown icon (Widgets::Icon: a sprite drawn at its aspect) overlaps a shown
//             text (the same exemption for two floating ones).
//   fits      every shown text fits its rect at its size, measured with the game font
//             (engine::TextMetrics): no line wider than the rect, no break inside a word
//             (only at a space or newline), all lines within the rect's height.
//   oneline   a one-line label (no line break of its own, and an amount fitted by
//             Widgets::FitAmount, a button's or toggle's label, or a text in a rect too low
//             for two lines) is drawn on one line; an amount is never cut with dots. Fitted
//             amounts are read at the size the next frame draws them.
//   clip      every shown text's lines lie inside the box it is drawn on: the nearest
//             ancestor that is a control or a field or paints a plain backing (floating
//             feedback and full-canvas backdrops aside).
//   touch     an icon beside a text on its line keeps at least Options::minIconGap clear of
//             the text's ink (a coin pressed against its amount).
//   button    every shown button or toggle is at least Options::minButtonHeight high.
//   contrast  every shown text against the plain images drawn under it (seen through the
//             translucent ones drawn over it) is at least Style::kContrastBody, or
//             Style::kContrastLarge for large text and for disabled or dimmed controls.
//             Texts with an outline and texts over the battle world are not measured.
// A button in the middle of its press pop is read at rest (scale 1).
// "Shown" means active in the hierarchy, effective alpha above Options::visibleAlpha, inside
// its scroll clip and not wholly hidden under an opaque image drawn later.
#pragma once
#include <string>
#include <vector>

#include "engine/UI.h"
#include "ui/Style.h"

namespace LayoutCheck {

struct Problem {
  std::string rule;    // "inside", "overlap", "covered", "fits", "oneline", "clip", "touch", "button", "contrast"
  std::string object;  // path of the object at fault
  std::string detail;  // what was found, in canvas units
};

struct Options {
  float minButtonHeight = 48;
  float tolerance = 0.5f;     // canvas units of slack for rounding
  float visibleAlpha = 0.02f; // texts and icons at or below this are not shown
  float opaqueAlpha = 0.9f;   // a plain image at least this opaque hides what is under it
  float minIconGap = 3;       // between an icon and the text beside it
};

// Problems of the shown UI. With `root`, only problems that involve an object in that tree
// (the whole UI is still read, so a popup is checked against what it covers).
std::vector<Problem> Check(const engine::GameObject* root = nullptr, const Options& options = {});
// One line per problem, for a test's failure message.
std::string Describe(const std::vector<Problem>& problems);

// WCAG relative luminance and contrast ratio (1..21) of two opaque sRGB colours.
float Luminance(engine::Color c);
float ContrastRatio(engine::Color a, engine::Color b);
// `ink` lightened toward white just enough to reach `need` against `back` (a grade colour that
// would not read on its row); unchanged when it already does.
engine::Color ReadableOn(engine::Color ink, engine::Color back, float need = Style::kContrastBody);
// Large text: Style::kLargeText and over, or bold from Style::kFontBody.
bool IsLargeText(const engine::Text& text);

// The object drawn last at a canvas point among the shown images and texts (nullptr where
// nothing is): what a player sees on top there.
const engine::GameObject* TopmostAt(engine::Vec2 canvasPoint);
// True when `root` is shown and drawn over everything else at the centre of its rect (or of
// its first panel, for a root that fills the canvas).
bool IsOnTop(const engine::GameObject* root);

// The one popup top margin (rule "margin"): a popup as Widgets::MakePopup builds it
// (popup/Panel/Title over popup/Panel/Body) has its body Style::kPopupTopMargin under the
// title and its highest shown content at the body's top. Reads the built geometry, so a
// popup is checked whether it is open or not.
std::vector<Problem> CheckPopupMargin(const engine::GameObject* popup, const Options& options = {});

// The box a text's lines take as drawn, in canvas coordinates (empty for an empty text).
engine::Rect InkRect(const engine::Text& text);
// The lines a text is drawn in (wrapped to its rect when it wraps).
std::vector<std::string> DrawnLines(const engine::Text& text);

}  // namespace LayoutCheck
