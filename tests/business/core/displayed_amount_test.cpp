/*
 * Checks two helpers for amount cells. DisplayedHundredths turns a cell text with thousands
 * separators, an optional leading minus and exactly two decimals into a whole number of
 * hundredths. It raises kTypeMismatch for any other shape and kOverflow for a value beyond its
 * range. CompareShare sets an amount against a whole divided by a count and returns -1, 0 or 1.
 * CompareWithShare also writes a phrase from the subject, a word for the outcome and the share's
 * caption.
 */
#include "business/core/displayed_amount.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "qvr/error.h"
#include "support/raised_kind.h"

namespace qvr {
namespace {

using test_support::RaisedKind;

TEST(DisplayedAmountTest, ReadsAmountCellsInHundredths) {
  EXPECT_EQ(DisplayedHundredths("0.00"), 0);
  EXPECT_EQ(DisplayedHundredths("0.10"), 10);
  EXPECT_EQ(DisplayedHundredths("-0.01"), -1);
  EXPECT_EQ(DisplayedHundredths("1,234.56"), 123456);
  EXPECT_EQ(DisplayedHundredths("-9,999,999,999,999.99"), -999999999999999);
}

// Each text breaks the cell shape in its own way: a dash, no decimals, one or three decimals, a
// bare leading point, misplaced separators, a percent sign, a leading blank or a doubled minus.
TEST(DisplayedAmountTest, RefusesTextsThatAreNoAmountCell) {
  for (const std::string cell : {"-", "", "×", "12", "12.5", "12.505", ".50", ",12.00", "1,2.0.0",
                                 "12.00%", " 12.00", "--1.00"}) {
    EXPECT_EQ(RaisedKind([&] { DisplayedHundredths(cell); }), ErrorKind::kTypeMismatch) << cell;
  }
  EXPECT_EQ(RaisedKind([] { DisplayedHundredths("99,999,999,999,999,999.00"); }),
            ErrorKind::kOverflow);
}

// Shares compare exactly: no binary fraction puts a third on either side.
TEST(DisplayedAmountTest, ComparesWithShareExactly) {
  EXPECT_EQ(CompareShare(10, 30, 3), 0);
  EXPECT_EQ(CompareShare(11, 30, 3), 1);
  EXPECT_EQ(CompareShare(9, 30, 3), -1);
  // 999999999999 divided by 3 is exactly 333333333333, so the result must be equality, which a
  // rounded binary quotient could miss.
  EXPECT_EQ(CompareShare(333333333333, 999999999999, 3), 0);
  EXPECT_EQ(CompareShare(0, -5, 4), 1);

  std::string phrase;
  EXPECT_EQ(CompareWithShare(50, "甲", 100, 2, "乙的50%", phrase), 0);
  EXPECT_EQ(phrase, "甲等于乙的50%");
  EXPECT_EQ(CompareWithShare(51, "甲", 100, 2, "乙的50%", phrase), 1);
  EXPECT_EQ(phrase, "甲超过了乙的50%");
  EXPECT_EQ(CompareWithShare(49, "甲", 100, 2, "乙的50%", phrase), -1);
  EXPECT_EQ(phrase, "甲不到乙的50%");
}

}  // namespace
}  // namespace qvr
