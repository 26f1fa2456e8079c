// Artifacts. For now only the battle getter: gain per level x level of each of the fourteen
// artifacts (0 at level 0).
#pragma once
#include <array>

#include "engine/Object.h"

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
