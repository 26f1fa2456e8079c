/*
 * Lays reward cells out in a scrolling grid and makes them on demand. Cell grows the content
 * through makeCell up to the asked index, the owner shows or hides cells, and LateUpdate calls
 * Arrange when the shown count differs from the last arranged one. MakeRewardGrid wires view,
 * content, layout group and scroll together; makeCell has to be set before Cell can add anything.
 */
#include "ui/RewardGrid.h"

#include <algorithm>

#include "ui/Layout.h"
#include "ui/Widgets.h"

namespace Widgets {

using engine::GameObject;

int RewardGrid::Shown() const {
  int n = 0;
  for (const GameObject* c : content->children()) n += c->activeSelf();
  return n;
}

GameObject* RewardGrid::Cell(int index) {
  if (index < 0 || index >= kMaxCells) return nullptr;
  // makeCell must put its cell on content: the child count is both the next index and what ends
  // this loop.
  while (static_cast<int>(content->children().size()) <= index) {
    if (!makeCell) return nullptr;
    engine::BuildScope scope;
    if (!makeCell(static_cast<int>(content->children().size()))) return nullptr;
  }
  return content->children()[static_cast<size_t>(index)];
}

void RewardGrid::Arrange() {
  const int shown = Shown();
  const engine::Vec2 view = gameObject->rect->Size();
  // An empty grid counts as one cell. With five columns, 7 shown cells give 5 columns and (7 + 4)
  // / 5 = 2 rows; 3 cells give 3 columns, so the left padding centres the short row.
  const int cols = std::clamp(shown, 1, Style::kRewardColumns), rows = (std::max(shown, 1) + Style::kRewardColumns - 1) / Style::kRewardColumns;
  grid->paddingLeft = (view.x - (cols * Style::kRewardCellW + (cols - 1) * Style::kGap)) / 2;
  const float h = rows * Style::kRewardCellH + (rows - 1) * Style::kGap;
  // A list taller than the view makes the centring offset negative; the kGap floor starts it at
  // the top instead.
  grid->paddingTop = std::max(Style::kGap, (view.y - h) / 2);
  grid->Apply();
  scroll->SetVerticalNormalizedPosition(1);
  arranged_ = shown;
}

// Counting the cells allocates nothing; the layout runs only when the count changed.
void RewardGrid::LateUpdate() {
  if (Shown() != arranged_) Arrange();
}

RewardGrid* MakeRewardGrid(GameObject* parent, engine::Rect r) {
  GameObject* view = Node(parent, "Slots", r);
  auto* catcher = view->AddComponent<engine::Image>();
  catcher->color = engine::Color::Clear();
  catcher->raycastTarget = true;
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  // The content spans the view (the scroll keeps it at the view's left); padding centres.
  GameObject* content = Node(view, "Content", engine::Rect{0, 0, r.w, r.h});
  auto* grid = content->AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = {Style::kRewardCellW, Style::kRewardCellH};
  grid->cellSpacing = {Style::kGap, Style::kGap};
  grid->constraintCount = Style::kRewardColumns;
  grid->paddingTop = Style::kGap;
  scroll->content = content;
  auto* g = view->AddComponent<RewardGrid>();
  g->content = content;
  g->grid = grid;
  g->scroll = scroll;
  return g;
}

RewardCell MakeRewardCell(GameObject* content, const std::string& name, const std::string& sprite) {
  RewardCell c;
  c.cell = Node(content, name, engine::Rect{0, 0, Style::kRewardCellW, Style::kRewardCellH});
  const engine::Rect frame{0, 0, Style::kRewardFrame, Style::kRewardFrame};
  c.frame = Icon(c.cell, "Frame", "frame_grade_0", frame);
  c.frame->preserveAspect = false;
  c.icon = Icon(c.cell, "Icon", sprite, Layout::Center(frame, Style::kIconList, Style::kIconList));
  c.amount = RewardAmount(c.cell);
  c.cell->SetActive(false);
  return c;
}

engine::Text* RewardAmount(GameObject* cell, const std::string& text) {
  engine::Text* t = Label(cell, "Amount", text, engine::Rect{-6, Style::kRewardFrame + 4, Style::kRewardCellW + 12, 32},
                          Style::kFontSmall - 3, Style::kText, engine::TextAnchor::MiddleCenter, true);
  return FitAmount(t);
}

}  // namespace Widgets
