// Artifacts. For now only the battle getter: gain per level x level of each of the fourteen
// artifacts (0 at level 0).
#pragma once
#include <array>

#include "engine/Object.h"
#include "platform/Statics.h"

class ArtifactManager : public engine::Component {
 public:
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
