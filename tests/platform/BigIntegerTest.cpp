/*
 * Pins down BigInteger's value rules: numbers enter as text, as doubles or as powers, and leave as
 * decimal text or clamped integers. Input without a usable answer gives zero rather than an error,
 * and narrowing stops at the nearest limit. Results beyond 64 bits are compared as decimal text,
 * since no built-in integer could hold the expected value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/BigInteger.h"

using platform::BigInteger;

TEST(BigInteger, ParseAcceptsOnlyOptionalMinusAndDigits) {
  struct Case {
    const char* text;
    bool ok;
    const char* value;
  };
  const Case cases[] = {
      {"0", true, "0"},        {"123", true, "123"},   {"-45", true, "-45"},
      {"00012", true, "12"},   {"-0", true, "0"},      {"123456789012345678901234567890", true, "123456789012345678901234567890"},
      {"", false, "0"},        {"-", false, "0"},      {"+5", false, "0"},
      {" 5", false, "0"},      {"5 ", false, "0"},     {"1e5", false, "0"},
      {"12a", false, "0"},     {"--1", false, "0"},    {"0x10", false, "0"},
      {"1,000", false, "0"},   {"1.5", false, "0"},
  };
  for (const auto& c : cases) {
    // Starts at 77, which no row expects, so a failed parse that stored zero would be caught.
    BigInteger out(77);
    EXPECT_EQ(BigInteger::TryParse(c.text, out), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_EQ(out, BigInteger(77)) << "a failed parse leaves the target alone: " << c.text;
    }
    // Parse has no status to return, so rejected text gives zero, hence the "0" in the failing
    // rows.
    EXPECT_EQ(BigInteger::Parse(c.text).ToString(), c.value) << c.text;
  }
}

TEST(BigInteger, PowAndArithmetic) {
  BigInteger big = BigInteger::Pow(10, 30);
  EXPECT_EQ(big.ToString(), "1" + std::string(30, '0'));
  EXPECT_EQ(BigInteger::Pow(2, 0), BigInteger(1));
  // In double arithmetic the added 1 would vanish beside 10^30 and this would print 0.
  EXPECT_EQ((big + 1 - big).ToString(), "1");
  EXPECT_EQ((big * big).ToString(), "1" + std::string(60, '0'));
  EXPECT_EQ(BigInteger(-7) / BigInteger(2), BigInteger(-3));  // toward zero
  // The remainder takes the dividend's sign, so the parts add up again: -3 * 2 + -1 = -7.
  EXPECT_EQ(BigInteger(-7) % BigInteger(2), BigInteger(-1));
  EXPECT_EQ(BigInteger(7) / BigInteger(0), BigInteger(0));
  EXPECT_EQ(BigInteger(7) % BigInteger(0), BigInteger(0));
  EXPECT_LT(BigInteger(-1), BigInteger(0));
  EXPECT_GT(big, BigInteger(std::numeric_limits<long long>::max()));
  EXPECT_EQ(BigInteger(std::numeric_limits<long long>::min()).ToString(), "-9223372036854775808");
}

TEST(BigInteger, FromDoubleTruncatesAndRejectsNonFinite) {
  EXPECT_EQ(BigInteger::FromDouble(1e20).ToString(), "100000000000000000000");
  EXPECT_EQ(BigInteger::FromDouble(-2.7), BigInteger(-2));
  EXPECT_EQ(BigInteger::FromDouble(0.99), BigInteger(0));
  EXPECT_EQ(BigInteger::FromDouble(std::nan("")), BigInteger(0));
  EXPECT_EQ(BigInteger::FromDouble(INFINITY), BigInteger(0));
  EXPECT_EQ(BigInteger::FromDouble(-INFINITY), BigInteger(0));
}

TEST(BigInteger, NarrowingSaturates) {
  const BigInteger big = BigInteger::Pow(10, 30);
  EXPECT_EQ(big.ToInt64(), std::numeric_limits<int64_t>::max());
  EXPECT_EQ((-big).ToInt64(), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(BigInteger::Parse("9223372036854775807").ToInt64(), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(BigInteger::Parse("-9223372036854775808").ToInt64(), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(BigInteger::Parse("-1234567890123").ToInt64(), -1234567890123LL);
  // Merely dropping the high bits of 3000000000 would give -1294967296.
  EXPECT_EQ(BigInteger::Parse("3000000000").ToInt32(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(BigInteger::Parse("-3000000000").ToInt32(), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(BigInteger(-5).ToInt32(), -5);
}
