// DungeonManager: the dungeon screen, tickets and the unlock-notice banners.
#pragma once
#include <array>
#include <vector>

#include "engine/Engine.h"

class DungeonManager : public engine::Component {
 public:
  // Hero level that opens adventure map 1..10.
  static constexpr std::array<int, 10> iAdventureEnterLevelLimit{20, 40, 70, 110, 160, 220, 290, 370, 460, 560};
  // Pending unlock notices (0..3 dungeons, 4 dragon altar, 5..14 adventure maps 1..10).
  std::vector<int> list_ObjPoolIndex;

  // The adventure map opened at exactly this level (1-based), else 0.
  static int iAdventureEnterLevel(int level);
  // Queues an unlock notice; a negative index is ignored. Virtual so a test can stand in.
  virtual void ObjPoolIndexSort(int index);
};
