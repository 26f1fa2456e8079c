// The one reward grid of every popup that grants (the reward popup, the dungeons' result
// popup): square cells with the picture centred in a frame and the amount in Bold under it,
// five to a row; a short list sits in the middle of the view, a long one starts at the top
// and scrolls by wheel and drag. The screens make their own cell objects on `content` with the
// cell geometry of Style (kRewardCell...); the grid lays out the shown ones, whoever shows them.
#pragma once
#include <functional>
#include <string>

#include "engine/UI.h"
#include "ui/Style.h"

namespace Widgets {

class RewardGrid : public engine::Component {
 public:
  engine::GameObject* content = nullptr;  // the cells' parent
  engine::GridLayoutGroup* grid = nullptr;
  engine::ScrollRect* scroll = nullptr;
  // Makes cell `index` on `content` (set by the screen that owns the cells).
  std::function<engine::GameObject*(int index)> makeCell;
  static constexpr int kMaxCells = 500;  // a bound on what one popup makes
  // Cell `index`, made (with every one before it) when the grid has fewer; nullptr past the
  // bound or without makeCell.
  engine::GameObject* Cell(int index);
  // Lays the shown cells out now (centred when few) and scrolls back to the top.
  void Arrange();
  // Arranges again when the popup is shown or the number of shown cells changed.
  void OnEnable() override { arranged_ = -1; }
  void LateUpdate() override;
  int Shown() const;

 private:
  int arranged_ = -1;
};

// The scrolling grid at r of `parent` (a clear catcher under it takes the wheel between cells).
RewardGrid* MakeRewardGrid(engine::GameObject* parent, engine::Rect r);
// A plain cell of the grid on `content` (hidden until shown): the grade-0 frame, the picture
// centred in it (a child of the cell) and the amount under it.
struct RewardCell {
  engine::GameObject* cell = nullptr;
  engine::Image* frame = nullptr;
  engine::Image* icon = nullptr;
  engine::Text* amount = nullptr;
};
RewardCell MakeRewardCell(engine::GameObject* content, const std::string& name, const std::string& sprite = "");
// A cell's amount line under its frame: Bold, one line, kept to the cell's width.
engine::Text* RewardAmount(engine::GameObject* cell, const std::string& text = "");

}  // namespace Widgets
