#include "data/Utility.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Text.h"

using platform::BigInteger;

namespace {

// A finite, non-zero magnitude rounded to `sig` significant decimal digits, halves away from
// zero, decided on the exact binary value: 0.d1d2..dn x 10^point.
struct Decimal {
  std::string digits;
  int point = 0;
};

Decimal RoundedDecimal(double magnitude, int sig) {
  // sig + 24 digits show the first dropped digit; only a dropped part that looks like an
  // exact half ("5000..." or "4999...") needs the full expansion (at most 767 digits).
  char buf[840];
  auto split = [&](int precision, std::string& mant, int& exp10) {
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, precision);
    std::string text(buf, res.ptr);
    size_t e = text.find('e');
    mant.clear();
    for (size_t i = 0; i < e; ++i)
      if (text[i] != '.') mant += text[i];
    exp10 = std::atoi(text.c_str() + e + 1);
  };
  std::string mant;
  int exp10 = 0;
  split(sig + 24, mant, exp10);
  std::string_view rest = std::string_view(mant).substr(static_cast<size_t>(sig) + 1);
  bool nearHalf = (mant[static_cast<size_t>(sig)] == '5' && rest.find_first_not_of('0') == std::string_view::npos) ||
                  (mant[static_cast<size_t>(sig)] == '4' && rest.find_first_not_of('9') == std::string_view::npos);
  if (nearHalf) split(800, mant, exp10);
  Decimal d;
  d.digits = mant.substr(0, static_cast<size_t>(sig));
  d.point = exp10 + 1;
  if (mant[static_cast<size_t>(sig)] >= '5') {
    int i = sig - 1;
    for (; i >= 0 && d.digits[static_cast<size_t>(i)] == '9'; --i) d.digits[static_cast<size_t>(i)] = '0';
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      d.digits.pop_back();
      ++d.point;
    } else {
      ++d.digits[static_cast<size_t>(i)];
    }
  }
  return d;
}

// The decimal times 10^frac as a whole number, halves away from zero.
BigInteger ScaledWhole(const Decimal& d, int frac) {
  int keep = d.point + frac;  // digits in front of the cut
  int n = static_cast<int>(d.digits.size());
  if (keep >= n) return BigInteger::Parse(d.digits + std::string(static_cast<size_t>(keep - n), '0'));
  if (keep < 0) return BigInteger();
  BigInteger r = keep == 0 ? BigInteger() : BigInteger::Parse(d.digits.substr(0, static_cast<size_t>(keep)));
  if (d.digits[static_cast<size_t>(keep)] >= '5') r += BigInteger(1);
  return r;
}

// v rounded to sig significant digits, then scaled by 10^frac to a whole number (signed).
BigInteger RoundedWhole(double v, int sig, int frac = 0) {
  if (!std::isfinite(v) || v == 0.0) return BigInteger();
  BigInteger r = ScaledWhole(RoundedDecimal(std::fabs(v), sig), frac);
  return v < 0 ? -r : r;
}

// The same rounding for |v| < 2^53 in exact integer arithmetic on the binary value (no text,
// no heap): round to `sig` significant digits, then to a whole number, halves away from zero
// both times. False when the value is out of that range.
bool SmallRoundedWhole(double v, int sig, long long& out) {
  using u128 = unsigned __int128;
  double a = std::fabs(v);
  if (!(a < 9007199254740992.0)) return false;  // 2^53; NaN too
  // Below 0.4 the rounded value stays under one half (sig >= 2).
  if (a < 0.4) {
    out = 0;
    return true;
  }
  auto pow10 = [](int n) {
    u128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
  };
  int point = 0;  // digits in front of the decimal point
  for (auto whole = static_cast<unsigned long long>(a); whole != 0; whole /= 10) ++point;
  int ex = 0;
  double f = std::frexp(a, &ex);  // a = f x 2^ex, f in [0.5, 1)
  auto m = static_cast<unsigned long long>(std::ldexp(f, 53));
  int shift = 53 - ex;  // a = m / 2^shift, shift >= 0 below 2^53
  int k = sig - point;  // decimal places kept by the first rounding
  u128 whole = 0;
  if (k >= 0) {
    u128 x = static_cast<u128>(m) * pow10(k);
    u128 n = shift == 0 ? x : x >> shift;
    if (shift > 0 && x - (n << shift) >= (static_cast<u128>(1) << (shift - 1))) ++n;
    u128 p = pow10(k);
    whole = n / p;
    if (2 * (n % p) >= p) ++whole;
  } else {
    u128 p = pow10(-k);
    u128 d = p << shift;
    u128 n = m / d;
    if (2 * (m % d) >= d) ++n;
    whole = n * p;
  }
  auto r = static_cast<long long>(whole);
  out = v < 0 ? -r : r;
  return true;
}

std::string GroupDigits(const std::string& digits) {
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  size_t lead = digits.size() % 3;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (i + 3 - lead) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::string Grouped(const BigInteger& v) {
  if (v.Sign() < 0) return "-" + GroupDigits((-v).ToString());
  return GroupDigits(v.ToString());
}

// At least two digits, a minus sign before them ("05", "123", "-05").
std::string Pad2(long long v) {
  std::string digits = std::to_string(v < 0 ? -v : v);
  if (digits.size() < 2) digits.insert(0, 1, '0');
  return v < 0 ? "-" + digits : digits;
}

}  // namespace

BigInteger Utility::F0(float v) {
  BigInteger r;
  F0Into(v, r);
  return r;
}
BigInteger Utility::F0(double v) {
  BigInteger r;
  F0Into(v, r);
  return r;
}
void Utility::F0Into(float v, BigInteger& out) {
  long long small = 0;
  if (SmallRoundedWhole(static_cast<double>(v), 7, small)) out = small;
  else out = F0ByDigits(v);
}
void Utility::F0Into(double v, BigInteger& out) {
  long long small = 0;
  if (SmallRoundedWhole(v, 15, small)) out = small;
  else out = F0ByDigits(v);
}
BigInteger Utility::F0ByDigits(float v) { return RoundedWhole(static_cast<double>(v), 7); }
BigInteger Utility::F0ByDigits(double v) { return RoundedWhole(v, 15); }

int Utility::CooldownLeft(int64_t claimedUnix, int64_t nowUnix, int length) {
  const int64_t elapsed = nowUnix - claimedUnix;
  if (length <= 0 || elapsed >= length) return 0;
  return static_cast<int>(std::min<int64_t>(length, length - elapsed));
}

float Utility::Powf(float x, float y) {
  return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y)));
}
int Utility::F0Int(float v) {
  long long small = 0;
  if (!SmallRoundedWhole(static_cast<double>(v), 7, small)) return F0ByDigits(v).ToInt32();
  return static_cast<int>(std::clamp<long long>(small, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
int Utility::F0Int(double v) {
  long long small = 0;
  if (!SmallRoundedWhole(v, 15, small)) return F0ByDigits(v).ToInt32();
  return static_cast<int>(std::clamp<long long>(small, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::string Utility::GetUnitText(std::string_view amount) { return GetUnitText(BigInteger::Parse(amount)); }

std::string Utility::GetUnitText(const BigInteger& amount) {
  // Called for every damage number shown: groups come off as machine words and the texts are
  // built in the kept strings, so a short result allocates nothing.
  GetUnitTextreturnval.clear();
  GetUnitTextprev_returnval.clear();
  GetUnitTextvalue = amount;
  if (GetUnitTextvalue.IsZero()) return "0";
  // A negative amount is written as its magnitude behind a minus sign.
  bool negative = GetUnitTextvalue.Sign() < 0;
  if (negative) GetUnitTextvalue.Negate();
  const size_t top = goldUnitArr.size() - 1;
  char digits[8];
  for (size_t i = 0; GetUnitTextvalue >= 1; ++i) {
    // Beyond the last unit the whole remainder stays in front of it ("12345한").
    if (i == top) {
      GetUnitTextprev_returnval = GetUnitTextreturnval;
      GetUnitTextreturnval = GetUnitTextvalue.ToString();
      GetUnitTextreturnval += goldUnitArr[i];
      break;
    }
    unsigned long part = GetUnitTextvalue.DivRemSmall(10000);
    if (part != 0) {
      GetUnitTextprev_returnval = GetUnitTextreturnval;
      auto end = std::to_chars(digits, digits + sizeof digits, part).ptr;
      GetUnitTextreturnval.assign(digits, end);
      GetUnitTextreturnval += goldUnitArr[i];
    }
  }
  std::string out;
  out.reserve((negative ? 1 : 0) + GetUnitTextreturnval.size() + 1 + GetUnitTextprev_returnval.size());
  if (negative) out += '-';
  out += GetUnitTextreturnval;
  out += ' ';
  out += GetUnitTextprev_returnval;
  return out;
}

std::string Utility::SetComma(int v) { return Grouped(BigInteger(v)); }
std::string Utility::SetComma(const BigInteger& v) { return Grouped(v); }
std::string Utility::SetComma(long long v) { return Grouped(BigInteger(v)); }

std::string Utility::SetComma(double v) {
  if (!std::isfinite(v)) return "0";
  return Grouped(F0(v));
}

std::string Utility::SetComma(float v) {
  if (!std::isfinite(v)) return "0";
  if (std::fmod(v, 1.0f) == 0.0f) return Grouped(F0(v));
  // One decimal place, halves away from zero, from the float's seven significant digits.
  BigInteger tenths = RoundedWhole(std::fabs(static_cast<double>(v)), 7, 1);
  std::string text = GroupDigits((tenths / BigInteger(10)).ToString()) + "." + (tenths % BigInteger(10)).ToString();
  return v < 0 && !tenths.IsZero() ? "-" + text : text;
}

std::string Utility::SetComma(std::string_view int64Text) {
  auto v = platform::ParseInt64(int64Text);
  return v ? SetComma(static_cast<long long>(*v)) : "0";
}

std::string Utility::SetComma(std::string_view floatText, int) {
  auto v = platform::ParseFloat(floatText);
  return v ? platform::FormatFloat(*v) : std::string(floatText);
}

std::string Utility::DisplayMin(const BigInteger& minutes) {
  DisplayMinhours_02 = minutes / BigInteger(60);
  DisplayMinminute_02 = minutes % BigInteger(60);
  if (DisplayMinhours_02 > BigInteger(0))
    DisplayMinreturnval_02 = DisplayMinhours_02.ToString() + "시간 " + DisplayMinminute_02.ToString() + "분";
  else if (DisplayMinminute_02 > BigInteger(0))
    DisplayMinreturnval_02 = DisplayMinminute_02.ToString() + "분";
  else
    DisplayMinreturnval_02 = "0";
  return DisplayMinreturnval_02;
}

std::string Utility::DisplayMin(std::chrono::seconds span) {
  long long total = span.count();
  DisplayMinhours = static_cast<double>(total / 3600);  // whole hours, days included
  DisplayMinminute = static_cast<double>((total / 60) % 60);
  if (DisplayMinhours > 0)
    DisplayMinreturnval = std::to_string(total / 3600) + "시간 " + std::to_string((total / 60) % 60) + "분";
  else if (DisplayMinminute > 0)
    DisplayMinreturnval = std::to_string((total / 60) % 60) + "분";
  else
    DisplayMinreturnval = "0";
  return DisplayMinreturnval;
}

std::string Utility::f_delayTime_01(int s) {
  int h = s / 3600, r = s % 3600, m = r / 60, c = r % 60;
  std::string hs = std::to_string(h), ms = std::to_string(m), cs = std::to_string(c);
  std::string& out = f_delayTime_01returnval;
  if (s >= 3600) {
    if (r >= 60) out = c >= 1 ? hs + "시간 " + ms + "분 " + cs + "초" : hs + "시간 " + ms + "분";
    else out = c >= 1 ? hs + "시간 " + cs + "초" : hs + "시간 ";
  } else if (r >= 60) {
    out = c >= 1 ? ms + "분 " + cs + "초" : ms + "분 ";
  } else if (c >= 1) {
    out = cs + "초";
  } else {
    out = "0초";
  }
  return out;
}

std::string Utility::f_delayTime(int s) {
  int h = s / 3600, r = s % 3600, m = r / 60, c = r % 60;
  std::string& out = f_delayTimereturnval;
  if (s >= 3600) out = Pad2(h) + ":" + Pad2(m) + ":" + Pad2(c);
  else if (r >= 60) out = Pad2(m) + ":" + Pad2(c);
  else if (c >= 1) out = Pad2(c);
  else out = "0";
  return out;
}

std::string Utility::sDelayTime(double seconds) {
  // Whole seconds of the span; days are dropped from the hour field.
  long long total = 0;
  if (std::isfinite(seconds)) total = static_cast<long long>(std::clamp(std::trunc(seconds), -9e15, 9e15));
  long long h = (total / 3600) % 24, m = (total / 60) % 60, c = total % 60;
  return Pad2(h) + ":" + Pad2(m) + ":" + Pad2(c) + " ";
}

bool Utility::Roll(int n, float p) {
  int r = platform::Random::Range(1, n + 1);
  return static_cast<float>(r) <= p;
}

bool Utility::b_Probability(float p) { return Roll(100, p); }
bool Utility::b_Probability_1000(float p) { return Roll(1000, p); }
bool Utility::b_Probability_10000(float p) { return Roll(10000, p); }
bool Utility::b_Probability_100000(float p) { return Roll(100000, p); }
bool Utility::b_gachaProbability(float p) { return Roll(100000, p); }

int Utility::Select_ItemIndex(int low, int high) {
  if (high < low) return 1;
  int n = high - low + 1;
  float step = 100.0f / static_cast<float>(n);
  float threshold = 0.0f;
  for (int candidate = high; candidate >= low; --candidate) {
    threshold += step;
    int r = platform::Random::Range(1, 101);
    if (threshold >= static_cast<float>(r)) return candidate == 0 ? 1 : candidate;
  }
  return 1;  // the running sum can end a hair under 100
}

bool Utility::IsRegexMatch(int t, std::string_view text) {
  static const std::array<std::string, 10> patterns{
      R"re(^[0-9]*$)re",
      R"re(^[a-zA-Z]*$)re",
      R"re(^[\x{AC00}-\x{D7A3}]*$)re",
      R"re(^[a-zA-Z0-9]*$)re",
      R"re(^[a-zA-Z0-9\x{3131}-\x{D7A3}]*$)re",
      R"re(^[a-zA-Z0-9\x{3131}-\x{D7A3}@.]*$)re",
      R"re(^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\.[a-zA-Z]{2,4}$)re",
      R"re(^[0-9-]*$)re",
      R"re(^[a-zA-Z0-9{}\[\]/?.,;:|)*~`!^\-_+<>@#$%\\=()]*$)re",
      R"re([a-zA-Z0-9]*[\x{0600}-\x{06FF}])re",
  };
  if (t < 1 || t > 10 || text.empty()) return false;
  return platform::RegexPartialMatch(text, patterns[static_cast<size_t>(t - 1)]);
}

int Utility::StoredInRange(std::string_view key, int v, int lo, int hi) {
  if (v >= lo && v <= hi) return v;
  const int held = v < lo ? lo : hi;
  platform::LogWarn("Stored " + std::string(key) + " = " + std::to_string(v) + " is out of range; " + std::to_string(held) +
                    " is used");
  return held;
}

int Utility::SaturatingAdd(int a, long long b) {
  // b beyond +-2^62 cannot come from an int sum; held first so the add itself cannot wrap.
  constexpr long long kWide = 1LL << 62;
  const long long sum = static_cast<long long>(a) + std::clamp(b, -kWide, kWide);
  return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
