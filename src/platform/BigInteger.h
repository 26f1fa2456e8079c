// Arbitrary-precision signed integer over GMP. Stored and sent as decimal text.
#pragma once
#include <gmpxx.h>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class BigInteger {
 public:
  BigInteger() = default;
  BigInteger(int v) : v_(static_cast<long>(v)) {}
  BigInteger(long v) : v_(v) {}
  BigInteger(long long v);
  BigInteger(unsigned v) : v_(static_cast<unsigned long>(v)) {}
  explicit BigInteger(const mpz_class& v) : v_(v) {}

  // Parse throws nothing: an invalid text gives 0 (use TryParse to tell).
  static BigInteger Parse(std::string_view text);
  static bool TryParse(std::string_view text, BigInteger& out);
  static BigInteger Pow(const BigInteger& base, unsigned exponent);
  // Whole part of a finite double (toward zero); NaN and infinities give 0.
  static BigInteger FromDouble(double d);

  std::string ToString() const;
  bool IsZero() const { return v_ == 0; }
  int Sign() const { return sgn(v_); }
  // Saturating conversions.
  int64_t ToInt64() const;
  int32_t ToInt32() const;
  double ToDouble() const { return v_.get_d(); }
  const mpz_class& raw() const { return v_; }

  BigInteger& operator+=(const BigInteger& o) { v_ += o.v_; return *this; }
  BigInteger& operator-=(const BigInteger& o) { v_ -= o.v_; return *this; }
  BigInteger& operator*=(const BigInteger& o) { v_ *= o.v_; return *this; }
  // Division truncates toward zero; division by zero gives 0 instead of a crash.
  BigInteger& operator/=(const BigInteger& o);
  BigInteger& operator%=(const BigInteger& o);
  friend BigInteger operator+(BigInteger a, const BigInteger& b) { return a += b; }
  friend BigInteger operator-(BigInteger a, const BigInteger& b) { return a -= b; }
  friend BigInteger operator*(BigInteger a, const BigInteger& b) { return a *= b; }
  friend BigInteger operator/(BigInteger a, const BigInteger& b) { return a /= b; }
  friend BigInteger operator%(BigInteger a, const BigInteger& b) { return a %= b; }
  BigInteger operator-() const { return BigInteger(mpz_class(-v_)); }
  friend bool operator==(const BigInteger& a, const BigInteger& b) { return a.v_ == b.v_; }
  friend auto operator<=>(const BigInteger& a, const BigInteger& b) {
    int c = cmp(a.v_, b.v_);
    return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
  }

 private:
  mpz_class v_;
};

}  // namespace platform
