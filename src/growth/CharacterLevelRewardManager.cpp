#include "growth/CharacterLevelRewardManager.h"

void CharacterLevelRewardManager::LevelRewardStatApply(int level) {
  iRewardLevelStat = 0;
  for (int k = 1; k < static_cast<int>(iRewardLevelValue.size()); ++k) {
    int l = iRewardLevelValue[static_cast<size_t>(k)];
    if (l > level) break;
    if (static_cast<size_t>(k - 1) >= iRewardGet.size() || iRewardGet[static_cast<size_t>(k - 1)] != 1) break;
    iRewardLevelStat += 10 * k * l;
  }
}
