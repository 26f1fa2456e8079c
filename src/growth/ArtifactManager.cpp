#include "growth/ArtifactManager.h"

float ArtifactManager::fArtifactAbilityStat(int index) {
  if (index < 0 || index >= static_cast<int>(m_iSetArtifactLevel.size())) return 0;
  int level = m_iSetArtifactLevel[index];
  if (level <= 0) return 0;
  return fArtifactAbilityIncrease[index] * static_cast<float>(level);
}
