#include "battle/DungeonManager.h"

int DungeonManager::iAdventureEnterLevel(int level) {
  if (level > iAdventureEnterLevelLimit.back()) return 0;
  for (size_t i = 0; i < iAdventureEnterLevelLimit.size(); ++i)
    if (iAdventureEnterLevelLimit[i] == level) return static_cast<int>(i) + 1;
  return 0;
}

void DungeonManager::ObjPoolIndexSort(int index) {
  if (index < 0) return;
  list_ObjPoolIndex.push_back(index);
}

platform::BigInteger DungeonManager::bi_AdventureEnemyHP() { return platform::BigInteger(0); }
platform::BigInteger DungeonManager::bi_AdventureEnemyDefense() { return platform::BigInteger(0); }
