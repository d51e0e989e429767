// Grading helpers of the group ratio distribution: tiers, coefficients,
// standard lookups, grade percentages and score thresholds.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "business/group/graded_average.h"
#include "business/group/group_ratio_grading.h"
#include "support/raised_kind.h"
#include "support/recordset_builder.h"

namespace qvr {
namespace {

using test_support::kNull;
using test_support::RaisedKind;
using test_support::RecordsetBuilder;

// Higher-is-better tiers, C1 (best) to C5. A value at or above a bound takes that bound's grade.
// So 0.07 is below C3 (0.1) but at or above C4 (0.05), which makes it 偏低; anything below 0.05 is
// 较差.
const TierValues kDescending{0.2, 0.15, 0.1, 0.05, 0};
// Lower-is-better tiers, C1 (best) to C5. A value at or below a bound takes that bound's grade. So
// 0.07 is above C1 (0.05) but within C2 (0.1), which makes it 良好; 0.25 is above C4 (0.2), which
// makes it 较差.
const TierValues kAscending{0.05, 0.1, 0.15, 0.2, 0.3};

// One value graded against both tier tables at once, so each case checks the two directions
// together.
struct TierCase {
  Variant value;
  std::string higher_better;  // against kDescending
  std::string lower_better;   // against kAscending
};

class TierGradingTest : public ::testing::TestWithParam<TierCase> {};

TEST_P(TierGradingTest, GradesAgainstFiveTiers) {
  EXPECT_EQ(GradeHigherBetter(GetParam().value, kDescending), GetParam().higher_better);
  EXPECT_EQ(GradeLowerBetter(GetParam().value, kAscending), GetParam().lower_better);
}

// A Null value grades as "-" in both directions instead of falling to the lowest grade.
INSTANTIATE_TEST_SUITE_P(
    Cases, TierGradingTest,
    ::testing::Values(TierCase{0.15, "良好", "中等"},  // each bound belongs to the better grade
                      TierCase{0.2, "优秀", "偏低"}, TierCase{0.25, "优秀", "较差"},
                      TierCase{0.07, "偏低", "良好"}, TierCase{0.01, "较差", "优秀"},
                      TierCase{-5.0, "较差", "优秀"},  // below the poor tier: still 较差
                      // A value as read: 0.15 with binary noise is at C2.
                      TierCase{0.14999999999999997, "良好", "中等"},
                      TierCase{kNull, "-", "-"}));

// values are fed one by one to GradedAverage. count is the divisor for both the exact and the
// shown average.
struct AverageCase {
  std::vector<double> values;
  int count;
  double tier;
  int expected;  // the sign of average − tier
};

class GradedAverageTest : public ::testing::TestWithParam<AverageCase> {};

// At a tier, just below and just above it, the average of the values as
// read decides, whatever the floating-point average says.
TEST_P(GradedAverageTest, ComparesTheAverageOfTheValuesAsRead) {
  // shown is the plain floating-point average. It is passed so Compare can return the sign of
  // average minus tier from the exact sum instead. For example, {0.7, 0.1} over 2 gives shown
  // 0.39999999999999997, yet Compare still returns 0 at tier 0.4.
  GradedAverage average;
  double shown = 0;
  for (double value : GetParam().values) {
    average.Add(value);
    shown += value;
  }
  shown /= GetParam().count;
  EXPECT_EQ(average.Compare(shown, GetParam().count, GetParam().tier), GetParam().expected);
}

// {0.3, 0.5} over a count of 4 sums to 0.8 and averages 0.2, so it sits exactly at tier 0.2 and
// returns 0. {-0.3, 0.1} over 2 gives -0.1 against tier 0, which returns -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, GradedAverageTest,
    ::testing::Values(
        // Exactly at the tier: floating point lands below (0.39999999999999997,
        // 20.999999999999996) or above (0.20000000000000004).
        AverageCase{{0.7, 0.1}, 2, 0.4, 0}, AverageCase{{10.2, 21.9, 30.9}, 3, 21, 0},
        AverageCase{{0.1, 0.2, 0.3}, 3, 0.2, 0},
        // A hair's breadth below and above.
        AverageCase{{0.7, 0.09999999999999}, 2, 0.4, -1},
        AverageCase{{0.7, 0.10000000000001}, 2, 0.4, 1},
        // Far from the tier; the count need not be the number of values.
        AverageCase{{0.5}, 1, 0.4, 1}, AverageCase{{-0.3, 0.1}, 2, 0, -1},
        AverageCase{{0.3, 0.5}, 4, 0.2, 0}));

// The tier tests take the comparison they are given at each tier.
TEST(TierGradingTest, GradesByTheComparisonGiven) {
  // An AgainstTier callback returns the sign of the graded quantity minus each tier it is asked
  // about. This one stands at 0.15, so it answers 1 for lower tiers and 0 at C2, which grades 良好
  // with no value passed.
  AgainstTier at_c2 = [](double tier) { return tier == 0.15 ? 0 : tier < 0.15 ? 1 : -1; };
  EXPECT_EQ(GradeHigherBetter(at_c2, kDescending), "良好");
  AgainstTier at_c2_ascending = [](double tier) { return tier == 0.1 ? 0 : tier < 0.1 ? 1 : -1; };
  EXPECT_EQ(GradeLowerBetter(at_c2_ascending, kAscending), "良好");
}

// A coefficient names a tier and its grade word. The exact steps 1, 0.8, 0.6, 0.4 and 0.2 give
// tiers 1 to 5, and 0 also gives 5. Any other value gives "" and class 0, and Null gives "-" and
// class 254.
struct CoefficientCase {
  Variant coefficient;
  std::string word;
  std::int16_t tier;
};

class CoefficientTest : public ::testing::TestWithParam<CoefficientCase> {};

TEST_P(CoefficientTest, NamesItsTier) {
  EXPECT_EQ(GradeWordOfScore(GetParam().coefficient), GetParam().word);
  EXPECT_EQ(GradeClassOfScore(GetParam().coefficient), GetParam().tier);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoefficientTest,
    ::testing::Values(CoefficientCase{1, "优秀", 1}, CoefficientCase{0.8, "良好", 2},
                      CoefficientCase{0.6, "中等", 3}, CoefficientCase{0.4, "偏低", 4},
                      CoefficientCase{0.2, "较差", 5}, CoefficientCase{0, "较差", 5},
                      CoefficientCase{0.5, "", 0}, CoefficientCase{0.7, "", 0},
                      // As read: a computed 0.2 names its tier, a real
                      // difference however small names none.
                      CoefficientCase{0.20000000000000004, "较差", 5},
                      CoefficientCase{0.7 + 0.1, "良好", 2},
                      CoefficientCase{0.2000000000001, "", 0},
                      CoefficientCase{kNull, "-", 254}));

// Two industries' tier rows holding one ratio field, rose. The lookup reads the tier class from
// the coefficient and filters on it and on the industry code.
Recordset Standards() {
  return RecordsetBuilder({"recordclass", "code", "class_name", "rose"})
      .Row({"C1", "I1", "制造业", 0.2})
      .Row({"C2", "I1", "制造业", 0.15})
      .Row({"c2", "I1", "制造业", 0.99})  // a second C2 row: the first one counts
      .Row({"C3", "I1", "制造业", 0.1})
      .Row({"C3", "I2", "商业", 0.08})
      .Build();
}

// Coefficient 0.8 names tier C2, and " I1 " is trimmed to I1, so rose 0.15 is returned. The filter
// that found it is left on the recordset.
TEST(LookupStandardByScoreTest, FindsTheTierOfTheTrimmedIndustry) {
  Recordset standards = Standards();
  EXPECT_TRUE(SameValue(LookupStandardByScore(standards, 0.8, " I1 ", "rose"), Variant(0.15)));
  EXPECT_EQ(standards.Filter(), "recordclass='C2' and code='I1'");
}

// A Null coefficient reads the C3 row, so I2 yields 0.08.
TEST(LookupStandardByScoreTest, NullCoefficientTakesTheMiddleTier) {
  Recordset standards = Standards();
  EXPECT_TRUE(SameValue(LookupStandardByScore(standards, kNull, "I2", "rose"), Variant(0.08)));
}

// 0.7 names tier class 0, so the filter asks for C0, matches no row and returns Null; that filter
// stays set.
TEST(LookupStandardByScoreTest, UnknownCoefficientFindsNothingAndKeepsItsFilter) {
  Recordset standards = Standards();
  EXPECT_TRUE(LookupStandardByScore(standards, 0.7, "I1", "rose").IsNull());
  EXPECT_EQ(standards.Filter(), "recordclass='C0' and code='I1'");
}

TEST(LookupStandardByScoreTest, QuotesTheIndustryCode) {
  Recordset standards = RecordsetBuilder({"recordclass", "code", "rose"})
                            .Row({"C3", "O'K", 0.3})
                            .Row({"C3", "O", 0.4})
                            .Build();
  EXPECT_TRUE(SameValue(LookupStandardByScore(standards, 0.6, "O'K", "rose"), Variant(0.3)));
}

// The ratio field is read by name, so a field the recordset lacks raises kItemNotFound.
TEST(LookupStandardByScoreTest, UnknownFieldRaises) {
  Recordset standards = Standards();
  EXPECT_EQ(RaisedKind([&] { LookupStandardByScore(standards, 1, "I1", "nosuch"); }),
            ErrorKind::kItemNotFound);
}

Recordset Parameters(std::initializer_list<std::pair<Variant, Variant>> rows) {
  RecordsetBuilder builder({"parm_name", "parm_val"});
  for (const auto& [name, value] : rows) builder.Row({name, value});
  return builder.Build();
}

// Names match regardless of case and surrounding blanks, and unknown names are skipped. Values
// round half to even: 84.5 gives 84 and 85.5 gives 86. A Null value gives 0. The later "
// effassessb" row (71) overrides 70, and the recordset is left at Eof.
TEST(ReadGradePercentagesTest, ReadsTheFourNamesLastRowWinning) {
  Recordset parameters = Parameters({{"EFFASSESSA ", 84.5},
                                     {"effassessb", 70},
                                     {"other", 5},
                                     {"effassessc", 85.5},
                                     {"effassessd", kNull},
                                     {" effassessb", 71}});
  GradeThresholds percentages = ReadGradeThresholds(parameters);
  EXPECT_EQ(percentages.excellent, 84);  // halves to even
  EXPECT_EQ(percentages.good, 71);
  EXPECT_EQ(percentages.average, 86);
  EXPECT_EQ(percentages.low, 0);
  EXPECT_TRUE(parameters.Eof());
}

// With no rows every percentage stays 0, while a value of 40000 raises kOverflow.
TEST(ReadGradePercentagesTest, NoRowsLeaveZeroAndOutOfRangeRaises) {
  Recordset empty = RecordsetBuilder({"parm_name", "parm_val"}).Build();
  GradeThresholds none = ReadGradeThresholds(empty);
  EXPECT_EQ(none.excellent + none.good + none.average + none.low, 0);
  Recordset huge = Parameters({{"effassessa", 40000}});
  EXPECT_EQ(RaisedKind([&] { ReadGradeThresholds(huge); }), ErrorKind::kOverflow);
}

// weight is the aspect's full marks, and the thresholds are these percentages of it.
struct AspectScoreCase {
  std::int16_t weight;
  Variant score;
  std::string grade;
};

class GradeAspectScoreTest : public ::testing::TestWithParam<AspectScoreCase> {};

// Percentages 85, 70, 50, 40: full marks 25 give 21, 18 (17.5 up to the even
// 18), 12 (12.5 down to the even 12) and 10; full marks 30 give 26, 21, 15, 12.
TEST_P(GradeAspectScoreTest, ThresholdsRoundHalfToEven) {
  const GradeThresholds percentages{85, 70, 50, 40};
  EXPECT_EQ(GradeAspectScore(GetParam().score, GetParam().weight, percentages),
            GetParam().grade);
}

// A score just below a threshold drops a grade: 17.996 under 18 is 中等, and 11.99 under 12 is 偏低.
// With weight 0 every threshold is 0, so 0 is 优秀 and -0.5 is 较差.
INSTANTIATE_TEST_SUITE_P(
    Cases, GradeAspectScoreTest,
    ::testing::Values(AspectScoreCase{25, 21, "优秀"}, AspectScoreCase{25, 18, "良好"},
                      AspectScoreCase{25, 17.996, "中等"}, AspectScoreCase{25, 12, "中等"},
                      AspectScoreCase{25, 11.99, "偏低"}, AspectScoreCase{25, 9.99, "较差"},
                      AspectScoreCase{30, 25.9, "良好"}, AspectScoreCase{30, 26, "优秀"},
                      AspectScoreCase{0, 0, "优秀"}, AspectScoreCase{0, -0.5, "较差"},
                      AspectScoreCase{25, kNull, "-"}));

// 200% of full marks 20000 is a threshold of 40000. That does not fit sixteen bits, so kOverflow
// is raised, although the other thresholds (14000, 10000, 8000) would fit.
TEST(GradeAspectScoreTest, ThresholdBeyondSixteenBitsRaises) {
  const GradeThresholds large{200, 70, 50, 40};
  EXPECT_EQ(RaisedKind([&] { GradeAspectScore(1, 20000, large); }), ErrorKind::kOverflow);
}

}  // namespace
}  // namespace qvr
