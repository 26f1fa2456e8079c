// The crumbling rocks of one mountain look. Shell until the five-elements mountain lands: the
// crumble's start and end as the mountain's death routine calls them.
#pragma once
#include "engine/Object.h"

class RockPieceController : public engine::Component {
 public:
  bool bMountainDie = false;
  virtual void MountainDie() { bMountainDie = true; }
  virtual void RockPieceDropRelease() { bMountainDie = false; }
};
