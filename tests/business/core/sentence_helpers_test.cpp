/*
 * Tests the sentence builders the analyses use. NoteMissingItem gathers the names of items with a
 * Null value into one enumeration. DescribePeriodChange appends a sentence comparing two periods
 * and returns 1, -1 or 0 for a rise, a fall or level. DescribeVersusStandard replaces its sentence
 * with a comparison against a labelled standard, DescribeItemAmount phrases one amount, and
 * CompareWithThreshold phrases an amount against a threshold. Most tests run a table of cases
 * through one call and check both the text and the returned code.
 */
#include "business/core/sentence_helpers.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/number_pattern.h"
#include "qvr/error.h"
#include "support/recordset_builder.h"
#include "support/raised_kind.h"

namespace qvr {
namespace {

using test_support::kNull;
using test_support::RecordsetBuilder;

using test_support::RaisedKind;

// As the tables below show, both patterns give two decimals with thousands separators, and
// kPercent also scales by 100 and adds %, so 0.25 reads 25.00%.
constexpr char kAmount[] = "#,###,#0.00";
constexpr char kPercent[] = "#,###,#0.00%";

// --- NoteMissingItem --------------------------------------------------------

TEST(NoteMissingItemTest, NamesJoinWithTheEnumerationComma) {
  // Starting from an empty list, the first name goes in bare and each later one follows 、; a Null
  // in either value, or in both, is enough to return true.
  std::string list;
  EXPECT_TRUE(NoteMissingItem(kNull, 5, "流动比率", list));
  EXPECT_EQ(list, "流动比率");
  EXPECT_TRUE(NoteMissingItem(5, kNull, "速动比率", list));
  EXPECT_EQ(list, "流动比率、速动比率");
  EXPECT_TRUE(NoteMissingItem(kNull, kNull, "资产负债比率", list));
  EXPECT_EQ(list, "流动比率、速动比率、资产负债比率");
}

TEST(NoteMissingItemTest, PresentValuesLeaveTheListAlone) {
  std::string list = "流动比率";
  EXPECT_FALSE(NoteMissingItem(1, 2, "速动比率", list));
  EXPECT_EQ(list, "流动比率");
  // Only Null counts here, not the missing mark.
  EXPECT_FALSE(NoteMissingItem("-", "-", "速动比率", list));
  EXPECT_EQ(list, "流动比率");
}

TEST(NoteMissingItemTest, ListOfBlanksGetsTheNameWithoutComma) {
  // A list of only blanks counts as empty for the separator, yet its blanks stay in front of the
  // name.
  std::string list = "  ";
  EXPECT_TRUE(NoteMissingItem(kNull, 1, "流动比率", list));
  EXPECT_EQ(list, "  流动比率");
}

// --- DescribePeriodChange ---------------------------------------------------

struct PeriodCase {
  // One row of the period table: the two values, the current period text (a year, or the
  // same-period marker in some letter case), the amount's pattern and unit, and the expected text
  // and return code.
  Variant current;
  Variant previous;
  std::string period;
  std::string pattern;
  std::string unit;
  std::string expected;  // what is appended
  int code;
};

// Used by PrintToString, so a failing case is reported by its two values and its period.
void PrintTo(const PeriodCase& c, std::ostream* out) {
  *out << CatText(c.current) << " vs " << CatText(c.previous) << " [" << c.period << "]";
}

TEST(DescribePeriodChangeTest, TableOfCases) {
  // An ordinary period text gives the first form; the marker zxg, matched in any letter case but
  // not with blanks, gives the same-period form, which uses 高出/低出 in place of 增加了/减少了.
  const std::string kNormal = "2003年的净利润与2002年相比";
  const std::string kSame = "净利润与2002年同期相比";
  // Worked rates: 1100 against 1000 is 100/1000 = 10.00%; -50 against -100 is 50 over a base of
  // size 100, 50.00%; 10000.4 against 10000 is 0.00004, zero at four decimals and so left out,
  // while 10000.6 gives 0.00006, rounded to 0.0001 and shown as 0.01%.
  const std::vector<PeriodCase> cases = {
      // Increase, decrease and level in both period modes.
      {1100, 1000, "2003年", kAmount, "元", kNormal + "增加了100.00元，变化幅度达10.00%。", 1},
      {900, 1000, "2003年", kAmount, "元", kNormal + "减少了100.00元，变化幅度达10.00%。", -1},
      {1000, 1000, "2003年", kAmount, "元", kNormal + "持平；", 0},
      {1100, 1000, "zxg", kAmount, "元", kSame + "高出100.00元，变化幅度达10.00%。", 1},
      {900, 1000, "zxg", kAmount, "元", kSame + "低出100.00元，变化幅度达10.00%。", -1},
      {1000, 1000, "zxg", kAmount, "元", kSame + "持平；", 0},
      // The marker in any case.
      {1100, 1000, "ZXG", kAmount, "元", kSame + "高出100.00元，变化幅度达10.00%。", 1},
      {900, 1000, "Zxg", kAmount, "元", kSame + "低出100.00元，变化幅度达10.00%。", -1},
      // A marker with blanks is an ordinary period text.
      {1000, 1000, "zxg ", kAmount, "元", "zxg 的净利润与2002年相比持平；", 0},
      // A previous value of 0: no change rate.
      {5, 0, "2003年", kAmount, "元", kNormal + "增加了5.00元。", 1},
      {-5, 0, "2003年", kAmount, "元", kNormal + "减少了5.00元。", -1},
      // Values that differ at all are never level; a rate that rounds to 0 at
      // four decimals is not told.
      {100.001, 100, "2003年", kAmount, "元", kNormal + "增加了0.00元。", 1},
      {10000.4, 10000, "2003年", kAmount, "元", kNormal + "增加了0.40元。", 1},
      {10000.6, 10000, "2003年", kAmount, "元", kNormal + "增加了0.60元，变化幅度达0.01%。", 1},
      // The amount is the absolute difference; a negative base keeps the rate
      // positive.
      {-50, -100, "2003年", kAmount, "元", kNormal + "增加了50.00元，变化幅度达50.00%。", 1},
      {-150, -100, "2003年", kAmount, "元", kNormal + "减少了50.00元，变化幅度达50.00%。", -1},
      // Ratios told in percentage points (the caller passes 100 x the ratio).
      {150, 120, "2003年", kAmount, "个百分点",
       kNormal + "增加了30.00个百分点，变化幅度达25.00%。", 1},
      {25.004, 25, "2003年", kAmount, "个百分点",
       kNormal + "增加了0.00个百分点，变化幅度达0.02%。", 1},
      // Pattern and unit as given.
      {3.5, 4.3, "2003年", "#,###,#0.00", "倍", kNormal + "减少了0.80倍，变化幅度达18.60%。", -1},
      {1234567, 1000000, "2003年", "#,###0", "元",
       kNormal + "增加了234,567元，变化幅度达23.46%。", 1},
  };
  for (const PeriodCase& c : cases) {
    std::string sentence;
    // The rate the caller passes is the one its table shows.
    int code =
        DescribePeriodChange(c.current, c.previous, ChangeRate(c.current, c.previous, kNoBaseCell),
                             c.period, "2002年", "净利润", c.pattern, c.unit, sentence);
    EXPECT_EQ(sentence, c.expected) << ::testing::PrintToString(c);
    EXPECT_EQ(code, c.code) << ::testing::PrintToString(c);
  }
}

TEST(DescribePeriodChangeTest, AppendsToTheSentence) {
  // Two calls on one sentence: each appends after the text already there, and the rate argument is
  // printed as given, 0.2 as 20.00%.
  std::string sentence = "前文。";
  DescribePeriodChange(1000, 1000, 0.0, "本期", "上期", "销售收入", kAmount, "元", sentence);
  DescribePeriodChange(1200, 1000, 0.2, "本期", "上期", "销售收入", kAmount, "元", sentence);
  EXPECT_EQ(sentence,
            "前文。本期的销售收入与上期相比持平；"
            "本期的销售收入与上期相比增加了200.00元，变化幅度达20.00%。");
}

// Formatted texts such as "1,100.00" are read as 1100, both for the comparison and for ChangeRate.
TEST(DescribePeriodChangeTest, NumericTextsCountAsTheirNumbers) {
  std::string sentence;
  EXPECT_EQ(
      DescribePeriodChange("1,100.00", "1,000.00", ChangeRate("1,100.00", "1,000.00", kNoBaseCell),
                           "2003年", "2002年", "净利润", kAmount, "元", sentence),
      1);
  EXPECT_EQ(sentence, "2003年的净利润与2002年相比增加了100.00元，变化幅度达10.00%。");
}

TEST(DescribePeriodChangeTest, MissingValueRaisesAndAppendsNothing) {
  // A Null current value raises kInvalidUseOfNull and the missing mark as previous value raises
  // kTypeMismatch; in both cases the sentence keeps its earlier text, so nothing is appended
  // before the raise.
  std::string sentence = "前文。";
  EXPECT_EQ(RaisedKind([&] {
              DescribePeriodChange(kNull, 1, std::nullopt, "2003年", "2002年", "净利润", kAmount,
                                   "元", sentence);
            }),
            ErrorKind::kInvalidUseOfNull);
  EXPECT_EQ(RaisedKind([&] {
              DescribePeriodChange(1, "-", std::nullopt, "2003年", "2002年", "净利润", kAmount,
                                   "元", sentence);
            }),
            ErrorKind::kTypeMismatch);
  EXPECT_EQ(sentence, "前文。");
}

// --- DescribeVersusStandard -------------------------------------------------

struct StandardCase {
  std::string code;
  Variant value;
  Variant standard;
  std::string expected;
  int direction;
};

void PrintTo(const StandardCase& c, std::ostream* out) {
  *out << "[" << c.code << "] " << CatText(c.value) << " vs " << CatText(c.standard);
}

TEST(DescribeVersusStandardTest, TableOfCases) {
  // One self-defined row whose stand_name has blanks outside and inside; in the U label only the
  // outer ones are trimmed.
  Recordset self_stand = RecordsetBuilder({"stand_code", "stand_name"})
                             .Row({"U01", "  集团 标准  "})
                             .Build();
  // Codes are matched in any letter case: G and H give 同行业, E and F give 同部类, D gives 内部标准值, and A
  // and C1 keep their fixed labels; the number shown is the standard value, 0.25 as 25.00%.
  const std::vector<StandardCase> cases = {
      {"G", 0.3, 0.25, "净资产收益率高于同行业25.00%的平均水平。", 1},
      {"g", 0.2, 0.25, "净资产收益率低于同行业25.00%的平均水平。", -1},
      {"G", 0.25, 0.25, "净资产收益率与同行业的平均水平持平；", 0},
      {"H", 0.3, 0.25, "净资产收益率高于同行业25.00%的平均水平。", 1},
      {"E", 0.3, 0.25, "净资产收益率高于同部类25.00%的平均水平。", 1},
      {"f", 0.2, 0.25, "净资产收益率低于同部类25.00%的平均水平。", -1},
      {"D", 0.3, 0.25, "净资产收益率高于内部标准值25.00%的平均水平。", 1},
      {"D", 0.25, 0.25, "净资产收益率与内部标准值的平均水平持平；", 0},
      // Fixed labels of other kinds stand as they are.
      {"A", 0.3, 0.25, "净资产收益率高于公司预算值25.00%的平均水平。", 1},
      {"c1", 0.2, 0.25, "净资产收益率低于优秀标准值25.00%的平均水平。", -1},
      // The user-defined label, trimmed inside its brackets.
      {"U", 0.3, 0.25, "净资产收益率高于自定义标准(集团 标准)25.00%的平均水平。", 1},
      {"U", 0.25, 0.25, "净资产收益率与自定义标准(集团 标准)的平均水平持平；", 0},
      // The number is the standard value, displayed rounded; the comparison
      // is on the values as given.
      {"G", 0.25001, 0.25, "净资产收益率高于同行业25.00%的平均水平。", 1},
  };
  for (const StandardCase& c : cases) {
    // Prefilled, so each case proves the call replaces the sentence instead of appending to it.
    std::string sentence = "被替换的内容";
    int direction = DescribeVersusStandard(c.value, c.standard, "净资产收益率", kPercent, "",
                                           sentence, c.code, self_stand);
    EXPECT_EQ(sentence, c.expected) << ::testing::PrintToString(c);
    EXPECT_EQ(direction, c.direction) << ::testing::PrintToString(c);
  }
}

// With unit 倍 and kAmount, the standard 2.5 prints as 2.50倍, the unit right after the number.
TEST(DescribeVersusStandardTest, UnitFollowsTheStandardValue) {
  Recordset self_stand;  // never touched for a code of the table
  std::string sentence;
  EXPECT_EQ(DescribeVersusStandard(3.2, 2.5, "已获利息倍数", kAmount, "倍", sentence, "G",
                                   self_stand),
            1);
  EXPECT_EQ(sentence, "已获利息倍数高于同行业2.50倍的平均水平。");
}

TEST(DescribeVersusStandardTest, UserDefinedStandardWithoutRowsHasAnEmptyLabel) {
  // A U code over an open recordset without rows gives an empty label, so the comparison word runs
  // straight into the number.
  Recordset empty = RecordsetBuilder({"stand_name"}).Build();
  std::string sentence;
  EXPECT_EQ(DescribeVersusStandard(0.2, 0.25, "净资产收益率", kPercent, "", sentence, "U", empty),
            -1);
  EXPECT_EQ(sentence, "净资产收益率低于25.00%的平均水平。");
}

TEST(DescribeVersusStandardTest, NeverHandedSelfStandardRaisesBeforeWriting) {
  // A default Recordset was never opened: the U label raises kRecordsetClosed and the sentence
  // keeps 前文, so the label is fetched before anything is written.
  Recordset never_opened;
  std::string sentence = "前文";
  EXPECT_EQ(RaisedKind([&] {
              DescribeVersusStandard(0.2, 0.25, "净资产收益率", kPercent, "", sentence, "U",
                                     never_opened);
            }),
            ErrorKind::kRecordsetClosed);
  EXPECT_EQ(sentence, "前文");
}

// --- DescribeItemAmount -----------------------------------------------------

TEST(DescribeItemAmountTest, TableOfCases) {
  struct Case {
    std::string value_text;
    std::string name;
    std::string expected;
    int code;
  };
  // A negative 净利润, 利润总额 or 主营业务利润 reads as a loss (亏损) and returns -1; zero returns 1.
  const std::vector<Case> cases = {
      {"-1,234.00", "净利润", "净利润亏损-1,234.00元，", -1},
      {"1,234.00", "净利润", "净利润为1,234.00元，", 1},
      {"0.00", "利润总额", "利润总额为0.00元，", 1},
      {"-0.01", "主营业务利润", "主营业务利润亏损-0.01元，", -1},
      // A negative item that is no profit keeps its minus sign after "为".
      {"-500.00", "经营活动产生的现金流量净额", "经营活动产生的现金流量净额为-500.00元，", 1},
      {"800.00", "同口径利润", "同口径利润为800.00元，", 1},
  };
  for (const Case& c : cases) {
    std::string phrase = "被替换";
    EXPECT_EQ(DescribeItemAmount(c.value_text, c.name, phrase), c.code) << c.name;
    EXPECT_EQ(phrase, c.expected);
  }
}

// Text that parses as no number, the missing mark included, raises kTypeMismatch.
TEST(DescribeItemAmountTest, TextThatIsNoNumberRaises) {
  std::string phrase;
  EXPECT_EQ(RaisedKind([&] { DescribeItemAmount("-", "净利润", phrase); }),
            ErrorKind::kTypeMismatch);
  EXPECT_EQ(RaisedKind([&] { DescribeItemAmount("abc", "营业收入", phrase); }),
            ErrorKind::kTypeMismatch);
}

// --- CompareWithThreshold ---------------------------------------------------

TEST(CompareWithThresholdTest, TableOfCases) {
  struct Case {
    double amount;
    double threshold;
    std::string expected;
    int code;
  };
  // The phrase joins the amount's name, 不到, 超过了 or 等于, and the threshold's name; the code is -1, 1
  // or 0 in that order.
  const std::vector<Case> cases = {
      {5, 10, "现金净额不到三分之一利润", -1},
      {10, 5, "现金净额超过了三分之一利润", 1},
      {5, 5, "现金净额等于三分之一利润", 0},
      {-50, 300, "现金净额不到三分之一利润", -1},
  };
  for (const Case& c : cases) {
    std::string phrase = "被替换";
    EXPECT_EQ(CompareWithThreshold(c.amount, "现金净额", c.threshold, "三分之一利润", phrase),
              c.code);
    EXPECT_EQ(phrase, c.expected);
  }
}

}  // namespace
}  // namespace qvr
