// Frame clock, the stand-in for the phone engine's time: scaled and unscaled frame deltas,
// the global time scale and frame count. The runtime advances it once per frame.
#pragma once
#include <cstdint>

namespace engine {

struct Time {
  static inline float deltaTime = 0;          // unscaledDeltaTime * timeScale
  static inline float unscaledDeltaTime = 0;
  static inline float timeScale = 1;
  static inline float time = 0;               // scaled seconds since start
  static inline float unscaledTime = 0;
  static inline double realtimeSinceStartup = 0;  // sum of unscaled deltas (deterministic headless)
  static inline int64_t frameCount = 0;
  static inline float maximumDeltaTime = 1.0f / 3.0f;  // desktop frames cap their delta here
  // Frame-rate and vertical-sync requests of the game; the desktop loop honours them.
  static inline int targetFrameRate = 60;
  static inline int vSyncCount = 0;

  static void Reset() {
    deltaTime = unscaledDeltaTime = 0;
    timeScale = 1;
    time = unscaledTime = 0;
    realtimeSinceStartup = 0;
    frameCount = 0;
    targetFrameRate = 60;
    vSyncCount = 0;
  }
};

}  // namespace engine
