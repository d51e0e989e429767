#include "business/core/display_helpers.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qvr/error.h"
#include "support/recordset_builder.h"
#include "support/raised_kind.h"

namespace qvr {
namespace {

using test_support::kNull;
using test_support::RecordsetBuilder;

using test_support::RaisedKind;

const Variant kDash("-");
constexpr char kAmount[] = "#,###,#0.00";
constexpr char kPercent[] = "#,###,#0.00%";

// One row of a table of cases for a helper of two operands and a pattern.
struct PairCase {
  Variant a;
  Variant b;
  std::string pattern;
  std::string expected;
};

void PrintTo(const PairCase& c, std::ostream* out) {
  *out << "(" << (c.a.IsNull() ? "Null" : CatText(c.a)) << ", "
       << (c.b.IsNull() ? "Null" : CatText(c.b)) << ", \"" << c.pattern << "\") -> "
       << c.expected;
}

// --- FormatOrDash -----------------------------------------------------------

TEST(FormatOrDashTest, TableOfCases) {
  const std::vector<PairCase> cases = {
      {kNull, {}, kAmount, "-"},
      // A value the host already shows as missing keeps its mark.
      {"-", {}, kAmount, "-"},
      {1234.5, {}, kAmount, "1,234.50"},
      {0, {}, kAmount, "0.00"},
      {-1234.5, {}, kAmount, "-1,234.50"},
      // Displayed rounding: halves away from zero at the pattern's last decimal.
      {0.005, {}, kAmount, "0.01"},
      {0.004, {}, kAmount, "0.00"},
      {12345.5, {}, "#,###0", "12,346"},
      {0.1234, {}, kPercent, "12.34%"},
      {1234, {}, "#,###0.####", "1,234."},
      // A numeric text is taken as its displayed value.
      {"1,234.5", {}, "#,###0.####", "1,234.5"},
  };
  for (const PairCase& c : cases) {
    EXPECT_EQ(FormatOrDash(c.a, c.pattern), c.expected) << ::testing::PrintToString(c);
  }
}

// --- NullToDash -------------------------------------------------------------

TEST(NullToDashTest, OnlyNullBecomesTheMissingMark) {
  EXPECT_TRUE(SameValue(NullToDash(kNull), Variant("-")));
  // Everything else passes through unchanged in kind.
  const std::vector<Variant> unchanged = {Variant(0), Variant(12.5), Variant("-"), Variant(""),
                                          Variant("abc"), Variant()};
  for (const Variant& value : unchanged) {
    Variant result = NullToDash(value);
    EXPECT_EQ(result.type(), value.type());
    EXPECT_TRUE(SameValue(result, value)) << CatText(value);
  }
  EXPECT_EQ(NullToDash(Variant(0)).type(), VariantType::kInteger);
}

// --- FormatDifference -------------------------------------------------------

TEST(FormatDifferenceTest, TableOfCases) {
  const std::vector<PairCase> cases = {
      // Missing operands, Null and "-", on either side.
      {5, kNull, kAmount, "-"},
      {kNull, 5, kAmount, "-"},
      {kNull, kNull, kAmount, "-"},
      {kDash, 3, kAmount, "-"},
      {3, kDash, kAmount, "-"},
      // The first operand is the left one.
      {3, 5, kAmount, "-2.00"},
      {5, 3, kAmount, "2.00"},
      {0, 0, kAmount, "0.00"},
      // Cell texts take part with their numbers.
      {"1,234.56", "-12.00", kAmount, "1,246.56"},
      {"12.34%", "10.00%", kPercent, "2.34%"},
      // The pattern's rounding decides what shows.
      {0.125, 0, kAmount, "0.13"},
      {-0.125, 0, kAmount, "-0.13"},
      {100.004, 100, kAmount, "0.00"},
      {12345.5, 0, "#,###0", "12,346"},
      {0.3, 0.1, "#,###0.####", "0.2"},
  };
  for (const PairCase& c : cases) {
    EXPECT_EQ(FormatDifference(c.a, c.b, c.pattern), c.expected) << ::testing::PrintToString(c);
  }
}

TEST(FormatDifferenceTest, TextThatIsNoNumberRaises) {
  EXPECT_EQ(RaisedKind([] { FormatDifference("abc", 1, kAmount); }), ErrorKind::kTypeMismatch);
  EXPECT_EQ(RaisedKind([] { FormatDifference(1, "", kAmount); }), ErrorKind::kTypeMismatch);
}

// --- FormatRatio ------------------------------------------------------------

TEST(FormatRatioTest, TableOfCases) {
  const std::vector<PairCase> cases = {
      {5, kNull, kAmount, "-"},
      {kNull, 5, kAmount, "-"},
      {kDash, 5, kAmount, "-"},
      {5, kDash, kAmount, "-"},
      // Zero divisor, also as a number text; the missing test comes first.
      {5, 0, kAmount, "-"},
      {5, 0.0, kAmount, "-"},
      {5, "0.00", kAmount, "-"},
      {kNull, 0, kAmount, "-"},
      {kDash, 0, kAmount, "-"},
      {0, 5, kAmount, "0.00"},
      {-6, 3, kAmount, "-2.00"},
      {6, -3, kAmount, "-2.00"},
      // Rounding of the quotient.
      {1, 8, kAmount, "0.13"},
      {-1, 8, kAmount, "-0.13"},
      {2, 3, kAmount, "0.67"},
      {1, 3, kPercent, "33.33%"},
      {"1,500.00", "1,200.00", kPercent, "125.00%"},
  };
  for (const PairCase& c : cases) {
    EXPECT_EQ(FormatRatio(c.a, c.b, c.pattern, kNoBaseCell), c.expected)
        << ::testing::PrintToString(c);
  }
}

// --- CompareWord ------------------------------------------------------------

TEST(CompareWordTest, TableOfCases) {
  const std::vector<PairCase> cases = {
      {2, 2, "", "等于"},
      {-1, 0, "", "小于"},
      {3, 2, "", "大于"},
      {2, 2.0, "", "等于"},
      {kNull, 0, "", "-"},
      {0, kNull, "", "-"},
      {kDash, 1, "", "-"},
      {1, kDash, "", "-"},
      // Compared as given, not as displayed: 1.0000001 shows as 1.00.
      {1.0000001, 1, "", "大于"},
      {0.999999, 1, "", "小于"},
      // Numeric texts compare as numbers, not as texts ("9" > "10" as texts).
      {"9", "10", "", "小于"},
  };
  for (const PairCase& c : cases) {
    EXPECT_EQ(CompareWord(c.a, c.b), c.expected) << ::testing::PrintToString(c);
  }
}

// --- RatioVersusOne ---------------------------------------------------------

TEST(RatioVersusOneTest, TableOfCases) {
  const std::vector<PairCase> cases = {
      {3, 2, "", ">1"},
      {2, 2, "", "=1"},
      {0, 2, "", "<1"},
      {2, 0, "", "-"},
      {0, 0, "", "-"},
      {-1, 2, "", "-"},
      {1, -2, "", "-"},
      {-1, -2, "", "-"},
      {kDash, 2, "", "-"},
      {2, kDash, "", "-"},
      {kNull, 2, "", "-"},
      {2, kNull, "", "-"},
      // A missing operand is not compared with zero.
      {kNull, 0, "", "-"},
      // Exact on the computed quotient, not on a displayed one.
      {1.0000001, 1, "", ">1"},
      {0.9999999, 1, "", "<1"},
      {"1,234.5", "1,234.50", "", "=1"},
  };
  for (const PairCase& c : cases) {
    EXPECT_EQ(RatioVersusOne(c.a, c.b, kNoBaseCell), c.expected) << ::testing::PrintToString(c);
  }
}

// --- Selecting rows by record class -----------------------------------------

class SelectRecordClassTest : public ::testing::Test {
 protected:
  Recordset rst_ = RecordsetBuilder({"RecordClass", "zValue"})
                       .Row({"B", 1.5})
                       .Row({"b  ", 2.5})
                       .Row({"G", 3.5})
                       .Row({"O'B", 4.5})
                       .Row({"G2", kNull})
                       .Build();
};

TEST_F(SelectRecordClassTest, FilterTextIsThePlainConcatenationForOrdinaryCodes) {
  SelectRecordClass(rst_, "RecordClass", "B");
  EXPECT_EQ(rst_.Filter(), "RecordClass='B'");
  SelectRecordClass(rst_, "recordclass", "G ");
  EXPECT_EQ(rst_.Filter(), "recordclass='G '");
}

TEST_F(SelectRecordClassTest, CaseAndTrailingBlanksSelectTheSameRows) {
  for (const std::string code : {"B", "b", "B ", "b   "}) {
    SelectRecordClass(rst_, "RecordClass", code);
    EXPECT_EQ(rst_.RecordCount(), 2) << "[" << code << "]";
    EXPECT_EQ(FieldOrNull(rst_, "zValue").ToDouble(), 1.5) << "[" << code << "]";
  }
  SelectRecordClass(rst_, "RECORDCLASS", "g");
  EXPECT_EQ(FieldOrNull(rst_, "zvalue").ToDouble(), 3.5);
}

TEST_F(SelectRecordClassTest, CodeWithApostropheSelectsOnlyItsOwnRows) {
  SelectRecordClass(rst_, "RecordClass", "O'B");
  EXPECT_EQ(rst_.Filter(), "RecordClass='O''B'");
  EXPECT_EQ(rst_.RecordCount(), 1);
  EXPECT_EQ(FieldOrNull(rst_, "zValue").ToDouble(), 4.5);

  // A code that would widen the filter if pasted in unquoted selects nothing.
  for (const std::string code : {"X' or RecordClass='G", "G' and RecordClass='G", "'", "B''"}) {
    SelectRecordClass(rst_, "RecordClass", code);
    EXPECT_EQ(rst_.RecordCount(), 0) << code;
    EXPECT_TRUE(FieldOrNull(rst_, "zValue").IsNull()) << code;
  }
}

TEST_F(SelectRecordClassTest, FieldOrNull) {
  SelectRecordClass(rst_, "RecordClass", "G2");
  EXPECT_TRUE(FieldOrNull(rst_, "zValue").IsNull());  // a Null field
  SelectRecordClass(rst_, "RecordClass", "Q");
  EXPECT_TRUE(FieldOrNull(rst_, "zValue").IsNull());  // no row
  // With no row nothing is read, so even an unknown field is just missing.
  EXPECT_TRUE(FieldOrNull(rst_, "zNoSuchField").IsNull());
  SelectRecordClass(rst_, "RecordClass", "G");
  EXPECT_EQ(RaisedKind([&] { FieldOrNull(rst_, "zNoSuchField"); }), ErrorKind::kItemNotFound);
}

TEST_F(SelectRecordClassTest, FilterStaysSet) {
  SelectRecordClass(rst_, "RecordClass", "G");
  FieldOrNull(rst_, "zValue");
  EXPECT_EQ(rst_.Filter(), "RecordClass='G'");
  EXPECT_EQ(rst_.RecordCount(), 1);
}

TEST(FieldOrNullTest, ClosedRecordsetRaises) {
  Recordset never_opened;
  EXPECT_EQ(RaisedKind([&] { FieldOrNull(never_opened, "zValue"); }),
            ErrorKind::kRecordsetClosed);
}

}  // namespace
}  // namespace qvr
