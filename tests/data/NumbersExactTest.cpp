// "F0", the single-precision power and SetComma against references computed here by exact
// decimal arithmetic on the binary value (GMP integers), independent of the routines tested.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <string>

#include "battle/StageFormulas.h"
#include "data/CharacterInfo.h"
#include "data/Utility.h"

namespace {

// |v| = 0.digits x 10^point, exactly.
void ExactDecimal(double v, std::string& digits, int& point) {
  int e = 0;
  // frexp gives |v| = m * 2^e with m in [0.5, 1). A double has 53 significant bits, so m * 2^53 is
  // a whole number and |v| = M * 2^E holds without rounding.
  double m = std::frexp(std::fabs(v), &e);
  mpz_class M(std::ldexp(m, 53));
  int E = e - 53;
  mpz_class N = M;
  int fracDigits = 0;
  if (E >= 0) {
    mpz_mul_2exp(N.get_mpz_t(), M.get_mpz_t(), static_cast<mp_bitcnt_t>(E));
  } else {
    // For negative E, 2^E equals 5^-E / 10^-E, so multiplying by a power of five gives every
    // decimal digit exactly. For 0.5, M is 2^52 and E is -53, so N is 5 * 10^52: 53 digits with 53
    // of them fractional, hence point 0.
    mpz_class five;
    mpz_ui_pow_ui(five.get_mpz_t(), 5, static_cast<unsigned long>(-E));
    N = M * five;  // |v| = N / 10^-E
    fracDigits = -E;
  }
  digits = N.get_str();
  point = static_cast<int>(digits.size()) - fracDigits;
}

// k must not be negative, since the cast to unsigned would turn it into a huge exponent; Reference
// passes -shift when shift is below zero.
mpz_class Pow10(int k) {
  mpz_class r;
  mpz_ui_pow_ui(r.get_mpz_t(), 10, static_cast<unsigned long>(k));
  return r;
}

// Rounded to sig significant digits (halves away from zero), times 10^frac, rounded to a
// whole number (halves away from zero), signed.
std::string Reference(double v, int sig, int frac = 0) {
  // Zero and non-finite values end here, because ExactDecimal needs a finite number and a nonzero
  // leading digit.
  if (v == 0 || !std::isfinite(v)) return "0";
  std::string d;
  int point = 0;
  ExactDecimal(v, d, point);
  mpz_class K;
  int used = static_cast<int>(d.size());
  if (used > sig) {
    K = mpz_class(d.substr(0, static_cast<size_t>(sig)));
    // The next digit alone decides, since halves go away from zero. A carry may give K one more
    // digit, as 9999999.5 becomes 10000000; used stays sig because K still counts units of the
    // same place.
    if (d[static_cast<size_t>(sig)] >= '5') K += 1;
    used = sig;
  } else {
    K = mpz_class(d);
  }
  // For 2.5 at seven digits, K is 2500000 and point is 1, so shift is -6; the quotient is 2 with
  // rest 500000, exactly half, which gives 3. Both roundings matter: 0.49999997f first becomes
  // 0.5000000 and then 1.
  int shift = point - used + frac;  // value x 10^frac = K x 10^shift
  mpz_class out;
  if (shift >= 0) {
    out = K * Pow10(shift);
  } else {
    mpz_class div = Pow10(-shift);
    out = K / div;
    mpz_class rest = K % div;
    if (rest * 2 >= div) out += 1;
  }
  // The sign goes on last, so negative halves also round away from zero. GMP has no negative zero,
  // so a small negative value gives "0".
  if (v < 0) out = -out;
  return out.get_str();
}

// The correctly rounded power in extended precision, rounded to float.
float ReferencePow(float x, float y) {
  return static_cast<float>(powl(static_cast<long double>(x), static_cast<long double>(y)));
}

// Puts a comma before a digit when the number of digits left is a multiple of three, except at the
// start. The sign is taken off first, or "-123456" would become "-,123,456".
std::string Grouped(const std::string& whole) {
  bool neg = !whole.empty() && whole[0] == '-';
  std::string d = neg ? whole.substr(1) : whole, out;
  for (size_t i = 0; i < d.size(); ++i) {
    if (i && (d.size() - i) % 3 == 0) out += ',';
    out += d[i];
  }
  return neg ? "-" + out : out;
}

}  // namespace

TEST(NumbersExact, F0OfFloatsAndDoublesUpToTheFloatRange) {
  const float floats[] = {0.5f, 1.5f, 2.5f, -2.5f, 0.49999997f, 1234567.5f, 8388607.5f, 16777217.0f,
                          123456789.0f, 7.4e19f, 73787130000000000000.0f, 1e30f, 3.0e38f, FLT_MAX, -FLT_MAX};
  for (float f : floats) EXPECT_EQ(Utility::F0(f).ToString(), Reference(f, 7)) << f;
  const double doubles[] = {0.5, 2.5, 1e23, 9007199254740993.0, 123456789012345678.0, 7.3787129999999991808e19,
                            1.7976931348623157e308, -1e23, 4.35, 999999999999999.5};
  for (double d : doubles) EXPECT_EQ(Utility::F0(d).ToString(), Reference(d, 15)) << d;
  // The double nearest to 1e23 lies slightly below it; rounding to 15 digits restores the round
  // number, where its exact digits would not.
  EXPECT_EQ(Utility::F0(1e23).ToString(), "100000000000000000000000");

  std::mt19937 rng(77);
  // The upper end, 10^38.5, is about 3.16e38 and still below FLT_MAX, so the sweep reaches close
  // to the top of the float range.
  std::uniform_real_distribution<double> exp10(-2.0, 38.5);
  for (int i = 0; i < 20000; ++i) {
    double mag = std::pow(10.0, exp10(rng));
    float f = static_cast<float>(mag);
    if (!std::isfinite(f)) continue;
    ASSERT_EQ(Utility::F0(f).ToString(), Reference(f, 7)) << "float " << f;
    ASSERT_EQ(Utility::F0(mag).ToString(), Reference(mag, 15)) << "double " << mag;
  }
}

TEST(NumbersExact, PowerIsTheCorrectlyRoundedFloat) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> base(0.5f, 6000.0f), expo(1.0f, 3.5f);
  int differ = 0;
  for (int i = 0; i < 100000; ++i) {
    float x = base(rng), y = expo(rng);
    // Counts the mismatches and asserts once at the end, so a bad routine gives one total instead
    // of up to 100000 messages.
    differ += Utility::Powf(x, y) != ReferencePow(x, y);
  }
  EXPECT_EQ(differ, 0);
}

TEST(NumbersExact, LevelUpExpAndStageValuesMatchTheReference) {
  // Every level the C library's single-precision power gets wrong is among these.
  for (int level = 0; level < 20000; ++level) {
    // Follows the formula step by step in single precision, the final + 15 included, because each
    // float rounding can change the result. Level 0 gives about 0.38 + 15, which rounds to 15.
    float z = ReferencePow(static_cast<float>(level + 1) * 0.67f, 2.4f) + 15.0f;
    ASSERT_EQ(CharacterInfo::LevelUpExp(level).ToString(), Reference(z, 7)) << "level " << level;
  }
  EXPECT_EQ(CharacterInfo::LevelUpExp(6557).ToString(), "553135200");

  // The formulas take the stage number, stage index + 1.
  std::vector<int> indexes;
  for (int s = 1; s <= 10001; ++s) indexes.push_back(s);
  indexes.push_back(1488425);
  // Above 2^24 a float cannot hold every whole number: this one becomes 73010000 in the cast, and
  // formula and reference must both start from that rounded value.
  indexes.push_back(73010001);
  for (int s : indexes) {
    float hp = ReferencePow(static_cast<float>(s) * 0.55f, 3.36f);
    float def = ReferencePow(static_cast<float>(s) * 0.6f, 2.6f);
    ASSERT_EQ(StageFormulas::NormalEnemyBaseHP(s).ToString(), Reference(hp, 7)) << "index " << s;
    ASSERT_EQ(StageFormulas::NormalEnemyBaseDefense(s).ToString(), Reference(def, 7)) << "index " << s;
  }
  EXPECT_EQ(StageFormulas::NormalEnemyBaseHP(1488425).ToString(), "73787130000000000000");
  for (int index : {657, 1797, 8616, 3002, 3402, 6102, 6669, 8603}) {
    float hp = ReferencePow(static_cast<float>(index + 1) * 0.55f, 3.36f);
    float def = ReferencePow(static_cast<float>(index + 1) * 0.6f, 2.6f);
    EXPECT_EQ(StageFormulas::NormalEnemyBaseHP(index + 1).ToString(), Reference(hp, 7)) << index;
    EXPECT_EQ(StageFormulas::NormalEnemyBaseDefense(index + 1).ToString(), Reference(def, 7)) << index;
  }
}

TEST(NumbersExact, SetCommaOfLargeFloatsAndDoubles) {
  // The nearest float is 123456792, and its seven significant digits give 123456800.
  EXPECT_EQ(Utility::SetComma(123456789.0f), "123,456,800");
  EXPECT_EQ(Utility::SetComma(1234567890123456789.0), "1,234,567,890,123,460,000");
  const float floats[] = {16777217.0f, 3.0e38f, FLT_MAX, -98765432.0f, 1e20f};
  for (float f : floats) EXPECT_EQ(Utility::SetComma(f), Grouped(Reference(f, 7))) << f;
  const double doubles[] = {1e23, 9007199254740993.0, -7.3787129999999991808e19, 1.5e300};
  for (double d : doubles) EXPECT_EQ(Utility::SetComma(d), Grouped(Reference(d, 15))) << d;
  // One decimal from the float's seven digits.
  const float tenths[] = {1234.56f, 0.05f, 99999.95f, -3.25f, 123456.7f};
  for (float f : tenths) {
    // With frac 1 the reference returns whole tenths: 1234.56f gives "12346", whose last digit
    // goes after the point to form "1,234.6".
    std::string whole = Reference(std::fabs(f), 7, 1);
    // Keeps a digit before the point: 0.05f rounds to "1" tenth, is padded to "01" and reads
    // "0.1".
    if (whole.size() < 2) whole.insert(0, 2 - whole.size(), '0');
    std::string text = Grouped(whole.substr(0, whole.size() - 1)) + "." + whole.back();
    // The sign is added here because the digits were computed from the absolute value.
    EXPECT_EQ(Utility::SetComma(f), (f < 0 ? "-" : "") + text) << f;
  }
}
