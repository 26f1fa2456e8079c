#include "data/Utility.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/Format.h"
#include "platform/Random.h"
#include "platform/Text.h"

using platform::BigInteger;

namespace {

// Rounds to `digits` significant digits through the shortest exact decimal text, so the
// result is what a "%.Ng" print of the value would show (locale-free).
// Rounds to `digits` significant digits, halves away from zero, on the exact decimal value.
double RoundSignificant(double v, int digits) {
  if (!std::isfinite(v) || v == 0.0) return v;
  // More digits than kept, so the first dropped digit (and a tie) is seen exactly.
  char buf[96];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, digits + 24);
  std::string text(buf, res.ptr);
  size_t e = text.find('e');
  std::string mant = text.substr(0, e);  // "d.ddddd..."
  int exp10 = std::atoi(text.c_str() + e + 1);
  std::string keep = mant;
  keep.erase(std::remove(keep.begin(), keep.end(), '.'), keep.end());
  bool up = keep[static_cast<size_t>(digits)] >= '5';
  keep.resize(static_cast<size_t>(digits));
  if (up) {
    int i = digits - 1;
    for (; i >= 0 && keep[static_cast<size_t>(i)] == '9'; --i) keep[static_cast<size_t>(i)] = '0';
    if (i < 0) {
      keep.insert(keep.begin(), '1');
      keep.pop_back();
      ++exp10;
    } else {
      ++keep[static_cast<size_t>(i)];
    }
  }
  std::string out = keep.substr(0, 1) + "." + keep.substr(1) + "e" + std::to_string(exp10);
  double r = v;
  std::from_chars(out.data(), out.data() + out.size(), r);
  return v < 0 ? -r : r;
}

BigInteger WholeAwayFromZero(double v) {
  if (!std::isfinite(v)) return BigInteger();
  return BigInteger::FromDouble(std::round(v));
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

BigInteger Utility::F0(float v) { return WholeAwayFromZero(RoundSignificant(static_cast<double>(v), 7)); }
BigInteger Utility::F0(double v) { return WholeAwayFromZero(RoundSignificant(v, 15)); }
int Utility::F0Int(float v) { return F0(v).ToInt32(); }
int Utility::F0Int(double v) { return F0(v).ToInt32(); }

std::string Utility::GetUnitText(std::string_view amount) { return GetUnitText(BigInteger::Parse(amount)); }

std::string Utility::GetUnitText(const BigInteger& amount) {
  GetUnitTextreturnval.clear();
  GetUnitTextprev_returnval.clear();
  GetUnitTextvalue = amount;
  if (GetUnitTextvalue.IsZero()) return "0";
  // A negative amount is written as its magnitude behind a minus sign.
  bool negative = GetUnitTextvalue.Sign() < 0;
  if (negative) GetUnitTextvalue = -GetUnitTextvalue;
  const BigInteger group(10000);
  const size_t top = goldUnitArr.size() - 1;
  for (size_t i = 0; GetUnitTextvalue >= BigInteger(1); ++i) {
    // Beyond the last unit the whole remainder stays in front of it ("12345한").
    BigInteger part = i == top ? GetUnitTextvalue : GetUnitTextvalue % group;
    if (!part.IsZero()) {
      GetUnitTextprev_returnval = GetUnitTextreturnval;
      GetUnitTextreturnval = part.ToString() + goldUnitArr[i];
    }
    if (i == top) break;
    GetUnitTextvalue /= group;
  }
  return (negative ? "-" : "") + GetUnitTextreturnval + " " + GetUnitTextprev_returnval;
}

std::string Utility::SetComma(int v) { return Grouped(BigInteger(v)); }
std::string Utility::SetComma(const BigInteger& v) { return Grouped(v); }
std::string Utility::SetComma(long long v) { return Grouped(BigInteger(v)); }

std::string Utility::SetComma(double v) {
  if (!std::isfinite(v)) return "0";
  return Grouped(WholeAwayFromZero(v));
}

std::string Utility::SetComma(float v) {
  if (!std::isfinite(v)) return "0";
  if (std::fmod(v, 1.0f) == 0.0f) return Grouped(WholeAwayFromZero(v));
  // One decimal place, halves away from zero, from the float's seven significant digits.
  double d = RoundSignificant(static_cast<double>(v), 7);
  BigInteger tenths = WholeAwayFromZero(std::fabs(d) * 10.0);
  std::string text = GroupDigits((tenths / BigInteger(10)).ToString()) + "." + (tenths % BigInteger(10)).ToString();
  return d < 0 && !tenths.IsZero() ? "-" + text : text;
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
