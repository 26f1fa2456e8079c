// The snapshot prints numbers as printf's %.9g does, without printf: every digest of every
// earlier run depends on those bytes.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "scenes/WorldSnapshot.h"

namespace {

std::string Printf9(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

// The formatter the snapshot used before its float path: to_chars in general format.
std::string ToChars9(double v) {
  if (v == 0 && std::signbit(v)) return "-0";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 9);
  return std::string(buf, r.ptr);
}

std::string Appended(double v) {
  std::string s = "x";  // appends after what is there
  Snapshot::AppendF(s, v);
  return s.substr(1);
}

}  // namespace

TEST(SnapshotFormat, TableOfValuesPrintsAsPrintf) {
  const double inf = std::numeric_limits<double>::infinity();
  const double values[] = {0.0, -0.0, 1, -1, 0.5, -0.5, 0.1f, 0.1, 1.0 / 3, 2.5f, -2.25f, 3.14159274f, 360.5f, 1234567.125f,
                           1234567.375f, 8388607.5f, 99999999.5f, 999999999, 999999999.5, 999999999.5f, 1e9, 1e9f,
                           -1e9, 1e10, 1e300, -1e300, 1e-4, 1e-4f, 9.99999975e-05f, 0.00012345678f, 1e-5f, 1e-300,
                           std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::max(), std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::denorm_min(), inf, -inf,
                           std::numeric_limits<double>::quiet_NaN(), 16777216, 16777217, -123456789, 0.999999999,
                           0.9999999995, 9.9999999e-5, 123.456f, -7.0e-3f, 100000000.0f, 0.0625, 65535.99609375};
  for (double v : values) {
    if (std::isnan(v)) {
      EXPECT_EQ(Appended(v), ToChars9(v));  // printf and to_chars spell NaN alike, sign aside
      continue;
    }
    EXPECT_EQ(Appended(v), Printf9(v)) << "value " << std::hexfloat << v;
    EXPECT_EQ(Appended(v), ToChars9(v)) << "value " << std::hexfloat << v;
  }
}

// Floats across the whole fixed-point range of %.9g and beyond it, both signs, plus exact ties
// of the tenth digit (a float whose exact value has ten digits ending in 5 rounds half to even).
TEST(SnapshotFormat, FloatsPrintAsPrintf) {
  std::mt19937 rng(7);
  int checked = 0;
  for (int i = 0; i < 400000; ++i) {
    uint32_t bits = rng();
    if (i % 2) bits = (bits & 0x807FFFFFu) | ((100u + (bits >> 23) % 60u) << 23);  // 2^-27 .. 2^32
    const float f = std::bit_cast<float>(bits);
    if (std::isnan(f)) continue;
    ASSERT_EQ(Appended(f), Printf9(f)) << "float " << std::hexfloat << f;
    ++checked;
  }
  for (int whole = 1048576; whole < 1048576 + 20000; ++whole)  // 7 digits and eighths: ties
    for (int eighth : {1, 3, 5, 7}) {
      const float f = static_cast<float>(whole) + static_cast<float>(eighth) / 8;
      ASSERT_EQ(Appended(f), Printf9(f)) << std::hexfloat << f;
      ASSERT_EQ(Appended(-f), Printf9(-f)) << std::hexfloat << -f;
    }
  EXPECT_GT(checked, 390000);
}
