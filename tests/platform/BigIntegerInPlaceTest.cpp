// The plain-integer and in-place operations against the BigInteger forms, on a table of small,
// word-edge, huge and negative values.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/BigInteger.h"

using platform::BigInteger;

namespace {

// Covers the places where a number changes its size in memory: the int and long limits, one step
// beyond long on either side, and values of many words with both signs.
std::vector<BigInteger> Values() {
  std::vector<BigInteger> v = {0, 1, -1, 7, -7, 99, 100, -100, 9999, 10000, 10001, 123456789, INT_MAX, INT_MIN,
                               LONG_MAX, LONG_MIN};
  v.push_back(BigInteger(LONG_MAX) + BigInteger(1));
  v.push_back(BigInteger(LONG_MIN) - BigInteger(1));
  v.push_back(BigInteger::Pow(10, 40) + BigInteger(12345));
  v.push_back(-BigInteger::Pow(7, 95));
  v.push_back(BigInteger::Parse("98765432109876543210987654321098765432109876543210"));
  return v;
}

// Zero tests the division rule. INT_MIN and LONG_MIN are here because their magnitude does not fit
// the positive range of their own type, which breaks a plain negation.
const long kSmall[] = {0, 1, -1, 2, -2, 3, 100, -100, 10000, 1000000, INT_MAX, INT_MIN, LONG_MAX, LONG_MIN};

}  // namespace

// Compares each shortcut with the same sum done on two BigIntegers, for every pair of the two
// tables. The general form serves as the reference.
TEST(BigIntegerInPlace, PlainIntegerOperandsEqualTheBigIntegerForms) {
  for (const BigInteger& a : Values()) {
    for (long s : kSmall) {
      const BigInteger b(static_cast<long long>(s));
      const std::string at = a.ToString() + " op " + std::to_string(s);
      EXPECT_EQ(a + s, a + b) << at;
      EXPECT_EQ(a - s, a - b) << at;
      EXPECT_EQ(a * s, a * b) << at;
      EXPECT_EQ(a / s, a / b) << at;  // toward zero; by zero gives 0
      EXPECT_EQ(a % s, a % b) << at;
      // Exercises a plain int operand. The remainder keeps it within -999 to 999, so the cast
      // loses nothing: INT_MAX becomes 647.
      EXPECT_EQ(a * static_cast<int>(s % 1000), a * BigInteger(static_cast<int>(s % 1000))) << at;
      EXPECT_EQ(a == s, a == b) << at;
      EXPECT_EQ(a < s, a < b) << at;
      EXPECT_EQ(a >= s, a >= b) << at;
      EXPECT_EQ(s < a, b < a) << at;
      BigInteger c = a;
      // The product is formed before the division, so no digits are lost early: 99 times 3 over
      // 100 gives 2, while 99 / 100 * 3 would give 0.
      c.SetMulDiv(a, s, 100);
      EXPECT_EQ(c, a * b / BigInteger(100)) << at;
      // Here c is both source and target, and the divisor may be 0, in which case the result must
      // be 0 as with the operator.
      c.SetMulDiv(c, 3, s);
      EXPECT_EQ(c, a * b / BigInteger(100) * BigInteger(3) / b) << at;
      BigInteger d = a;
      d = s;
      EXPECT_EQ(d, b) << at;
    }
    // Wider than long and unsigned operands go through the general form.
    const unsigned long long wide = ULLONG_MAX;
    // Forced into a long, ULLONG_MAX would turn into -1. The expected value is read from text so
    // that it does not depend on that conversion.
    const BigInteger w = BigInteger::Parse(std::to_string(wide));
    EXPECT_EQ(a + wide, a + w);
    EXPECT_EQ(a * wide, a * w);
    EXPECT_EQ(a / wide, a / w);
    EXPECT_EQ(a < wide, a < w);
    EXPECT_EQ(a + 5u, a + BigInteger(5));
    BigInteger n = a;
    EXPECT_EQ(n.Negate(), -a);
    // DivRemSmall is only used on values that are not negative.
    if (a.Sign() >= 0) {
      BigInteger q = a;
      // The quotient replaces q and the remainder is returned: 123456789 leaves 12345 in q and
      // gives 6789.
      unsigned long r = q.DivRemSmall(10000);
      EXPECT_EQ(q, a / BigInteger(10000));
      EXPECT_EQ(BigInteger(static_cast<long long>(r)), a % BigInteger(10000));
    }
  }
}

// Uses one object as target and operand at once, where a step that overwrites its input too early
// would give a wrong result.
TEST(BigIntegerInPlace, ASelfOperandAndChainedStepsKeepTheirValues) {
  for (const BigInteger& a : Values()) {
    BigInteger x = a;
    x += x;
    EXPECT_EQ(x, a * BigInteger(2));
    x -= x;
    EXPECT_TRUE(x.IsZero());
    BigInteger y = a;
    y *= 200;
    y += 7;
    y /= -3;
    y %= 1000;
    // For 100 the steps give 20000, 20007, -6669 and -669: division rounds toward zero and the
    // remainder keeps the sign of the dividend.
    EXPECT_EQ(y, (a * BigInteger(200) + BigInteger(7)) / BigInteger(-3) % BigInteger(1000));
  }
}

// The reused-buffer text equals ToString for every value, into an empty, a short and a long
// buffer, including powers of ten where GMP's digit estimate runs one over.
TEST(BigIntegerInPlace, ToStringIntoEqualsToString) {
  std::vector<BigInteger> values = Values();
  for (int e = 1; e <= 60; ++e) {
    BigInteger p = BigInteger::Pow(10, static_cast<unsigned>(e));
    // The digit count changes between these neighbours: 1000 has four digits and 999 three. The
    // negative pair adds the minus sign.
    for (const BigInteger& v : {p, p - BigInteger(1), -p, -(p - BigInteger(1))}) values.push_back(v);
  }
  // Has 955 digits, so even the 300-character buffer below has to grow.
  values.push_back(BigInteger::Pow(3, 2000));
  values.push_back(-BigInteger::Pow(3, 2000));
  for (const BigInteger& v : values) {
    // The strings are copied afresh for each value. With the long one, a result that is shorter
    // must cut the buffer, or some of the x characters would remain.
    for (std::string out : {std::string(), std::string("9"), std::string(300, 'x')}) {
      v.ToStringInto(out);
      EXPECT_EQ(out, v.ToString());
    }
  }
}
