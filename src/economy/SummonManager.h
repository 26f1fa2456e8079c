// Equipment and artifact summons. Shell: the play-scene initialiser and the per-frame
// cooldown tick the start-up and the main screen call (empty until the summons land).
#pragma once
#include "engine/Object.h"

class SummonManager : public engine::Component {
 public:
  virtual void AwakeInit_SummonData() {}
  virtual void SummonUpdate() {}
};
