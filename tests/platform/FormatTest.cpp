/*
 * Checks that numbers and dates turn into one fixed text form and that parsing accepts little
 * beyond that form. Each parser returns an empty result for bad input, so the tests compare
 * against a value or expect false. Locale and time zone belong to the whole process, so the tests
 * that depend on them set them first.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "platform/Format.h"

using namespace platform;

TEST(Format, FloatGeneralSevenDigits) {
  struct Case {
    float v;
    const char* text;
  };
  // Exponent form starts below 0.0001 and from 1e7 upwards, so 9999999 stays plain while 12345678
  // is rounded to seven digits.
  const Case cases[] = {
      {0.0f, "0"},           {1500.0f, "1500"},          {1.5f, "1.5"},        {-5.0f, "-5"},
      {0.0004f, "0.0004"},   {0.0001f, "0.0001"},        {0.00001f, "1E-05"},  {2.5e-6f, "2.5E-06"},
      {0.1f, "0.1"},         {1.0f / 3.0f, "0.3333333"}, {123.456f, "123.456"}, {1234567.0f, "1234567"},
      {9999999.0f, "9999999"}, {1e7f, "1E+07"},          {12345678.0f, "1.234568E+07"},
      {-12345678.0f, "-1.234568E+07"}, {3.4028235e38f, "3.402823E+38"}, {1e-45f, "1.401298E-45"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.v), c.text) << c.v;
  EXPECT_EQ(FormatFloat(NAN), "NaN");
  EXPECT_EQ(FormatFloat(-INFINITY), "-Infinity");
  EXPECT_EQ(FormatGeneral(123456789.0, 9), "123456789");
  EXPECT_EQ(FormatGeneral(0.5, 1), "0.5");
  EXPECT_EQ(FormatGeneral(99999999.0), "1E+08");  // rounding carries into the next decade
  // Rounding comes before the choice of form: 9999999.6 becomes 10000000, whose eight digits call
  // for an exponent.
  EXPECT_EQ(FormatGeneral(9999999.6), "1E+07");
}

TEST(Format, ParseReadsWhatFormatWritesAndPlainDecimals) {
  // These values survive seven digits exactly; 1.0f / 3.0f would not, as 0.3333333 reads back as a
  // different float.
  const float values[] = {0.0f, 1500.0f, 1.5f, -5.0f, 0.0004f, 0.00001f, 1e7f, 1.234568e7f, 0.1f, 3.402823e38f};
  for (float v : values) {
    auto back = ParseFloat(FormatFloat(v));
    ASSERT_TRUE(back) << FormatFloat(v);
    EXPECT_EQ(*back, v) << FormatFloat(v);
  }
  EXPECT_EQ(ParseFloat("1e7"), 1e7f);
  EXPECT_EQ(ParseDouble("2.25"), 2.25);
  EXPECT_TRUE(std::isinf(*ParseFloat("-Infinity")));
  // "1e999" is well formed but too large for a float, and is refused instead of becoming infinity.
  for (const char* bad : {"", " 1", "1 ", "1,5", "abc", "1.5x", "+1", "--1", "1E", "1e999"})
    EXPECT_FALSE(ParseFloat(bad)) << bad;
}

TEST(Format, IntegersAreStrict) {
  EXPECT_EQ(ParseInt("42"), 42);
  EXPECT_EQ(ParseInt("-7"), -7);
  EXPECT_EQ(ParseInt64("-9223372036854775808"), INT64_MIN);
  // 2147483648 is one past the int32 maximum: it fails rather than wraps or clamps.
  for (const char* bad : {"", "2147483648", "+1", "1.0", " 1", "1 ", "0x1"}) EXPECT_FALSE(ParseInt(bad)) << bad;
  EXPECT_EQ(FormatInt(-1234567890123), "-1234567890123");
}

TEST(Format, SameTextsUnderACommaLocale) {
  // Locale names vary between systems, so the first installed one from the list is used.
  const char* found = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "ru_RU.UTF-8"})
    if ((found = std::setlocale(LC_ALL, name))) break;
  // The test script generates the locale, so there it must not pass by skipping.
  if (!found && std::getenv("HARUDAN_REQUIRE_COMMA_LOCALE")) FAIL() << "no locale with a decimal comma installed";
  if (!found) GTEST_SKIP() << "no locale with a decimal comma installed";
  EXPECT_EQ(FormatFloat(1.5f), "1.5");
  EXPECT_EQ(FormatFloat(12345678.0f), "1.234568E+07");
  EXPECT_EQ(ParseFloat("1.5"), 1.5f);
  EXPECT_FALSE(ParseFloat("1,5"));
  std::setlocale(LC_ALL, "C");
}

TEST(Format, DateTimeTextAndUnixSeconds) {
  setenv("TZ", "UTC", 1);
  tzset();
  DateTime d{2024, 2, 29, 12, 34, 56};
  EXPECT_EQ(FormatDateTime(d), "2024-02-29 12:34:56");
  EXPECT_EQ(d.ToUnixSeconds(), 1709210096);
  EXPECT_EQ(DateTime::FromUnixSeconds(1709210096), d);
  EXPECT_EQ(ParseDateTime("2024-02-29 12:34:56"), d);

  setenv("TZ", "Asia/Seoul", 1);  // local time: the same instant reads 9 hours later
  // tzset makes the C library take up the new TZ value.
  tzset();
  EXPECT_EQ(FormatDateTime(DateTime::FromUnixSeconds(1709210096)), "2024-02-29 21:34:56");
  EXPECT_EQ((DateTime{2024, 2, 29, 21, 34, 56}.ToUnixSeconds()), 1709210096);
}

TEST(Format, ParseDateTimeIsStrict) {
  // Some rows break the shape, others the calendar: February has 29 days in 2024 but 28 in 2023.
  for (const char* bad : {"", "2024-2-29 12:34:56", "2024-02-30 00:00:00", "2023-02-29 00:00:00",
                          "2024-02-29T12:34:56", "2024-02-29 24:00:00", "2024-02-29 12:60:00",
                          "2024-02-29 12:34:56 ", "2024/02/29 12:34:56", "2024-13-01 00:00:00", "+024-01-01 00:00:00"})
    EXPECT_FALSE(ParseDateTime(bad)) << bad;
  EXPECT_EQ(ParseDateTime("0001-01-01 00:00:00"), (DateTime{1, 1, 1, 0, 0, 0}));
}
