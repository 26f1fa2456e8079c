// The one invariant form of numbers and dates in stored and sent texts, whatever the locale:
// '.' as decimal point, floats in the 7-significant-digit general form ("1500", "1E+07"),
// date-times as "yyyy-MM-dd HH:mm:ss" in local time.
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// General format with at most `digits` significant digits: plain from 1E-04 up to below
// 10^digits in magnitude, exponent form (mantissa without trailing zeros, "E", sign, at least
// two exponent digits) outside, e.g. FormatGeneral(1e7f) == "1E+07", FormatGeneral(1.5f) == "1.5",
// FormatGeneral(0.00001) == "1E-05".
std::string FormatGeneral(double v, int digits = 7);
std::string FormatFloat(float v);  // FormatGeneral(v, 7)
std::string FormatInt(int64_t v);
// Parses what the formats write (and plain decimals); nullopt on anything else.
std::optional<float> ParseFloat(std::string_view s);
std::optional<double> ParseDouble(std::string_view s);
std::optional<int32_t> ParseInt(std::string_view s);
std::optional<int64_t> ParseInt64(std::string_view s);

// Local date-time with second resolution.
struct DateTime {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int64_t ToUnixSeconds() const;  // interpreted as local time
  static DateTime FromUnixSeconds(int64_t t);  // to local time
  friend bool operator==(const DateTime&, const DateTime&) = default;
};
std::string FormatDateTime(const DateTime& d);  // "yyyy-MM-dd HH:mm:ss"
std::optional<DateTime> ParseDateTime(std::string_view s);

}  // namespace platform
