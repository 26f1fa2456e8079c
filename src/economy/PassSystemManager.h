// PassSystemManager: the attendance board and the level and stage passes.
#pragma once
#include "engine/Engine.h"

class PassSystemManager : public engine::Component {
 public:
  // Play-scene initialiser and slot fill before the first frame (empty until the passes land).
  void AwakeInit_PassSystemData() {}
  void StartInit_PassSystemData() {}
  // Recomputes the level pass's page badges and red dot 6 for the current level.
  // Virtual so a test can stand in for the screen.
  virtual void LevelPassNotice();
  // Recomputes which stage-pass rows can be claimed (one per 15 stages cleared) and red dot 7.
  // No-op until the passes land; virtual so a test can stand in.
  virtual void StagePassNotice() {}
  // Redraws pass board `type` (1 level, 2 stage) page `page` after a purchase. No-op until the
  // passes land; virtual so a test can stand in.
  virtual void PagePassTicketInfoSet(int type, int page) { (void)type, (void)page; }
};
