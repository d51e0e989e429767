/*
 * Tests the small evaluation helpers one by one. ResolveStandardTier maps a tier coefficient onto
 * tier numbers, coefficient texts and tier classes. FormatSum and SumDisplayedCells add values or
 * displayed texts under a number pattern. FullMarksTotal adds full marks in 16 bits.
 * ReadGradeThresholds and AspectThresholds produce the grade thresholds that Grade compares
 * against. Each test builds its inputs in place, recordsets through RecordsetBuilder, and checks
 * either the outputs or the error kind that RaisedKind catches.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "business/evaluation/grade_thresholds.h"
#include "business/evaluation/score_sums.h"
#include "business/evaluation/standard_tier.h"
#include "qvr/error.h"
#include "support/raised_kind.h"
#include "support/recordset_builder.h"

namespace qvr {
namespace {

using test_support::kNull;
using test_support::RecordsetBuilder;

// --- ResolveStandardTier ----------------------------------------------------

struct TierCase {
  // Expected outputs for one coefficient; in the table, 255 stands in each class slot whose tier
  // number is Null.
  Variant coefficient;
  Variant tier_number;
  Variant upper_tier_number;
  Variant text;
  Variant upper_text;
  int tier_class;
  int upper_tier_class;
};

// Tier coefficients step by 0.2 from 0 to 1, and each upper tier is the next step, so 1.0 has
// none. A residue of a few ulps still matches: 0.1 + 0.2 - 0.1 is 0.20000000000000004 and resolves
// as 0.2. The next test shows that a difference of 1e-13 does not match.
TEST(ResolveStandardTierTest, EachTierCoefficient) {
  const std::vector<TierCase> cases = {
      {kNull, kNull, kNull, kNull, kNull, 255, 255},
      {0, 1, 2, "0.0", "0.2", 255, 5},
      {0.2, 1, 2, "0.2", "0.4", 5, 4},
      {0.4, 2, 3, "0.4", "0.6", 4, 3},
      {0.6, 3, 4, "0.6", "0.8", 3, 2},
      {0.8, 4, 5, "0.8", "1.0", 2, 1},
      {1, 5, kNull, "1.0", kNull, 1, 255},
      {"0.6", 3, 4, "0.6", "0.8", 3, 2},  // a numeric text compares as its number
      // A coefficient the host computed is matched as read.
      {0.1 + 0.2 + 0.3, 3, 4, "0.6", "0.8", 3, 2},
      {0.1 + 0.2 - 0.1, 1, 2, "0.2", "0.4", 5, 4},
  };
  for (const TierCase& c : cases) {
    // Labels each failure with its coefficient, and a Null one by name, because a single test runs
    // every case.
    SCOPED_TRACE(c.coefficient.IsNull() ? "Null" : CatText(c.coefficient));
    StandardTier tier;
    ResolveStandardTier(c.coefficient, tier);
    EXPECT_TRUE(SameValue(tier.tier_number, c.tier_number));
    EXPECT_TRUE(SameValue(tier.upper_tier_number, c.upper_tier_number));
    EXPECT_TRUE(SameValue(tier.coefficient_text, c.text));
    EXPECT_TRUE(SameValue(tier.upper_coefficient_text, c.upper_text));
    EXPECT_EQ(tier.tier_class, c.tier_class);
    EXPECT_EQ(tier.upper_tier_class, c.upper_tier_class);
  }
}

TEST(ResolveStandardTierTest, OtherValuesLeaveTheOutputsAlone) {
  for (const Variant& coefficient : {Variant(0.5), Variant(0.2000000000001), Variant(-0.2)}) {
    // Every output is prefilled with a marker, so any write by an unmatched coefficient would
    // show.
    StandardTier tier{7, 8, "x", "y", 9, 10};
    ResolveStandardTier(coefficient, tier);
    EXPECT_TRUE(SameValue(tier.tier_number, 7));
    EXPECT_TRUE(SameValue(tier.upper_tier_number, 8));
    EXPECT_TRUE(SameValue(tier.coefficient_text, "x"));
    EXPECT_TRUE(SameValue(tier.upper_coefficient_text, "y"));
    EXPECT_EQ(tier.tier_class, 9);
    EXPECT_EQ(tier.upper_tier_class, 10);
  }
}

// Unlike "0.6", which compares as its number, a text that is not numeric raises instead of leaving
// the outputs alone.
TEST(ResolveStandardTierTest, NonNumericTextRaises) {
  StandardTier tier;
  EXPECT_EQ(test_support::RaisedKind([&] { ResolveStandardTier("abc", tier); }),
            ErrorKind::kTypeMismatch);
}

// --- FormatSum and the displayed-text sum -----------------------------------

TEST(FormatSumTest, TableOfCases) {
  struct Case {
    Variant first;
    Variant second;
    std::string expected;
  };
  // Null and "-" both count as absent. One absent operand gives the other one formatted, and two
  // give "-". The pattern groups thousands and keeps two decimals, so 1000 + 234.5 gives
  // "1,234.50".
  const std::vector<Case> cases = {
      {1.5, 2.25, "3.75"}, {kNull, 2, "2.00"},  {2, kNull, "2.00"},
      {kNull, kNull, "-"}, {"-", 2, "2.00"},    {2, "-", "2.00"},
      {"-", kNull, "-"},   {-1.5, 0.25, "-1.25"}, {1000, 234.5, "1,234.50"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatSum(c.first, c.second, "#,###,#0.00"), c.expected);
  }
  EXPECT_EQ(test_support::RaisedKind([] { FormatSum("abc", 1, "#,###,#0.00"); }),
            ErrorKind::kTypeMismatch);
}

TEST(SumDisplayedCellsTest, TableOfCases) {
  struct Case {
    std::vector<std::string> cells;
    std::string pattern;
    std::string expected;
  };
  // Each cell text is parsed as displayed, including thousands separators. "-" cells are skipped,
  // and when no number is left, as with an empty list, the result is "-".
  const std::vector<Case> cases = {
      {{"-", "8.40"}, "#,###,#0.00", "8.40"},
      // Cells enter as shown: 10.125 and 5.125 shown as 10.13 and 5.13.
      {{"10.13", "5.13"}, "#,###,#0.00", "15.26"},
      {{"0.3333", "0.3333", "0.3334"}, "#,###,#0.0000", "1.0000"},
      {{"-1.50", "2.00"}, "#,###,#0.00", "0.50"},
      {{"1,234.50", "-"}, "#,###,#0.00", "1,234.50"},
      {{"-", "-"}, "#,###,#0.00", "-"},
      {{}, "#,###,#0.00", "-"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SumDisplayedCells(c.cells, c.pattern), c.expected);
  }
}

TEST(FullMarksTotalTest, SixteenBitRange) {
  EXPECT_EQ(FullMarksTotal(25, 25, 30, 20), 100);
  // Left to right: 32767 - 1 = 32766, + 1 = 32767, + 0 stays in range at every step.
  EXPECT_EQ(FullMarksTotal(32767, -1, 1, 0), 32767);
  // Added left to right in 16 bits: an intermediate sum out of range raises.
  EXPECT_EQ(test_support::RaisedKind([] { FullMarksTotal(32767, 1, -1, 0); }),
            ErrorKind::kOverflow);
  // 30000 + 3000 = 33000 exceeds 32767 on the first addition.
  EXPECT_EQ(test_support::RaisedKind([] { FullMarksTotal(30000, 3000, 0, 0); }),
            ErrorKind::kOverflow);
}

// --- Grade thresholds -------------------------------------------------------

Recordset Parameters(std::vector<std::vector<Variant>> rows) {
  // Rows are moved in, so the caller's vectors are spent.
  RecordsetBuilder builder({"parm_name", "parm_val"});
  for (auto& row : rows) builder.Row(std::move(row));
  return builder.Build();
}

// Names are matched after trimming and without regard to case, so " EffAssessB " sets good. A name
// that is unknown or Null is skipped, and a Null value sets 0. A repeated name keeps its last
// value. Values are rounded half to even into 16 bits.
TEST(ReadGradeThresholdsTest, NamesValuesAndPosition) {
  Recordset parameters = Parameters({{"other", 99},
                                     {" EffAssessB ", 72.5},
                                     {"effassessa", 85},
                                     {"effassessc", 10},
                                     {"EFFASSESSC", 73.5},
                                     {"effassessd", kNull},
                                     {kNull, 1}});
  GradeThresholds thresholds = ReadGradeThresholds(parameters);
  EXPECT_EQ(thresholds.excellent, 85);
  EXPECT_EQ(thresholds.good, 72);     // 72.5: half to even
  EXPECT_EQ(thresholds.average, 74);  // the later row; 73.5: half to even
  EXPECT_EQ(thresholds.low, 0);       // Null sets 0
  // Reading runs to the end of the recordset and leaves it there.
  EXPECT_TRUE(parameters.Eof());

  // Read from the current row on: the rows before it are not seen.
  Recordset later = Parameters({{"effassessa", 90}, {"effassessb", 80}, {"effassessc", 60}});
  // Two moves leave the cursor on the third row, so only effassessc is read. The thresholds it
  // never sees stay 0.
  later.MoveNext();
  later.MoveNext();
  thresholds = ReadGradeThresholds(later);
  EXPECT_EQ(thresholds.excellent, 0);
  EXPECT_EQ(thresholds.good, 0);
  EXPECT_EQ(thresholds.average, 60);

  // 40000 does not fit in 16 bits.
  Recordset too_large = Parameters({{"effassessa", 40000}});
  EXPECT_EQ(test_support::RaisedKind([&] { ReadGradeThresholds(too_large); }),
            ErrorKind::kOverflow);
}

TEST(AspectThresholdsTest, HalvesToEven) {
  const GradeThresholds thresholds{85, 50, 70, 0};
  GradeThresholds aspect = AspectThresholds(25, thresholds);
  EXPECT_EQ(aspect.excellent, 21);  // 21.25
  EXPECT_EQ(aspect.good, 12);       // 12.5
  EXPECT_EQ(aspect.average, 18);    // 17.5
  EXPECT_EQ(aspect.low, 0);
  // 85 × 20 / 100 = 17 exactly.
  EXPECT_EQ(AspectThresholds(20, thresholds).excellent, 17);
  // With the scaled thresholds {21, 12, 0, 0}, a score equal to a threshold takes that grade: 12
  // is 良好 and 21 is 优秀.
  EXPECT_EQ(Grade(12, AspectThresholds(25, {85, 50, 0, 0})), "良好");
  EXPECT_EQ(Grade(21, AspectThresholds(25, {85, 50, 0, 0})), "优秀");
}

}  // namespace
}  // namespace qvr
