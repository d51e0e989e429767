/*
 * Tests the three performance-evaluation tables and the EffAssess report step built on them. The
 * fixtures hold a weight recordset and a value recordset. The value recordset has the company row
 * "S1"/"B", its tier-coefficient row "C", and five industry rows "I1"/"C1" to "C5".
 * EvaluationLookups binds both recordsets to a company and industry code, and
 * BuildScoreTotalsTable, BuildPreliminaryTable and BuildBasicTable turn them into rows of display
 * text. EffAssess runs inside a ReportSession, and the tests check its verdict, the filters it
 * leaves and the section it saves. That section holds the grade rows, the three tables and a
 * closing text, which EffAssessXSL then renders.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "business/evaluation/evaluation_tables.h"
#include "business/evaluation/indicator_catalogue.h"
#include "qvr/error.h"
#include "qvr/report_business.h"
#include "support/fixtures.h"
#include "support/raised_kind.h"
#include "support/recordset_builder.h"
#include "support/report_session.h"

namespace qvr {
namespace {

using test_support::kNull;
using test_support::RecordsetBuilder;
using Row = std::vector<std::string>;

// Full marks of the four aspects; they add to the "100" shown in each table's total row.
const FullMarks kFullMarks = {25, 25, 30, 20};

// One row of the evaluation value recordset; fields not given are Null.
struct ValueRow {
  std::string code;
  std::string record_class;
  // Keyed by field name; a field that is not given becomes Null in EvaluationValues.
  std::map<std::string, Variant> values;
};

// The columns come from kAspects. Each aspect contributes its basic and modified score fields,
// every basic indicator stem with "", "b" and "a", and every modifying stem with "", "_dxxs" and
// "_zhxs". left_out drops one column entirely, so any read of that field fails, which the error
// tests rely on.
std::vector<std::string> ValueFields(const std::string& left_out) {
  std::vector<std::string> fields = {"code", "recordclass", "ATotal"};
  for (const Aspect& aspect : kAspects) {
    fields.push_back(aspect.basic_score_field);
    fields.push_back(aspect.modified_score_field);
    for (const Indicator& i : aspect.basic) {
      for (const char* suffix : {"", "b", "a"}) fields.push_back(std::string(i.stem) + suffix);
    }
    for (const Indicator& i : aspect.modifying) {
      for (const char* suffix : {"", "_dxxs", "_zhxs"}) {
        fields.push_back(std::string(i.stem) + suffix);
      }
    }
  }
  std::erase(fields, left_out);
  return fields;
}

Recordset EvaluationValues(const std::vector<ValueRow>& rows, const std::string& left_out = "") {
  const std::vector<std::string> fields = ValueFields(left_out);
  RecordsetBuilder builder(fields);
  for (const ValueRow& row : rows) {
    std::vector<Variant> values = {row.code, row.record_class};
    // Starts at 2 because code and recordclass are filled from the row's own members.
    for (std::size_t f = 2; f < fields.size(); ++f) {
      auto found = row.values.find(fields[f]);
      values.push_back(found == row.values.end() ? kNull : found->second);
    }
    builder.Row(std::move(values));
  }
  return builder.Build();
}

// ind_class "0" rows weight basic indicators and "1" rows weight modifying ones. "ROSE" in
// capitals still supplies the 1,200 weight shown against the row whose basic part is roseb.
Recordset Weights() {
  return RecordsetBuilder({"fld_name", "ind_class", "ind_qz"})
      .Row({"ROSE", "0", 1200})
      .Row({"roa1", "0", 10})
      .Row({"cmner", "1", 6})
      .Row({"art", "0", 4})  // a basic row only: no modifying weight for art
      .Build();
}

// The company "S1" of industry "I1".
const ValueRow kCompany = {"S1",
                           "B",
                           {{"roseb", 10.125},
                            {"rosea", 0},
                            {"roa1b", 5.125},
                            {"rose", 0.1234},
                            {"cmner", 0.1234},
                            {"cmner_dxxs", 1.05},
                            {"cmner_zhxs", 0.3333},
                            {"oppm3_zhxs", 0.3333},
                            {"Nptcnex_zhxs", 0.3334},
                            {"INVTRN", 5.678},
                            {"tatb", kNull},
                            {"tata", 3.5},
                            {"total_a", 15.26},
                            {"ATotal_A", 20.5},
                            {"ATotal_C", 18.25},
                            {"ATotal_D", 22},
                            {"ATotal", 80}}};
// The company's tier coefficient for each indicator. The 0.5 of cat and oppm3 matches no tier,
// which exercises the rows without tiers.
const ValueRow kTiers = {"S1",
                         "C",
                         {{"rose", 0.6}, {"roa1", 0}, {"tat", 1}, {"cat", 0.5},
                          {"cmner", 0.8}, {"oppm3", 0.5}, {"INVTRN", 0.2}}};

std::vector<ValueRow> IndustryTiers() {
  std::vector<ValueRow> rows;
  for (int n = 1; n <= 5; ++n) {
    // Standard values per tier: n/100 for the percentage indicators, shown as "n.00%", and n for
    // the turnover ones, shown as "n.00".
    const double v = n / 100.0;
    rows.push_back({"I1", "C" + std::to_string(n),
                    {{"rose", v}, {"roa1", v}, {"tat", n}, {"cat", n}, {"cmner", v},
                     {"oppm3", v}, {"INVTRN", n}}});
  }
  return rows;
}

std::vector<ValueRow> FullFixture() {
  std::vector<ValueRow> rows = {kCompany, kTiers};
  for (ValueRow& row : IndustryTiers()) rows.push_back(std::move(row));
  return rows;
}

TEST(ScoreTotalsTableTest, RowsAndDisplayedSums) {
  Recordset weights = Weights();
  Recordset values = EvaluationValues(FullFixture());
  EvaluationLookups lookups(weights, values, "S1", "I1");
  EvaluationTable table = BuildScoreTotalsTable(lookups, kFullMarks);
  ASSERT_EQ(table.rows.size(), 20u);
  EXPECT_EQ(table.rows[0],
            (Row{"一、财务效益状况", "股东权益报酬率(%)", "1,200", "10.13", "资本增值率(%)", "0.3333", "."}));
  EXPECT_EQ(table.rows[2], (Row{".", ".", ".", ".", "成本费用利润率(%)", "0.3334", "."}));
  // 10.13 + 5.13 as shown, not 15.25 from the values.
  EXPECT_EQ(table.rows[3], (Row{"小计", ".", "25", "15.26", ".", "1.0000", "20.50"}));
  // A basic score with a Null basic part shows the adjusting part alone.
  EXPECT_EQ(table.rows[4][3], "3.50");
  EXPECT_EQ(table.rows[7], (Row{"小计", ".", "25", "3.50", ".", "-", "-"}));
  // 18.76 is 15.26 + 3.50 as shown, and 80.00 is ATotal.
  EXPECT_EQ(table.rows[19], (Row{"合计", ".", "100", "18.76", ".", "1.0000", "80.00"}));
}

TEST(ScoreTotalsTableTest, WithoutCompanyRow) {
  Recordset weights = Weights();
  Recordset values = EvaluationValues(IndustryTiers());
  EvaluationLookups lookups(weights, values, "S1", "I1");
  // Full marks of the first aspect set to 1200, so the total shows 1200 + 25 + 30 + 20 = 1275 from
  // the marks passed in, without a company row.
  EvaluationTable table = BuildScoreTotalsTable(lookups, {1200, 25, 30, 20});
  EXPECT_EQ(table.rows[0][2], "1,200");
  EXPECT_EQ(table.rows[0][3], "-");
  // Unlike the weight cell's "1,200", the full-marks subtotal shows no thousands separator.
  EXPECT_EQ(table.rows[3], (Row{"小计", ".", "1200", "-", ".", "-", "-"}));
  EXPECT_EQ(table.rows[19], (Row{"合计", ".", "1275", "-", ".", "-", "-"}));
}

TEST(PreliminaryTableTest, RowsTiersAndSums) {
  Recordset weights = Weights();
  Recordset values = EvaluationValues(FullFixture());
  EvaluationLookups lookups(weights, values, "S1", "I1");
  EvaluationTable table = BuildPreliminaryTable(lookups, kFullMarks);
  ASSERT_EQ(table.rows.size(), 13u);
  // The aspect sums here come from the values: 10.125 + 5.125 = 15.25, not the displayed 15.26 of
  // the totals table.
  EXPECT_EQ(table.rows[0],
            (Row{"一、财务效益状况", ".", ".", ".", ".", ".", "25", "15.25", "0.00", "15.25"}));
  // Tier 0.6: "C3" and "C2".
  EXPECT_EQ(table.rows[1], (Row{"股东权益报酬率(%)", "12.34%", "3.00%", "2.00%", "0.6", "0.8",
                                "1,200", "10.13", "0.00", "10.13"}));
  // Tier 0: no standard of its own, "C5" above it.
  EXPECT_EQ(table.rows[2], (Row{"总资产报酬率(%)", "-", "-", "5.00%", "0.0", "0.2", "10", "5.13",
                                "-", "5.13"}));
  EXPECT_EQ(table.rows[3],
            (Row{"二、资产营运状况", ".", ".", ".", ".", ".", "25", "-", "3.50", "3.50"}));
  // Tier 1: no better tier.
  EXPECT_EQ(table.rows[4], (Row{"总资产周转率(次)", "-", "1.00", "-", "1.0", "-", "-", "-",
                                "3.50", "3.50"}));
  // 0.5 is no tier coefficient: nothing of the row before shows.
  EXPECT_EQ(table.rows[5], (Row{"流动资产周转率(次)", "-", "-", "-", "", "", "-", "-", "-", "-"}));
  // 15.25 + 3.50 = 18.75.
  EXPECT_EQ(table.rows[12], (Row{"合计", ".", ".", ".", ".", ".", "100", "15.25", "3.50", "18.75"}));
}

TEST(BasicTableTest, RowsTiersAndTotal) {
  Recordset weights = Weights();
  Recordset values = EvaluationValues(FullFixture());
  EvaluationLookups lookups(weights, values, "S1", "I1");
  EvaluationTable table = BuildBasicTable(lookups, kFullMarks);
  ASSERT_EQ(table.rows.size(), 20u);
  EXPECT_EQ(table.rows[0],
            (Row{"一、财务效益状况", ".", ".", ".", ".", "25", ".", ".", "15.26", "20.50"}));
  // The cmner row: value 12.34%, its tier standard 2.00% and tier number 4, the standard above at
  // 1.00%, weight 6, single coefficient 1.0500 and combined coefficient 0.3333.
  EXPECT_EQ(table.rows[1], (Row{"资本增值率(%)", "12.34%", "2.00%", "4", "1.00%", "6", "1.0500",
                                "0.3333", ".", "."}));
  // 0.5 after 0.8: no tiers, tier number unset and shown as 0.
  EXPECT_EQ(table.rows[2],
            (Row{"营业利润率(%)", "-", "-", "0", "-", "-", "-", "0.3333", ".", "."}));
  EXPECT_EQ(table.rows[4][9], "-");
  EXPECT_EQ(table.rows[5], (Row{"存货周转率(次)", "5.68", "5.00", "1", "4.00", "-", "-", "-", ".", "."}));
  // A basic weight row is not a modifying one.
  EXPECT_EQ(table.rows[6][5], "-");
  // 60.75 is ATotal_A + ATotal_C + ATotal_D = 20.5 + 18.25 + 22; the Null aspect adds nothing.
  EXPECT_EQ(table.rows[19], (Row{"合计", ".", ".", ".", ".", "100", ".", ".", ".", "60.75"}));
}

TEST(BasicTableTest, AllModifiedScoresNullGiveZeroButNoRowGivesDash) {
  Recordset weights = Weights();
  Recordset values = EvaluationValues({{"S1", "B", {}}});
  EvaluationLookups lookups(weights, values, "S1", "I1");
  // The row exists but every modified score is Null, so the sum is 0.00.
  EXPECT_EQ(BuildBasicTable(lookups, kFullMarks).rows[19][9], "0.00");
  // "S2" has no row at all, so the total shows "-".
  EvaluationLookups other(weights, values, "S2", "I1");
  EvaluationTable table = BuildBasicTable(other, kFullMarks);
  EXPECT_EQ(table.rows[19][9], "-");
  EXPECT_EQ(table.rows[1][3], "0");  // no "C" row: tier number unset
}

TEST(BasicTableTest, ErrorInsideAModifierRowCutsOnlyThatRow) {
  Recordset weights = Weights();
  Recordset values = EvaluationValues(FullFixture(), "Nptcnex_zhxs");
  EvaluationLookups lookups(weights, values, "S1", "I1");
  EvaluationTable table = BuildBasicTable(lookups, kFullMarks);
  // Cells are built left to right, and the missing _zhxs field stops row 3 after its seventh cell;
  // row 4 is whole again.
  EXPECT_EQ(table.rows[3].size(), 7u);
  EXPECT_EQ(table.rows[4].size(), 10u);
}

// --- EffAssess --------------------------------------------------------------

Recordset TotalScores(std::vector<Variant> scores) {
  // One row of the total score and the four aspect scores, in the order the grading reads them.
  return RecordsetBuilder({"ATotal", "ATotala", "ATotalb", "ATotalc", "ATotald"})
      .Row(std::move(scores))
      .Build();
}

Recordset Thresholds() {
  return RecordsetBuilder({"parm_name", "parm_val"})
      .Row({"effassessa", 85})
      .Row({"effassessb", 50})
      .Row({"effassessc", 40})
      .Row({"effassessd", 30})
      .Build();
}

// In the verdict-only mode, the verdict is graded from ATotal against 85/50/40/30, and a Null
// total gives "". The weights' filter is kept and the values get none, so this path does not
// refilter.
TEST(EffAssessTest, VerdictOnly) {
  CReportBusiness business;
  Recordset weights = Weights();
  Recordset values = EvaluationValues(FullFixture());
  weights.SetFilter("fld_name='art'");
  struct Case {
    Variant total;
    std::string expected;
  };
  // A total the host summed to 84.99999999999999 reads as 85.
  for (const Case& c : {Case{85, "优秀"}, Case{84.99, "良好"}, Case{84.99999999999999, "优秀"},
                        Case{kNull, ""}}) {
    Recordset totals = TotalScores({c.total, 1, 2, 3, 4});
    Recordset parameters = Thresholds();
    std::string verdict = "before";
    EXPECT_TRUE(business.EffAssess("R2", totals, parameters, weights, values, "2003", verdict,
                                   false, 25, 25, 30, 20, "I1", "S1"));
    EXPECT_EQ(verdict, c.expected);
    EXPECT_EQ(weights.Filter(), "fld_name='art'");
    EXPECT_EQ(values.Filter(), "");
  }
}

// With the totals past their last row, both modes return false, leave the verdict alone and never
// read the thresholds.
TEST(EffAssessTest, NoCurrentTotalScoreRow) {
  test_support::ReportSession session({{"R", "效绩评价", "效绩"}});
  CReportBusiness& business = session.business();
  Recordset weights = Weights();
  Recordset values = EvaluationValues(FullFixture());
  Recordset totals = TotalScores({85, 1, 2, 3, 4});
  totals.MoveNext();
  Recordset parameters = Thresholds();
  for (bool analyse : {false, true}) {
    std::string verdict = "before";
    EXPECT_FALSE(business.EffAssess("R2", totals, parameters, weights, values, "2003", verdict,
                                    analyse, 25, 25, 30, 20, "I1", "S1"));
    EXPECT_EQ(verdict, "before");
    EXPECT_FALSE(parameters.Eof());
  }
}

// The full-marks overflow (30000 + 3000) propagates out of EffAssess, and the saved section stays
// empty.
TEST(EffAssessTest, FullMarksOverflowReachesTheHostAndWritesNothing) {
  test_support::ReportSession session({{"T", "报告说明", "说明"}, {"R", "效绩评价", "效绩"}});
  Recordset weights = Weights();
  Recordset values = EvaluationValues(FullFixture());
  Recordset totals = TotalScores({85, 1, 2, 3, 4});
  Recordset parameters = Thresholds();
  std::string verdict;
  EXPECT_EQ(test_support::RaisedKind([&] {
              session.business().EffAssess("R2", totals, parameters, weights, values, "2003",
                                           verdict, true, 30000, 3000, 0, 0, "I1", "S1");
            }),
            ErrorKind::kOverflow);
  session.Save();
  EXPECT_TRUE(session.SavedSection("R2").empty());
}

// In the analysing mode the verdict argument stays as passed. The thresholds are read to the end,
// and the two filters are left as the last lookups set them.
TEST(EffAssessTest, EndToEnd) {
  test_support::ReportSession session({{"T", "报告说明", "说明"}, {"R", "效绩评价", "效绩"}});
  Recordset weights = Weights();
  Recordset values = EvaluationValues(FullFixture());
  Recordset totals = TotalScores({85, 12, kNull, 21, 1});
  Recordset parameters = Thresholds();
  std::string verdict = "kept";
  EXPECT_TRUE(session.business().EffAssess("R2", totals, parameters, weights, values, "2003",
                                           verdict, true, 25, 0, 25, 20, "I1", "S1"));
  EXPECT_EQ(verdict, "kept");
  EXPECT_TRUE(parameters.Eof());
  EXPECT_EQ(weights.Filter(), "fld_name='EgA3' and ind_class='1'");
  EXPECT_EQ(values.Filter(), "code='S1' and recordclass='B'");
  session.UseStyleBuilder();
  EXPECT_TRUE(session.business().EffAssessXSL("R2"));
  session.Save();

  std::vector<test_support::SectionElement> saved = session.SavedSection("R2");
  // Two texts, five grade rows (total and four aspects), 20 totals rows, 13 preliminary rows, 20
  // basic rows and the closing text.
  ASSERT_EQ(saved.size(), 2u + 5 + 20 + 13 + 20 + 1);
  EXPECT_EQ(saved[0], test_support::TextElement("REPORTCONTENTTITLE", ""));
  EXPECT_EQ(saved[1], test_support::TextElement("ONEOFREPORT", "用功效系数法效绩评价得分来分析公司的业绩状况。"));
  EXPECT_EQ(saved[2], test_support::RowElement(
                          "R21", {{"指标名称", "总分"}, {"分值", "85.00"}, {"评价", "优秀"}}));
  // Aspect thresholds of full marks 25: 21, 12, 10, 8 (7.5 to even).
  EXPECT_EQ(saved[3], test_support::RowElement(
                          "R21", {{"指标名称", "财务效益状况"}, {"分值", "12.00"}, {"评价", "良好"}}));
  EXPECT_EQ(saved[4], test_support::RowElement(
                          "R21", {{"指标名称", "资产运营状况"}, {"分值", "-"}, {"评价", "-"}}));
  // Aspect 3 scores 21 against its full marks of 25, reaching the scaled threshold 21. Aspect 4
  // scores 1 against 20, whose thresholds are 17, 10, 8 and 6.
  EXPECT_EQ(saved[5].cells[2].second, "优秀");
  EXPECT_EQ(saved[6].cells[2].second, "较差");
  // Each table's rows start where the one before ends: 7 = 2 + 5, 27 = 7 + 20, 40 = 27 + 13.
  EXPECT_EQ(saved[7].tab_id, "R22");
  EXPECT_EQ(saved[27].tab_id, "R23");
  EXPECT_EQ(saved[40].tab_id, "R24");
  EXPECT_EQ(saved.back(),
            test_support::TextElement(
                "THIRDOFREPORT",
                "如果某部分修正指标值为空，其权数将均等分配于本部分其他指标。综合修正系数将根据重新配置的权"
                "数计算。本档档次可能取值为1，2，3，4，5，1是最差档，5是最优档。"));

  // The rendered page must show the three table titles and their rows in the same order as the
  // saved section.
  EXPECT_TRUE(test_support::ContainsInOrder(
      session.Render(),
      {"效绩评价表", "<TD>总分</TD><TD>85.00</TD><TD>优秀</TD>", "企业效绩评价得分总表",
       "<TD>小计</TD><TD>.</TD><TD>25</TD><TD>15.26</TD>", "企业效绩初步评价计分表",
       "企业效绩基本评价计分表", "<TD>合计</TD>", "5是最优档。"}));
}

// A tier coefficient the host computed names the tier it reads as: its
// standard values and coefficient texts show in the preliminary table.
TEST(EffAssessTest, TierCoefficientsAreMatchedAsRead) {
  struct Case {
    Variant coefficient;
    std::vector<std::string> tier_cells;  // both standards, both coefficient texts
  };
  const Case cases[] = {
      {0.6, {"3.00%", "2.00%", "0.6", "0.8"}},
      {0.1 + 0.2 + 0.3, {"3.00%", "2.00%", "0.6", "0.8"}},  // 0.6000000000000001
      {0.7 + 0.1, {"2.00%", "1.00%", "0.8", "1.0"}},        // 0.7999999999999999
      {0.60000000000001, {"-", "-", "", ""}},               // no tier coefficient
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CatText(c.coefficient));
    test_support::ReportSession session({{"R", "效绩评价", "效绩"}});
    std::vector<ValueRow> rows = FullFixture();
    // rows[1] is kTiers, so only the company's rose coefficient changes.
    rows[1].values["rose"] = c.coefficient;  // the company's tier coefficients
    Recordset weights = Weights();
    Recordset values = EvaluationValues(rows);
    Recordset totals = TotalScores({85, 12, kNull, 21, 1});
    Recordset parameters = Thresholds();
    std::string verdict;
    ASSERT_TRUE(session.business().EffAssess("R1", totals, parameters, weights, values, "2003",
                                             verdict, true, 25, 25, 30, 20, "I1", "S1"));
    session.Save();
    std::vector<std::string> rose_row;
    for (const test_support::SectionElement& element : session.SavedSection("R1")) {
      // In section "R1" the preliminary table's rows carry tab id "R13".
      if (element.tab_id != "R13" || element.cells[0].second != "股东权益报酬率(%)") continue;
      for (const auto& cell : element.cells) rose_row.push_back(cell.second);
    }
    std::vector<std::string> expected = {"股东权益报酬率(%)", "12.34%"};
    expected.insert(expected.end(), c.tier_cells.begin(), c.tier_cells.end());
    for (const char* text : {"1,200", "10.13", "0.00", "10.13"}) expected.push_back(text);
    EXPECT_EQ(rose_row, expected);
  }
}

// A modifying-indicator row cut short by an error reaches the document with
// the cells it has, and the rows after it still follow it.
TEST(EffAssessTest, ShortModifierRowKeepsTheRowsAfterIt) {
  test_support::ReportSession session({{"T", "报告说明", "说明"}, {"R", "效绩评价", "效绩"}});
  Recordset weights = Weights();
  // Only the basic table reads the single modification coefficients.
  Recordset values = EvaluationValues(FullFixture(), "Nptcnex_dxxs");
  // Indexes 3, 4 and 19 of the basic table are checked below; together with the count of 20 they
  // show the short row keeps its place and every row after it follows.
  Recordset totals = TotalScores({85, 12, kNull, 21, 1});
  Recordset parameters = Thresholds();
  std::string verdict;
  EXPECT_TRUE(session.business().EffAssess("R2", totals, parameters, weights, values, "2003",
                                           verdict, true, 25, 25, 30, 20, "I1", "S1"));
  session.Save();

  std::vector<test_support::SectionElement> saved = session.SavedSection("R2");
  std::vector<test_support::SectionElement> basic_rows;
  for (const auto& element : saved) {
    if (element.tab_id == "R24") basic_rows.push_back(element);
  }
  ASSERT_EQ(basic_rows.size(), 20u);
  // The missing _dxxs cell comes before _zhxs, so the row stops at 6 cells, one fewer than when
  // only _zhxs is missing.
  EXPECT_EQ(basic_rows[3].cells.size(), 6u);
  EXPECT_EQ(basic_rows[3].cells[0].second, "成本费用利润率(%)");
  EXPECT_EQ(basic_rows[4].cells.size(), 10u);
  EXPECT_EQ(basic_rows[4].cells[0].second, "二、资产营运状况");
  EXPECT_EQ(basic_rows[19].cells.size(), 10u);
  EXPECT_EQ(basic_rows[19].cells[0].second, "合计");
  EXPECT_EQ(saved.back().name, "THIRDOFREPORT");
}

// It traps nothing, so a builder without a document raises.
TEST(EffAssessXSLTest, WithoutBuilderRaises) {
  // Default-constructed, with no session behind it.
  CReportBusiness business;
  EXPECT_EQ(test_support::RaisedKind([&] { business.EffAssessXSL("R2"); }), ErrorKind::kFileError);
}

}  // namespace
}  // namespace qvr
