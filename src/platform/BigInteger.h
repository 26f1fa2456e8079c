// Arbitrary-precision signed integer over GMP. Stored and sent as decimal text.
#pragma once
#include <gmpxx.h>
#include <compare>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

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
  // The same digits into out, its buffer reused: no allocation once out has room.
  void ToStringInto(std::string& out) const;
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

  // Plain-integer operands work in place on GMP's word forms: no temporary number, so no heap
  // allocation beyond growing this value's own storage. Results equal the BigInteger forms.
  template <typename T>
    requires std::integral<T> && (!std::same_as<T, bool>)
  BigInteger& operator=(T v) {
    if (std::in_range<long>(v)) mpz_set_si(v_.get_mpz_t(), static_cast<long>(v));
    else *this = Wide(v);
    return *this;
  }
  template <typename T>
    requires std::integral<T> && (!std::same_as<T, bool>)
  BigInteger& operator+=(T o) {
    if (!std::in_range<long>(o)) return *this += Wide(o);
    long l = static_cast<long>(o);
    if (l >= 0) mpz_add_ui(v_.get_mpz_t(), v_.get_mpz_t(), static_cast<unsigned long>(l));
    else mpz_sub_ui(v_.get_mpz_t(), v_.get_mpz_t(), Magnitude(l));
    return *this;
  }
  template <typename T>
    requires std::integral<T> && (!std::same_as<T, bool>)
  BigInteger& operator-=(T o) {
    if (!std::in_range<long>(o)) return *this -= Wide(o);
    long l = static_cast<long>(o);
    if (l >= 0) mpz_sub_ui(v_.get_mpz_t(), v_.get_mpz_t(), static_cast<unsigned long>(l));
    else mpz_add_ui(v_.get_mpz_t(), v_.get_mpz_t(), Magnitude(l));
    return *this;
  }
  template <typename T>
    requires std::integral<T> && (!std::same_as<T, bool>)
  BigInteger& operator*=(T o) {
    if (!std::in_range<long>(o)) return *this *= Wide(o);
    mpz_mul_si(v_.get_mpz_t(), v_.get_mpz_t(), static_cast<long>(o));
    return *this;
  }
  template <typename T>
    requires std::integral<T> && (!std::same_as<T, bool>)
  BigInteger& operator/=(T o) {
    if (!std::in_range<long>(o)) return *this /= Wide(o);
    DivSmall(static_cast<long>(o));
    return *this;
  }
  template <typename T>
    requires std::integral<T> && (!std::same_as<T, bool>)
  BigInteger& operator%=(T o) {
    if (!std::in_range<long>(o)) return *this %= Wide(o);
    ModSmall(static_cast<long>(o));
    return *this;
  }
  // this = a * b / c in place (c == 0 gives 0), the usual percentage step.
  BigInteger& SetMulDiv(const BigInteger& a, long b, long c) {
    mpz_mul_si(v_.get_mpz_t(), a.v_.get_mpz_t(), b);
    DivSmall(c);
    return *this;
  }
  // this = this / d toward zero for a positive d, giving the remainder's magnitude.
  unsigned long DivRemSmall(unsigned long d) { return mpz_tdiv_q_ui(v_.get_mpz_t(), v_.get_mpz_t(), d); }
  // this = -this.
  BigInteger& Negate() { mpz_neg(v_.get_mpz_t(), v_.get_mpz_t()); return *this; }

  // The first operand is taken by value so that a temporary on the left is reused; the result
  // is moved out, never copied.
  friend BigInteger operator+(BigInteger a, const BigInteger& b) { a += b; return a; }
  friend BigInteger operator-(BigInteger a, const BigInteger& b) { a -= b; return a; }
  friend BigInteger operator*(BigInteger a, const BigInteger& b) { a *= b; return a; }
  friend BigInteger operator/(BigInteger a, const BigInteger& b) { a /= b; return a; }
  friend BigInteger operator%(BigInteger a, const BigInteger& b) { a %= b; return a; }
  template <typename T>
    requires std::integral<T> && (!std::same_as<T, bool>)
  friend BigInteger operator+(BigInteger a, T b) { a += b; return a; }
  template <typename T>
    requires std::integral<T> && (!std::same_as<T, bool>)
  friend BigInteger operator-(BigInteger a, T b) { a -= b; return a; }
  template <typename T>
    requires std::integral<T> && (!std::same_as<T, bool>)
  friend BigInteger operator*(BigInteger a, T b) { a *= b; return a; }
  template <typename T>
    requires std::integral<T> && (!std::same_as<T, bool>)
  friend BigInteger operator/(BigInteger a, T b) { a /= b; return a; }
  template <typename T>
    requires std::integral<T> && (!std::same_as<T, bool>)
  friend BigInteger operator%(BigInteger a, T b) { a %= b; return a; }
  BigInteger operator-() const { return BigInteger(mpz_class(-v_)); }
  friend bool operator==(const BigInteger& a, const BigInteger& b) { return a.v_ == b.v_; }
  friend auto operator<=>(const BigInteger& a, const BigInteger& b) { return Order(cmp(a.v_, b.v_)); }
  template <typename T>
    requires std::integral<T> && (!std::same_as<T, bool>)
  friend bool operator==(const BigInteger& a, T b) { return a.CompareTo(b) == 0; }
  template <typename T>
    requires std::integral<T> && (!std::same_as<T, bool>)
  friend auto operator<=>(const BigInteger& a, T b) { return Order(a.CompareTo(b)); }

 private:
  static std::strong_ordering Order(int c) {
    return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
  }
  static unsigned long Magnitude(long l) { return l < 0 ? 0UL - static_cast<unsigned long>(l) : static_cast<unsigned long>(l); }
  // A plain integer wider than long, through the general constructor.
  template <typename T>
  static BigInteger Wide(T v) {
    if constexpr (std::is_signed_v<T>) return BigInteger(static_cast<long long>(v));
    else return BigInteger(mpz_class(std::to_string(v), 10));
  }
  template <typename T>
  int CompareTo(T b) const {
    if (std::in_range<long>(b)) return mpz_cmp_si(v_.get_mpz_t(), static_cast<long>(b));
    return cmp(v_, Wide(b).v_);
  }
  void DivSmall(long d) {
    if (d == 0) {
      mpz_set_ui(v_.get_mpz_t(), 0);
      return;
    }
    mpz_tdiv_q_ui(v_.get_mpz_t(), v_.get_mpz_t(), Magnitude(d));
    if (d < 0) mpz_neg(v_.get_mpz_t(), v_.get_mpz_t());
  }
  void ModSmall(long d) {
    if (d == 0) {
      mpz_set_ui(v_.get_mpz_t(), 0);
      return;
    }
    mpz_tdiv_r_ui(v_.get_mpz_t(), v_.get_mpz_t(), Magnitude(d));
  }

  mpz_class v_;
};

}  // namespace platform
