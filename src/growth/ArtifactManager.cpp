#include "growth/ArtifactManager.h"

#include <fmt/format.h>

#include "data/DataManager.h"

namespace {
void Store(const char* prefix, int index, int v) {
  if (const StoredPropertyInfo* p = DataManager::FindByKey(fmt::format("{}{:02d}", prefix, index + 1)))
    DataManager::SetInt(*p, v);
}
}  // namespace

void ArtifactManager::SetArtifactLevel(int index, int level) {
  if (index < 0 || index >= 14 || m_iSetArtifactLevel[static_cast<size_t>(index)] < 0) return;
  m_iSetArtifactLevel[static_cast<size_t>(index)] = level;
  Store("ARTIFACT_LEVEL_", index, level);
}

void ArtifactManager::SetArtifactCount(int index, int count) {
  if (index < 0 || index >= 14 || m_iSetArtifactCount[static_cast<size_t>(index)] < 0) return;
  m_iSetArtifactCount[static_cast<size_t>(index)] = count;
  Store("ARTIFACT_COUNT_", index, count);
}

float ArtifactManager::fArtifactAbilityStat(int index) {
  if (index < 0 || index >= static_cast<int>(m_iSetArtifactLevel.size())) return 0;
  int level = m_iSetArtifactLevel[index];
  if (level <= 0) return 0;
  return fArtifactAbilityIncrease[index] * static_cast<float>(level);
}
