// Pieces the growth screens share: a scrolling list of rows, the list-row frame, a short
// level-up flash, and the tab look of a row of buttons.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/UI.h"
#include "ui/Layout.h"
#include "ui/Style.h"
#include "ui/Widgets.h"

namespace growth {

// A list row of the list's width, Style::kRowHeight high, on an inset background.
engine::GameObject* ListRow(const Layout::ScrollList& list, const std::string& name);
// An object anchored at its parent's centre (local position 0 = centre).
engine::GameObject* Centred(engine::GameObject* parent, const std::string& name, float size);
// The level-up flash: shown, it grows and fades for a moment, then hides itself; it never
// takes touches.
engine::GameObject* LevelUpEffect(engine::GameObject* parent, const std::string& name, float size);
// A red dot at the top right of a parent w wide; starts hidden.
engine::GameObject* Dot(engine::GameObject* parent, const std::string& name, float w);

}  // namespace growth
