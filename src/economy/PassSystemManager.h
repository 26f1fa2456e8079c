// PassSystemManager: the attendance board and the level and stage passes.
#pragma once
#include "engine/Engine.h"

class PassSystemManager : public engine::Component {
 public:
  // Recomputes the level pass's page badges and red dot 6 for the current level.
  // Virtual so a test can stand in for the screen.
  virtual void LevelPassNotice();
};
