// BigInteger: decimal text in and out, saturating narrowing, safe division.
#include "platform/BigInteger.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

BigInteger::BigInteger(long long v) {
  // mpz_class has no long long constructor on every platform; go through the string form
  // only when long is narrower.
  if constexpr (sizeof(long) >= sizeof(long long)) {
    v_ = static_cast<long>(v);
  } else {
    v_.set_str(std::to_string(v), 10);
  }
}

bool BigInteger::TryParse(std::string_view text, BigInteger& out) {
  size_t i = 0;
  // The sign is stepped over so that a lone "-" counts as having no digits. The digit loop then
  // refuses "+5" and " 5"; GMP itself would accept the white space.
  if (!text.empty() && text[0] == '-') i = 1;
  if (i == text.size()) return false;
  for (size_t k = i; k < text.size(); ++k) {
    if (text[k] < '0' || text[k] > '9') return false;
  }
  // Parsing goes into a local number, so out keeps its old value on every failing path.
  mpz_class v;
  if (v.set_str(std::string(text), 10) != 0) return false;
  out.v_ = std::move(v);
  return true;
}

BigInteger BigInteger::Parse(std::string_view text) {
  BigInteger r;
  if (!TryParse(text, r)) return BigInteger();
  return r;
}

BigInteger BigInteger::Pow(const BigInteger& base, unsigned exponent) {
  mpz_class r;
  // An exponent of 0 gives 1, for base 0 too.
  mpz_pow_ui(r.get_mpz_t(), base.v_.get_mpz_t(), exponent);
  return BigInteger(r);
}

BigInteger BigInteger::FromDouble(double d) {
  // GMP integers have no NaN or infinity, so these must be caught before mpz_set_d.
  if (!std::isfinite(d)) return BigInteger();
  mpz_class r;
  mpz_set_d(r.get_mpz_t(), d);  // truncates toward zero
  return BigInteger(r);
}

std::string BigInteger::ToString() const { return v_.get_str(10); }

void BigInteger::ToStringInto(std::string& out) const {
  // Values that fit a long skip GMP's text routine. The longest 64-bit case, -9223372036854775808,
  // takes 20 characters, so 24 are enough; to_chars writes no terminator, hence the explicit end.
  if (v_.fits_slong_p()) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, v_.get_si()).ptr;
    out.assign(digits, end);
    return;
  }
  // mpz_sizeinbase may count one digit too many; the sign and the terminator need room too.
  out.resize(mpz_sizeinbase(v_.get_mpz_t(), 10) + 2);
  mpz_get_str(out.data(), 10, v_.get_mpz_t());
  // mpz_get_str ends the digits with a NUL inside the buffer; cutting there drops the spare
  // characters.
  out.resize(std::char_traits<char>::length(out.data()));
}

int64_t BigInteger::ToInt64() const {
  static const mpz_class kMax(std::to_string(std::numeric_limits<int64_t>::max()), 10);
  static const mpz_class kMin(std::to_string(std::numeric_limits<int64_t>::min()), 10);
  // Once both limits are ruled out the value lies strictly between them, so neither conversion
  // below can overflow. The text route serves platforms where long is narrower than 64 bits.
  if (v_ >= kMax) return std::numeric_limits<int64_t>::max();
  if (v_ <= kMin) return std::numeric_limits<int64_t>::min();
  if (v_.fits_slong_p()) return v_.get_si();
  return std::stoll(v_.get_str(10));
}

int32_t BigInteger::ToInt32() const {
  // 2147483648 comes back as 2147483647; clamping first keeps the cast below from dropping high
  // bits.
  if (v_ >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v_ <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v_.get_si());
}

BigInteger& BigInteger::operator/=(const BigInteger& o) {
  // GMP raises a division error on a zero divisor, so it must not get that far.
  if (o.v_ == 0) {
    v_ = 0;
    return *this;
  }
  // Truncation makes -7 / 2 give -3, not -4.
  mpz_tdiv_q(v_.get_mpz_t(), v_.get_mpz_t(), o.v_.get_mpz_t());
  return *this;
}

BigInteger& BigInteger::operator%=(const BigInteger& o) {
  if (o.v_ == 0) {
    v_ = 0;
    return *this;
  }
  // The remainder takes the dividend's sign: -7 % 2 is -1. This matches the division above, so a
  // == (a / b) * b + a % b holds for a nonzero b.
  mpz_tdiv_r(v_.get_mpz_t(), v_.get_mpz_t(), o.v_.get_mpz_t());
  return *this;
}

}  // namespace platform
