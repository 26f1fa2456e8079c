// Layout helpers: rect arithmetic for screens, the scroll list and the popup geometry.
#include "ui/Layout.h"

#include <algorithm>
#include <numeric>

using engine::GameObject;

namespace Layout {

// Computes screen rectangles and builds scroll lists from them. Area gives a parent's rectangle in
// its own coordinates, starting at 0,0. The Cut functions return a strip and shrink the caller's
// area, so the order of cuts decides what lies where. Row and Column share space equally, while
// RowOf, ColumnOf and Grid centre fixed sizes.
Rect Area(const GameObject* parent) {
  if (!parent || !parent->rect) return kCanvas;
  Vec2 s = parent->rect->Size();
  return {0, 0, s.x, s.y};
}

Rect Inset(Rect r, float all) { return Inset(r, all, all); }

Rect Inset(Rect r, float horizontal, float vertical) {
  // An inset larger than the rectangle gives size 0, not a negative one: width 30 with 20 per side
  // becomes 0.
  return {r.x + horizontal, r.y + vertical, std::max(0.f, r.w - 2 * horizontal), std::max(0.f, r.h - 2 * vertical)};
}

Rect CutTop(Rect& area, float size, float gap) {
  Rect out{area.x, area.y, area.w, size};
  // Only what is left is taken from the area, but the returned strip keeps its full size. With 50
  // left, size 44 and gap 10 use 50, not 54.
  float used = std::min(area.h, size + gap);
  area.y += used;
  area.h -= used;
  return out;
}

Rect CutBottom(Rect& area, float size, float gap) {
  Rect out{area.x, area.y + area.h - size, area.w, size};
  area.h -= std::min(area.h, size + gap);
  return out;
}

Rect CutLeft(Rect& area, float size, float gap) {
  Rect out{area.x, area.y, size, area.h};
  float used = std::min(area.w, size + gap);
  area.x += used;
  area.w -= used;
  return out;
}

Rect CutRight(Rect& area, float size, float gap) {
  Rect out{area.x + area.w - size, area.y, size, area.h};
  area.w -= std::min(area.w, size + gap);
  return out;
}

Rect Place(Rect area, float w, float h, float ax, float ay) {
  // ax and ay share out the free space: 0 is left or top, 0.5 centred, 1 right or bottom. A width
  // of 100 in 600 with ax = 1 starts at 500.
  return {area.x + (area.w - w) * ax, area.y + (area.h - h) * ay, w, h};
}

std::vector<Rect> Row(Rect area, int n, float gap) {
  std::vector<Rect> out;
  if (n <= 0) return out;
  // Gaps lie only between cells: 600 wide, n = 3 and gap 12 give (600 - 24) / 3 = 192 each, at 0,
  // 204 and 408.
  float w = (area.w - gap * (n - 1)) / n;
  for (int i = 0; i < n; ++i) out.push_back({area.x + i * (w + gap), area.y, w, area.h});
  return out;
}

std::vector<Rect> Column(Rect area, int n, float gap) {
  std::vector<Rect> out;
  if (n <= 0) return out;
  float h = (area.h - gap * (n - 1)) / n;
  for (int i = 0; i < n; ++i) out.push_back({area.x, area.y + i * (h + gap), area.w, h});
  return out;
}

std::vector<Rect> RowOf(Rect area, const std::vector<float>& widths, float gap) {
  std::vector<Rect> out;
  // Must come before size() - 1, which is unsigned and would wrap on an empty list.
  if (widths.empty()) return out;
  float total = std::accumulate(widths.begin(), widths.end(), 0.f) + gap * (widths.size() - 1);
  float x = area.x + (area.w - total) * 0.5f;
  for (float w : widths) {
    out.push_back({x, area.y, w, area.h});
    x += w + gap;
  }
  return out;
}

std::vector<Rect> ColumnOf(Rect area, const std::vector<float>& heights, float gap) {
  std::vector<Rect> out;
  if (heights.empty()) return out;
  float total = std::accumulate(heights.begin(), heights.end(), 0.f) + gap * (heights.size() - 1);
  float y = area.y + (area.h - total) * 0.5f;
  for (float h : heights) {
    out.push_back({area.x, y, area.w, h});
    y += h + gap;
  }
  return out;
}

std::vector<Rect> Grid(Rect area, int cols, int count, Vec2 cell, float gap) {
  std::vector<Rect> out;
  if (cols <= 0) return out;
  // A single short row is centred by its own width; in a longer grid, an incomplete last row
  // starts at the left column.
  int perRow = std::min(cols, count);
  float rowW = perRow * cell.x + (perRow - 1) * gap;
  float x0 = area.x + (area.w - rowW) * 0.5f;
  for (int i = 0; i < count; ++i)
    out.push_back({x0 + (i % cols) * (cell.x + gap), area.y + (i / cols) * (cell.y + gap), cell.x, cell.y});
  return out;
}

float GridHeight(int cols, int count, float cellH, float gap) {
  // Without this, a count of 0 would give 0 rows and a height of minus one gap.
  if (cols <= 0 || count <= 0) return 0;
  // Rounds up: 9 items in 4 columns give (9 + 3) / 4 = 3 rows.
  int rows = (count + cols - 1) / cols;
  return rows * cellH + (rows - 1) * gap;
}

ScrollList MakeScrollList(GameObject* parent, const std::string& name, Rect r, float gap) {
  ScrollList list;
  list.viewport = engine::CreateUIObject(name, parent);
  list.viewport->rect->SetRect(r.x, r.y, r.w, r.h);
  list.scroll = list.viewport->AddComponent<engine::ScrollRect>();
  list.content = engine::CreateUIObject("Content", list.viewport);
  list.content->rect->SetRect(0, 0, r.w, 0);
  auto* column = list.content->AddComponent<engine::VerticalLayoutGroup>();
  column->spacing = gap;
  list.scroll->content = list.content;
  return list;
}

GameObject* AddRow(const ScrollList& list, const std::string& name, float rowH) {
  GameObject* row = engine::CreateUIObject(name, list.content);
  row->rect->SetRect(0, 0, Area(list.content).w, rowH);
  return row;
}

Rect PopupContent(const GameObject* body, float side) { return Inset(Area(body), side, 0); }

PopupGeometry Popup(float w, float h) {
  PopupGeometry g;
  g.panel = Center(kCanvas, w, h);
  // Title, body and close button are relative to the panel, hence the 0,0 origin; only g.panel is
  // placed on the canvas.
  Rect inner = Inset(Rect{0, 0, w, h}, Style::kMargin);
  g.title = CutTop(inner, kPopupTitleH, Style::kPopupTopMargin);
  g.body = inner;
  // Placed in the whole panel's top right corner, then moved inward by the gap; it takes no space
  // from title or body.
  g.close = Place(Rect{0, 0, w, h}, Style::kCloseButton, Style::kCloseButton, 1, 0);
  g.close.x -= Style::kGap;
  g.close.y += Style::kGap;
  return g;
}

}  // namespace Layout
