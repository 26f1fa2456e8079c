/*
 * Pins the number and text helpers of Utility to exact results: rounding, Korean unit texts, digit
 * grouping, durations, cooldowns, chance rolls and numbered patterns. The table-driven tests print
 * the row's input when a check fails, so a broken row can be found from the output. The chance
 * tests depend on platform::Random, whose state is shared by the whole process: they script the
 * coming draws or seed the generator, and those that script clear it again, since no fixture does
 * it for them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "data/Utility.h"
#include "platform/Random.h"

using platform::BigInteger;

TEST(UtilityF0, RoundsToSignificantDigitsThenHalvesAwayFromZero) {
  struct Case { float v; const char* text; };
  // Rounding happens twice, first to seven significant digits and then to a whole number. 16777217
  // has no float of its own and is held as 16777216, which seven digits turn into 16777220.
  // 9999999.5f is already 10000000 before F0 sees it, because floats of that size are whole
  // numbers.
  const Case floats[] = {
      {0.0f, "0"}, {0.5f, "1"}, {-0.5f, "-1"}, {1.5f, "2"}, {2.5f, "3"}, {-2.5f, "-3"}, {2.4999f, "2"},
      {15.38241f, "15"}, {24146.3f, "24146"},
      // Only seven significant digits survive: 123456.75f would round to 123457, 1234567.5f to
      // 1234568, 1.2345678e10f to 12345680000.
      {123456.75f, "123457"}, {1234567.5f, "1234568"}, {1.2345678e10f, "12345680000"}, {16777217.0f, "16777220"},
      // A tie at the seventh digit goes away from zero too (not to the even digit).
      {1234566.5f, "1234567"}, {1234568.5f, "1234569"}, {-1234566.5f, "-1234567"}, {9999999.5f, "10000000"},
  };
  for (const auto& c : floats) EXPECT_EQ(Utility::F0(c.v).ToString(), c.text) << c.v;
  // A double keeps fifteen significant digits. 1234567890123.5 has fourteen, so its half survives
  // and rounds up; 12345678901234567 has seventeen, so the last two are rounded off and become
  // zeros.
  EXPECT_EQ(Utility::F0(0.5).ToString(), "1");
  EXPECT_EQ(Utility::F0(1234567890123.5).ToString(), "1234567890124");
  EXPECT_EQ(Utility::F0(12345678901234567.0).ToString(), "12345678901234600");
  EXPECT_EQ(Utility::F0(std::numeric_limits<float>::infinity()).ToString(), "0");
  EXPECT_EQ(Utility::F0(std::numeric_limits<double>::quiet_NaN()).ToString(), "0");
  EXPECT_EQ(Utility::F0Int(2.5f), 3);
  // A value beyond the int range is held at the largest int instead of overflowing in the
  // conversion.
  EXPECT_EQ(Utility::F0Int(1e20f), 2147483647);
}

TEST(UtilityGetUnitText, KoreanUnits) {
  struct Case { const char* amount; const char* text; };
  // Digits are grouped in fours, and at most two non-zero groups are shown, from the highest down.
  // 123456789012 drops its 9012, while 100000005 skips the empty middle group and shows the 5. A
  // space follows the first group even when nothing comes after it, hence "5 " and "1만 ".
  const Case cases[] = {
      {"0", "0"}, {"5", "5 "}, {"10000", "1만 "}, {"12345678", "1234만 5678"}, {"100000005", "1억 5"},
      {"123456789012", "1234억 5678만"}, {"1000000000000", "1조 "}, {"99990000", "9999만 "},
      {"10000000000000000", "1경 "}, {"100000000000000000000000000000000", "1가 "},
      {"1000000000000000000000000000000000000", "1구 "},
      // The last unit stands at 10^64; more than four digits stay in front of it.
      {"10000000000000000000000000000000000000000000000000000000000000000", "1한 "},
      {"99999999999999999999999999999999999999999999999999999999999999999999", "9999한 9999력"},
      {"100000000000000000000000000000000000000000000000000000000000000000000", "10000한 "},
      {"123456700000000000000000000000000000000000000000000000000000000000000000012", "12345670000한 12"},
      // Negative amounts keep their sign in front.
      {"-12345678", "-1234만 5678"}, {"-5", "-5 "},
      // Not a number: read as zero.
      {"abc", "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utility::GetUnitText(std::string_view(c.amount)), c.text) << c.amount;
  // 10^200 divided by the last unit, 10^64, leaves 10^136 in front of it: a 1 and 136 zeros,
  // without a cap on the length.
  EXPECT_EQ(Utility::GetUnitText(BigInteger::Pow(BigInteger(10), 200)), "1" + std::string(136, '0') + "한 ");
  // Labels pass the amount itself: the same text as its decimal form, huge and negative ones too.
  for (const auto& c : cases) {
    const BigInteger v = BigInteger::Parse(c.amount);
    EXPECT_EQ(Utility::GetUnitText(v), Utility::GetUnitText(v.ToString())) << c.amount;
  }
  // Powers of 3 fill every group with mixed digits, unlike the round amounts above. The exponent
  // grows from 0 to 238, which gives 114 digits, so amounts below and far above the last unit are
  // both compared.
  for (unsigned e = 0; e <= 120; e += 7) {
    const BigInteger v = BigInteger::Pow(BigInteger(3), e * 2) - BigInteger(e);
    EXPECT_EQ(Utility::GetUnitText(v), Utility::GetUnitText(v.ToString())) << e;
    EXPECT_EQ(Utility::GetUnitText(-v), Utility::GetUnitText((-v).ToString())) << e;
  }
}

TEST(UtilitySetComma, Grouping) {
  EXPECT_EQ(Utility::SetComma(1234567), "1,234,567");
  EXPECT_EQ(Utility::SetComma(0), "0");
  EXPECT_EQ(Utility::SetComma(-1234), "-1,234");
  EXPECT_EQ(Utility::SetComma(999), "999");
  EXPECT_EQ(Utility::SetComma(100000), "100,000");
  EXPECT_EQ(Utility::SetComma(BigInteger::Parse("123456789012345678901")), "123,456,789,012,345,678,901");
  EXPECT_EQ(Utility::SetComma(9223372036854775807LL), "9,223,372,036,854,775,807");
  // The argument's type picks the format. A double is rounded to a whole number with halves away
  // from zero, while a float keeps one decimal unless it is whole. -0.04f rounds to zero but still
  // shows its decimal, and loses its sign.
  EXPECT_EQ(Utility::SetComma(2.5), "3");
  EXPECT_EQ(Utility::SetComma(-1234.5), "-1,235");
  EXPECT_EQ(Utility::SetComma(1e20), "100,000,000,000,000,000,000");
  EXPECT_EQ(Utility::SetComma(1234.5f), "1,234.5");
  EXPECT_EQ(Utility::SetComma(3.0f), "3");
  EXPECT_EQ(Utility::SetComma(0.25f), "0.3");
  EXPECT_EQ(Utility::SetComma(-0.04f), "0.0");
  EXPECT_EQ(Utility::SetComma(-1234.5f), "-1,234.5");
  EXPECT_EQ(Utility::SetComma("1234567890123"), "1,234,567,890,123");
  EXPECT_EQ(Utility::SetComma("not a number"), "0");
  EXPECT_EQ(Utility::SetComma("12.0", 1), "12");
  EXPECT_EQ(Utility::SetComma("1.5", 1), "1.5");
  // With the second argument given as 0, a long number is neither grouped nor written out: it
  // appears with seven significant digits and an exponent.
  EXPECT_EQ(Utility::SetComma("12345678", 0), "1.234568E+07");
}

TEST(UtilityDurations, KoreanAndColonTexts) {
  struct Case { int s; const char* korean; const char* colon; };
  // Hours never roll over into days, so 90000 seconds is 25 hours. Zero parts are left out of the
  // Korean text, but the colon text pads each part to two digits and shows hours only from 3600
  // on. Zero and negative times both give the plain zero text.
  const Case cases[] = {
      {0, "0초", "0"},           {5, "5초", "05"},          {59, "59초", "59"},
      {60, "1분 ", "01:00"},     {61, "1분 1초", "01:01"},  {65, "1분 5초", "01:05"},
      {599, "9분 59초", "09:59"}, {600, "10분 ", "10:00"},
      {3600, "1시간 ", "01:00:00"}, {3601, "1시간 1초", "01:00:01"}, {3660, "1시간 1분", "01:01:00"},
      {3661, "1시간 1분 1초", "01:01:01"}, {90000, "25시간 ", "25:00:00"}, {360000, "100시간 ", "100:00:00"},
      {-5, "0초", "0"},          {-3700, "0초", "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utility::f_delayTime_01(c.s), c.korean) << c.s;
    EXPECT_EQ(Utility::f_delayTime(c.s), c.colon) << c.s;
  }
  // Unlike the two helpers above, sDelayTime drops whole days: 90061 is one day plus 3661 seconds
  // and shows 01:01:01. Fractions of a second are cut off, not rounded, and a negative time keeps
  // its sign in each part.
  EXPECT_EQ(Utility::sDelayTime(90061), "01:01:01 ");
  EXPECT_EQ(Utility::sDelayTime(0), "00:00:00 ");
  EXPECT_EQ(Utility::sDelayTime(59.9), "00:00:59 ");
  EXPECT_EQ(Utility::sDelayTime(3599.5f), "00:59:59 ");
  EXPECT_EQ(Utility::sDelayTime(-61), "00:-01:-01 ");

  struct MinCase { int m; const char* text; };
  const MinCase mins[] = {{0, "0"}, {45, "45분"}, {60, "1시간 0분"}, {125, "2시간 5분"}, {-30, "0"}, {6000, "100시간 0분"}};
  for (const auto& c : mins) {
    EXPECT_EQ(Utility::DisplayMin(BigInteger(c.m)), c.text) << c.m;
    // The extra 59 seconds must not change the text, since started minutes do not count. For -30
    // the total is -1741 seconds, still below zero, so it reads "0" as well.
    EXPECT_EQ(Utility::DisplayMin(std::chrono::seconds(c.m * 60 + 59)), c.text) << c.m;
  }
  EXPECT_EQ(Utility::DisplayMin(std::chrono::hours(49) + std::chrono::minutes(3)), "49시간 3분");
}

TEST(UtilityCooldown, WhatIsLeftAndNeverMoreThanTheWhole) {
  struct Case {
    int64_t elapsed;
    int length, left;
  };
  // A negative elapsed time means the clock now stands before the claim; the wait is then the
  // whole length, never longer. A length of zero or less leaves nothing to wait, whichever way the
  // clock moved.
  const Case cases[] = {
      {0, 600, 600},     {1, 600, 599},     {599, 600, 1},   {600, 600, 0}, {86400, 600, 0},
      {-1, 600, 600},    {-3600, 600, 600}, {-3600, 1, 1},   {5, 0, 0},     {-5, -10, 0},
  };
  const int64_t claimed = 1798372800;
  for (const Case& c : cases)
    EXPECT_EQ(Utility::CooldownLeft(claimed, claimed + c.elapsed, c.length), c.left) << c.elapsed << "/" << c.length;
}

TEST(UtilityChance, RollsCompareTheDrawWithTheChance) {
  struct Case { bool (*roll)(float); int draw; float p; bool expected; };
  // A roll succeeds when the draw is not above the chance, and the chance is not rounded first: 31
  // fails against 30.9 and 1 fails against 0.5.
  const Case cases[] = {
      {Utility::b_Probability, 100, 100.0f, true}, {Utility::b_Probability, 1, 0.0f, false},
      {Utility::b_Probability, 1, 0.5f, false},    {Utility::b_Probability, 1, 1.0f, true},
      {Utility::b_Probability, 30, 30.0f, true},   {Utility::b_Probability, 31, 30.9f, false},
      {Utility::b_Probability_1000, 1000, 999.9f, false}, {Utility::b_Probability_1000, 5, 5.0f, true},
      {Utility::b_Probability_10000, 9999, 10000.0f, true},
      {Utility::b_Probability_100000, 1, 1.0f, true}, {Utility::b_Probability_100000, 2, 1.0f, false},
      {Utility::b_gachaProbability, 50000, 50000.5f, true},
  };
  for (const auto& c : cases) {
    platform::Random::ScriptInts({c.draw});
    EXPECT_EQ(c.roll(c.p), c.expected) << c.draw << " vs " << c.p;
  }
  platform::Random::ClearScript();
}

TEST(UtilityChance, RollsDrawOverTheirWholeRange) {
  platform::Random::Seed(7);
  // A chance of 100 must hit on each of the 20000 rolls, which fails if a draw can go above 100.
  // The 50 percent band is wide, about 14 standard deviations either way, so it catches a wrong
  // range and not ordinary luck.
  int hits = 0;
  for (int i = 0; i < 20000; ++i) hits += Utility::b_Probability(100.0f) ? 1 : 0;
  EXPECT_EQ(hits, 20000);
  int some = 0;
  for (int i = 0; i < 20000; ++i) some += Utility::b_Probability(50.0f) ? 1 : 0;
  EXPECT_GT(some, 9000);
  EXPECT_LT(some, 11000);
}

TEST(UtilityChance, SelectItemIndexWalksFromTheTop) {
  // An upper bound below the lower one leaves no candidates and gives 1. Candidate 0 and a walk
  // without a hit give 1 too, so callers cannot tell these results apart.
  EXPECT_EQ(Utility::Select_ItemIndex(3, 2), 1);
  // Two candidates of 50 each: 4 first (threshold 50), then 3 (threshold 100).
  platform::Random::ScriptInts({50});
  EXPECT_EQ(Utility::Select_ItemIndex(3, 4), 4);
  platform::Random::ScriptInts({51, 100});
  EXPECT_EQ(Utility::Select_ItemIndex(3, 4), 3);
  // Candidate 0 is reported as 1.
  platform::Random::ScriptInts({100, 100});
  EXPECT_EQ(Utility::Select_ItemIndex(0, 1), 1);
  // Three candidates: 7 at 33.3, 6 at 66.7, 5 at 100.
  platform::Random::ScriptInts({34, 34});
  EXPECT_EQ(Utility::Select_ItemIndex(5, 7), 6);
  platform::Random::ScriptInts({100, 100, 100});
  EXPECT_EQ(Utility::Select_ItemIndex(5, 7), 5);
  // Six candidates: the running float sum ends a hair under 100, so a draw of 100 takes none.
  platform::Random::ScriptInts({100, 100, 100, 100, 100, 100});
  EXPECT_EQ(Utility::Select_ItemIndex(11, 16), 1);
  platform::Random::ClearScript();
}

TEST(UtilityRegex, NumberedPatterns) {
  struct Case { int t; const char* text; bool match; };
  // Pattern 3 takes whole syllables and refuses a lone consonant, which pattern 5 accepts. The row
  // ending in a line break guards against an end anchor that matches just before it. Pattern 10
  // needs just one Arabic character anywhere in the text, and numbers outside 1 to 10 match
  // nothing.
  const Case cases[] = {
      {1, "0123", true},       {1, "12a", false},        {2, "abcXYZ", true},       {2, "ab1", false},
      {3, "하루단", true},     {3, "ㄱ", false},         {4, "ab12", true},         {4, "ab_12", false},
      {5, "하루ab12", true},   {5, "ㄱㄴ", true},        {5, "a b", false},         {5, "", false},
      {5, "abc\n", false},     {6, "a@b.c", true},       {6, "a#b", false},
      {7, "x.y@mail.com", true}, {7, "x@mail", false},   {7, "x@mail.comcom", false},
      {8, "010-1234", true},   {8, "010_1", false},
      {9, "a{}[]/?.,;:|)*~`!^-_+<>@#$%\\=()", true},     {9, "하", false},          {9, "a b", false},
      {10, "a\u0627", true},   {10, "\u0627abc", true},  {10, "abc", false},        {10, "x \u06FF", true},
      {0, "123", false},       {11, "123", false},       {-1, "a", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Utility::IsRegexMatch(c.t, c.text), c.match) << c.t << " " << c.text;
}
