/*
 * These tests pin down how Variant compares, converts and does arithmetic. Null makes every
 * comparison false and passes through arithmetic, but raises when converted. An empty Variant
 * reads as zero or as empty text, and a text against a number compares as numbers. Whole-number
 * conversion rounds halves to even and raises on overflow. Further tests check GeneralNumberText
 * and FifteenDigitsOf against std::to_chars, which texts ParseNumber accepts and refuses, and that
 * Collection items are numbered from one. Errors are checked through the ErrorKind that RaisedKind
 * gives back for a lambda.
 */
#include "qvr/variant.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/number_text.h"
#include "qvr/collection.h"
#include "qvr/error.h"
#include "support/raised_kind.h"

namespace qvr {
namespace {

using test_support::RaisedKind;

TEST(VariantTest, EveryComparisonWithNullIsFalse) {
  // The list holds Null itself and an empty Variant, so Null against Null is neither equal nor
  // unequal.
  const Variant values[] = {Variant::Null(), Variant(), Variant(0), Variant(1.5), Variant("x"),
                            Variant(true)};
  for (const Variant& other : values) {
    const Variant null = Variant::Null();
    EXPECT_FALSE(null == other);
    EXPECT_FALSE(null != other);
    EXPECT_FALSE(null < other);
    EXPECT_FALSE(null <= other);
    EXPECT_FALSE(null > other);
    EXPECT_FALSE(null >= other);
    EXPECT_FALSE(other == null);
    EXPECT_FALSE(other != null);
    EXPECT_FALSE(other < null);
    EXPECT_FALSE(other >= null);
  }
}

TEST(VariantTest, ComparesNumbersTextsAndMixedKinds) {
  EXPECT_TRUE(Variant(2) < Variant(2.5));
  EXPECT_TRUE(Variant(3) == Variant(3.0));
  EXPECT_TRUE(Variant("abc") < Variant("abd"));
  EXPECT_TRUE(Variant("12.50") == Variant(12.5));  // a text against a number compares as numbers
  // The comma is read as a thousands separator, so the text is 1234, which is above 1000.
  EXPECT_TRUE(Variant("1,234") > Variant(1000));
  // Empty equals both 0 and "", taking the kind of the other side.
  EXPECT_TRUE(Variant() == Variant(0));
  EXPECT_TRUE(Variant() == Variant(""));
  // A text that does not parse as a number raises instead of being compared as text.
  EXPECT_EQ(RaisedKind([] { (void)(Variant("abc") < Variant(1)); }), ErrorKind::kTypeMismatch);
}

TEST(VariantTest, EmptyIsZeroInArithmeticAndEmptyAsText) {
  EXPECT_EQ((Variant() + Variant(5)).ToInteger(), 5);
  EXPECT_EQ(Variant().ToString(), "");
  EXPECT_EQ(CatText(Variant()), "");
  // CatText gives "" for Null, while ToString on Null raises kInvalidUseOfNull.
  EXPECT_EQ(CatText(Variant::Null()), "");
  EXPECT_EQ(CatText(Variant(0.5)), "0.5");
}

TEST(VariantTest, NullPropagatesThroughArithmeticAndRaisesOnConversion) {
  EXPECT_TRUE((Variant::Null() + Variant(1)).IsNull());
  EXPECT_TRUE((Variant(1) / Variant::Null()).IsNull());
  EXPECT_EQ(RaisedKind([] { Variant::Null().ToDouble(); }), ErrorKind::kInvalidUseOfNull);
  EXPECT_EQ(RaisedKind([] { Variant::Null().ToString(); }), ErrorKind::kInvalidUseOfNull);
}

TEST(VariantTest, WholeNumberConversionRoundsHalvesToEven) {
  const struct {
    double value;
    std::int64_t expected;
  } cases[] = {{72.5, 72}, {73.5, 74}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {-0.6, -1}};
  for (const auto& c : cases) EXPECT_EQ(Variant(c.value).ToInteger(), c.expected) << c.value;
  // The text is first parsed to 72.5, then rounded to even, giving 72.
  EXPECT_EQ(Variant("72.5").ToInt(), 72);
}

TEST(VariantTest, WholeNumberConversionRaisesOverflowOutOfRange) {
  // 1e19 is above the 64-bit maximum of about 9.22e18, and 3e9 is above the 32-bit maximum of
  // 2147483647.
  EXPECT_EQ(RaisedKind([] { Variant(1e19).ToInteger(); }), ErrorKind::kOverflow);
  EXPECT_EQ(RaisedKind([] { Variant(3e9).ToInt(); }), ErrorKind::kOverflow);
  // 2147483647.4 rounds down to exactly the 32-bit maximum, so it fits.
  EXPECT_EQ(Variant(2147483647.4).ToInt(), 2147483647);
}

TEST(VariantTest, DivisionByZeroRaisesAndNothingIsInfinite) {
  EXPECT_EQ(RaisedKind([] { Variant(1) / Variant(0); }), ErrorKind::kDivisionByZero);
  // "0.00" parses to zero, so a text divisor raises just like a numeric zero.
  EXPECT_EQ(RaisedKind([] { Variant(1.0) / Variant("0.00"); }), ErrorKind::kDivisionByZero);
  // 1e309 is beyond the double range, so overflow is raised instead of an infinity.
  EXPECT_EQ(RaisedKind([] { Variant(1e308) * Variant(10); }), ErrorKind::kOverflow);
  EXPECT_DOUBLE_EQ((Variant(1) / Variant(4)).ToDouble(), 0.25);
}

TEST(VariantTest, IntegerArithmeticThatOverflowsBecomesDouble) {
  Variant big(std::numeric_limits<long long>::max());
  Variant sum = big + Variant(1);
  EXPECT_EQ(sum.type(), VariantType::kDouble);
  // int64 max plus one is 2^63, which a double holds exactly.
  EXPECT_DOUBLE_EQ(sum.ToDouble(), 9223372036854775808.0);
}

// Every integer type makes a Variant without a cast; the one value that
// does not fit a 64-bit integer keeps its size as a Double instead of
// wrapping to a negative.
TEST(VariantTest, ConstructsFromEveryIntegerType) {
  const Variant values[] = {Variant(std::size_t{7}), Variant(7u), Variant(7l), Variant(7ul),
                            Variant(7ll), Variant(7ull), Variant(short{7}),
                            Variant(static_cast<unsigned short>(7)), Variant(std::int8_t{7}),
                            Variant(std::uint8_t{7}), Variant(std::int64_t{7})};
  for (const Variant& v : values) {
    EXPECT_EQ(v.type(), VariantType::kInteger);
    EXPECT_EQ(v.ToInteger(), 7);
  }
  EXPECT_EQ(Variant(std::numeric_limits<std::int64_t>::min()).ToInteger(),
            std::numeric_limits<std::int64_t>::min());
  // 2^63 - 1 still fits int64; 2^63, one above it, becomes a Double.
  EXPECT_EQ(Variant(std::uint64_t{9223372036854775807u}).type(), VariantType::kInteger);

  Variant above(std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(above.type(), VariantType::kDouble);
  EXPECT_DOUBLE_EQ(above.ToDouble(), 18446744073709551615.0);
  EXPECT_EQ(Variant(std::uint64_t{9223372036854775808u}).type(), VariantType::kDouble);

  // A character is a text, not its code: it does not convert.
  static_assert(!std::is_constructible_v<Variant, char>);
  static_assert(!std::is_constructible_v<Variant, char32_t>);
  static_assert(std::is_convertible_v<std::size_t, Variant>);
}

TEST(VariantTest, MissingIsNullOrTheDashOnly) {
  EXPECT_TRUE(IsMissing(Variant::Null()));
  EXPECT_TRUE(IsMissing(Variant("-")));
  // The leading blank means the text is no longer the dash alone.
  EXPECT_FALSE(IsMissing(Variant(" -")));
  EXPECT_FALSE(IsMissing(Variant(0)));
  EXPECT_FALSE(IsMissing(Variant()));
}

TEST(NumberTextTest, GeneralNumberTextIsPlainWithFifteenDigits) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0, "0"},          {-0.0, "0"},         {0.5, "0.5"},
               {1.0 / 3, "0.333333333333333"},         {12345.5, "12345.5"},
               {-0.25, "-0.25"},  {1e15, "1000000000000000"},
               {1e20, "100000000000000000000"},        {1.5e-7, "0.00000015"},
               {0.1 + 0.2, "0.3"}, {123456789.123456789, "123456789.123457"}};
  // No case uses exponent form: 1e20 and 1.5e-7 are written out in full. Rounding to 15
  // significant digits turns 0.1 + 0.2 into "0.3", and -0.0 prints as "0".
  for (const auto& c : cases) EXPECT_EQ(GeneralNumberText(c.value), c.text) << c.value;
}

// The 15-digit reading is worked out in machine words where they hold the
// value; it must give the standard conversion's digits, halves of the
// binary value (100000000000000.5) to even included.
TEST(NumberTextTest, FifteenDigitReadingIsTheConversionsDigitForDigit) {
  // The fixed seed makes the random values the same on every run.
  std::mt19937_64 random(15);
  auto converted = [](double value) {
    char buffer[32];
    auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    return std::string(buffer, written.ptr);
  };
  auto read = [](double value) {
    const FifteenDigits form = FifteenDigitsOf(value);
    const std::string exponent = std::to_string(std::abs(form.exponent));
    // The text is rebuilt in the to_chars layout: sign, first digit, point, the other digits, then
    // a signed exponent padded to two digits.
    return (form.negative ? "-" : "") + form.digits.substr(0, 1) + "." + form.digits.substr(1) +
           "e" + (form.exponent < 0 ? "-" : "+") + (exponent.size() < 2 ? "0" : "") + exponent;
  };
  std::vector<double> values = {0.0,
                                -0.0,
                                100000000000000.5,
                                100000000000001.5,
                                1234567890123455,
                                999999999999999.5,
                                9.999999999999995,
                                1e-17,
                                1e40,
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::denorm_min()};
  for (int i = 0; i < 100000; ++i) {
    // Before scaling, this is a 15-digit integer plus .5, so rounding to 15 digits meets an exact
    // half. ldexp then scales it by 2^-40 through 2^39.
    const double halves = static_cast<double>(random() % 900000000000000 + 100000000000000) + 0.5;
    values.push_back(std::ldexp(halves, static_cast<int>(random() % 80) - 40));
    // Shifting out 11 bits leaves 53 random bits, which the double mantissa holds exactly.
    values.push_back(
        std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 300) - 200));
    // Integers up to one million in size, divided by 10^0 through 10^8, give short decimal
    // fractions.
    values.push_back(static_cast<double>(static_cast<std::int64_t>(random() % 2000001) - 1000000) /
                     std::pow(10.0, static_cast<double>(random() % 9)));
  }
  for (double value : values) {
    // Each value is also tried negated and one step toward zero.
    for (double signed_value : {value, -value, std::nextafter(value, 0.0)}) {
      // ASSERT stops at the first mismatch rather than reporting thousands of them.
      ASSERT_EQ(read(signed_value), converted(signed_value)) << signed_value;
    }
  }
}

TEST(NumberTextTest, ParsesNumbersInTheFixedLocale) {
  const struct {
    const char* text;
    double value;
  } cases[] = {{"12.34%", 0.1234}, {"1,234.50", 1234.5}, {"1.", 1},     {"-0.0000", 0},
               {"  42 ", 42},      {"+7", 7},            {"1e3", 1000}, {"-1,234,567.5", -1234567.5},
               {".5", 0.5},        {"5%", 0.05}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ParseNumber(c.text), c.value) << c.text;
}

TEST(NumberTextTest, RejectsTextsThatAreNotNumbers) {
  // A leading tab is refused even though leading spaces are accepted, and a leading comma is
  // refused too.
  for (const char* text : {"", "-", "×", "abc", "1.2.3", "1e", ",5", "1 2", "%", "\t1"}) {
    EXPECT_EQ(RaisedKind([&] { ParseNumber(text); }), ErrorKind::kTypeMismatch) << text;
  }
}

TEST(CollectionTest, ItemsAreNumberedFromOne) {
  Collection c{"a", 2};
  // With the two initial items, the Null makes three.
  c.Add(Variant::Null());
  EXPECT_EQ(c.Count(), 3);
  EXPECT_EQ(c.Item(1).Text(), "a");
  EXPECT_TRUE(c.Item(3).IsNull());
  // Both 0 and Count() + 1 lie outside the range numbered from one.
  for (int bad : {0, 4, -1}) {
    EXPECT_EQ(RaisedKind([&] { c.Item(bad); }), ErrorKind::kSubscriptOutOfRange) << bad;
  }
}

}  // namespace
}  // namespace qvr
