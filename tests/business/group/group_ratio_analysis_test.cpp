// The group ratio distribution sections end to end on the real builder: a
// small group of two industries, three members and a consolidated company.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "business/group/group_ratio_session.h"
#include "qvr/report_business.h"
#include "support/captured_diagnostics.h"
#include "support/fixtures.h"
#include "support/recordset_builder.h"
#include "support/report_session.h"

namespace qvr {
namespace {

using test_support::CapturedDiagnostics;
using test_support::Cells;
using test_support::ContainsInOrder;
using test_support::GroupRatioInput;
using test_support::GroupRatioMethod;
using test_support::GroupReport;
using test_support::RunGroupRatio;
using test_support::SavedGroupNarrative;
using test_support::SavedGroupRows;
using test_support::SavedGroupSection;
using test_support::kNull;
using test_support::RecordsetBuilder;
using test_support::ReportSession;
using test_support::RowElement;
using test_support::SectionElement;
using test_support::TextElement;

// Tiers of 制造业 (I1) and 商业 (I2) for rose and oppm3, best first.
Recordset Standards() {
  // Columns after the three keys are the two ratios AnalyseGroupRatio1 grades. Rows C1 to C5 run
  // from best to worst, so C3 is the middle tier. Its values fill each industry's 行业平均标准值 row in
  // kRows: 10.00% and 20.00% for I1, 8.00% and 18.00% for I2.
  RecordsetBuilder builder({"recordclass", "code", "class_name", "rose", "oppm3"});
  const double i1[5][2] = {{0.2, 0.3}, {0.15, 0.25}, {0.1, 0.2}, {0.05, 0.15}, {0, 0.1}};
  const double i2[5][2] = {{0.18, 0.28}, {0.12, 0.22}, {0.08, 0.18}, {0.04, 0.14}, {0, 0.1}};
  for (int t = 0; t < 5; ++t) {
    builder.Row({"C" + std::to_string(t + 1), "I1", "制造业", i1[t][0], i1[t][1]});
  }
  for (int t = 0; t < 5; ++t) {
    builder.Row({"C" + std::to_string(t + 1), "I2", "商业", i2[t][0], i2[t][1]});
  }
  return builder.Build();
}

// B has no rose (its tier C2 stands in for it in the sums); H is the
// consolidated company.
Recordset Members(const Variant& b_rose_coefficient = 0.8, const Variant& c_rose = 0.05) {
  // Each company has a 'b' row holding its ratios and a 'C' row holding its tier coefficients. 乙's
  // default coefficient 0.8 names tier C2 of I1, so its rose counts as 0.15. That makes the 制造业
  // average (0.26 + 0.15) / 2 = 20.50% and the member-wide average (0.26 + 0.15 + 0.05) / 3 =
  // 15.33%, which leaves H out. The blanks around " 乙 " do not reach the table.
  return RecordsetBuilder({"recordclass", "code", "stock_abbr", "industry_class", "rose", "oppm3"})
      .Row({"b", "A", "甲", "I1", 0.26, 0.22})
      .Row({"C", "A", "甲", "I1", 1, 0.6})
      .Row({"b", "B", " 乙 ", "I1", kNull, 0.16})
      .Row({"C", "B", "乙", "I1", b_rose_coefficient, 0.4})
      .Row({"b", "C", "丙", "I2", c_rose, 0.3})
      .Row({"C", "C", "丙", "I2", 0.4, 1})
      .Row({"b", "H", "集团", "I1", 0.12, 0.2})
      .Row({"C", "H", "集团", "I1", 0.6, 0.6})
      .Build();
}

// AnalyseGroupRatio1 reads total_a, the only total the spoil cases below supply. 丙's null totals
// show as "-" in its score and grade cells and keep it out of the score averages, so both 制造业 and
// the group average (22 + 16) / 2 = 19.00.
Recordset Scores(const Variant& b_score = 16) {
  return RecordsetBuilder({"code", "industry_class", "total_a", "total_b", "total_c", "total_d"})
      .Row({"A", "I1", 22, 22, 22, 22})
      .Row({"B", "I1", b_score, b_score, b_score, b_score})
      .Row({"C", "I2", kNull, kNull, kNull, kNull})
      .Row({"H", "I1", 19, 19, 19, 19})
      .Build();
}

// Group-wide tiers with no industry code. The middle row is spelled 'c3', and the analysis filters
// on recordclass='c3' (checked in LeavesItsFiltersSet). The group averages are therefore compared
// with 10.00% and 20.00%.
Recordset GroupStandards() {
  return RecordsetBuilder({"recordclass", "rose", "oppm3"})
      .Row({"C1", 0.2, 0.3})
      .Row({"C2", 0.15, 0.25})
      .Row({"c3", 0.1, 0.2})
      .Row({"C4", 0.05, 0.15})
      .Row({"C5", 0, 0.1})
      .Build();
}

// Thresholds at full marks 25: 21, 18, 12, 10.
Recordset Parameters() {
  // Values are percentages of full marks. At weight 25, 甲's 22 grades 优秀, the averages' 19 grade
  // 良好 and 乙's 16 grades 中等.
  return RecordsetBuilder({"parm_name", "parm_val"})
      .Row({"effassessa", 85})
      .Row({"effassessb", 70})
      .Row({"effassessc", 50})
      .Row({"effassessd", 40})
      .Build();
}

// Section code passed to the presentation calls. It is also expected after the method name in
// diagnostic messages, as in "AnalyseGroupRatio1 A1: ...".
const char kSection[] = "A1";
// Expected text of the ONEOFREPORT element that AnalyseGroupRatio1 writes. AnalyseGroupRatio2
// writes that element empty.
const char kIntroduction[] =
    "对集团各成员公司和其行业的财务比率和增长率等进行分析，以对整个集团的经济效益的分布做进一步的解剖。";

// Each test starts with a fresh report session and the default inputs. Tests change in_ before
// calling Analyse, and the Saved helpers read back what the session holds for the group section.
class GroupRatioAnalysisTest : public ::testing::Test {
 public:
  // weight is the full marks the scores are graded against. A weight of 0 leaves every score
  // ungraded (see ZeroFullMarksGradeNoScore).
  bool Analyse(GroupRatioMethod method = &CReportBusiness::AnalyseGroupRatio1,
               std::int16_t weight = 25) {
    return RunGroupRatio(session_, method, in_, weight);
  }
  std::vector<SectionElement> Saved() { return SavedGroupSection(session_); }
  // columns is the number of cells per table row: 7 for the two-ratio methods, 5 for
  // AnalyseGroupRatio2, which grades one ratio.
  std::vector<Cells> SavedRows(std::size_t columns = 7) { return SavedGroupRows(session_, columns); }
  std::string SavedNarrative() { return SavedGroupNarrative(session_); }

  ReportSession session_ = GroupReport();
  // The last field is the consolidated company's code. H then gets its own row and is left out of
  // the members and their averages.
  GroupRatioInput in_{Standards(), Members(), Scores(), GroupStandards(), Parameters(), "H"};
};

// Layout: each industry has a header, one row per member, a 平均值 row and its middle-tier standard.
// Then come the consolidated row, the average over all members and the group middle-tier standard.
// "-" marks a missing value; "×" marks a cell that is never filled.
const std::vector<Cells> kRows = {
    {"制造业", "", "", "", "", "", ""},
    {"┗━甲", "22.00", "优秀", "26.00%", "优秀", "22.00%", "中等"},
    {"┗━乙", "16.00", "中等", "-", "良好", "16.00%", "偏低"},
    {"平均值", "19.00", "良好", "20.50%", "优秀", "19.00%", "偏低"},
    {"行业平均标准值", "×", "×", "10.00%", "×", "20.00%", "×"},
    {"商业", "", "", "", "", "", ""},
    {"┗━丙", "-", "-", "5.00%", "偏低", "30.00%", "优秀"},
    {"平均值", "-", "-", "5.00%", "偏低", "30.00%", "优秀"},
    {"行业平均标准值", "×", "×", "8.00%", "×", "18.00%", "×"},
    {"集团合并报表(H)", "19.00", "良好", "12.00%", "中等", "20.00%", "中等"},
    {"集团内所有公司平均", "19.00", "良好", "15.33%", "良好", "22.67%", "中等"},
    {"行业平均标准值", "×", "×", "10.00%", "×", "20.00%", "×"},
};

// With one industry on each side, 制造业's rose average of 20.50% is highest and 商业's 5.00% lowest.
// For oppm3 the order flips: 19.00% against 30.00%. The industry and member counts come out as 1
// each, giving 50.00% and 33.33%.
const std::string kNarrative =
    "集团的财务效益状况总体评价为良好。"
    "其中集团内制造业评价为良好；从成员公司看，甲的财务效益状况得分最高，乙得分最低；"
    "财务效益状况优秀的成员公司有1个，占总数的33.33%，财务效益状况中等的成员公司有1个，占总数的33.33%。"
    "构成财务效益状况指标之一的净资产收益率集团平均值为15.33%，高于净资产收益率的行业平均标准值。"
    "其中，集团内的制造业的该比率平均值在集团内所有行业中是最高的，并且高于行业的平均标准值，"
    "而集团内的商业的该比率平均值为最低的，并且低于行业的平均标准值；"
    "该比率为优秀的集团内行业有1个，占总数的50.00%，该比率为偏低的集团内行业有1个，占总数的50.00%。"
    "从集团内各成员公司的该比率取值来看，甲公司以26.00%占有集团内第一的位置，丙公司的该比率却在集团居于末位。"
    " 该比率评价为优秀的成员公司有1个，占总数的33.33%，该比率评价为良好的成员公司有1个，占总数的33.33%，"
    "该比率评价为偏低的成员公司有1个，占总数的33.33%，"
    "构成财务效益状况指标之一的营业利润率集团平均值为22.67%，高于营业利润率的行业平均标准值。"
    "其中，集团内的商业的该比率平均值在集团内所有行业中是最高的，并且高于行业的平均标准值，"
    "而集团内的制造业的该比率平均值为最低的，并且低于行业的平均标准值；"
    "该比率为优秀的集团内行业有1个，占总数的50.00%，该比率为偏低的集团内行业有1个，占总数的50.00%。"
    "从集团内各成员公司的该比率取值来看，丙公司以30.00%占有集团内第一的位置，乙公司的该比率却在集团居于末位。"
    " 该比率评价为优秀的成员公司有1个，占总数的33.33%，该比率评价为中等的成员公司有1个，占总数的33.33%，"
    "该比率评价为偏低的成员公司有1个，占总数的33.33%。";

// Three non-row elements frame the table: the title first, then the introduction, and the
// narrative last.
TEST_F(GroupRatioAnalysisTest, WritesTheWholeSection) {
  ASSERT_TRUE(Analyse());
  std::vector<SectionElement> section = Saved();
  ASSERT_EQ(section.size(), 3u + kRows.size());
  EXPECT_EQ(section[0], TextElement("REPORTCONTENTTITLE", ""));
  EXPECT_EQ(section[1], TextElement("ONEOFREPORT", kIntroduction));
  EXPECT_EQ(section.back(), TextElement("THIRDOFREPORT", kNarrative));
  EXPECT_EQ(SavedRows(), kRows);
}

// 乙 has no return on equity; its tier coefficient grades it and names the
// tier whose standard stands in for it. One the host computed is matched as
// read; one that differs in its 15 digits names no tier, so 乙 is not graded
// and nothing stands in for it.
TEST(GroupRatioTierCoefficientTest, MatchedAsRead) {
  // Expected rows when 乙's coefficient names no tier. Its rose counts as zero but still divides:
  // 制造业 averages 0.26 / 2 = 13.00% and the group (0.26 + 0 + 0.05) / 3 = 10.33%. Both grade 中等.
  std::vector<Cells> without_tier = kRows;
  without_tier[2][4] = "";
  without_tier[3][3] = "13.00%";
  without_tier[3][4] = "中等";
  without_tier[10][3] = "10.33%";
  without_tier[10][4] = "中等";
  struct Case {
    Variant coefficient;
    const std::vector<Cells>& rows;
  };
  // 0.7 + 0.1 evaluates to 0.7999999999999999, and 0.8000000000000002 is one double step above
  // 0.8; both still name C2. 0.80000000000001 differs within 15 significant digits.
  for (const Case& c : {Case{0.8, kRows}, Case{0.7 + 0.1, kRows}, Case{0.8000000000000002, kRows},
                        Case{0.80000000000001, without_tier}}) {
    SCOPED_TRACE(CatText(c.coefficient));
    ReportSession session = GroupReport();
    GroupRatioInput in{Standards(), Members(c.coefficient), Scores(), GroupStandards(),
                       Parameters(), "H"};
    ASSERT_TRUE(RunGroupRatio(session, &CReportBusiness::AnalyseGroupRatio1, in));
    EXPECT_EQ(SavedGroupRows(session), c.rows);
    // Compares addresses, not contents, to pick out the cases that expect kRows. The narrative is
    // checked only for those cases.
    if (&c.rows == &kRows) {
      EXPECT_EQ(SavedGroupNarrative(session), kNarrative);
    }
  }
}

// Which members score highest and lowest, which member's ratio is first and
// last, and how an industry's average stands against its standard are
// decided on the values as read: binary noise ties, a real difference
// however small does not.
TEST(GroupRatioNarrativeTest, FiguresAreComparedAsRead) {
  struct Case {
    const char* name;
    Variant b_score;  // 甲 scores 22
    Variant c_rose;   // 甲's is 0.26; 丙 alone is 商业, whose middle tier is 0.08
    std::string clause;
  };
  // When all scores tie, the same members are both highest and lowest, so each tied clause lists
  // 甲、乙 in both places.
  const std::string kScoresTied = "从成员公司看，甲、乙的财务效益状况得分最高，甲、乙得分最低；";
  const std::string kRatiosTied =
      "从集团内各成员公司的该比率取值来看，甲公司以26.00%占有集团内第一的位置，"
      "甲公司的该比率却在集团居于末位。";
  const std::string kAtStandard = "而集团内的商业的该比率平均值为最低的，同时等于行业的平均标准值；";
  const Case cases[] = {
      {"equal scores", 22, 0.05, kScoresTied},
      {"score summed with noise", 22.000000000000004, 0.05, kScoresTied},
      {"score a hair higher", 22.00001, 0.05, "从成员公司看，乙的财务效益状况得分最高，甲得分最低；"},
      {"equal ratios", 16, 0.26, kRatiosTied},
      {"ratio summed with noise", 16, 0.0078 + 0.2522, kRatiosTied},  // 0.25999999999999995
      {"ratio a hair lower", 16, 0.2599,
       "从集团内各成员公司的该比率取值来看，甲公司以26.00%占有集团内第一的位置，"
       "丙公司的该比率却在集团居于末位。"},
      {"average at its standard", 16, 0.08, kAtStandard},
      {"average summed with noise", 16, 0.0032 + 0.0768, kAtStandard},  // 0.07999999999999999
      {"average a hair lower", 16, 0.0799, "而集团内的商业的该比率平均值为最低的，并且低于行业的平均标准值；"},
  };
  // Each case uses a fresh session and the default inputs except 乙's score and 丙's rose. It only
  // checks that its clause appears somewhere in the narrative.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportSession session = GroupReport();
    GroupRatioInput in{Standards(), Members(0.8, c.c_rose), Scores(c.b_score), GroupStandards(),
                       Parameters(), "H"};
    ASSERT_TRUE(RunGroupRatio(session, &CReportBusiness::AnalyseGroupRatio1, in));
    const std::string narrative = SavedGroupNarrative(session);
    EXPECT_NE(narrative.find(c.clause), std::string::npos) << narrative;
  }
}

// The analysis does not restore its recordsets. Each keeps the filter of the last industry, tier
// or company it looked up: I2 is the last industry and H the consolidated company. The parameters
// are left read to their end.
TEST_F(GroupRatioAnalysisTest, LeavesItsFiltersSet) {
  ASSERT_TRUE(Analyse());
  EXPECT_EQ(in_.standards.Filter(), "code='I2' and recordclass='C3'");
  EXPECT_EQ(in_.members.Filter(), "code='H' and recordclass='B'");
  EXPECT_EQ(in_.scores.Filter(), "code='H'");
  EXPECT_EQ(in_.group_standards.Filter(), "recordclass='c3'");
  EXPECT_TRUE(in_.parameters.Eof());
}

// A default Recordset() is closed. The group average row keeps its figures but loses its grades,
// and the group standard row has no figures at all.
TEST_F(GroupRatioAnalysisTest, ClosedGroupStandardsLeaveTheGroupUngraded) {
  in_.group_standards = Recordset();
  ASSERT_TRUE(Analyse());
  std::vector<Cells> rows = SavedRows();
  ASSERT_EQ(rows.size(), kRows.size());
  EXPECT_EQ(rows[10], (Cells{"集团内所有公司平均", "19.00", "良好", "15.33%", "-", "22.67%", "-"}));
  EXPECT_EQ(rows[11], (Cells{"行业平均标准值", "×", "×", "-", "×", "-", "×"}));
  // No standard to compare with: the sentence ends at the average.
  EXPECT_TRUE(ContainsInOrder(SavedNarrative(),
                              {"净资产收益率集团平均值为15.33%。其中，集团内的制造业"}));
}

// Group tiers that are open but lack c3 make the call fail rather than leave the group ungraded,
// and the failure writes nothing to the section.
TEST_F(GroupRatioAnalysisTest, OpenGroupStandardsWithoutAMiddleTierFail) {
  in_.group_standards = RecordsetBuilder({"recordclass", "rose", "oppm3"})
                         .Row({"C1", 0.2, 0.3})
                         .Row({"C2", 0.15, 0.25})
                         .Build();
  EXPECT_FALSE(Analyse());
  EXPECT_EQ(Saved().size(), 0u);
}

// With no code, H is listed under 制造业 after 乙 as 集团. This adds one row and pushes the group rows
// down by one, and H's score of 19 joins the averages.
TEST_F(GroupRatioAnalysisTest, WithoutConsolidatedCompanyEveryCompanyIsAMember) {
  in_.hb_code = "";
  ASSERT_TRUE(Analyse());
  std::vector<Cells> rows = SavedRows();
  ASSERT_EQ(rows.size(), kRows.size() + 1);
  EXPECT_EQ(rows[3], (Cells{"┗━集团", "19.00", "良好", "12.00%", "中等", "20.00%", "中等"}));
  EXPECT_EQ(rows[10], (Cells{"集团合并报表(无)", "-", "-", "-", "-", "-", "-"}));
  // (22 + 16 + 19) / 3 members with a score.
  EXPECT_EQ(rows[11][1], "19.00");
}

// The row label shows the code trimmed but with its case as given, while the lookup still finds
// H's score of 19.
TEST_F(GroupRatioAnalysisTest, ConsolidatedCodeIsTrimmedAndMatchedIgnoringCase) {
  in_.hb_code = " h ";
  ASSERT_TRUE(Analyse());
  std::vector<Cells> rows = SavedRows();
  ASSERT_EQ(rows.size(), kRows.size());
  EXPECT_EQ(rows[9][0], "集团合并报表(h)");
  EXPECT_EQ(rows[9][1], "19.00");
}

// Without full marks there is nothing to grade a score by: every score
// grade is "-", the averages' too, and the overall verdict is left out.
TEST_F(GroupRatioAnalysisTest, ZeroFullMarksGradeNoScore) {
  // Only the score grade cells change. Headers and "×" cells stay as they are, and the ratio
  // grades in kRows are untouched.
  ASSERT_TRUE(Analyse(&CReportBusiness::AnalyseGroupRatio1, 0));
  std::vector<Cells> expected = kRows;
  for (Cells& row : expected) {
    if (!row[2].empty() && row[2] != "×") row[2] = "-";
  }
  EXPECT_EQ(SavedRows(), expected);
  // The narrative loses the overall verdict, the industry verdict and the member grade counts.
  // Everything from the first 构成 onward is unchanged.
  EXPECT_EQ(SavedNarrative(), "其中集团内从成员公司看，甲的财务效益状况得分最高，乙得分最低；" +
                                  kNarrative.substr(kNarrative.find("构成")));
}

// AnalyseGroupRatio2 grades the single ratio tat. Standards exist only for I1 and members only for
// 甲, while the scores still come from the fixture.
TEST_F(GroupRatioAnalysisTest, AssetOperationHasFiveColumnsAndTurnoversInTimes) {
  in_.standards = RecordsetBuilder({"recordclass", "code", "class_name", "tat"})
                   .Row({"C1", "I1", "制造业", 2.0})
                   .Row({"C2", "I1", "制造业", 1.5})
                   .Row({"C3", "I1", "制造业", 1.0})
                   .Row({"C4", "I1", "制造业", 0.5})
                   .Row({"C5", "I1", "制造业", 0.2})
                   .Build();
  in_.members = RecordsetBuilder({"recordclass", "code", "stock_abbr", "industry_class", "tat"})
                 .Row({"b", "A", "甲", "I1", 1234.5})
                 .Row({"C", "A", "甲", "I1", 1})
                 .Build();
  in_.group_standards = Recordset();
  in_.hb_code = "";
  ASSERT_TRUE(Analyse(&CReportBusiness::AnalyseGroupRatio2));
  std::vector<SectionElement> section = Saved();
  // This method writes an empty introduction.
  EXPECT_EQ(section[1], TextElement("ONEOFREPORT", ""));
  // The score rows of B and H, companies the table does not list, count in
  // no average.
  EXPECT_EQ(SavedRows(5), (std::vector<Cells>{
                              {"制造业", "", "", "", ""},
                              {"┗━甲", "22.00", "优秀", "1,234.50", "优秀"},
                              {"平均值", "22.00", "优秀", "1,234.50", "优秀"},
                              {"行业平均标准值", "×", "×", "1.00", "×"},
                              {"集团合并报表(无)", "-", "-", "-", "-"},
                              {"集团内所有公司平均", "22.00", "优秀", "1,234.50", "-"},
                              {"行业平均标准值", "×", "×", "-", "×"},
                          }));
  // Turnovers are written with a thousands separator and no percent sign.
  EXPECT_TRUE(ContainsInOrder(section.back().text,
                              {"集团的资产营运状况总体评价为优秀。", "甲公司以1,234.50占有集团内第一"}));
}

// The debt ratio is lower-is-better: its averages are graded against all
// five ascending tiers (40%, 50%, 60%, 70%, 80%) in that one direction, as
// the members' coefficients are, and the member with the lowest ratio holds
// the first place. An average at or below the middle tier used to be
// "优秀", and the highest ratio first. The second ratio is higher-is-better.
TEST_F(GroupRatioAnalysisTest, DebtRatioIsLowerIsBetter) {
  // The coefficients grade each member; the ratios themselves make up the averages.
  struct Member {
    double tdr, tdr_coefficient, cfrtcl, cfrtcl_coefficient;
  };
  struct Case {
    const char* what;
    std::vector<Member> members;  // 甲, then 乙
    std::vector<Cells> rows;
    std::string narrative;
  };
  // Between the tiers: 甲's 30.00% and 乙's 60.00% average 45.00%, which lies between the 40% and
  // 50% tiers and grades 良好. At the middle tier: (0.62 + 0.58) / 2 = 60.00% grades 中等, and 乙 at
  // 58.00% takes first place as the lower ratio. The last case has a single member.
  const Case cases[] = {
      {"between the tiers",
       {{0.3, 1, 0.25, 0.8}, {0.6, 0.6, 0.05, 0.4}},
       {{"制造业", "", "", "", "", "", ""},
        {"┗━甲", "20.00", "良好", "30.00%", "优秀", "25.00%", "良好"},
        {"┗━乙", "15.00", "中等", "60.00%", "中等", "5.00%", "偏低"},
        {"平均值", "17.50", "中等", "45.00%", "良好", "15.00%", "中等"},
        {"行业平均标准值", "×", "×", "60.00%", "×", "10.00%", "×"},
        {"集团合并报表(无)", "-", "-", "-", "-", "-", "-"},
        {"集团内所有公司平均", "17.50", "中等", "45.00%", "良好", "15.00%", "中等"},
        {"行业平均标准值", "×", "×", "60.00%", "×", "10.00%", "×"}},
       "集团的偿债能力状况总体评价为中等。其中集团内制造业评价为中等；从成员公司看，甲的偿债能力状"
       "况得分最高，乙得分最低；偿债能力状况良好的成员公司有1个，占总数的50.00%，偿债能力状况中等"
       "的成员公司有1个，占总数的50.00%。构成偿债能力状况指标之一的资产负债率集团平均值为45.00%，"
       "低于资产负债率的行业平均标准值。其中，集团内的制造业的该比率平均值在集团内所有行业中是最高"
       "的，但是低于行业的平均标准值，而集团内的制造业的该比率平均值为最低的，并且低于行业的平均标"
       "准值；该比率为良好的集团内行业有1个，占总数的100.00%。从集团内各成员公司的该比率取值来看，"
       "甲公司以30.00%占有集团内第一的位置，乙公司的该比率却在集团居于末位。 该比率评价为优秀的成"
       "员公司有1个，占总数的50.00%，该比率评价为中等的成员公司有1个，占总数的50.00%，构成偿债能力"
       "状况指标之一的现金流动负债比率集团平均值为15.00%，高于现金流动负债比率的行业平均标准值。其"
       "中，集团内的制造业的该比率平均值在集团内所有行业中是最高的，并且高于行业的平均标准值，而集"
       "团内的制造业的该比率平均值为最低的，但是高于行业的平均标准值；该比率为中等的集团内行业有1"
       "个，占总数的100.00%。从集团内各成员公司的该比率取值来看，甲公司以25.00%占有集团内第一的位"
       "置，乙公司的该比率却在集团居于末位。该比率评价为良好的成员公司有1个，占总数的50.00%，该比"
       "率评价为偏低的成员公司有1个，占总数的50.00%。"},
      {"at the middle tier, the highest ratio listed first",
       {{0.62, 0.4, 0.05, 0.4}, {0.58, 0.6, 0.25, 0.8}},
       {{"制造业", "", "", "", "", "", ""},
        {"┗━甲", "20.00", "良好", "62.00%", "偏低", "5.00%", "偏低"},
        {"┗━乙", "15.00", "中等", "58.00%", "中等", "25.00%", "良好"},
        {"平均值", "17.50", "中等", "60.00%", "中等", "15.00%", "中等"},
        {"行业平均标准值", "×", "×", "60.00%", "×", "10.00%", "×"},
        {"集团合并报表(无)", "-", "-", "-", "-", "-", "-"},
        {"集团内所有公司平均", "17.50", "中等", "60.00%", "中等", "15.00%", "中等"},
        {"行业平均标准值", "×", "×", "60.00%", "×", "10.00%", "×"}},
       "集团的偿债能力状况总体评价为中等。其中集团内制造业评价为中等；从成员公司看，甲的偿债能力状"
       "况得分最高，乙得分最低；偿债能力状况良好的成员公司有1个，占总数的50.00%，偿债能力状况中等"
       "的成员公司有1个，占总数的50.00%。构成偿债能力状况指标之一的资产负债率集团平均值为60.00%，"
       "等于资产负债率的行业平均标准值。其中，集团内的制造业的该比率平均值在集团内所有行业中是最高"
       "的，同时等于行业的平均标准值，而集团内的制造业的该比率平均值为最低的，同时等于行业的平均标"
       "准值；该比率为中等的集团内行业有1个，占总数的100.00%。从集团内各成员公司的该比率取值来看，"
       "乙公司以58.00%占有集团内第一的位置，甲公司的该比率却在集团居于末位。该比率评价为中等的成员"
       "公司有1个，占总数的50.00%，该比率评价为偏低的成员公司有1个，占总数的50.00%，构成偿债能力状"
       "况指标之一的现金流动负债比率集团平均值为15.00%，高于现金流动负债比率的行业平均标准值。其中，"
       "集团内的制造业的该比率平均值在集团内所有行业中是最高的，并且高于行业的平均标准值，而集团内"
       "的制造业的该比率平均值为最低的，但是高于行业的平均标准值；该比率为中等的集团内行业有1个，"
       "占总数的100.00%。从集团内各成员公司的该比率取值来看，乙公司以25.00%占有集团内第一的位置，"
       "甲公司的该比率却在集团居于末位。该比率评价为良好的成员公司有1个，占总数的50.00%，该比率评"
       "价为偏低的成员公司有1个，占总数的50.00%。"},
      {"at or below the best tier, one member: as before",
       {{0.35, 1, 0.25, 0.8}},
       {{"制造业", "", "", "", "", "", ""},
        {"┗━甲", "20.00", "良好", "35.00%", "优秀", "25.00%", "良好"},
        {"平均值", "20.00", "良好", "35.00%", "优秀", "25.00%", "良好"},
        {"行业平均标准值", "×", "×", "60.00%", "×", "10.00%", "×"},
        {"集团合并报表(无)", "-", "-", "-", "-", "-", "-"},
        {"集团内所有公司平均", "20.00", "良好", "35.00%", "优秀", "25.00%", "良好"},
        {"行业平均标准值", "×", "×", "60.00%", "×", "10.00%", "×"}},
       "集团的偿债能力状况总体评价为良好。其中集团内制造业评价为良好；从成员公司看，甲的偿债能力状"
       "况得分最高，甲得分最低；偿债能力状况良好的成员公司有1个，占总数的100.00%。构成偿债能力状况"
       "指标之一的资产负债率集团平均值为35.00%，低于资产负债率的行业平均标准值。其中，集团内的制造"
       "业的该比率平均值在集团内所有行业中是最高的，但是低于行业的平均标准值，而集团内的制造业的该"
       "比率平均值为最低的，并且低于行业的平均标准值；该比率为优秀的集团内行业有1个，占总数的100.0"
       "0%。从集团内各成员公司的该比率取值来看，甲公司以35.00%占有集团内第一的位置，甲公司的该比率"
       "却在集团居于末位。 该比率评价为优秀的成员公司有1个，占总数的100.00%，构成偿债能力状况指标"
       "之一的现金流动负债比率集团平均值为25.00%，高于现金流动负债比率的行业平均标准值。其中，集团"
       "内的制造业的该比率平均值在集团内所有行业中是最高的，并且高于行业的平均标准值，而集团内的制"
       "造业的该比率平均值为最低的，但是高于行业的平均标准值；该比率为良好的集团内行业有1个，占总"
       "数的100.00%。从集团内各成员公司的该比率取值来看，甲公司以25.00%占有集团内第一的位置，甲公"
       "司的该比率却在集团居于末位。该比率评价为良好的成员公司有1个，占总数的100.00%。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordsetBuilder standards({"recordclass", "code", "class_name", "tdr", "cfrtcl"});
    RecordsetBuilder group_standards({"recordclass", "tdr", "cfrtcl"});
    // tdr tiers rise from best to worst while cfrtcl tiers fall, so the middle tiers are 60.00%
    // and 10.00%. The group tiers repeat these values under lowercase codes.
    const double tiers[5][2] = {{0.4, 0.3}, {0.5, 0.2}, {0.6, 0.1}, {0.7, 0.05}, {0.8, 0}};
    for (int t = 0; t < 5; ++t) {
      standards.Row({"C" + std::to_string(t + 1), "I1", "制造业", tiers[t][0], tiers[t][1]});
      group_standards.Row({"c" + std::to_string(t + 1), tiers[t][0], tiers[t][1]});
    }
    RecordsetBuilder members({"recordclass", "code", "stock_abbr", "industry_class", "tdr", "cfrtcl"});
    // AnalyseGroupRatio3 reads total_c. 甲 scores 20 and 乙 15, so the averages are 17.50.
    RecordsetBuilder scores({"code", "industry_class", "total_c"});
    const char* const codes[] = {"A", "B"};
    const char* const names[] = {"甲", "乙"};
    const double score_of[] = {20, 15};
    for (std::size_t m = 0; m < c.members.size(); ++m) {
      const Member& member = c.members[m];
      members.Row({"b", codes[m], names[m], "I1", member.tdr, member.cfrtcl});
      members.Row({"C", codes[m], names[m], "I1", member.tdr_coefficient,
                   member.cfrtcl_coefficient});
      scores.Row({codes[m], "I1", score_of[m]});
    }
    in_.standards = standards.Build();
    in_.group_standards = group_standards.Build();
    in_.members = members.Build();
    in_.scores = scores.Build();
    in_.hb_code = "";
    ReportSession session = GroupReport();
    // Each case builds its own session, so no case sees another's written section.
    ASSERT_TRUE(RunGroupRatio(session, &CReportBusiness::AnalyseGroupRatio3, in_));
    EXPECT_EQ(SavedGroupRows(session), c.rows);
    EXPECT_EQ(SavedGroupNarrative(session), c.narrative);
  }
}

// A standards recordset with columns but no rows makes the call fail, yet the parameters are still
// read to their end. Members with only a 'C' row and no 'b' row also fail and write nothing.
TEST_F(GroupRatioAnalysisTest, EmptyInputWritesNothing) {
  in_.standards = RecordsetBuilder({"recordclass", "code", "class_name", "rose", "oppm3"}).Build();
  EXPECT_FALSE(Analyse());
  EXPECT_TRUE(in_.parameters.Eof());
  in_.standards = Standards();
  in_.members = RecordsetBuilder({"recordclass", "code", "stock_abbr", "industry_class", "rose",
                               "oppm3"})
                 .Row({"C", "A", "甲", "I1", 1, 1})
                 .Build();
  EXPECT_FALSE(Analyse());
  EXPECT_EQ(Saved().size(), 0u);
}

// Inputs that do not fit together are refused whole rather than written
// with misplaced rows.
TEST_F(GroupRatioAnalysisTest, InconsistentInputWritesNothing) {
  struct Case {
    const char* what;
    std::function<void(GroupRatioAnalysisTest&)> spoil;
  };
  // I9 has no standards rows. The second case scores only A and H, leaving B and C without a score
  // row. The third leaves 甲's rose null with no 'C' row for A to stand in.
  const Case cases[] = {
      {"member of an unlisted industry",
       [](GroupRatioAnalysisTest& t) {
         t.in_.standards = RecordsetBuilder({"recordclass", "code", "class_name", "rose", "oppm3"})
                            .Row({"C1", "I1", "制造业", 0.2, 0.3})
                            .Row({"C2", "I1", "制造业", 0.15, 0.25})
                            .Row({"C3", "I1", "制造业", 0.1, 0.2})
                            .Row({"C4", "I1", "制造业", 0.05, 0.15})
                            .Row({"C5", "I1", "制造业", 0, 0.1})
                            .Build();
         t.in_.members = RecordsetBuilder(
                          {"recordclass", "code", "stock_abbr", "industry_class", "rose", "oppm3"})
                          .Row({"b", "A", "甲", "I1", 0.26, 0.22})
                          .Row({"C", "A", "甲", "I1", 1, 0.6})
                          .Row({"b", "X", "戊", "I9", 0.1, 0.1})
                          .Row({"C", "X", "戊", "I9", 1, 1})
                          .Build();
         t.in_.hb_code = "";
       }},
      {"member without a score row",
       [](GroupRatioAnalysisTest& t) {
         t.in_.scores = RecordsetBuilder({"code", "industry_class", "total_a"})
                         .Row({"A", "I1", 22})
                         .Row({"H", "I1", 19})
                         .Build();
       }},
      {"missing ratio without a coefficient row",
       [](GroupRatioAnalysisTest& t) {
         t.in_.members = RecordsetBuilder(
                          {"recordclass", "code", "stock_abbr", "industry_class", "rose", "oppm3"})
                          .Row({"b", "A", "甲", "I1", kNull, 0.22})
                          .Row({"b", "C", "丙", "I2", 0.05, 0.3})
                          .Row({"C", "C", "丙", "I2", 0.4, 1})
                          .Build();
         t.in_.hb_code = "";
       }},
  };
  // The inputs every spoil may touch are reset first, so no case's spoil carries into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    in_.standards = Standards();
    in_.members = Members();
    in_.scores = Scores();
    in_.hb_code = "H";
    c.spoil(*this);
    EXPECT_FALSE(Analyse());
  }
  // Checked once, after all cases: none of the failed calls left anything in the section.
  EXPECT_EQ(Saved().size(), 0u);
}

// A company's score and coefficient rows are those a filter on its code
// finds: its code ignoring ASCII case and trailing blanks, the first of
// several rows.
TEST_F(GroupRatioAnalysisTest, FindsEachCompanysRowsAsAFilterOnItsCode) {
  // 'a  ' matches A despite its case and trailing blanks. It is also the first 'C' row for A, so 甲
  // is graded by 1 and 0.6, not by the later 0.2 row. ' C' has a leading blank and does not match,
  // so 丙 uses the row after it.
  in_.members = RecordsetBuilder(
                    {"recordclass", "code", "stock_abbr", "industry_class", "rose", "oppm3"})
                    .Row({"b", "A", "甲", "I1", 0.26, 0.22})
                    .Row({"C", "a  ", "甲", "I1", 1, 0.6})
                    .Row({"b", "B", " 乙 ", "I1", kNull, 0.16})
                    .Row({"C", "b", "乙", "I1", 0.8, 0.4})
                    .Row({"C", "A", "甲", "I1", 0.2, 0.2})
                    .Row({"b", "C", "丙", "I2", 0.05, 0.3})
                    .Row({"C", " C", "丙", "I2", 1, 1})
                    .Row({"C", "C", "丙", "I2", 0.4, 1})
                    .Row({"b", "H", "集团", "I1", 0.12, 0.2})
                    .Row({"C", "H", "集团", "I1", 0.6, 0.6})
                    .Build();
  // The null-code row matches no company. 'a ' gives 甲 its 22, and 'h' comes before 'H', so the
  // consolidated company scores 19 rather than 5.
  in_.scores = RecordsetBuilder({"code", "industry_class", "total_a"})
                   .Row({kNull, "I1", 1})
                   .Row({"a ", "I1", 22})
                   .Row({"B", "I1", 16})
                   .Row({"C", "I2", kNull})
                   .Row({"h", "I1", 19})
                   .Row({"H", "I1", 5})
                   .Build();
  ASSERT_TRUE(Analyse());
  EXPECT_EQ(SavedRows(), kRows);
  EXPECT_EQ(SavedNarrative(), kNarrative);
  // The filter uses the code given, H, not the 'h' of the row that matched.
  EXPECT_EQ(in_.scores.Filter(), "code='H'");
}

// A company without a score row or a coefficient row fails the section,
// naming the company and the row it lacks.
TEST_F(GroupRatioAnalysisTest, ACompanyWithoutItsRowFailsNamingTheCompany) {
  struct Case {
    const char* reason;
    std::function<void(GroupRatioAnalysisTest&)> spoil;
  };
  // The second case gives 丙 a rose and still fails: the coefficient row is required even when no
  // ratio is missing.
  const Case cases[] = {
      {"member code 'B' of RstRatioRank has no row in RstEF (invalid argument)",
       [](GroupRatioAnalysisTest& t) {
         t.in_.scores = RecordsetBuilder({"code", "industry_class", "total_a"})
                            .Row({"A", "I1", 22})
                            .Row({"C", "I2", 10})
                            .Row({"H", "I1", 19})
                            .Build();
       }},
      {"member code 'C' of RstRatioRank has no \"C\" row in RstRatioRank (invalid argument)",
       [](GroupRatioAnalysisTest& t) {
         t.in_.members = RecordsetBuilder(
                             {"recordclass", "code", "stock_abbr", "industry_class", "rose", "oppm3"})
                             .Row({"b", "A", "甲", "I1", 0.26, 0.22})
                             .Row({"C", "A", "甲", "I1", 1, 0.6})
                             .Row({"b", "C", "丙", "I2", 0.05, 0.3})
                             .Build();
         t.in_.hb_code = "";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    in_.members = Members();
    in_.scores = Scores();
    in_.hb_code = "H";
    c.spoil(*this);
    // Captures only this call's messages. Each case expects exactly one message, prefixed with the
    // method name and section code.
    CapturedDiagnostics diagnostics;
    EXPECT_FALSE(Analyse());
    EXPECT_EQ(diagnostics.messages(),
              std::vector<std::string>{std::string("AnalyseGroupRatio1 A1: ") + c.reason});
  }
  EXPECT_EQ(Saved().size(), 0u);
}

// The presentation is added after the data: UseStyleBuilder, then AnalyseGroupRatioXSL1 for the
// section, then Save before Render.
TEST_F(GroupRatioAnalysisTest, RendersWithItsPresentation) {
  ASSERT_TRUE(Analyse());
  session_.UseStyleBuilder();
  ASSERT_TRUE(session_.business().AnalyseGroupRatioXSL1(kSection));
  session_.Save();
  EXPECT_TRUE(ContainsInOrder(
      session_.Render(),
      {kIntroduction, "从财务效益状况方面分析集团情况",
       "<TD>公司/行业</TD><TD>财务效益状况得分</TD><TD>评级</TD><TD>净资产收益率</TD>"
       "<TD>评价</TD><TD>营业利润率</TD><TD>评价</TD>",
       "<TD>┗━甲</TD><TD>22.00</TD><TD>优秀</TD><TD>26.00%</TD><TD>优秀</TD><TD>22.00%</TD>"
       "<TD>中等</TD>",
       "<TD>集团内所有公司平均</TD><TD>19.00</TD>", "集团的财务效益状况总体评价为良好。"}));
}

// No analysis runs here; only the presentations are checked. XSL3 on an unknown division still
// returns true, and the A1 division carries XSL2's headings up to 评价4, with no 值5. A
// CReportBusiness without a style builder returns false.
TEST_F(GroupRatioAnalysisTest, PresentationsNameTheirAspect) {
  session_.UseStyleBuilder();
  ASSERT_TRUE(session_.business().AnalyseGroupRatioXSL2(kSection));
  ASSERT_TRUE(session_.business().AnalyseGroupRatioXSL3("A9"));  // no such division
  session_.Save();
  EXPECT_TRUE(ContainsInOrder(session_.SavedDivision(kSection),
                              {"从资产营运状况方面分析集团情况", "资产营运状况得分",
                               "总资产周转率(次)", "评价4"}));
  EXPECT_EQ(session_.SavedDivision(kSection).find("值5"), std::string::npos);
  CReportBusiness without_builder;
  EXPECT_FALSE(without_builder.AnalyseGroupRatioXSL4(kSection));
}

// Thousands of members in hundreds of industries: every member and industry
// gets its row, in place, with no limit on the counts. The rows go to the
// document as they are made; a call that fails thousands of rows into the
// table takes them back, and the section stays as the earlier call wrote it.
TEST_F(GroupRatioAnalysisTest, LargeGroupFillsEveryRowOrNone) {
  // 150 industries of 20 members each. Every third member (m % 3 == 0) lacks rose, and its 0.6
  // coefficient names the tier that stands in for it.
  const int kIndustries = 150;
  const int kPerIndustry = 20;
  RecordsetBuilder standards({"recordclass", "code", "class_name", "rose", "oppm3"});
  RecordsetBuilder members({"recordclass", "code", "stock_abbr", "industry_class", "rose", "oppm3"});
  RecordsetBuilder scores({"code", "industry_class", "total_a"});
  for (int i = 0; i < kIndustries; ++i) {
    std::string industry = "I" + std::to_string(i);
    for (int t = 1; t <= 5; ++t) {
      // For both ratios, tiers C1 to C5 hold 0.25 down to 0.05 in steps of 0.05.
      standards.Row({"C" + std::to_string(t), industry, "行业" + std::to_string(i),
                     0.3 - 0.05 * t, 0.3 - 0.05 * t});
    }
    for (int m = 0; m < kPerIndustry; ++m) {
      std::string code = industry + "-" + std::to_string(m);
      members.Row({"b", code, "公司" + code, industry, m % 3 == 0 ? kNull : Variant(0.1), 0.1});
      members.Row({"C", code, "公司" + code, industry, 0.6, 0.6});
      scores.Row({code, industry, 15});
    }
  }
  in_.standards = standards.Build();
  in_.members = members.Build();
  in_.hb_code = "";
  in_.scores = scores.Build();
  ASSERT_TRUE(Analyse());
  // Each industry takes 23 rows: a header, 20 members, an average and a standard. Three group rows
  // follow, so 150 × 23 + 3 = 3453.
  EXPECT_EQ(SavedRows().size(), static_cast<std::size_t>(kIndustries * (kPerIndustry + 3) + 3));
  const std::vector<SectionElement> written = Saved();

  // The last member has no score row: its own row fails.
  RecordsetBuilder scores_but_last({"code", "industry_class", "total_a"});
  // Rebuilds every score row except index 2999, the member I149-19.
  for (int i = 0; i < kIndustries * kPerIndustry - 1; ++i) {
    std::string code = "I" + std::to_string(i / kPerIndustry) + "-" + std::to_string(i % kPerIndustry);
    scores_but_last.Row({code, "I" + std::to_string(i / kPerIndustry), 15});
  }
  in_.scores = scores_but_last.Build();
  CapturedDiagnostics diagnostics;
  EXPECT_FALSE(Analyse());
  EXPECT_EQ(diagnostics.messages().size(), 1u);
  // The failed call leaves the section exactly as the successful call saved it.
  EXPECT_EQ(Saved(), written);
}

}  // namespace
}  // namespace qvr
