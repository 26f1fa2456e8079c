// Artifacts. For now only the battle getter: gain per level x level of each of the fourteen
// artifacts (0 at level 0).
#pragma once
#include <array>
#include <vector>

#include "engine/Object.h"
#include "platform/Statics.h"

// One artifact row of the artifact screen (redrawn after its copies change).
class ArtifactList : public engine::Component {
 public:
  int iIndex = 0;
  // Redraws the row (no-op until the artifact screen lands); virtual so a test can stand in.
  virtual void SetList() {}
};

class ArtifactManager : public engine::Component {
 public:
  std::vector<ArtifactList*> artifactLists;
  // Set the level or the spare copies of artifact `index` and store them ("ARTIFACT_LEVEL_01",
  // "ARTIFACT_COUNT_01".. for index 0..13); nothing while the current entry is negative.
  static void SetArtifactLevel(int index, int level);
  static void SetArtifactCount(int index, int count);
  // Play-scene initialiser (empty until the artifact screen lands).
  void AwakeInit_ArtifactData() {}
  static inline std::array<int, 14> m_iSetArtifactLevel{};
  static inline std::array<int, 14> m_iSetArtifactCount{};
  static constexpr std::array<float, 14> fArtifactAbilityIncrease{300, 4, 0.3f, 0.3f, 3, 3, 0.1f,
                                                                  3, 0.1f, 1, 1, 0.1f, 2, 5};

  static float fArtifactAbilityStat(int index);
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kArtifactManagerStatics{
    "ArtifactManager", platform::StaticsScope::Run,
    ArtifactManager::m_iSetArtifactLevel,
    ArtifactManager::m_iSetArtifactCount};
