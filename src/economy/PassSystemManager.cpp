#include "economy/PassSystemManager.h"

void PassSystemManager::LevelPassNotice() {
  // The pass boards and their claim lists are drawn by the pass screen; with none built there
  // is nothing to mark.
}
