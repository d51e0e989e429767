// The narratives of the group ratio distribution, on hand-made lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "business/group/group_ratio_family.h"
#include "business/group/group_ratio_narrative.h"
#include "support/raised_kind.h"
#include "support/recordset_builder.h"

namespace qvr {
namespace {

using test_support::kNull;
using test_support::RaisedKind;

// Builds a RatioItem whose only ratio and grade sit in column 0. Both default to kNull, so the
// score tests carry no ratio, and the ratio tests pass kNull for score and score grade.
RatioItem Item(const Variant& name, const Variant& score, const Variant& score_grade,
               const Variant& ratio = kNull, const Variant& ratio_grade = kNull) {
  RatioItem item;
  item.name = name;
  item.score = score;
  item.score_grade = score_grade;
  item.ratio[0] = ratio;
  item.ratio_grade[0] = ratio_grade;
  return item;
}

Array<RatioItem> List(const std::vector<RatioItem>& items) {
  // The array is built from 0 and the item count and filled from position 1 on, so position 0 is
  // never assigned; an empty vector gives bounds 0 and 0.
  Array<RatioItem> list(0, static_cast<int>(items.size()));
  for (std::size_t i = 0; i < items.size(); ++i) list(static_cast<int>(i) + 1) = items[i];
  return list;
}

// Only the last two rows matter to the narratives: the group average and
// the group standard.
GroupRatioTable Table(const std::string& average_cell, const std::string& standard_cell) {
  GroupRatioTable table;
  // Each row has seven cells. Ratio 0 of a family is read from cell 3 and ratio 1 from cell 5, as
  // the second-ratio test shows by setting index 5.
  table.group_average = {"集团内所有公司平均", "-", "-", average_cell, "-", "-", "-"};
  table.group_standard = {"行业平均标准值", "×", "×", standard_cell, "×", "-", "×"};
  // Empty lists and no standards, so each test adds only the rows its narrative needs.
  table.members = List({});
  table.industries = List({});
  table.industry_standards = Array<IndustryStandard>(0, 0);
  return table;
}

// Standards are matched to industries by name. Only ratio column 0 is set, so tests of the second
// ratio fill the standards by hand.
void SetStandards(GroupRatioTable& table, const std::vector<std::pair<std::string, Variant>>& s) {
  table.industry_standards = Array<IndustryStandard>(0, static_cast<int>(s.size()));
  for (std::size_t i = 0; i < s.size(); ++i) {
    table.industry_standards(static_cast<int>(i) + 1).name = s[i].first;
    table.industry_standards(static_cast<int>(i) + 1).ratio[0] = s[i].second;
  }
}

// A alone is 优秀, and B and C share 良好. X and Y tie at 85 for the top, Z at 60 is lowest, and W has
// no score and is left out of the extremes. Shares divide by all four members, W included: 2 of 4
// is 50.00% and 1 of 4 is 25.00%. W's grade "-" gets no sentence.
TEST(DescribeAspectScoreTest, NamesIndustriesExtremesAndShares) {
  GroupRatioTable table = Table("-", "-");
  table.industries = List({Item("A", 90, "优秀"), Item("B", 70, "良好"), Item("C", 70, "良好")});
  table.members = List({Item("X", 85, "优秀"), Item("Y", 85, "优秀"), Item("Z", 60, "中等"),
                        Item("W", kNull, "-")});
  std::string narrative;
  DescribeAspectScore(table, "财务效益状况", narrative);
  EXPECT_EQ(narrative,
            "其中集团内A的财务效益状况为优秀，B、C评价为良好；从成员公司看，X、Y的财务效益状况得分"
            "最高，Z得分最低；财务效益状况优秀的成员公司有2个，占总数的50.00%，财务效益状况中等的"
            "成员公司有1个，占总数的25.00%。");
}

// The openings stand only where something follows them: nothing when no
// industry is graded and no member scored, the member sentences right after
// both when only the members have something to say.
TEST(DescribeAspectScoreTest, OpeningsOnlyBeforeSentences) {
  // With no score and no grade anywhere to report, the text passed in is returned as it was, not
  // cleared.
  GroupRatioTable table = Table("-", "-");
  table.industries = List({Item("A", kNull, kNull)});
  table.members = List({Item("X", kNull, "-")});
  std::string narrative = "集团的财务效益状况总体评价为良好。";
  DescribeAspectScore(table, "财务效益状况", narrative);
  EXPECT_EQ(narrative, "集团的财务效益状况总体评价为良好。");

  // Scores but null grades: only the extremes sentence follows the two openings, no share sentence
  // is written, and the text ends on "；".
  table.members = List({Item("X", 20, kNull), Item("Y", 10, kNull)});
  narrative.clear();
  DescribeAspectScore(table, "财务效益状况", narrative);
  EXPECT_EQ(narrative, "其中集团内从成员公司看，X的财务效益状况得分最高，Y得分最低；");
}

// Every tied member is named, in list order; a name that stands inside
// another is a member of its own, and a name listed already (ignoring ASCII
// case) is not repeated.
TEST(DescribeAspectScoreTest, TiesAreNamedOnceInListOrder) {
  // ABC, AB, abc and D tie at 50. abc repeats ABC apart from case and is dropped, while AB stays
  // though it lies inside ABC. The share still counts all four rows: 4 of 4 is 100.00%.
  GroupRatioTable table = Table("-", "-");
  table.members = List({Item("ABC", 50, "偏低"), Item("AB", 50, "偏低"), Item("abc", 50, "偏低"),
                        Item("D", 50, "偏低")});
  std::string narrative;
  DescribeAspectScore(table, "偿债能力状况", narrative);
  EXPECT_EQ(narrative,
            "其中集团内从成员公司看，ABC、AB、D的偿债能力状况得分最高，ABC、AB、D得分最低；偿债能力"
            "状况偏低的成员公司有4个，占总数的100.00%。");
}

// Cell 10.33% above 9.87% gives 高于. P's 0.15 is above its standard 0.10 and Q's 0.01 below 0.08.
// Each industry grade is 1 of 2, 50.00%. X's 0.2 shows as 20.00% and Z's 0.01 is last. Each member
// grade is 1 of 3, 33.33%, and the member part ends on an open "，".
TEST(DescribeRatioTest, WorkedExample) {
  GroupRatioTable table = Table("10.33%", "9.87%");
  table.industries = List({Item("P", kNull, kNull, 0.15, "优秀"),
                           Item("Q", kNull, kNull, 0.01, "较差")});
  SetStandards(table, {{"P", 0.10}, {"Q", 0.08}});
  table.members = List({Item("X", kNull, kNull, 0.2, "优秀"), Item("Y", kNull, kNull, 0.1, "中等"),
                        Item("Z", kNull, kNull, 0.01, "较差")});
  std::string narrative;
  DescribeRatio(table, kFinancialBenefitFamily, 0, narrative);
  EXPECT_EQ(narrative,
            "构成财务效益状况指标之一的净资产收益率集团平均值为10.33%，高于净资产收益率的行业平均标"
            "准值。其中，集团内的P的该比率平均值在集团内所有行业中是最高的，并且高于行业的平均标准值"
            "，而集团内的Q的该比率平均值为最低的，并且低于行业的平均标准值；该比率为优秀的集团内行业"
            "有1个，占总数的50.00%，该比率为较差的集团内行业有1个，占总数的50.00%。从集团内各成员公"
            "司的该比率取值来看，X公司以20.00%占有集团内第一的位置，Z公司的该比率却在集团居于末位。"
            " 该比率评价为优秀的成员公司有1个，占总数的33.33%，该比率评价为中等的成员公司有1个，占总"
            "数的33.33%，该比率评价为较差的成员公司有1个，占总数的33.33%，");
}

// One parameter row: the two cells Table places in column 3, and the expected narrative.
struct GroupAverageCase {
  std::string average;
  std::string standard;
  std::string expected;
};

class DescribeGroupAverageTest : public ::testing::TestWithParam<GroupAverageCase> {};

// Compared as the numbers shown, not as texts.
TEST_P(DescribeGroupAverageTest, ComparesTheShownCells) {
  // No industries or members, so the narrative is the opening sentence alone or nothing.
  GroupRatioTable table = Table(GetParam().average, GetParam().standard);
  std::string narrative;
  DescribeRatio(table, kFinancialBenefitFamily, 0, narrative);
  EXPECT_EQ(narrative, GetParam().expected);
}

// Compared as text, -1.00% against -9.00% and 1,234.50% against 9.00% would order the other way.
// Equal cells give 等于, a standard of "-" drops the comparison clause, and an average of "-" drops
// everything.
INSTANTIATE_TEST_SUITE_P(
    Cases, DescribeGroupAverageTest,
    ::testing::Values(
        GroupAverageCase{"12.34%", "9.87%",
                         "构成财务效益状况指标之一的净资产收益率集团平均值为12.34%，高于净资产收益"
                         "率的行业平均标准值。"},
        GroupAverageCase{"-1.00%", "-9.00%",
                         "构成财务效益状况指标之一的净资产收益率集团平均值为-1.00%，高于净资产收益"
                         "率的行业平均标准值。"},
        GroupAverageCase{"5.00%", "5.00%",
                         "构成财务效益状况指标之一的净资产收益率集团平均值为5.00%，等于净资产收益率"
                         "的行业平均标准值。"},
        GroupAverageCase{"1,234.50%", "9.00%",
                         "构成财务效益状况指标之一的净资产收益率集团平均值为1,234.50%，高于净资产收"
                         "益率的行业平均标准值。"},
        GroupAverageCase{"3.00%", "-", "构成财务效益状况指标之一的净资产收益率集团平均值为3.00%。"},
        GroupAverageCase{"-", "5.00%", ""}));

// A missing standard, Null or the mark "-", is compared with nothing.
TEST(DescribeRatioTest, OneIndustryIsHighestAndLowestAndMissingStandardHasNoComparison) {
  // Both kinds of missing standard run through the same table. The lone industry P is named both
  // highest and lowest, and its share is 1 of 1, 100.00%.
  for (const Variant& missing : {Variant::Null(), Variant("-")}) {
    GroupRatioTable table = Table("3.00%", "-");
    table.industries = List({Item("P", kNull, kNull, 0.03, "中等")});
    SetStandards(table, {{"P", missing}});
    std::string narrative;
    DescribeRatio(table, kFinancialBenefitFamily, 0, narrative);
    EXPECT_EQ(narrative,
              "构成财务效益状况指标之一的净资产收益率集团平均值为3.00%。其中，集团内的P的该比率平均值在"
              "集团内所有行业中是最高的，而集团内的P的该比率平均值为最低的；该比率为中等的集团内行业有"
              "1个，占总数的100.00%。");
  }
}

// In this family the top member's value is shown as a plain number, 1.234 as 1.23, not as a
// percentage. Y's empty grade gets no sentence yet counts in the total, so 良好 is 1 of 2, 50.00%.
TEST(DescribeRatioTest, TurnoverShowsTheTopMemberInTimes) {
  GroupRatioTable table = Table("-", "-");
  table.members = List({Item("X", kNull, kNull, 1.234, "良好"), Item("Y", kNull, kNull, 0.5, "")});
  std::string narrative;
  DescribeRatio(table, kAssetOperationFamily, 0, narrative);
  EXPECT_EQ(narrative,
            "从集团内各成员公司的该比率取值来看，X公司以1.23占有集团内第一的位置，Y公司的该比率却在"
            "集团居于末位。该比率评价为良好的成员公司有1个，占总数的50.00%，");
}

// Ratio index 1 takes cell 5 of both rows, 20.00% below 25.00%, and slot 1 of the industry's ratio
// and grade. P's 0.2 equals its standard 0.2, worded with 同时等于.
TEST(DescribeRatioTest, SecondRatioReadsItsOwnColumnAndStandard) {
  GroupRatioTable table = Table("-", "-");
  table.group_average[5] = "20.00%";
  table.group_standard[5] = "25.00%";
  RatioItem industry = Item("P", kNull, kNull);
  industry.ratio[1] = 0.2;
  industry.ratio_grade[1] = "偏低";
  table.industries = List({industry});
  table.industry_standards = Array<IndustryStandard>(0, 1);
  table.industry_standards(1).name = "P";
  table.industry_standards(1).ratio[1] = 0.2;
  std::string narrative;
  DescribeRatio(table, kFinancialBenefitFamily, 1, narrative);
  EXPECT_EQ(narrative,
            "构成财务效益状况指标之一的营业利润率集团平均值为20.00%，低于营业利润率的行业平均标准值"
            "。其中，集团内的P的该比率平均值在集团内所有行业中是最高的，同时等于行业的平均标准值，而"
            "集团内的P的该比率平均值为最低的，同时等于行业的平均标准值；该比率为偏低的集团内行业有1"
            "个，占总数的100.00%。");
}

// A value that is no number stops the sentences where they stand: the score
// sentences and the first ratio's keep what they appended and raise
// nothing; the second ratio's failure reaches the caller.
TEST(DescribeAspectScoreTest, AScoreThatIsNoNumberEndsTheSentencesQuietly) {
  // Y's score "n/a" stops the member part right after its opening without raising; the industry
  // clause has already been closed with "；".
  GroupRatioTable table = Table("-", "-");
  table.industries = List({Item("A", 90, "优秀")});
  table.members = List({Item("X", 85, "优秀"), Item("Y", "n/a", "优秀")});
  std::string narrative;
  DescribeAspectScore(table, "财务效益状况", narrative);
  EXPECT_EQ(narrative, "其中集团内A的财务效益状况为优秀；从成员公司看，");
}

TEST(DescribeRatioTest, AStandardThatIsNoNumberEndsOnlyTheFirstRatioQuietly) {
  GroupRatioTable table = Table("3.00%", "-");
  // Fills the second ratio's average cell so that its opening is written before the standard is
  // read.
  table.group_average[5] = "3.00%";
  RatioItem industry = Item("P", kNull, kNull, 0.03, "中等");
  industry.ratio[1] = 0.03;
  table.industries = List({industry});
  table.industry_standards = Array<IndustryStandard>(0, 1);
  table.industry_standards(1).name = "P";
  table.industry_standards(1).ratio[0] = "n/a";
  table.industry_standards(1).ratio[1] = "n/a";
  // The prior text stays in front: the first ratio appends after it and stops at the
  // highest-industry clause, before the comparison with the "n/a" standard.
  std::string first = "甲。";
  DescribeRatio(table, kFinancialBenefitFamily, 0, first);
  EXPECT_EQ(first,
            "甲。构成财务效益状况指标之一的净资产收益率集团平均值为3.00%。其中，集团内的P的该比率"
            "平均值在集团内所有行业中是最高的，");
  std::string second;
  // The same kind of value on ratio 1 raises kTypeMismatch instead, as RaisedKind reports.
  EXPECT_EQ(RaisedKind([&] { DescribeRatio(table, kFinancialBenefitFamily, 1, second); }),
            ErrorKind::kTypeMismatch);
}

// Only a trailing "，" is replaced. A text closed with "。" keeps it even when "；" is passed, and an
// empty text stays empty.
TEST(CloseClausesTest, ReplacesOnlyAFinalComma) {
  std::string open = "甲，";
  CloseClauses(open, "。");
  EXPECT_EQ(open, "甲。");
  std::string closed = "甲。";
  CloseClauses(closed, "；");
  EXPECT_EQ(closed, "甲。");
  std::string empty;
  CloseClauses(empty, "。");
  EXPECT_EQ(empty, "");
}

}  // namespace
}  // namespace qvr
