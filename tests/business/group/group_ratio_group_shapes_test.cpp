// The group ratio distribution on groups shaped as real groups are: the
// parent alone in its own industry, blank-padded codes, tier rows that are
// absent or hold no value, aspects without full marks, and inputs whose
// faults cancel out in the row count.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "business/group/group_ratio_session.h"
#include "qvr/report_business.h"
#include "support/captured_diagnostics.h"
#include "support/recordset_builder.h"
#include "support/report_session.h"

namespace qvr {
namespace {

using test_support::Cells;
using test_support::GroupRatioInput;
using test_support::GroupRatioMethod;
using test_support::GroupReport;
using test_support::kNull;
using test_support::RecordsetBuilder;
using test_support::ReportSession;
using test_support::RunGroupRatio;
using test_support::SavedGroupNarrative;
using test_support::SavedGroupRows;
using test_support::SavedGroupSection;
using test_support::SectionElement;

// Every ratio field of the four aspects; a row holds one value in all of
// them, so one group serves every method.
const std::vector<std::string> kRatioFields = {"rose", "oppm3", "tat", "tdr",
                                               "cfrtcl", "sga1", "PgA3"};

std::vector<std::string> WithRatioFields(std::vector<std::string> fields) {
  fields.insert(fields.end(), kRatioFields.begin(), kRatioFields.end());
  return fields;
}

std::vector<Variant> WithRatios(std::vector<Variant> values, const Variant& ratio) {
  values.insert(values.end(), kRatioFields.size(), ratio);
  return values;
}

class GroupShape {
 public:
  // Tiers C1 (best) to C5: 20%, 15%, 10%, 5%, 0%.
  GroupShape& Industry(const std::string& code, const std::string& name) {
    const double kTiers[5] = {0.2, 0.15, 0.1, 0.05, 0};
    for (int t = 0; t < 5; ++t) Tier("C" + std::to_string(t + 1), code, name, kTiers[t]);
    return *this;
  }
  GroupShape& Tier(const std::string& record_class, const std::string& code,
                   const std::string& name, const Variant& value) {
    standards_.Row(WithRatios({record_class, code, name}, value));
    return *this;
  }
  // A company's "b" row, "C" row and score row.
  GroupShape& Company(const std::string& code, const std::string& name,
                      const std::string& industry, const Variant& score, const Variant& ratio,
                      const Variant& coefficient) {
    return Member(code, name, industry, ratio, coefficient).Score(code, industry, score);
  }
  // A company's "b" and "C" rows alone.
  GroupShape& Member(const Variant& code, const std::string& name, const Variant& industry,
                     const Variant& ratio, const Variant& coefficient) {
    return Ratios(code, name, industry, ratio).Coefficients(code, name, industry, coefficient);
  }
  // A "b" row alone.
  GroupShape& Ratios(const Variant& code, const std::string& name, const Variant& industry,
                     const Variant& ratio) {
    members_.Row(WithRatios({"b", code, name, industry}, ratio));
    return *this;
  }
  // A "C" row alone.
  GroupShape& Coefficients(const Variant& code, const std::string& name, const Variant& industry,
                           const Variant& coefficient) {
    members_.Row(WithRatios({"C", code, name, industry}, coefficient));
    return *this;
  }
  // A score row alone, in every aspect.
  GroupShape& Score(const Variant& code, const Variant& industry, const Variant& score) {
    scores_.Row({code, industry, score, score, score, score});
    return *this;
  }
  GroupRatioInput Input(const std::string& hb_code,
                        Recordset group_standards = Recordset()) const {
    return {standards_.Build(),
            members_.Build(),
            scores_.Build(),
            std::move(group_standards),
            RecordsetBuilder({"parm_name", "parm_val"})
                .Row({"effassessa", 85})
                .Row({"effassessb", 70})
                .Row({"effassessc", 50})
                .Row({"effassessd", 40})
                .Build(),
            hb_code};
  }

 private:
  RecordsetBuilder standards_{WithRatioFields({"recordclass", "code", "class_name"})};
  RecordsetBuilder members_{WithRatioFields({"recordclass", "code", "stock_abbr", "industry_class"})};
  RecordsetBuilder scores_{{"code", "industry_class", "total_a", "total_b", "total_c", "total_d"}};
};

// Tiers of the consolidated company's industry, for the group rows: C1 (best)
// `best`, each lower tier 5 points below.
Recordset GroupTiers(double best = 0.2, const std::vector<int>& tiers = {1, 2, 3, 4, 5}) {
  RecordsetBuilder builder(WithRatioFields({"recordclass"}));
  for (int t : tiers) builder.Row(WithRatios({"c" + std::to_string(t)}, best - 0.05 * (t - 1)));
  return builder.Build();
}

// The same five tiers, C1 to C5, for an industry and for the group.
using FiveTiers = std::array<double, 5>;

void AddIndustryTiers(GroupShape& shape, const std::string& code, const std::string& name,
                      const FiveTiers& tiers) {
  for (int t = 0; t < 5; ++t) shape.Tier("C" + std::to_string(t + 1), code, name, tiers[t]);
}

Recordset GroupTiersOf(const FiveTiers& tiers) {
  RecordsetBuilder builder(WithRatioFields({"recordclass"}));
  for (int t = 0; t < 5; ++t) builder.Row(WithRatios({"C" + std::to_string(t + 1)}, tiers[t]));
  return builder.Build();
}

// The narrative of AnalyseGroupRatio1 on a group whose two ratios hold the
// same values: the sentences on the score, those on each ratio (named), and
// the closing "。" in place of the last "，".
std::string NarrativeOfEqualRatios(const std::string& score_sentences,
                                   std::string (*ratio_sentences)(const std::string& ratio)) {
  std::string narrative =
      score_sentences + ratio_sentences("净资产收益率") + ratio_sentences("营业利润率");
  return narrative.replace(narrative.size() - std::string("，").size(), std::string::npos, "。");
}

// The score sentences of 制造业 with members 甲 (22, "优秀") and 乙 (16, "中等").
const char kScoresOfAAndB[] =
    "集团的财务效益状况总体评价为良好。其中集团内制造业评价为良好；从成员公司看，甲的财务效益"
    "状况得分最高，乙得分最低；财务效益状况优秀的成员公司有1个，占总数的50.00%，财务效益状况"
    "中等的成员公司有1个，占总数的50.00%。";

const GroupRatioMethod kMethods[] = {
    &CReportBusiness::AnalyseGroupRatio1, &CReportBusiness::AnalyseGroupRatio2,
    &CReportBusiness::AnalyseGroupRatio3, &CReportBusiness::AnalyseGroupRatio4};

// Three industries by the row count, the third short of two tier rows, and
// a member of an industry that is not listed: the two faults cancel out in
// the number of rows (18), but the member list keeps an empty slot that
// would act as a nameless member scoring 0.
TEST(GroupRatioGroupShapesTest, FaultsThatCancelOutInTheRowCountWriteNothing) {
  GroupShape shape;
  shape.Industry("I1", "制造业").Industry("I2", "商业");
  shape.Tier("C1", "I3", "建筑业", 0.2).Tier("C2", "I3", "建筑业", 0.15).Tier("C3", "I3", "建筑业", 0.1);
  shape.Company("A", "甲", "I1", 22, 0.16, 0.8)
      .Company("B", "乙", "I1", 16, 0.12, 0.6)
      .Company("C", "丙", "I2", 12, 0.06, 0.4)
      .Company("D", "丁", "I3", 20, 0.18, 0.8)
      .Company("E", "戊", "I3", 18, 0.11, 0.6)
      .Company("F", "己", "I3", 10, 0.02, 0.2)
      .Company("X", "庚", "I9", 19, 0.1, 0.6);
  ReportSession session = GroupReport();
  for (GroupRatioMethod method : kMethods) {
    GroupRatioInput in = shape.Input("");
    EXPECT_FALSE(RunGroupRatio(session, method, in));
  }
  EXPECT_TRUE(SavedGroupSection(session).empty());
}

// The parent often stands alone in its own industry: that industry has no
// member to average, so its averages are "-" and the narratives pass it
// over; the section is written.
TEST(GroupRatioGroupShapesTest, IndustryOfTheConsolidatedCompanyAloneHasNoAverages) {
  GroupShape shape;
  shape.Industry("I1", "制造业").Industry("I2", "投资控股");
  shape.Company("A", "甲", "I1", 22, 0.16, 0.8)
      .Company("B", "乙", "I1", 16, 0.12, 0.6)
      .Company("H", "集团", "I2", 19, 0.09, 0.4);
  GroupRatioInput in = shape.Input("H", GroupTiers());
  ReportSession session = GroupReport();
  ASSERT_TRUE(RunGroupRatio(session, &CReportBusiness::AnalyseGroupRatio1, in));
  EXPECT_EQ(SavedGroupRows(session),
            (std::vector<Cells>{
                {"制造业", "", "", "", "", "", ""},
                {"┗━甲", "22.00", "优秀", "16.00%", "良好", "16.00%", "良好"},
                {"┗━乙", "16.00", "中等", "12.00%", "中等", "12.00%", "中等"},
                {"平均值", "19.00", "良好", "14.00%", "中等", "14.00%", "中等"},
                {"行业平均标准值", "×", "×", "10.00%", "×", "10.00%", "×"},
                {"投资控股", "", "", "", "", "", ""},
                {"平均值", "-", "-", "-", "-", "-", "-"},
                {"行业平均标准值", "×", "×", "10.00%", "×", "10.00%", "×"},
                {"集团合并报表(H)", "19.00", "良好", "9.00%", "偏低", "9.00%", "偏低"},
                {"集团内所有公司平均", "19.00", "良好", "14.00%", "中等", "14.00%", "中等"},
                {"行业平均标准值", "×", "×", "10.00%", "×", "10.00%", "×"},
            }));
  auto ratio_sentences = [](const std::string& ratio) {
    return "构成财务效益状况指标之一的" + ratio + "集团平均值为14.00%，高于" + ratio +
           "的行业平均标准值。其中，集团内的制造业的该比率平均值在集团内所有行业中是最高的，"
           "并且高于行业的平均标准值，而集团内的制造业的该比率平均值为最低的，但是高于行业的平均"
           "标准值；该比率为中等的集团内行业有1个，占总数的50.00%。从集团内各成员公司的该比率取"
           "值来看，甲公司以16.00%占有集团内第一的位置，乙公司的该比率却在集团居于末位。该比率评"
           "价为良好的成员公司有1个，占总数的50.00%，该比率评价为中等的成员公司有1个，占总数的"
           "50.00%，";
  };
  std::string narrative = NarrativeOfEqualRatios(
      kScoresOfAAndB,
      ratio_sentences);
  EXPECT_EQ(SavedGroupNarrative(session), narrative);
}

// An industry whose middle tier is given as the missing mark "-" shows "-"
// as its standard and is not graded; its sentences compare it with nothing,
// and the section is written whole.
TEST(GroupRatioGroupShapesTest, MiddleTierGivenAsMissingIsComparedWithNothing) {
  GroupShape shape;
  shape.Tier("C1", "I1", "制造业", 0.2).Tier("C2", "I1", "制造业", 0.15);
  shape.Tier("C3", "I1", "制造业", "-").Tier("C4", "I1", "制造业", 0.05);
  shape.Tier("C5", "I1", "制造业", 0);
  shape.Company("A", "甲", "I1", 22, 0.16, 0.8).Company("B", "乙", "I1", 16, 0.12, 0.6);
  GroupRatioInput in = shape.Input("");
  ReportSession session = GroupReport();
  ASSERT_TRUE(RunGroupRatio(session, &CReportBusiness::AnalyseGroupRatio1, in));
  EXPECT_EQ(SavedGroupRows(session),
            (std::vector<Cells>{
                {"制造业", "", "", "", "", "", ""},
                {"┗━甲", "22.00", "优秀", "16.00%", "良好", "16.00%", "良好"},
                {"┗━乙", "16.00", "中等", "12.00%", "中等", "12.00%", "中等"},
                {"平均值", "19.00", "良好", "14.00%", "-", "14.00%", "-"},
                {"行业平均标准值", "×", "×", "-", "×", "-", "×"},
                {"集团合并报表(无)", "-", "-", "-", "-", "-", "-"},
                {"集团内所有公司平均", "19.00", "良好", "14.00%", "-", "14.00%", "-"},
                {"行业平均标准值", "×", "×", "-", "×", "-", "×"},
            }));
  auto ratio_sentences = [](const std::string& ratio) {
    return "构成财务效益状况指标之一的" + ratio + "集团平均值为14.00%。其中，集团内的制造业的该"
           "比率平均值在集团内所有行业中是最高的，而集团内的制造业的该比率平均值为最低的；从集团"
           "内各成员公司的该比率取值来看，甲公司以16.00%占有集团内第一的位置，乙公司的该比率却在"
           "集团居于末位。该比率评价为良好的成员公司有1个，占总数的50.00%，该比率评价为中等的成员"
           "公司有1个，占总数的50.00%，";
  };
  std::string narrative = NarrativeOfEqualRatios(
      kScoresOfAAndB,
      ratio_sentences);
  EXPECT_EQ(SavedGroupNarrative(session), narrative);
}

// A member's missing ratio enters the averages as the standard of its own
// tier, and as 0 where that standard is missing too. Given as the missing
// mark "-", in the ratio, the coefficient or the standard, it gives exactly
// the section that Null gives.
TEST(GroupRatioGroupShapesTest, MissingMarkInARatioAndItsStandInActsAsNull) {
  auto section_of = [](GroupRatioMethod method, const Variant& missing) {
    GroupShape shape;
    shape.Tier("C1", "I1", "制造业", 0.2).Tier("C2", "I1", "制造业", 0.15);
    shape.Tier("C3", "I1", "制造业", missing).Tier("C4", "I1", "制造业", 0.05);
    shape.Tier("C5", "I1", "制造业", 0);
    shape.Company("A", "甲", "I1", 22, 0.16, 0.8)
        .Company("B", "乙", "I1", missing, missing, 0.6)
        .Company("C", "丙", "I1", 18, missing, missing);
    GroupRatioInput in = shape.Input("");
    ReportSession session = GroupReport();
    EXPECT_TRUE(RunGroupRatio(session, method, in));
    return SavedGroupSection(session);
  };
  for (GroupRatioMethod method : kMethods) {
    std::vector<SectionElement> with_null = section_of(method, kNull);
    EXPECT_FALSE(with_null.empty());
    EXPECT_EQ(section_of(method, "-"), with_null);
  }
}

// A group whose only company is the consolidated one has no members: the
// group average row shows "-" throughout and the section is written.
TEST(GroupRatioGroupShapesTest, GroupOfTheConsolidatedCompanyAlone) {
  GroupShape shape;
  shape.Industry("I1", "投资控股").Company("H", "集团", "I1", 19, 0.09, 0.4);
  GroupRatioInput in = shape.Input("H", GroupTiers());
  ReportSession session = GroupReport();
  ASSERT_TRUE(RunGroupRatio(session, &CReportBusiness::AnalyseGroupRatio1, in));
  EXPECT_EQ(SavedGroupRows(session),
            (std::vector<Cells>{
                {"投资控股", "", "", "", "", "", ""},
                {"平均值", "-", "-", "-", "-", "-", "-"},
                {"行业平均标准值", "×", "×", "10.00%", "×", "10.00%", "×"},
                {"集团合并报表(H)", "19.00", "良好", "9.00%", "偏低", "9.00%", "偏低"},
                {"集团内所有公司平均", "-", "-", "-", "-", "-", "-"},
                {"行业平均标准值", "×", "×", "10.00%", "×", "10.00%", "×"},
            }));
  EXPECT_EQ(SavedGroupNarrative(session), "");
}

// Averages are graded on the values as read: three members at 10.2, 21.9
// and 30.9 average exactly 21, the excellent threshold at full marks 25,
// and ratios of 1%, 3% and 26% exactly the middle tier 10%, although binary
// floating point puts both averages a hair below.
TEST(GroupRatioGroupShapesTest, AveragesExactlyAtAThresholdEarnItsGrade) {
  GroupShape shape;
  shape.Industry("I1", "制造业")
      .Company("A", "甲", "I1", 10.2, 0.01, 0.2)
      .Company("B", "乙", "I1", 21.9, 0.03, 0.2)
      .Company("C", "丙", "I1", 30.9, 0.26, 1);
  GroupRatioInput in = shape.Input("", GroupTiers());
  ReportSession session = GroupReport();
  ASSERT_TRUE(RunGroupRatio(session, &CReportBusiness::AnalyseGroupRatio1, in));
  std::vector<Cells> rows = SavedGroupRows(session);
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[4], (Cells{"平均值", "21.00", "优秀", "10.00%", "中等", "10.00%", "中等"}));
  EXPECT_EQ(rows[7], (Cells{"集团内所有公司平均", "21.00", "优秀", "10.00%", "中等", "10.00%", "中等"}));
  EXPECT_EQ(SavedGroupNarrative(session).rfind("集团的财务效益状况总体评价为优秀。", 0), 0u);
}

// Every tier walk starts afresh. A tier that has no row (its record class
// blank-padded, "C4 ") or no value leaves the average ungraded, "-", instead
// of borrowing the tier read last for another ratio or industry or failing
// the section; the group's tiers are read from all their rows.
TEST(GroupRatioGroupShapesTest, IncompleteTiersLeaveTheAverageUngraded) {
  GroupShape shape;
  shape.Industry("I1", "制造业");
  shape.Tier("C1", "I2", "商业", 0.2).Tier("C2", "I2", "商业", 0.15).Tier("C3", "I2", "商业", 0.1);
  shape.Tier("C4 ", "I2", "商业", 0.05).Tier("C5", "I2", "商业", 0);
  shape.Tier("C1", "I3", "建筑业", 0.2).Tier("C2", "I3", "建筑业", 0.15);
  shape.Tier("C3", "I3", "建筑业", kNull).Tier("C4", "I3", "建筑业", 0.05);
  shape.Tier("C5", "I3", "建筑业", 0);
  shape.Company("A", "甲", "I1", 22, 0.16, 0.8)
      .Company("C", "丙", "I2", 12, 0.07, 0.4)
      .Company("D", "丁", "I3", 20, 0.18, 0.8);
  GroupRatioInput in = shape.Input("", GroupTiers(0.2, {1, 2, 3, 5}));
  ReportSession session = GroupReport();
  ASSERT_TRUE(RunGroupRatio(session, &CReportBusiness::AnalyseGroupRatio1, in));
  EXPECT_EQ(SavedGroupRows(session),
            (std::vector<Cells>{
                {"制造业", "", "", "", "", "", ""},
                {"┗━甲", "22.00", "优秀", "16.00%", "良好", "16.00%", "良好"},
                {"平均值", "22.00", "优秀", "16.00%", "良好", "16.00%", "良好"},
                {"行业平均标准值", "×", "×", "10.00%", "×", "10.00%", "×"},
                {"商业", "", "", "", "", "", ""},
                {"┗━丙", "12.00", "中等", "7.00%", "偏低", "7.00%", "偏低"},
                {"平均值", "12.00", "中等", "7.00%", "-", "7.00%", "-"},
                {"行业平均标准值", "×", "×", "10.00%", "×", "10.00%", "×"},
                {"建筑业", "", "", "", "", "", ""},
                {"┗━丁", "20.00", "良好", "18.00%", "良好", "18.00%", "良好"},
                {"平均值", "20.00", "良好", "18.00%", "-", "18.00%", "-"},
                {"行业平均标准值", "×", "×", "-", "×", "-", "×"},
                {"集团合并报表(无)", "-", "-", "-", "-", "-", "-"},
                {"集团内所有公司平均", "18.00", "良好", "13.67%", "-", "13.67%", "-"},
                {"行业平均标准值", "×", "×", "10.00%", "×", "10.00%", "×"},
            }));
  // The highest industry's standard is missing: no comparison with it.
  auto ratio_sentences = [](const std::string& ratio) {
    return "构成财务效益状况指标之一的" + ratio + "集团平均值为13.67%，高于" + ratio +
           "的行业平均标准值。其中，集团内的建筑业的该比率平均值在集团内所有行业中是最高的，而集"
           "团内的商业的该比率平均值为最低的，并且低于行业的平均标准值；该比率为良好的集团内行业"
           "有1个，占总数的33.33%。从集团内各成员公司的该比率取值来看，丁公司以18.00%占有集团内"
           "第一的位置，丙公司的该比率却在集团居于末位。该比率评价为良好的成员公司有2个，占总数的"
           "66.67%，该比率评价为偏低的成员公司有1个，占总数的33.33%，";
  };
  std::string narrative = NarrativeOfEqualRatios(
      "集团的财务效益状况总体评价为良好。其中集团内制造业的财务效益状况为优秀，建筑业评价为良好，"
      "商业评价为中等；从成员公司看，甲的财务效益状况得分最高，丙得分最低；财务效益状况优秀的成员"
      "公司有1个，占总数的33.33%，财务效益状况良好的成员公司有1个，占总数的33.33%，财务效益状况"
      "中等的成员公司有1个，占总数的33.33%。",
      ratio_sentences);
  EXPECT_EQ(SavedGroupNarrative(session), narrative);
}

// A host that runs the analyses one after the other without clearing
// filters gets the grades of a host that clears them: the group standard row
// leaves its filter on the group's tiers, and the next group average reads
// all of them again.
TEST(GroupRatioGroupShapesTest, GroupTiersLeftFilteredByAnEarlierCallAreReadWhole) {
  GroupShape shape;
  shape.Industry("I1", "制造业").Company("A", "甲", "I1", 22, 0.16, 0.8);
  // Group tiers 30%, 25%, 20%, 15%, 10%: 16% is "偏低" against them.
  GroupRatioInput in = shape.Input("", GroupTiers(0.3));
  ReportSession session = GroupReport();
  ASSERT_TRUE(RunGroupRatio(session, &CReportBusiness::AnalyseGroupRatio1, in));
  ASSERT_EQ(in.group_standards.Filter(), "recordclass='c3'");
  ASSERT_TRUE(RunGroupRatio(session, &CReportBusiness::AnalyseGroupRatio1, in));
  std::vector<Cells> rows = SavedGroupRows(session);
  ASSERT_EQ(rows.size(), 14u);
  const Cells group_average{"集团内所有公司平均", "22.00", "优秀", "16.00%", "偏低", "16.00%", "偏低"};
  EXPECT_EQ(rows[5], group_average);
  EXPECT_EQ(rows[12], group_average);
}

// A consolidated code of blanks (a blank-padded fixed-width column) names no
// company: the section is the one written for "".
TEST(GroupRatioGroupShapesTest, ConsolidatedCodeOfBlanksMeansNone) {
  GroupShape shape;
  shape.Industry("I1", "制造业")
      .Company("A", "甲", "I1", 22, 0.16, 0.8)
      .Company("H", "集团", "I1", 19, 0.09, 0.4);
  ReportSession blanks = GroupReport();
  GroupRatioInput blank_input = shape.Input("   ", GroupTiers());
  ASSERT_TRUE(RunGroupRatio(blanks, &CReportBusiness::AnalyseGroupRatio1, blank_input));
  ReportSession none = GroupReport();
  GroupRatioInput empty_input = shape.Input("", GroupTiers());
  ASSERT_TRUE(RunGroupRatio(none, &CReportBusiness::AnalyseGroupRatio1, empty_input));
  std::vector<Cells> rows = SavedGroupRows(blanks);
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[2], (Cells{"┗━集团", "19.00", "良好", "9.00%", "偏低", "9.00%", "偏低"}));
  EXPECT_EQ(rows[5], (Cells{"集团合并报表(无)", "-", "-", "-", "-", "-", "-"}));
  EXPECT_EQ(rows, SavedGroupRows(none));
  EXPECT_EQ(SavedGroupNarrative(blanks), SavedGroupNarrative(none));
}


// An industry's average and the group's are the averages of the member rows
// shown above them. A score row that no listed member stands for (a company
// sold during the year keeps its score row), or one filed under another
// industry or none, used to move an average away from its rows, and the
// verdict with it.
TEST(GroupRatioGroupShapesTest, AveragesAreThoseOfTheMemberRowsShown) {
  struct Case {
    const char* what;
    void (*score_rows)(GroupShape& shape);
  };
  const Case cases[] = {
      {"every score row stands for a member",
       [](GroupShape& shape) { shape.Score("B", "I1", 16); }},
      {"a company sold during the year keeps its score row",
       [](GroupShape& shape) { shape.Score("B", "I1", 16).Score("S", "I1", 25); }},
      {"a member's score row filed under another industry",
       [](GroupShape& shape) { shape.Score("B", "I2", 16); }},
      {"a member's score row without an industry",
       [](GroupShape& shape) { shape.Score("B", kNull, 16); }},
  };
  const std::vector<Cells> rows = {
      {"制造业", "", "", "", "", "", ""},
      {"┗━甲", "22.00", "优秀", "16.00%", "良好", "16.00%", "良好"},
      {"┗━乙", "16.00", "中等", "12.00%", "中等", "12.00%", "中等"},
      {"平均值", "19.00", "良好", "14.00%", "中等", "14.00%", "中等"},
      {"行业平均标准值", "×", "×", "10.00%", "×", "10.00%", "×"},
      {"商业", "", "", "", "", "", ""},
      {"┗━丙", "12.00", "中等", "6.00%", "偏低", "6.00%", "偏低"},
      {"平均值", "12.00", "中等", "6.00%", "偏低", "6.00%", "偏低"},
      {"行业平均标准值", "×", "×", "10.00%", "×", "10.00%", "×"},
      {"集团合并报表(无)", "-", "-", "-", "-", "-", "-"},
      {"集团内所有公司平均", "16.67", "中等", "11.33%", "中等", "11.33%", "中等"},
      {"行业平均标准值", "×", "×", "10.00%", "×", "10.00%", "×"},
  };
  auto ratio_sentences = [](const std::string& ratio) {
    return "构成财务效益状况指标之一的" + ratio + "集团平均值为11.33%，高于" + ratio +
           "的行业平均标准值。其中，集团内的制造业的该比率平均值在集团内所有行业中是最高的，"
           "并且高于行业的平均标准值，而集团内的商业的该比率平均值为最低的，并且低于行业的平均"
           "标准值；该比率为中等的集团内行业有1个，占总数的50.00%，该比率为偏低的集团内行业有1"
           "个，占总数的50.00%。从集团内各成员公司的该比率取值来看，甲公司以16.00%占有集团内第"
           "一的位置，丙公司的该比率却在集团居于末位。该比率评价为良好的成员公司有1个，占总数的"
           "33.33%，该比率评价为中等的成员公司有1个，占总数的33.33%，该比率评价为偏低的成员公司"
           "有1个，占总数的33.33%，";
  };
  const std::string narrative = NarrativeOfEqualRatios(
      "集团的财务效益状况总体评价为中等。其中集团内制造业评价为良好，商业评价为中等；从成员公司看，"
      "甲的财务效益状况得分最高，丙得分最低；财务效益状况优秀的成员公司有1个，占总数的33.33%，财务"
      "效益状况中等的成员公司有2个，占总数的66.67%。",
      ratio_sentences);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GroupShape shape;
    shape.Industry("I1", "制造业").Industry("I2", "商业");
    shape.Company("A", "甲", "I1", 22, 0.16, 0.8)
        .Member("B", "乙", "I1", 0.12, 0.6)
        .Company("C", "丙", "I2", 12, 0.06, 0.4);
    c.score_rows(shape);
    GroupRatioInput in = shape.Input("", GroupTiers());
    ReportSession session = GroupReport();
    ASSERT_TRUE(RunGroupRatio(session, &CReportBusiness::AnalyseGroupRatio1, in));
    EXPECT_EQ(SavedGroupRows(session), rows);
    EXPECT_EQ(SavedGroupNarrative(session), narrative);
  }
}

// An average is graded against its tiers like any value, whatever its sign:
// an industry averaging -1.00% against tiers 12%, 6%, 2%, -3%, -10% is
// "偏低", as the group row of the same value and its members are (it used to
// be "较差" without a look at the tiers), and one averaging 0.00% against
// tiers 5%, 0%, ... is "良好".
TEST(GroupRatioGroupShapesTest, AveragesAtOrBelowZeroAreGradedAgainstTheirTiers) {
  struct Member {
    double ratio;
    double coefficient;
  };
  struct Case {
    const char* what;
    FiveTiers tiers;
    Member a, b;
    std::vector<Cells> rows;
    std::string (*ratio_sentences)(const std::string& ratio);
  };
  const Case cases[] = {
      {"below zero",
       {0.12, 0.06, 0.02, -0.03, -0.1},
       {0.01, 0.4},
       {-0.03, 0.4},
       {{"制造业", "", "", "", "", "", ""},
        {"┗━甲", "22.00", "优秀", "1.00%", "偏低", "1.00%", "偏低"},
        {"┗━乙", "16.00", "中等", "-3.00%", "偏低", "-3.00%", "偏低"},
        {"平均值", "19.00", "良好", "-1.00%", "偏低", "-1.00%", "偏低"},
        {"行业平均标准值", "×", "×", "2.00%", "×", "2.00%", "×"},
        {"集团合并报表(无)", "-", "-", "-", "-", "-", "-"},
        {"集团内所有公司平均", "19.00", "良好", "-1.00%", "偏低", "-1.00%", "偏低"},
        {"行业平均标准值", "×", "×", "2.00%", "×", "2.00%", "×"}},
       [](const std::string& ratio) {
         return "构成财务效益状况指标之一的" + ratio + "集团平均值为-1.00%，低于" + ratio +
                "的行业平均标准值。其中，集团内的制造业的该比率平均值在集团内所有行业中是最高的，"
                "但是低于行业的平均标准值，而集团内的制造业的该比率平均值为最低的，并且低于行业的"
                "平均标准值；该比率为偏低的集团内行业有1个，占总数的100.00%。从集团内各成员公司的"
                "该比率取值来看，甲公司以1.00%占有集团内第一的位置，乙公司的该比率却在集团居于末"
                "位。该比率评价为偏低的成员公司有2个，占总数的100.00%，";
       }},
      {"zero, at a tier",
       {0.05, 0, -0.02, -0.05, -0.1},
       {0.02, 0.8},
       {-0.02, 0.6},
       {{"制造业", "", "", "", "", "", ""},
        {"┗━甲", "22.00", "优秀", "2.00%", "良好", "2.00%", "良好"},
        {"┗━乙", "16.00", "中等", "-2.00%", "中等", "-2.00%", "中等"},
        {"平均值", "19.00", "良好", "0.00%", "良好", "0.00%", "良好"},
        {"行业平均标准值", "×", "×", "-2.00%", "×", "-2.00%", "×"},
        {"集团合并报表(无)", "-", "-", "-", "-", "-", "-"},
        {"集团内所有公司平均", "19.00", "良好", "0.00%", "良好", "0.00%", "良好"},
        {"行业平均标准值", "×", "×", "-2.00%", "×", "-2.00%", "×"}},
       [](const std::string& ratio) {
         return "构成财务效益状况指标之一的" + ratio + "集团平均值为0.00%，高于" + ratio +
                "的行业平均标准值。其中，集团内的制造业的该比率平均值在集团内所有行业中是最高的，"
                "并且高于行业的平均标准值，而集团内的制造业的该比率平均值为最低的，但是高于行业的"
                "平均标准值；该比率为良好的集团内行业有1个，占总数的100.00%。从集团内各成员公司的"
                "该比率取值来看，甲公司以2.00%占有集团内第一的位置，乙公司的该比率却在集团居于末"
                "位。该比率评价为良好的成员公司有1个，占总数的50.00%，该比率评价为中等的成员公司有"
                "1个，占总数的50.00%，";
       }},
      {"above zero, as before",
       {0.12, 0.06, 0.02, -0.03, -0.1},
       {0.08, 0.8},
       {0.02, 0.6},
       {{"制造业", "", "", "", "", "", ""},
        {"┗━甲", "22.00", "优秀", "8.00%", "良好", "8.00%", "良好"},
        {"┗━乙", "16.00", "中等", "2.00%", "中等", "2.00%", "中等"},
        {"平均值", "19.00", "良好", "5.00%", "中等", "5.00%", "中等"},
        {"行业平均标准值", "×", "×", "2.00%", "×", "2.00%", "×"},
        {"集团合并报表(无)", "-", "-", "-", "-", "-", "-"},
        {"集团内所有公司平均", "19.00", "良好", "5.00%", "中等", "5.00%", "中等"},
        {"行业平均标准值", "×", "×", "2.00%", "×", "2.00%", "×"}},
       [](const std::string& ratio) {
         return "构成财务效益状况指标之一的" + ratio + "集团平均值为5.00%，高于" + ratio +
                "的行业平均标准值。其中，集团内的制造业的该比率平均值在集团内所有行业中是最高的，"
                "并且高于行业的平均标准值，而集团内的制造业的该比率平均值为最低的，但是高于行业的"
                "平均标准值；该比率为中等的集团内行业有1个，占总数的100.00%。从集团内各成员公司的"
                "该比率取值来看，甲公司以8.00%占有集团内第一的位置，乙公司的该比率却在集团居于末"
                "位。该比率评价为良好的成员公司有1个，占总数的50.00%，该比率评价为中等的成员公司有"
                "1个，占总数的50.00%，";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GroupShape shape;
    AddIndustryTiers(shape, "I1", "制造业", c.tiers);
    shape.Company("A", "甲", "I1", 22, c.a.ratio, c.a.coefficient)
        .Company("B", "乙", "I1", 16, c.b.ratio, c.b.coefficient);
    GroupRatioInput in = shape.Input("", GroupTiersOf(c.tiers));
    ReportSession session = GroupReport();
    ASSERT_TRUE(RunGroupRatio(session, &CReportBusiness::AnalyseGroupRatio1, in));
    EXPECT_EQ(SavedGroupRows(session), c.rows);
    EXPECT_EQ(SavedGroupNarrative(session),
              NarrativeOfEqualRatios(kScoresOfAAndB, c.ratio_sentences));
  }
}

// A member must stand under a listed industry, once; the consolidated
// company in one "b" row; each industry on five tier rows. Otherwise a
// member would count in no row or in two, two rows of one code would both
// show the first one's score and coefficients (the section used to be
// written so), and the rest used to fail naming nothing: each is refused by
// name in each of the four analyses, and nothing is written. So is a
// company without the score row or the "C" row its cells are read from (it
// used to fail naming only the field the lookup missed). An industry code
// that the member filter matches (ASCII case, trailing blanks) is listed as
// before, and a company's rows are found as a filter on its code finds them.
TEST(GroupRatioGroupShapesTest, MisfitMembersAreRefusedByName) {
  struct Case {
    const char* what;
    void (*misfit)(GroupShape& shape);
    const char* reason;  // after the method and section
    const char* hb_code = "";
  };
  const Case cases[] = {
      {"an unknown industry code",
       [](GroupShape& shape) { shape.Company("X", "戊", "I9", 19, 0.1, 0.6); },
       "member code 'X' of RstRatioRank has industry_class 'I9', the code of no industry listed "
       "in RstRatio (invalid argument)"},
      {"no industry",
       [](GroupShape& shape) { shape.Member("X", "戊", kNull, 0.1, 0.6).Score("X", "I1", 19); },
       "member code 'X' of RstRatioRank has industry_class Null, the code of no industry listed "
       "in RstRatio (invalid argument)"},
      {"a leading blank",
       [](GroupShape& shape) { shape.Company("X", "戊", " I1", 19, 0.1, 0.6); },
       "member code 'X' of RstRatioRank has industry_class ' I1', the code of no industry listed "
       "in RstRatio (invalid argument)"},
      {"the second code of an industry's run of tier rows",
       [](GroupShape& shape) {
         shape.Industry("I1b", "商业").Company("X", "戊", "I1b", 19, 0.1, 0.6);
       },
       "RstRatio has 15 rows, not five tier rows (C1 to C5) for each of the 2 industries its "
       "C3 rows name (invalid argument)"},
      {"an industry one tier row short",
       [](GroupShape& shape) {
         shape.Tier("C1", "I3", "化工", 0.2).Tier("C2", "I3", "化工", 0.15);
         shape.Tier("C3", "I3", "化工", 0.1).Tier("C4", "I3", "化工", 0.05);
       },
       "RstRatio has 14 rows, not five tier rows (C1 to C5) for each of the 3 industries its "
       "C3 rows name (invalid argument)"},
      {"an industry code listed twice",
       [](GroupShape& shape) { shape.Industry("I1", "化工"); },
       "member code 'A' of RstRatioRank has industry_class 'I1', the code of more than one "
       "industry listed in RstRatio (invalid argument)"},
      {"a member row without a code",
       [](GroupShape& shape) { shape.Member(kNull, "戊", "I1", 0.1, 0.6); },
       "a \"b\" row of RstRatioRank ('戊') has no code (invalid argument)"},
      {"a blank code with no consolidated company",
       [](GroupShape& shape) { shape.Company("  ", "戊", "I1", 19, 0.1, 0.6); },
       "a \"b\" row of RstRatioRank ('戊') has no code (invalid argument)"},
      {"no code, and a consolidated code that no row has",
       [](GroupShape& shape) { shape.Member(kNull, "戊", "I1", 0.1, 0.6); },
       "a \"b\" row of RstRatioRank ('戊') has no code (invalid argument)", "Q"},
      {"a consolidated code that no row has",
       [](GroupShape&) {},
       "hbCode ' h' names no \"b\" row of RstRatioRank (invalid argument)", " h"},
      {"a consolidated code in two rows",
       [](GroupShape& shape) {
         shape.Company("H", "集团", "I2", 19, 0.09, 0.4).Company("h ", "集团二", "I2", 19, 0.09, 0.4);
       },
       "hbCode 'H' stands in more than one \"b\" row of RstRatioRank (invalid argument)", "H"},
      {"a code in two rows",
       [](GroupShape& shape) { shape.Company("a ", "甲二", "I1", 19, 0.1, 0.6); },
       "member code 'a ' of RstRatioRank stands in more than one \"b\" row (invalid argument)"},
      {"a member without its score row",
       [](GroupShape& shape) { shape.Member("X", "戊", "I1", 0.1, 0.6); },
       "member code 'X' of RstRatioRank has no row in RstEF (invalid argument)"},
      {"a member whose score row has a leading blank",
       [](GroupShape& shape) { shape.Member("X ", "戊", "I1", 0.1, 0.6).Score(" X", "I1", 19); },
       "member code 'X ' of RstRatioRank has no row in RstEF (invalid argument)"},
      {"a member without its \"C\" row",
       [](GroupShape& shape) { shape.Ratios("X", "戊", "I2", 0.1).Score("X", "I2", 19); },
       "member code 'X' of RstRatioRank has no \"C\" row in RstRatioRank (invalid argument)"},
      {"a consolidated company without its score row",
       [](GroupShape& shape) { shape.Member("H", "集团", "I2", 0.09, 0.4); },
       "hbCode 'h ' has no row in RstEF (invalid argument)", "h "},
      {"a consolidated company without its \"C\" row",
       [](GroupShape& shape) {
         shape.Ratios("H", "集团", "I2", 0.09).Coefficients(" H", "集团", "I2", 0.4);
         shape.Score("H", "I2", 19);
       },
       "hbCode 'H' has no \"C\" row in RstRatioRank (invalid argument)", "H"},
  };
  const std::pair<GroupRatioMethod, const char*> methods[] = {
      {&CReportBusiness::AnalyseGroupRatio1, "AnalyseGroupRatio1"},
      {&CReportBusiness::AnalyseGroupRatio2, "AnalyseGroupRatio2"},
      {&CReportBusiness::AnalyseGroupRatio3, "AnalyseGroupRatio3"},
      {&CReportBusiness::AnalyseGroupRatio4, "AnalyseGroupRatio4"}};
  ReportSession session = GroupReport();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GroupShape shape;
    shape.Industry("I1", "制造业").Industry("I2", "商业");
    shape.Company("A", "甲", "I1", 22, 0.16, 0.8).Company("C", "丙", "I2", 12, 0.06, 0.4);
    c.misfit(shape);
    for (const auto& [method, name] : methods) {
      GroupRatioInput in = shape.Input(c.hb_code, GroupTiers());
      test_support::CapturedDiagnostics diagnostics;
      EXPECT_FALSE(RunGroupRatio(session, method, in));
      EXPECT_EQ(diagnostics.messages(),
                std::vector<std::string>{std::string(name) + " A1: " + c.reason});
    }
  }
  EXPECT_TRUE(SavedGroupSection(session).empty());

  // 乙 (B) between 甲 and 丙, as `add_b` gives it.
  auto rows_with_b = [](void (*add_b)(GroupShape&)) {
    GroupShape shape;
    shape.Industry("I1", "制造业").Industry("I2", "商业");
    shape.Company("A", "甲", "I1", 22, 0.16, 0.8);
    add_b(shape);
    shape.Company("C", "丙", "I2", 12, 0.06, 0.4);
    GroupRatioInput in = shape.Input("", GroupTiers());
    ReportSession listed = GroupReport();
    EXPECT_TRUE(RunGroupRatio(listed, &CReportBusiness::AnalyseGroupRatio1, in));
    return SavedGroupRows(listed);
  };
  // With a consolidated company named, a blank code is a member's own.
  GroupShape blank_code;
  blank_code.Industry("I1", "制造业").Industry("I2", "商业");
  blank_code.Company("A", "甲", "I1", 22, 0.16, 0.8)
      .Company("  ", "戊", "I1", 19, 0.1, 0.6)
      .Company("H", "集团", "I2", 19, 0.09, 0.4);
  GroupRatioInput blank_input = blank_code.Input("H", GroupTiers());
  ReportSession written = GroupReport();
  EXPECT_TRUE(RunGroupRatio(written, &CReportBusiness::AnalyseGroupRatio1, blank_input));

  std::vector<Cells> rows =
      rows_with_b([](GroupShape& shape) { shape.Company("B", "乙", "i1  ", 16, 0.12, 0.6); });
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[2], (Cells{"┗━乙", "16.00", "中等", "12.00%", "中等", "12.00%", "中等"}));
  EXPECT_EQ(rows,
            rows_with_b([](GroupShape& shape) { shape.Company("B", "乙", "I1", 16, 0.12, 0.6); }));
  // A score row and a "C" row are found as a filter on the code finds them.
  EXPECT_EQ(rows, rows_with_b([](GroupShape& shape) {
              shape.Ratios("B", "乙", "I1", 0.12).Coefficients("b  ", "乙", "I1", 0.6);
              shape.Score("b ", "I1", 16);
            }));
}

}  // namespace
}  // namespace qvr
