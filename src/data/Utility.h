// Utility: number, time and chance routines shared by every screen and battle rule.
//
// Texts: Korean units of 10^4 (GetUnitText), thousands grouping (SetComma), Korean and colon
// durations. Chances: rolls over 1..N from the shared platform::Random source. F0: the one
// place where a float or double meets a whole number (see F0 below).
// The text routines keep their last result in static scratch fields (main thread only).
#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/BigInteger.h"
#include "platform/Statics.h"

class Utility {
 public:
  using BigInteger = platform::BigInteger;

  // "F0": the value rounded to its significant digits (7 for float, 15 for double), then to a
  // whole number, halves away from zero, built from those decimal digits (never through a
  // double, which holds only 53 bits). NaN and infinities give 0.
  static BigInteger F0(float v);
  static BigInteger F0(double v);
  // The same into an existing value: no heap allocation below 2^53 once `out` has room.
  static void F0Into(float v, BigInteger& out);
  static void F0Into(double v, BigInteger& out);
  // F0 through the decimal digits for every magnitude; F0 takes an integer shortcut below 2^53
  // that gives the same result.
  static BigInteger F0ByDigits(float v);
  static BigInteger F0ByDigits(double v);
  // x to the power y in double, rounded once to float: the same value on every machine
  // (a C library's powf may be a float step off).
  static float Powf(float x, float y);
  // The same as a 32-bit int (saturating).
  static int F0Int(float v);
  static int F0Int(double v);

  // A stored int read at load, held to lo..hi (a damaged store or a hand-edited cloud row may
  // hold any int); a value outside is logged under its key. The store itself is left as it is.
  static int StoredInRange(std::string_view key, int v, int lo, int hi);
  // a + b held to the int range, for counts that grow by rewards and purchases.
  static int SaturatingAdd(int a, long long b);

  // The highest non-zero group of four digits with its unit, a blank, and the next lower
  // non-zero group with its unit ("1234만 5678", "1만 ", "1억 5"); "0" for zero.
  static std::string GetUnitText(std::string_view amount);
  static std::string GetUnitText(const BigInteger& amount);

  static std::string SetComma(int v);
  static std::string SetComma(const BigInteger& v);
  static std::string SetComma(long long v);
  static std::string SetComma(long v) { return SetComma(static_cast<long long>(v)); }
  static std::string SetComma(double v);
  static std::string SetComma(float v);
  static std::string SetComma(std::string_view int64Text);
  static std::string SetComma(const std::string& int64Text) { return SetComma(std::string_view(int64Text)); }
  static std::string SetComma(const char* int64Text) { return SetComma(std::string_view(int64Text)); }
  // The text read as a float and written in its general form ("12.0" -> "12"); the int is unused.
  static std::string SetComma(std::string_view floatText, int unused);

  static std::string DisplayMin(const BigInteger& minutes);
  static std::string DisplayMin(std::chrono::seconds span);
  static std::string f_delayTime_01(int seconds);
  static std::string f_delayTime(int seconds);
  static std::string sDelayTime(double seconds);
  static std::string sDelayTime(int seconds) { return sDelayTime(static_cast<double>(seconds)); }
  static std::string sDelayTime(float seconds) { return sDelayTime(static_cast<double>(seconds)); }
  // Seconds left of a cooldown of `length` seconds claimed at `claimedUnix`, seen at `nowUnix`
  // (both device clock): 0 once it has run out, and never more than its full length, so a clock
  // set back after the claim cannot lengthen it.
  static int CooldownLeft(int64_t claimedUnix, int64_t nowUnix, int length);

  // Succeed when a uniform integer r in 1..N satisfies r <= p.
  static bool b_Probability(float p);          // N = 100
  static bool b_Probability_1000(float p);     // N = 1000
  static bool b_Probability_10000(float p);    // N = 10000
  static bool b_Probability_100000(float p);   // N = 100000
  static bool b_gachaProbability(float p);     // N = 100000

  static int Select_ItemIndex(int low, int high);
  // Pattern t (1..10) searched in text; false for an empty text or another number.
  static bool IsRegexMatch(int t, std::string_view text);

  // Unit suffix of the group standing for 10^(4i). The sequence is the game's own.
  static constexpr std::array<const char*, 17> goldUnitArr{
      "", "만", "억", "조", "경", "해", "자", "양", "가", "구", "간", "하", "루", "단", "강", "력", "한"};

  // Scratch results of the text routines.
  static inline std::string GetUnitTextreturnval;
  static inline std::string GetUnitTextprev_returnval;
  static inline BigInteger GetUnitTextvalue;
  static inline std::string DisplayMinreturnval;
  static inline double DisplayMinhours = 0;
  static inline double DisplayMinminute = 0;
  static inline std::string DisplayMinreturnval_02;
  static inline BigInteger DisplayMinhours_02;
  static inline BigInteger DisplayMinminute_02;
  static inline std::string f_delayTime_01returnval;
  static inline std::string f_delayTimereturnval;

 private:
  static bool Roll(int n, float p);
};

// Back to a new start with the other statics (platform/Statics.h).
inline const platform::StaticsRegistration kUtilityStatics{
    "Utility", platform::StaticsScope::Run,
    Utility::GetUnitTextreturnval,
    Utility::GetUnitTextprev_returnval,
    Utility::GetUnitTextvalue,
    Utility::DisplayMinreturnval,
    Utility::DisplayMinhours,
    Utility::DisplayMinminute,
    Utility::DisplayMinreturnval_02,
    Utility::DisplayMinhours_02,
    Utility::DisplayMinminute_02,
    Utility::f_delayTime_01returnval,
    Utility::f_delayTimereturnval};
