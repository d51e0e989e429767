/*
 * Covers the number-text helpers: FormatByPattern renders a Variant (number, numeric text or Null)
 * by a display pattern, ParseNumber reads a displayed text back as a double, ShowsAsZero decides
 * from the value alone whether its cell would show zero, and FormatChangeRate and FormatRatioToAbs
 * build percentage texts from two operands. FormatDateTime writes a single date-time pattern, and
 * Now reads a clock that SetClock can replace and hand back. Error cases are checked through
 * RaisedKind, which yields the ErrorKind a call raised. Rounding works on the decimal form, and
 * neither the process locale nor the binary value may change a shown text.
 */
#include "document/number_pattern.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "qvr/clock.h"
#include "qvr/error.h"
#include "support/raised_kind.h"

namespace qvr {
namespace {

using test_support::RaisedKind;

// One expected rendering: the value formatted by the pattern must equal the expected text exactly.
struct FormatCase {
  Variant value;
  std::string pattern;
  std::string expected;
};

void ExpectFormats(const std::vector<FormatCase>& cases) {
  for (const FormatCase& c : cases) {
    // The trace names each case by the value's general number text, formatted with the empty
    // pattern, so a failure shows the figure itself.
    SCOPED_TRACE("value " + FormatByPattern(c.value, "") + " with \"" + c.pattern + "\"");
    EXPECT_EQ(FormatByPattern(c.value, c.pattern), c.expected);
  }
}

TEST(FormatByPatternTest, EveryPatternInUse) {
  // A "#,###0.####" or "#,###,#0.##" pattern drops trailing zero decimals but keeps the point, so
  // 1234 shows "1,234." and 0 shows "0.".
  ExpectFormats({
      {1234.567, "#,###,#0.00", "1,234.57"},
      {0.5, "#,###,#0.00", "0.50"},
      {-1234.5, "#,###,#0.00", "-1,234.50"},
      {0, "#,###,#0.00", "0.00"},
      {1234.567, "#,###0.00", "1,234.57"},
      {-1234.5, "#,###0.00", "-1,234.50"},
      {0.1234, "#,###,#0.00%", "12.34%"},
      {123.4567, "#,###,#0.00%", "12,345.67%"},
      {-0.05, "#,###,#0.00%", "-5.00%"},
      {0, "#,###,#0.00%", "0.00%"},
      {123.4567, "#,###0.00%", "12,345.67%"},
      {-0.05, "#,###0.00%", "-5.00%"},
      {123.4567, "#0.00%", "12345.67%"},
      {1234.5, "#,###,#0.0000", "1,234.5000"},
      {0.12345678, "#,###,#0.0000", "0.1235"},
      {0, "#,###,#0.0000", "0.0000"},
      {1234.5, "#,###0.0000", "1,234.5000"},
      {1234.5, "#0.0000", "1234.5000"},
      {12345.678, "#0.0000", "12345.6780"},
      {1234.5, "#,###0.####", "1,234.5"},
      {1234, "#,###0.####", "1,234."},
      {0.123456, "#,###0.####", "0.1235"},
      {0, "#,###0.####", "0."},
      {2.5, "#,###,#0.##", "2.5"},
      {3, "#,###,#0.##", "3."},
      {1234.567, "#,###,#0.##", "1,234.57"},
      {12345.5, "#,###0", "12,346"},
      {0.4, "#,###0", "0"},
      {0, "#,###0", "0"},
      {12345.5, "#,###,#0", "12,346"},
  });
}

// Printing these with two decimals through the binary value goes wrong
// (1.005 is stored as 1.00499999...); the displayed figure must not.
TEST(FormatByPatternTest, RoundsHalvesAwayFromZeroOnTheDecimalForm) {
  // Worked carries: 9.995 rounds into the integer part as 10.00, and 999999.5 rounds into a new
  // thousands group as 1,000,000.
  ExpectFormats({
      {0.005, "#,###,#0.00", "0.01"},
      {0.004, "#,###,#0.00", "0.00"},
      {0.125, "#,###,#0.00", "0.13"},
      {0.285, "#,###,#0.00", "0.29"},
      {1.005, "#,###,#0.00", "1.01"},
      {2.675, "#,###,#0.00", "2.68"},
      {-1.005, "#,###,#0.00", "-1.01"},
      {-0.125, "#,###0.00", "-0.13"},
      {2.5, "#,###0", "3"},
      {-2.5, "#,###0", "-3"},
      {0.5, "#,###0", "1"},
      {0.00005, "#0.0000", "0.0001"},
      {9.995, "#,###,#0.00", "10.00"},
      {999999.5, "#,###0", "1,000,000"},
      {0.285, "#,###,#0.##", "0.29"},
      {2.99999, "#,###,#0.##", "3."},
  });
}

TEST(FormatByPatternTest, PercentScalesBeforeRounding) {
  // The value is multiplied by 100 before rounding: 0.00125 becomes 0.125, shown as 0.13%;
  // rounding to two places first would give 0.00%.
  ExpectFormats({
      {0.00125, "#,###0.00%", "0.13%"},
      {0.000285, "#0.00%", "0.03%"},
      {0.00004, "#0.00%", "0.00%"},
      {-0.00125, "#,###,#0.00%", "-0.13%"},
      {10.005, "#0.00%", "1000.50%"},
  });
}

TEST(FormatByPatternTest, GroupsTheIntegerPartWhereverTheCommasStand) {
  // Only the presence of a comma matters: the integer part is grouped by threes whatever the
  // commas' positions, and "#0" has none, so it is not grouped.
  ExpectFormats({
      {1234567, "#,###,#0", "1,234,567"},
      {1234567, "#,###0", "1,234,567"},
      {-1234567, "#,###0", "-1,234,567"},
      {1234567.0, "#,###,#0", "1,234,567"},
      {999, "#,###0", "999"},
      {1000, "#,###0", "1,000"},
      {999.5, "#,###0", "1,000"},
      {1234567, "#0", "1234567"},
  });
}

TEST(FormatByPatternTest, ValueRoundingToZeroShowsNoMinusSign) {
  // -0.004 rounds to 0.00 and loses its sign; -0.0 does the same, so no cell reads "-0.00".
  ExpectFormats({
      {-0.004, "0.00", "0.00"},
      {-0.004, "#,###,#0.00", "0.00"},
      {-0.00004, "#0.00%", "0.00%"},
      {-0.4, "#,###0", "0"},
      {-0.001, "#,###,#0.##", "0."},
      {-0.0, "#,###0.00", "0.00"},
  });
}

TEST(FormatByPatternTest, ShowsAsZeroReadsTheCellBack) {
  struct Case {
    Variant value;
    const char* pattern;
    bool zero;
  };
  // Float residues such as 100.1 - 100.0 - 0.1 show as zero. 0.005 shows 0.01, so it is not zero.
  // Null and the missing mark "-" are never zero.
  const Case cases[] = {
      {Variant(100.1 - 100.0 - 0.1), "#,###0.00", true},   // -5.7e-15
      {Variant(0.1 + 0.2 - 0.3), "#,###,#0.00%", true},    // 5.6e-17
      {Variant(0.00004), "#,###,#0.0000", true},
      {Variant(0.00005), "#,###,#0.0000", false},
      {Variant(0.005), "#,###0.00", false},                // shows 0.01
      {Variant(-0.004), "#,###0.00", true},
      {Variant(0), "", true},
      {Variant("0.00"), "#,###0.00", true},
      {Variant::Null(), "#,###0.00", false},
      {Variant("-"), "#,###0.00", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << &c - cases);
    EXPECT_EQ(ShowsAsZero(c.value, c.pattern), c.zero);
  }
  // The test is decided on the value's reading, without the text: it must
  // say what the text read back says, halves of the last decimal included.
  std::mt19937_64 random(127);
  const char* patterns[] = {"#,###0.00", "#,###,#0.00%", "#,###,#0.0000", "#,###0", "0.##", ""};
  // The fixed seed makes the 100000 values repeatable. Each is a sign times an integer below
  // 100000 times 10^-k for k from 0 to 11; a quarter are nudged by up to 8e-15 relative, so exact
  // halves and values just beside them both occur.
  for (int i = 0; i < 100000; ++i) {
    const double value = (random() % 2 ? 1 : -1) * static_cast<double>(random() % 100000) *
                         std::pow(10.0, -static_cast<double>(random() % 12)) *
                         (random() % 4 == 0 ? 1 + 1e-15 * static_cast<double>(random() % 9) : 1);
    for (const char* pattern : patterns) {
      // The reference answer formats the value, parses the text back and compares it with 0.
      ASSERT_EQ(ShowsAsZero(Variant(value), pattern),
                ParseNumber(FormatByPattern(Variant(value), pattern)) == 0)
          << value << " in " << pattern;
    }
  }
}

TEST(FormatByPatternTest, LargeValuesStayInPlainNotation) {
  // Shown texts never use exponent notation, even at 1e20, and 1e-20 rounds to 0.0000.
  ExpectFormats({
      {1e15, "#,###0.00", "1,000,000,000,000,000.00"},
      {1e15, "", "1000000000000000"},
      {123456789012.345, "#,###,#0.00", "123,456,789,012.35"},
      {123456789012.345, "", "123456789012.345"},
      {1e20, "#0.0000", "100000000000000000000.0000"},
      {-9.87654321e18, "#,###0", "-9,876,543,210,000,000,000"},
      {1e-20, "#0.0000", "0.0000"},
  });
}

// Whole numbers are exact: they keep every digit, beyond the 15 significant
// digits a floating-point value is taken to.
TEST(FormatByPatternTest, WholeNumbersKeepAllTheirDigits) {
  // INT64_MIN is included because its magnitude does not fit in an int64, yet every digit must
  // still print.
  ExpectFormats({
      {Variant(std::int64_t{123456789012345678}), "#,###0", "123,456,789,012,345,678"},
      {Variant(std::int64_t{123456789012345678}), "", "123456789012345678"},
      {Variant(INT64_MIN), "#0", "-9223372036854775808"},
      {3, "#0.00%", "300.00%"},
      {-7, "", "-7"},
  });
}

TEST(FormatByPatternTest, NoPatternGivesTheGeneralNumberText) {
  // The general text keeps at most 15 significant digits, so 1/3 gives fifteen threes. Numeric
  // text is read first and rewritten, so "1,234.50" becomes 1234.5.
  ExpectFormats({
      {0.5, "", "0.5"},
      {1.0 / 3, "", "0.333333333333333"},
      {12345.5, "", "12345.5"},
      {-0.25, "", "-0.25"},
      {0, "", "0"},
      {"1,234.50", "", "1234.5"},
  });
}

TEST(FormatByPatternTest, NumericTextIsFormattedAsItsDisplayedValue) {
  // The text is parsed before it is formatted: "12.34%" reads as 0.1234, surrounding blanks are
  // accepted, and "-0.0000" ends as an unsigned 0.00.
  ExpectFormats({
      {"1,234.50", "#0.0000", "1234.5000"},
      {"12.34%", "#,###0.00%", "12.34%"},
      {"1.", "#,###,#0.00", "1.00"},
      {"-0.0000", "#,###,#0.00", "0.00"},
      {" -1,000 ", "#,###0", "-1,000"},
  });
}

TEST(FormatByPatternTest, NullGivesEmptyText) {
  // Null gives the empty text whatever the pattern, unlike the empty text as input, which raises.
  EXPECT_EQ(FormatByPattern(Variant::Null(), "#,###,#0.00"), "");
  EXPECT_EQ(FormatByPattern(Variant::Null(), ""), "");
}

// Patterns outside the ones in use still follow the placeholder rules.
TEST(FormatByPatternTest, OtherPatternsFollowThePlaceholderRules) {
  // "0" forces a digit and "#" is optional: 5 pads to "05.00", and 0.5 under "#.##" loses its
  // leading zero as ".5".
  ExpectFormats({
      {5, "00.00", "05.00"},
      {0.5, "#.##", ".5"},
      {1.5, "0.0#", "1.5"},
      {1, "0.0#", "1.0"},
      {1.256, "0.0#", "1.26"},
      {0.125, "0%", "13%"},
      {42, "0.", "42."},
  });
}

TEST(FormatByPatternTest, NonNumericTextRaisesTypeMismatch) {
  // The empty text, the missing mark "-" and malformed numbers raise rather than format as zero.
  for (const char* text : {"", "-", "×", "abc", "1.2.3", "12%%"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(RaisedKind([&] { FormatByPattern(text, "#,###,#0.00"); }), ErrorKind::kTypeMismatch);
  }
}

TEST(FormatByPatternTest, UnsupportedPatternRaisesInvalidArgument) {
  // Refused here: unit text, the date pattern (which only FormatDateTime takes), a comma after the
  // point, a "%" inside the digits, a doubled point, a pattern without digit placeholders and a
  // blank before "%".
  for (const char* pattern : {"0.00元", "yyyy-mm-dd hh:mm:ss", "0.0,0", "0%0", "0..0", "%", ",.", "0.00 %"}) {
    SCOPED_TRACE(pattern);
    EXPECT_EQ(RaisedKind([&] { FormatByPattern(1.5, pattern); }), ErrorKind::kInvalidArgument);
  }
}

// Analyses compare and add the texts of table cells read back as numbers, so
// reading a displayed text and formatting it again must give the same text.
TEST(FormatByPatternTest, DisplayedTextReadsBackToTheSameText) {
  // Round trip: 0.285 under "#,###0.00%" shows "28.50%", which reads back as 0.285 and gives
  // "28.50%" again.
  const std::vector<std::string> patterns = {"#,###,#0.00", "#,###0.00%", "#0.0000",
                                             "#,###0.####", "#,###,#0.##", "#,###0"};
  for (double value : {1234.567, 0.285, -0.05, 1234.0, 0.00125, 12345678.9}) {
    for (const std::string& pattern : patterns) {
      std::string shown = FormatByPattern(value, pattern);
      SCOPED_TRACE(shown);
      EXPECT_EQ(FormatByPattern(shown, pattern), shown);
    }
  }
}

TEST(ParseNumberTest, ReadsDisplayedTexts) {
  struct Case {
    const char* text;
    double expected;
  };
  // Grouping commas are dropped, a trailing point is accepted and a trailing "%" divides by 100,
  // so "12,345.67%" is 123.4567.
  for (const Case& c : std::vector<Case>{{"12.34%", 0.1234},
                                         {"1,234.50", 1234.5},
                                         {"1.", 1},
                                         {"-0.0000", 0},
                                         {"-1,234.", -1234},
                                         {"12,345.67%", 123.4567}}) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(ParseNumber(c.text), c.expected);
  }
}

// Near the ends of the double range a formatted text still reads back, a
// text too small for a double is 0, and only a text past the largest
// double's displayed form overflows.
TEST(ParseNumberTest, EndsOfTheDoubleRange) {
  const double largest = std::numeric_limits<double>::max();
  for (double value : {largest, -largest, largest / 100, 5e306, -1.2e308}) {
    for (const std::string pattern : {"#,##0.00", "0.00%", "0", ""}) {
      const std::string shown = FormatByPattern(value, pattern);
      SCOPED_TRACE(pattern + " " + shown);
      const double read = ParseNumber(shown);
      // A relative error of 1e-14 allows for the 15 significant digits a formatted text keeps.
      EXPECT_NEAR(read / value, 1, 1e-14);
    }
  }
  // Underflow reads as 0. This includes a percent text whose exponent is too long for any integer
  // type.
  for (const char* tiny : {"1e-400", "-1e-400", "2e-324", "1e-99999999999999999999%"}) {
    EXPECT_EQ(ParseNumber(tiny), 0) << tiny;
  }
  // 1e309 is beyond the largest double, but 1e309% is 1e307, so the percent must be applied before
  // the text becomes a double.
  EXPECT_EQ(ParseNumber("1e309%"), 1e307);
  // The largest double shows as 1.79769313486232e308 with 15 digits, so "-1.79769313486233e308" is
  // just past it and must overflow.
  for (const char* huge : {"1.8e308", "-1.79769313486233e308", "1e311%", "1e99999999999999999999"}) {
    EXPECT_EQ(RaisedKind([&] { ParseNumber(huge); }), ErrorKind::kOverflow) << huge;
  }
}

TEST(ParseNumberTest, MarksAndEmptyTextRaiseTypeMismatch) {
  // "." holds no digit, so it is refused like the empty text.
  for (const char* text : {"", "-", "×", "."}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(RaisedKind([&] { ParseNumber(text); }), ErrorKind::kTypeMismatch);
  }
}

// Restores the process locale a test changed.
class LocaleGuard {
 public:
  // The locale name is copied into a string, because the pointer setlocale returns may be
  // overwritten by the next setlocale call.
  LocaleGuard() : saved_(std::setlocale(LC_ALL, nullptr)) {}
  ~LocaleGuard() { std::setlocale(LC_ALL, saved_.c_str()); }

 private:
  std::string saved_;
};

// Hosts run under Chinese, German or French locales alike; a decimal comma
// in the process locale must change neither the texts nor their reading.
TEST(NumberTextLocaleTest, DecimalCommaLocaleChangesNothing) {
  LocaleGuard guard;
  bool switched = false;
  // Locale names differ between systems. The first name that both loads and has a comma as its
  // decimal point is used.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE"}) {
    if (std::setlocale(LC_ALL, name) != nullptr && std::localeconv()->decimal_point[0] == ',') {
      switched = true;
      break;
    }
  }
  // The test is skipped rather than passed, so a machine without such a locale does not hide a
  // locale dependence.
  if (!switched) GTEST_SKIP() << "no locale with a decimal comma is installed";

  EXPECT_DOUBLE_EQ(ParseNumber("1,234.50"), 1234.5);
  EXPECT_DOUBLE_EQ(ParseNumber("12.34%"), 0.1234);
  EXPECT_EQ(FormatByPattern(1234.5, "#,###,#0.00"), "1,234.50");
  EXPECT_EQ(FormatByPattern(0.1234, "#0.00%"), "12.34%");
  EXPECT_EQ(FormatByPattern(12345.5, ""), "12345.5");
  // (1234.5 - 1000) / 1000 = 0.2345, shown as 23.45%.
  EXPECT_EQ(FormatChangeRate("1,234.5", "1,000", "#,###,#0.00%", kNoBaseCell), "23.45%");
}

TEST(FormatDateTimeTest, WritesTwoDigitFieldsWithLeadingZeros) {
  struct Case {
    DateTime time;
    const char* expected;
  };
  // Year 987 is padded to four digits as 0987.
  for (const Case& c : std::vector<Case>{{{2005, 7, 29, 8, 5, 9}, "2005-07-29 08:05:09"},
                                         {{2024, 12, 31, 23, 59, 59}, "2024-12-31 23:59:59"},
                                         {{2000, 1, 1, 0, 0, 0}, "2000-01-01 00:00:00"},
                                         {{2024, 2, 29, 12, 0, 0}, "2024-02-29 12:00:00"},
                                         {{987, 3, 4, 5, 6, 7}, "0987-03-04 05:06:07"}}) {
    EXPECT_EQ(FormatDateTime(c.time, "yyyy-mm-dd hh:mm:ss"), c.expected);
  }
}

TEST(FormatDateTimeTest, FormatsTheTimeOfAFixedClock) {
  // SetClock returns the clock it replaces, which is put back right after the one reading so that
  // later tests see the real clock.
  ClockFunction previous = SetClock([] { return DateTime{2005, 7, 29, 8, 5, 9}; });
  std::string text = FormatDateTime(Now(), "yyyy-mm-dd hh:mm:ss");
  SetClock(previous);
  EXPECT_EQ(text, "2005-07-29 08:05:09");
}

TEST(FormatDateTimeTest, RefusesOtherPatternsAndImpossibleTimes) {
  const DateTime valid{2005, 7, 29, 8, 5, 9};
  // The only accepted pattern is "yyyy-mm-dd hh:mm:ss", matched exactly: the empty text and
  // upper-case letters are refused.
  for (const char* pattern : {"", "yyyy/mm/dd", "#,###0.00", "YYYY-MM-DD HH:MM:SS"}) {
    SCOPED_TRACE(pattern);
    EXPECT_EQ(RaisedKind([&] { FormatDateTime(valid, pattern); }), ErrorKind::kInvalidArgument);
  }
  // Month 13 and month 0 are refused, as are 29 February in 2023 (not a leap year), hour 24,
  // minute 60, a five-digit year and the default-constructed DateTime.
  for (const DateTime& time : std::vector<DateTime>{{2005, 13, 1, 0, 0, 0},
                                                    {2005, 0, 1, 0, 0, 0},
                                                    {2023, 2, 29, 0, 0, 0},
                                                    {2005, 7, 29, 24, 0, 0},
                                                    {2005, 7, 29, 8, 60, 0},
                                                    {10000, 1, 1, 0, 0, 0},
                                                    {}}) {
    EXPECT_EQ(RaisedKind([&] { FormatDateTime(time, "yyyy-mm-dd hh:mm:ss"); }),
              ErrorKind::kInvalidArgument);
  }
}

struct ChangeCase {
  Variant a;
  Variant b;
  std::string expected;
};

constexpr char kRatePattern[] = "#,###,#0.00%";

TEST(FormatChangeRateTest, RateAgainstTheAbsoluteBase) {
  // The rate is (a - b) / |b|. For 80 against -100 it is 180 / 100 = 180.00%; for -150 against
  // -100 it is -50 / 100 = -50.00%; percent texts read as fractions, so 12.34% against 10.00% is
  // 23.40%.
  for (const ChangeCase& c : std::vector<ChangeCase>{
           {120, 100, "20.00%"},
           {80, 100, "-20.00%"},
           {80, -100, "180.00%"},
           {-50, -100, "50.00%"},
           {-150, -100, "-50.00%"},
           {100, 100, "0.00%"},
           {"1,234.5", "1,000", "23.45%"},
           {"12.34%", "10.00%", "23.40%"},
           {1.005, 1, "0.50%"},
           // Exact halves of the last shown digit, which a double division
           // leaves just below (0.0937499999999999).
           {0.0875, 0.08, "9.38%"},
           {1.86, 1.92, "-3.13%"},
       }) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(FormatChangeRate(c.a, c.b, kRatePattern, kNoBaseCell), c.expected);
  }
}

// With the pattern of the base's own cell, a base that shows zero there is
// zero; one that shows anything else keeps its rate.
TEST(FormatChangeRateTest, BaseShowingZeroInItsCell) {
  struct BaseCase {
    Variant b;
    std::string base_pattern;
    std::string expected;
  };
  // With a BaseCell, the base counts as zero when ShowsAsZero holds under its cell's pattern.
  // 0.004 shows as 0.0040 under four decimals, so it keeps its rate: (50 - 0.004) / 0.004 = 12499,
  // shown as 1,249,900.00%.
  for (const BaseCase& c : std::vector<BaseCase>{
           {100.1 - 100.0 - 0.1, "#,###,#0.00", "-"},
           {0.1 + 0.2 - 0.3, "#,###,#0.00%", "-"},
           {-0.004, "#,###,#0.00", "-"},
           {0.00004, "#,###,#0.0000", "-"},
           {0.005, "#,###,#0.00", "999,900.00%"},
           {0.004, "#,###,#0.0000", "1,249,900.00%"},
           {0.00005, "#,###,#0.00%", "99,999,900.00%"},
       }) {
    SCOPED_TRACE(c.base_pattern);
    EXPECT_EQ(FormatChangeRate(50, c.b, kRatePattern, BaseCell{c.base_pattern}), c.expected);
  }
  // Without a base pattern only a base of 0 is zero, as before.
  EXPECT_EQ(FormatChangeRate(50, 0.004, kRatePattern, kNoBaseCell), "1,249,900.00%");
}

TEST(FormatRatioToAbsTest, RatioToTheAbsoluteBase) {
  // The ratio is a / |b|, so only a's sign shows: 50 against -200 gives 25.00%.
  for (const ChangeCase& c : std::vector<ChangeCase>{
           {-50, 200, "-25.00%"},
           {50, -200, "25.00%"},
           {-50, -200, "-25.00%"},
           {150, 100, "150.00%"},
           {"1,234.5", "-1,000", "123.45%"},
       }) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(FormatRatioToAbs(c.a, c.b, kRatePattern), c.expected);
  }
}

// Both helpers give the missing mark for a missing operand or a zero base,
// whatever form the zero takes.
TEST(ChangeHelpersTest, MissingOperandOrZeroBaseGivesMissingMark) {
  using Helper = std::string (*)(const Variant&, const Variant&, std::string_view);
  // The lambda fixes kNoBaseCell, so both helpers fit one three-argument function-pointer type; a
  // lambda that captures nothing converts to such a pointer.
  const Helper change_rate = [](const Variant& a, const Variant& b, std::string_view pattern) {
    return FormatChangeRate(a, b, pattern, kNoBaseCell);
  };
  for (Helper helper : {change_rate, Helper{FormatRatioToAbs}}) {
    // A zero base is refused whether it comes as an integer, a double or a text that reads as
    // zero; Null or "-" on either side gives the mark as well.
    for (const ChangeCase& c : std::vector<ChangeCase>{
             {5, 0, "-"},
             {5, 0.0, "-"},
             {5, "0.0000", "-"},
             {5, "0.00%", "-"},
             {Variant::Null(), 100, "-"},
             {100, Variant::Null(), "-"},
             {"-", 100, "-"},
             {100, "-", "-"},
             {Variant::Null(), Variant::Null(), "-"},
         }) {
      EXPECT_EQ(helper(c.a, c.b, kRatePattern), c.expected);
    }
  }
}

TEST(ChangeHelpersTest, NonNumericTextRaisesTypeMismatch) {
  using Helper = std::string (*)(const Variant&, const Variant&, std::string_view);
  const Helper change_rate = [](const Variant& a, const Variant& b, std::string_view pattern) {
    return FormatChangeRate(a, b, pattern, kNoBaseCell);
  };
  for (Helper helper : {change_rate, Helper{FormatRatioToAbs}}) {
    // Unlike Null and "-", which give the mark, the empty text raises on either side.
    EXPECT_EQ(RaisedKind([&] { helper("", 100, kRatePattern); }), ErrorKind::kTypeMismatch);
    EXPECT_EQ(RaisedKind([&] { helper("×", 100, kRatePattern); }), ErrorKind::kTypeMismatch);
    EXPECT_EQ(RaisedKind([&] { helper(100, "", kRatePattern); }), ErrorKind::kTypeMismatch);
    EXPECT_EQ(RaisedKind([&] { helper(100, "×", kRatePattern); }), ErrorKind::kTypeMismatch);
  }
}

// A quotient too large for a double is reported, never shown as "inf".
TEST(ChangeHelpersTest, QuotientOutOfRangeRaisesOverflow) {
  // 1e300 / 1e-300 would be 1e600, beyond any double.
  EXPECT_EQ(RaisedKind([] { FormatRatioToAbs(1e300, 1e-300, kRatePattern); }), ErrorKind::kOverflow);
  EXPECT_EQ(RaisedKind([] { FormatChangeRate(1e300, -1e-300, kRatePattern, kNoBaseCell); }),
            ErrorKind::kOverflow);
}

}  // namespace
}  // namespace qvr
