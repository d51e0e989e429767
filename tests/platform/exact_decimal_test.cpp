#include "platform/exact_decimal.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "qvr/error.h"
#include "support/raised_kind.h"

namespace qvr {
namespace {

using test_support::RaisedKind;

ExactDecimal D(double value) { return ExactDecimal::Of(value); }

TEST(ExactDecimalTest, ValuesAsReadLoseTheirBinaryNoise) {
  EXPECT_EQ(D(0.1) + D(0.2), D(0.3));
  EXPECT_EQ(D(0.1 + 0.2), D(0.3));  // 0.30000000000000004 reads as 0.3
  EXPECT_EQ(D(0.30) - D(0.28), D(0.02));
  EXPECT_EQ(D(1.5) * D(-2), D(-3));
  EXPECT_EQ(D(-0.0), ExactDecimal());
  EXPECT_EQ(D(-7.25).Abs(), D(7.25));
  EXPECT_EQ(D(-7.25).Sign(), -1);
  EXPECT_EQ(ExactDecimal::Of(Variant("12.34%")), D(0.1234));
  EXPECT_EQ(ExactDecimal::Of(Variant("1,234.5")), D(1234.5));
}

// Rates and differences computed on the figures as read: the double
// division of 0.0875 - 0.08 by 0.08 gives 0.0937499999999999, a rate that a
// pattern of two decimals would show as 9.37% where the exact 9.375% shows
// 9.38%.
TEST(ExactDecimalTest, QuotientsAndDifferencesAreReadToFifteenDigits) {
  struct Case {
    double a, b, difference, quotient;
  };
  const Case cases[] = {
      {0.0875, 0.08, 0.0075, 1.09375},
      {0.0075, 0.08, -0.0725, 0.09375},
      {1e-300, 1e300, -1e300, 0},
      {1, 3, -2, 0.333333333333333},
      {2, 3, -1, 0.666666666666667},
      {-2, 3, -5, -0.666666666666667},
      {0.1 + 0.2, 0.3, 0, 1},
      {1e300, 1e-300, 1e300, std::numeric_limits<double>::infinity()},
      {999999999999999, 1e-5, 999999999999999, 9.99999999999999e19},
      {9.999999999999995, 1, 8.99999999999999, 9.99999999999999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
    EXPECT_EQ(DifferenceAsRead(Variant(c.a), Variant(c.b)), c.difference);
    if (std::isinf(c.quotient)) {
      EXPECT_EQ(RaisedKind([&] { QuotientAsRead(Variant(c.a), Variant(c.b)); }), ErrorKind::kOverflow);
    } else {
      EXPECT_EQ(QuotientAsRead(Variant(c.a), Variant(c.b)), c.quotient);
    }
  }
  // A whole number keeps its digits, a divisor longer than a word included.
  const std::int64_t largest = std::numeric_limits<std::int64_t>::max();
  EXPECT_EQ(QuotientAsRead(Variant(largest), Variant(largest)), 1);
  EXPECT_EQ(ExactDecimal::Quotient(ExactDecimal::Of(largest) * D(1e10), ExactDecimal::Of(largest) * D(1e10)), 1);
  EXPECT_EQ(QuotientAsRead(Variant("12.5%"), Variant(0.5)), 0.25);
  EXPECT_EQ(RaisedKind([] { QuotientAsRead(Variant(1), Variant(0.0)); }), ErrorKind::kDivisionByZero);
  EXPECT_EQ(RaisedKind([] { DifferenceAsRead(Variant(1.7e308), Variant(-1.7e308)); }), ErrorKind::kOverflow);
}

// QuotientAsRead, DifferenceAsRead and ValueAsRead work in machine words where the
// figures allow: they must give what the general arithmetic gives, halves
// and carries included.
TEST(ExactDecimalTest, WordArithmeticAgreesWithTheGeneralArithmetic) {
  std::mt19937_64 random(20261215);
  auto figure = [&random]() -> Variant {
    switch (random() % 4) {
      case 0:  // a few decimals, as amounts are: halves abound in quotients
        return Variant(static_cast<double>(static_cast<std::int64_t>(random() % 2000001) - 1000000) /
                       std::pow(10.0, static_cast<double>(random() % 5)));
      case 1:  // any double of a wide range
        return Variant(std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 200) - 150) *
                       (random() % 2 ? 1 : -1));
      case 2:  // whole numbers, some longer than 15 digits
        return Variant(static_cast<std::int64_t>(random() >> (random() % 64)) * (random() % 2 ? 1 : -1));
      default:  // sums with binary noise
        return Variant(0.1 * static_cast<double>(random() % 100) + 0.2 * static_cast<double>(random() % 7));
    }
  };
  for (int i = 0; i < 200000; ++i) {
    const Variant a = figure();
    const Variant b = figure();
    SCOPED_TRACE(testing::Message() << a.ToDouble() << " and " << b.ToDouble());
    ASSERT_EQ(DifferenceAsRead(a, b), (ExactDecimal::Of(a) - ExactDecimal::Of(b)).ToDouble());
    ASSERT_EQ(ValueAsRead(a.ToDouble()), ExactDecimal::Of(a.ToDouble()).ToDouble());
    if (ExactDecimal::Of(b).Sign() != 0) {
      ASSERT_EQ(QuotientAsRead(a, b), ExactDecimal::Quotient(ExactDecimal::Of(a), ExactDecimal::Of(b)));
    }
  }
}

// Figures as read, their differences and the quotients of them are worked
// in machine words; an operand made wide ((x + H) - H, H past a word) takes
// the general arithmetic on limbs instead. Both must give the same digits,
// halves, carries, long divisors and far apart powers of ten included.
TEST(ExactDecimalTest, WordFormAgreesWithTheGeneralArithmetic) {
  const ExactDecimal huge = ExactDecimal::Of(std::numeric_limits<std::int64_t>::max()) *
                            ExactDecimal::Of(std::numeric_limits<std::int64_t>::max());
  auto wide = [&huge](const ExactDecimal& x) { return (x + huge) - huge; };
  std::mt19937_64 random(20261216);
  auto figure = [&random]() -> ExactDecimal {
    switch (random() % 4) {
      case 0:  // amounts of a few decimals
        return D(static_cast<double>(static_cast<std::int64_t>(random() % 2000001) - 1000000) /
                 std::pow(10.0, static_cast<double>(random() % 5)));
      case 1:  // any double of a wide range
        return D(std::ldexp(static_cast<double>(random() >> 11),
                            static_cast<int>(random() % 200) - 150) *
                 (random() % 2 ? 1 : -1));
      case 2:  // whole numbers, some longer than 15 digits
        return ExactDecimal::Of(static_cast<std::int64_t>(random() >> (random() % 64)) *
                                (random() % 2 ? 1 : -1));
      default:  // differences, some of figures far apart
        return D(static_cast<double>(random() % 100000) / 100) -
               D(std::ldexp(1.0, static_cast<int>(random() % 120) - 60));
    }
  };
  for (int i = 0; i < 100000; ++i) {
    const ExactDecimal a = figure();
    const ExactDecimal b = figure() - (random() % 3 == 0 ? figure() : ExactDecimal());
    SCOPED_TRACE(testing::Message() << a.ToDouble() << " and " << b.ToDouble());
    ASSERT_EQ(a.ToDouble(), wide(a).ToDouble());
    ASSERT_EQ((a - b).ToDouble(), (wide(a) - wide(b)).ToDouble());
    ASSERT_EQ((a + b).ToDouble(), (wide(a) + wide(b)).ToDouble());
    ASSERT_EQ((a * b).ToDouble(), (wide(a) * wide(b)).ToDouble());
    ASSERT_EQ(a <=> b, wide(a) <=> wide(b));
    if (b.Sign() != 0) {
      ASSERT_EQ(ExactDecimal::Quotient(a, b), ExactDecimal::Quotient(wide(a), wide(b)));
      ASSERT_EQ(ExactDecimal::Quotient(a, b), ExactDecimal::Quotient(a, wide(b)));
    }
  }
  // A divisor of more than 19 digits keeps them all.
  const ExactDecimal long_divisor = D(1e20) + D(1) + huge - huge;
  EXPECT_EQ(ExactDecimal::Quotient(long_divisor * D(3), long_divisor), 3);
  EXPECT_EQ(ExactDecimal::Quotient(D(2e20) + D(3), long_divisor), 2);
}

TEST(ExactDecimalTest, RealDifferencesHoweverSmallStay) {
  EXPECT_LT(D(199999999999.99), D(200000000000));
  EXPECT_GT(D(100.001), D(100));
  EXPECT_GT(D(1e300) + D(1e-300), D(1e300));
  EXPECT_LT(D(-1e-300), ExactDecimal());
  // Whole numbers keep all their digits, beyond what a double holds.
  const std::int64_t largest = std::numeric_limits<std::int64_t>::max();
  EXPECT_EQ(ExactDecimal::Of(largest) - ExactDecimal::Of(largest - 1), ExactDecimal::Of(std::int64_t{1}));
  EXPECT_EQ(ExactDecimal::Of(Variant(largest)) - ExactDecimal::Of(std::numeric_limits<std::int64_t>::min()),
            ExactDecimal::Of(largest) * D(2) + D(1));
}

TEST(ExactDecimalTest, CompareAsRead) {
  struct Case {
    Variant a, b;
    int expected;
  };
  const Case cases[] = {
      {6233.860000000001, 6233.86, 0},  // a SQL sum against the figure it reads as
      {0.1 + 0.2, 0.3, 0},
      {0.3, 0.1 + 0.2, 0},
      {-(0.1 + 0.2), -0.3, 0},
      {0.0, -0.0, 0},
      {100.001, 100, 1},  // a real difference however small
      {100, 100.001, -1},
      {0.30000000000001, 0.3, 1},
      {1e-300, 0.0, 1},
      {-1e-300, 0.0, -1},
      {1.5, 1.2, 1},
      {-1.5, -1.2, -1},
      {3, 3.0000000000000004, 0},  // a whole number against a double
      {3, 3.00000000000001, -1},
      {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max() - 1, 1},
      {"12.34%", 0.1234, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareAsRead(c.a, c.b), c.expected) << CatText(c.a) << " against " << CatText(c.b);
    EXPECT_EQ(CompareAsRead(c.b, c.a), -c.expected) << CatText(c.b) << " against " << CatText(c.a);
  }
}

// Rankings take each key as read and order the doubles: two keys must
// stand as CompareAsRead puts them, alike or apart.
TEST(ExactDecimalTest, ValuesAsReadOrderAsCompareAsRead) {
  const double kLargest = std::numeric_limits<double>::max();
  const double kSmallest = std::numeric_limits<double>::denorm_min();
  std::vector<double> values = {6233.86, 6233.860000000001, 6233.86000000001, 0.1 + 0.2, 0.3,
                                -0.3,    0.0,               -0.0,             1e-300,    kSmallest,
                                -kSmallest, kLargest,       -kLargest,        100.001,   100};
  values.push_back(std::nextafter(kLargest, 0.0));
  std::mt19937_64 random(7);
  for (int i = 0; i < 2000; ++i) {
    // Neighbours a few units of the last place apart, read alike or not.
    double value = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                              std::uniform_int_distribution<int>(-1070, 1020)(random));
    values.push_back(value);
    for (int step = std::uniform_int_distribution<int>(1, 40)(random); step > 0; --step) {
      value = std::nextafter(value, kLargest);
    }
    values.push_back(value);
  }
  for (std::size_t i = 0; i + 1 < values.size(); ++i) {
    const double a = ValueAsRead(values[i]);
    const double b = ValueAsRead(values[i + 1]);
    EXPECT_EQ((a > b) - (a < b), CompareAsRead(values[i], values[i + 1]))
        << values[i] << " against " << values[i + 1];
  }
  EXPECT_EQ(ValueAsRead(6233.860000000001), 6233.86);
  EXPECT_EQ(ValueAsRead(kLargest), kLargest);
  EXPECT_EQ(ValueAsRead(-std::numeric_limits<double>::infinity()),
            -std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(ValueAsRead(std::numeric_limits<double>::quiet_NaN())));
  // A whole number keeps its digits; a text is the number it shows.
  EXPECT_EQ(ValueAsRead(Variant(std::int64_t{1234567890123456})), 1234567890123456.0);
  EXPECT_EQ(ValueAsRead(Variant("12.35%")), ValueAsRead(0.1235));
}

TEST(ExactDecimalTest, QuotientAgainstARatio) {
  struct Case {
    double part, whole, ratio;
    int expected;
  };
  const Case cases[] = {
      {0.005, 0.025, 0.2, 0},  // 0.005 / 0.025 is 0.19999999999999998 in doubles
      {0.00499, 0.025, 0.2, -1},
      {0.00501, 0.025, 0.2, 1},
      {199999999999.99, 1000000000000, 0.2, -1},  // a cent short of a fifth
      {200000000000.01, 1000000000000, 0.2, 1},
      {0.8, 1, 0.8, 0},
      {-10, -20, 0.8, -1},  // a negative whole turns the comparison round
      {-16, -20, 0.8, 0},
      {-17, -20, 0.8, 1},
      {3, -20, 0.8, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareQuotient(D(c.part), D(c.whole), D(c.ratio)), c.expected)
        << c.part << " / " << c.whole << " against " << c.ratio;
  }
  EXPECT_EQ(RaisedKind([] { CompareQuotient(D(1), D(0), D(0.2)); }), ErrorKind::kDivisionByZero);
}

TEST(ExactDecimalTest, AmountAgainstAShareOfABase) {
  EXPECT_EQ(CompareWithShareOf(D(20.002), D(100.01), D(0.2)), 0);
  EXPECT_EQ(CompareWithShareOf(D(20.001), D(100.01), D(0.2)), -1);
  EXPECT_EQ(CompareWithShareOf(D(0), D(0), D(0.2)), 0);
  EXPECT_EQ(CompareWithShareOf(D(-1), D(-10), D(0.2)), 1);
}

}  // namespace
}  // namespace qvr
