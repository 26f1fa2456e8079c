// Layout helpers: every screen places its objects with these instead of hand-written rects.
//
// Coordinates are (x, y, w, h) from the parent's top-left on the 720x1280 reference canvas,
// y downward, as Widgets takes them. Sizes and gaps come from ui/Style.h.
//
//   Rect area = Layout::Area(panel);                  // the parent's own box (0, 0, w, h)
//   Rect inner = Layout::Inset(area, Style::kMargin);  // padding
//   Rect title = Layout::CutTop(inner, 48);            // strip off the top, gap below it
//   Rect buttons = Layout::CutBottom(inner, Style::kButtonHeight);
//   auto cols = Layout::Row(buttons, 2);               // two equal cells side by side
//   auto cells = Layout::Grid(inner, 3, 6, {180, 150});  // six cells, three per row, centred
//
// Cut* shrink the area they are given (by the strip and the gap), so a screen reads top to
// bottom as it looks. Row/Column split evenly; RowOf/ColumnOf take fixed sizes and centre them.
// Band gives a full-width region of the canvas (Style's top bar, battle view, panel area...).
// Only MakeScrollList/AddRow create objects; Popup is the geometry Widgets::MakePopup builds.
// A panel built here or by Widgets::Panel carries PanelBounds: the layout check then requires
// every child to lie inside it.
#pragma once
#include <string>
#include <vector>

#include "engine/UI.h"
#include "ui/Style.h"

namespace Layout {

using engine::Rect;
using engine::Vec2;

// Marks a panel whose children must stay inside it (read by the layout check).
class PanelBounds : public engine::Component {};
// Marks transient feedback over the battle view (damage numbers, notices, the item feed): the
// layout check lets floating objects overlap each other, never the fixed screen.
class Floating : public engine::Component {};

// The parent's own box: (0, 0, its width, its height).
Rect Area(const engine::GameObject* parent);
// The whole reference canvas.
inline constexpr Rect kCanvas{0, 0, Style::kCanvasW, Style::kCanvasH};

// A full-width band of the canvas (the regions of Style: top bar, battle view, panel area...).
inline constexpr Rect Band(float y, float h) { return {0, y, Style::kCanvasW, h}; }
// r moved so that `origin`'s top-left becomes (0, 0): a rect computed in a parent's space,
// given to a child placed at `origin`.
inline constexpr Rect Relative(Rect r, Rect origin) { return {r.x - origin.x, r.y - origin.y, r.w, r.h}; }

Rect Inset(Rect r, float all);
Rect Inset(Rect r, float horizontal, float vertical);

// Takes a strip of `size` off one side of `area` and removes it and `gap` from `area`.
Rect CutTop(Rect& area, float size, float gap = Style::kGap);
Rect CutBottom(Rect& area, float size, float gap = Style::kGap);
Rect CutLeft(Rect& area, float size, float gap = Style::kGap);
Rect CutRight(Rect& area, float size, float gap = Style::kGap);

// A w x h box placed in `area`: ax/ay 0 = left/top, 0.5 = centre, 1 = right/bottom.
Rect Place(Rect area, float w, float h, float ax = 0.5f, float ay = 0.5f);
inline Rect Center(Rect area, float w, float h) { return Place(area, w, h); }

// n equal cells side by side (Row) or stacked (Column), `gap` between them.
std::vector<Rect> Row(Rect area, int n, float gap = Style::kGap);
std::vector<Rect> Column(Rect area, int n, float gap = Style::kGap);
// Cells of the given widths (heights), as one group centred in `area`, full height (width).
std::vector<Rect> RowOf(Rect area, const std::vector<float>& widths, float gap = Style::kGap);
std::vector<Rect> ColumnOf(Rect area, const std::vector<float>& heights, float gap = Style::kGap);

// `count` cells of `cell` size, `cols` per row, from the top of `area`, centred across it.
std::vector<Rect> Grid(Rect area, int cols, int count, Vec2 cell, float gap = Style::kGap);
// The height a grid of `count` cells takes.
float GridHeight(int cols, int count, float cellH, float gap = Style::kGap);

// A vertical scroll list: a clipping viewport at r with a content column that grows with
// its rows. Rows are added with AddRow (full width, `rowH` high, Style::kGap apart).
struct ScrollList {
  engine::GameObject* viewport = nullptr;
  engine::ScrollRect* scroll = nullptr;
  engine::GameObject* content = nullptr;
};
ScrollList MakeScrollList(engine::GameObject* parent, const std::string& name, Rect r,
                          float gap = Style::kGap);
engine::GameObject* AddRow(const ScrollList& list, const std::string& name, float rowH = Style::kRowHeight);

// Geometry of a popup panel of w x h centred on the canvas: the panel (canvas coordinates),
// and inside it the title strip, the close button at the top right and the body under the
// title (panel coordinates). Widgets::MakePopup builds from it.
struct PopupGeometry {
  Rect panel, title, close, body;
};
PopupGeometry Popup(float w, float h);
// A popup body's area with `side` taken off the left and right. Its top is already the one
// margin under the title (Style::kPopupTopMargin): content starts there, never lower.
Rect PopupContent(const engine::GameObject* body, float side = 0);
inline constexpr float kPopupTitleH = 48;

}  // namespace Layout
