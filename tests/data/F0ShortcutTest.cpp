// F0's integer shortcut below 2^53 against the decimal-digit form it replaces, on hand-picked
// ties and near-ties and on a seeded sweep over the magnitudes the game uses.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

#include "data/Utility.h"

namespace {

// Compares every integer entry point with the digit form: F0, F0Int and F0Into. The target of
// F0Into starts at a nonzero number, so digits left over from before the call would show up as a
// mismatch.
void ExpectSame(float f) {
  EXPECT_EQ(Utility::F0(f), Utility::F0ByDigits(f)) << f;
  EXPECT_EQ(Utility::F0Int(f), Utility::F0ByDigits(f).ToInt32()) << f;
  platform::BigInteger into(123456789);
  Utility::F0Into(f, into);
  EXPECT_EQ(into, Utility::F0ByDigits(f)) << f;
}

// Same comparison for doubles; here the target starts negative, so a sign that F0Into failed to
// overwrite would show.
void ExpectSame(double d) {
  EXPECT_EQ(Utility::F0(d), Utility::F0ByDigits(d)) << d;
  EXPECT_EQ(Utility::F0Int(d), Utility::F0ByDigits(d).ToInt32()) << d;
  platform::BigInteger into(-987654321);
  Utility::F0Into(d, into);
  EXPECT_EQ(into, Utility::F0ByDigits(d)) << d;
}

}  // namespace

TEST(F0Shortcut, MatchesTheDigitFormOnTiesNearTiesAndEdges) {
  std::vector<float> floats = {0.0f, -0.0f, 0.3999999f, 0.4f, 0.49999994f, 0.49999997f, 0.5f, 0.50000006f,
                               1.5f, 2.5f, 10.05f, 15 * 0.67f, 99.99995f, 999999.94f, 999999.5f, 9999999.0f,
                               9999999.5f, 1234567.5f, 8388607.5f, 8388608.0f, 16777217.0f, 123456789.0f,
                               2147483520.0f, 2147483648.0f, 4294967296.0f, 9.0071993e15f, 9.0072e15f, 1e30f,
                               FLT_MAX, FLT_MIN, FLT_TRUE_MIN, std::nanf(""), INFINITY};
  // The loop runs over a copy because push_back may reallocate the vector and invalidate the
  // iterators of a loop over the original.
  for (float f : std::vector<float>(floats)) floats.push_back(-f);
  for (float f : floats) {
    ExpectSame(f);
    // Adds the neighbouring floats of each entry. For 0.5f these are 0.49999997f and 0.50000006f,
    // one on each side of the tie; from FLT_MAX the step toward INFINITY gives infinity itself.
    ExpectSame(std::nextafter(f, 0.0f));
    ExpectSame(std::nextafter(f, INFINITY));
  }
  std::vector<double> doubles = {0.0, 0.4, 0.49999999999999994, 0.4999999999999995, 0.5, 2.5, 4.35, 1e15,
                                 999999999999999.5, 999999999999999.4, 1e16 - 2, 9007199254740991.0,
                                 9007199254740992.0, 9007199254740993.0, 1e23, 1.7976931348623157e308,
                                 std::nan(""), INFINITY};
  for (double d : std::vector<double>(doubles)) doubles.push_back(-d);
  for (double d : doubles) {
    ExpectSame(d);
    ExpectSame(std::nextafter(d, 0.0));
    ExpectSame(std::nextafter(d, INFINITY));
  }
}

TEST(F0Shortcut, MatchesTheDigitFormOnASeededSweep) {
  // The fixed seed gives the same generator sequence on each run, so a failing value can be
  // reproduced.
  std::mt19937 rng(2024);
  std::uniform_real_distribution<double> exp10(-3.0, 17.0);
  std::uniform_int_distribution<int> sign(0, 1);
  for (int i = 0; i < 20000; ++i) {
    // Drawing the exponent instead of the value gives each power of ten equal weight, from 0.001
    // up to 1e17. The range crosses 2^53, about 9.007e15, so values on both sides of the
    // shortcut's limit are tried.
    double d = std::pow(10.0, exp10(rng)) * (sign(rng) ? -1 : 1);
    ExpectSame(static_cast<float>(d));
    ExpectSame(d);
    // Values one step off a half at 7 and 15 significant digits.
    double half = std::round(d * 2) / 2;
    // half is the multiple of 0.5 nearest to d: 3.3 gives round(6.6) / 2 = 3.5. The steps away
    // from it are taken separately in each type, since a float step is far wider than a double
    // step.
    ExpectSame(std::nextafter(static_cast<float>(half), 0.0f));
    ExpectSame(std::nextafter(half, INFINITY));
  }
  // Sums as the combat formulas form them: small whole numbers times 0.3, 0.4, 0.6, 0.67, 0.7.
  for (int n = -2000; n <= 20000; ++n)
    for (float k : {0.3f, 0.4f, 0.6f, 0.67f, 0.7f, 100.0f}) ExpectSame(static_cast<float>(n) * k);
}
