// Invariant number and date texts. std::to_chars/from_chars never look at the locale.
#include "platform/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace platform {
namespace {

// Turns numbers and local date-times into fixed texts and back, whatever the locale. Number
// parsing goes through two templates that accept a text only when from_chars consumes all of it.
// Number formatting rounds once in scientific form, then lays the digits out as plain or exponent
// text. Date parsing checks the shape, then the digits, then the calendar ranges, and each step
// relies on the one before.
template <typename T>
std::optional<T> ParseWhole(std::string_view s) {
  if (s.empty()) return std::nullopt;
  T v{};
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, v);
  // Stopping short of the end counts as failure, so "12a" gives nullopt instead of 12. A number
  // too large for T fails through ec.
  if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
  return v;
}

template <typename T>
std::optional<T> ParseReal(std::string_view s) {
  if (s.empty()) return std::nullopt;
  // from_chars takes no leading '+', but accepts "inf"/"nan" spellings, which FormatGeneral
  // writes as "Infinity" and "NaN".
  T v{};
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
  return v;
}

// Mantissa digits without trailing zeros, e.g. "1.234500" -> "1.2345", "1.000" -> "1".
void StripTrailingZeros(std::string& s) {
  // Without a point the zeros carry value: "100" must not become "1".
  if (s.find('.') == std::string::npos) return;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
}

}  // namespace

std::string FormatGeneral(double v, int digits) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  if (digits < 1) digits = 1;
  if (digits > 17) digits = 17;
  if (v == 0) return "0";

  // Round to `digits` significant digits once; the exponent of the rounded value decides
  // the form, as in the .NET "G" rule: fixed only while -5 < exp < digits, so 0.0001 stays
  // "0.0001" and 0.00001 becomes "1E-05".
  char buf[64];
  // Rounding comes before the choice of form: 9999999.6 at 7 digits gives "1.000000e+07", so exp
  // is 7 and the result is "1E+07".
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits - 1);
  std::string sci(buf, r.ptr);
  size_t epos = sci.find('e');
  int exp = std::atoi(sci.c_str() + epos + 1);
  std::string mant = sci.substr(0, epos);
  bool neg = mant[0] == '-';
  if (neg) mant.erase(0, 1);

  std::string out;
  if (exp >= digits || exp <= -5) {
    StripTrailingZeros(mant);
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
    out = mant + e;
  } else {
    std::string ds;  // the significant digits alone
    for (char c : mant)
      if (c != '.') ds += c;
    if (exp >= 0) {
      // exp is below digits here, so exp + 1 never passes the end of ds. For 1500, ds is "1500000"
      // and exp is 3, giving "1500.000" and, once stripped, "1500".
      std::string intPart = ds.substr(0, exp + 1);
      std::string frac = ds.substr(exp + 1);
      out = frac.empty() ? intPart : intPart + "." + frac;
    } else {
      // 0.00012 has exp -4, so three zeros go before "1200000"; stripping then leaves "0.00012".
      out = "0." + std::string(-exp - 1, '0') + ds;
    }
    StripTrailingZeros(out);
  }
  return neg ? "-" + out : out;
}

std::string FormatFloat(float v) { return FormatGeneral(static_cast<double>(v), 7); }

std::string FormatInt(int64_t v) { return std::to_string(v); }

std::optional<float> ParseFloat(std::string_view s) { return ParseReal<float>(s); }
std::optional<double> ParseDouble(std::string_view s) { return ParseReal<double>(s); }
std::optional<int32_t> ParseInt(std::string_view s) { return ParseWhole<int32_t>(s); }
std::optional<int64_t> ParseInt64(std::string_view s) { return ParseWhole<int64_t>(s); }

int64_t DateTime::ToUnixSeconds() const {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;  // let the zone rules decide
  return static_cast<int64_t>(std::mktime(&tm));
}

DateTime DateTime::FromUnixSeconds(int64_t t) {
  std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string FormatDateTime(const DateTime& d) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour,
                d.minute, d.second);
  return buf;
}

namespace {

// The caller must make sure that pos + n stays within s. out is written only on success.
bool ReadDigits(std::string_view s, size_t pos, size_t n, int& out) {
  int v = 0;
  for (size_t i = pos; i < pos + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

// m must be 1 to 12, as it indexes the table. February has 28 days in 1900 but 29 in 2000.
int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

}  // namespace

std::optional<DateTime> ParseDateTime(std::string_view s) {
  // The length test runs first, which keeps the fixed positions here and in ReadDigits within the
  // text.
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
    return std::nullopt;
  DateTime d;
  if (!ReadDigits(s, 0, 4, d.year) || !ReadDigits(s, 5, 2, d.month) || !ReadDigits(s, 8, 2, d.day) ||
      !ReadDigits(s, 11, 2, d.hour) || !ReadDigits(s, 14, 2, d.minute) || !ReadDigits(s, 17, 2, d.second))
    return std::nullopt;
  // The month range must be tested before DaysInMonth uses the month as an index.
  if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month) ||
      d.hour > 23 || d.minute > 59 || d.second > 59)
    return std::nullopt;
  return d;
}

}  // namespace platform
