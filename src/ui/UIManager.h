// UIManager: the main screen's labels, red-dot notices and per-frame ticks.
#pragma once
#include <array>

#include "engine/Engine.h"

class UIManager : public engine::Component {
 public:
  // The main menu's red dots 0..17.
  std::array<engine::GameObject*, 18> obj_MenuNotice{};

  // Sets dot `index` and updates its parents: lighting a child lights its parent, clearing
  // one clears the parent only when no sibling keeps it. Virtual so a test can stand in.
  virtual void NoticeSet(int index, bool enable);

 private:
  bool Lit(int index) const;
  void Show(int index, bool on);
};
