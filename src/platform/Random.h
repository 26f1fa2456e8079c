// The game's one random source, seeded (tests seed it for determinism).
#pragma once
#include <cstdint>
#include <initializer_list>

namespace platform {

class Random {
 public:
  static void Seed(uint64_t seed);
  // Uniform int in [min, max) (max <= min gives min).
  static int Range(int min, int max);
  // Uniform float in the closed range [min, max].
  static float Range(float min, float max);
  // Uniform float in [0, 1).
  static float Value();
  // Tests may script the next draws; while the script is non-empty, Range(int) pops from it.
  static void ScriptInts(std::initializer_list<int> values);
  // Scripted floats feed Range(float, float) and Value(), returned as given.
  static void ScriptFloats(std::initializer_list<float> values);
  static void ClearScript();
};

}  // namespace platform
