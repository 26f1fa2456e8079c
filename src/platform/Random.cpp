// The game's random source: one mt19937_64, seeded from the clock unless a test seeds it.
#include "platform/Random.h"

#include <chrono>
#include <deque>
#include <random>

namespace platform {
namespace {

struct State {
  std::mt19937_64 engine{static_cast<uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count())};
  std::deque<int> ints;
  std::deque<float> floats;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

void Random::Seed(uint64_t seed) { S().engine.seed(seed); }

int Random::Range(int min, int max) {
  State& s = S();
  if (!s.ints.empty()) {
    int v = s.ints.front();
    s.ints.pop_front();
    return v;
  }
  if (max <= min) return min;
  std::uniform_int_distribution<int64_t> d(min, static_cast<int64_t>(max) - 1);
  return static_cast<int>(d(s.engine));
}

float Random::Range(float min, float max) {
  State& s = S();
  if (!s.floats.empty()) {
    float v = s.floats.front();
    s.floats.pop_front();
    return v;
  }
  if (!(max > min)) return min;
  // Draw t in [0, 1] inclusive so both ends can come out.
  uint64_t r = s.engine() >> 40;  // 24 bits
  float t = static_cast<float>(r) / static_cast<float>((1u << 24) - 1);
  float v = min + (max - min) * t;
  return v > max ? max : v;
}

float Random::Value() {
  State& s = S();
  if (!s.floats.empty()) {
    float v = s.floats.front();
    s.floats.pop_front();
    return v;
  }
  uint64_t r = s.engine() >> 40;  // 24 bits: every value exactly representable, below 1
  return static_cast<float>(r) * (1.0f / 16777216.0f);
}

void Random::ScriptInts(std::initializer_list<int> values) {
  S().ints.insert(S().ints.end(), values.begin(), values.end());
}

void Random::ScriptFloats(std::initializer_list<float> values) {
  S().floats.insert(S().floats.end(), values.begin(), values.end());
}

void Random::ClearScript() {
  S().ints.clear();
  S().floats.clear();
}

}  // namespace platform
