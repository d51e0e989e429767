/*
 * Tests AnalyseNpm, which writes a title and the introduction, then a first table of 17 R11 rows
 * and a second table of 17 R12 rows, then a narrative: 37 elements in each successful run here,
 * empty input included. The first table compares the analysed period with the comparison period
 * and ends each row with an effect arrow; the second compares it with the standard. Tests pin cell
 * formats, arrows, the value rules of the expense and adjustment rows, the failing runs that write
 * nothing, the cut of a user-defined code, and rendering. The last tests check the two shares told
 * in the narrative against an integer reckoning on tables kept in hundredths of a percent, many
 * built so that a share lands exactly on a half.
 */
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "business/comparison/comparison_rows.h"
#include "qvr/recordset.h"
#include "qvr/report_business.h"
#include "support/fixtures.h"
#include "support/recordset_builder.h"
#include "support/report_session.h"

namespace qvr {
namespace {

using test_support::Cells;
using test_support::ContainsInOrder;
using test_support::kNull;
using test_support::RecordsetBuilder;
using test_support::ReportSession;
using test_support::Row;
using test_support::RowElement;
using test_support::SectionElement;
using test_support::TextElement;

// RecordClass first, then the fields the rows use; Figures fills a row in this order.
const std::vector<std::string> kFields = {
    "RecordClass", "znpm",     "zGPM",    "zSTNADDR", "zPFOOAR",  "zsellexr",
    "zADEXR",      "zPFLOINVR", "zFNEXR", "zINVINR",  "zSUBREVR", "zNNOPAR",
    "zNNOPEXR",    "zINTXR",   "zDADJUSTR", "zMININTTR", "zNPADNOIR"};

// Row titles of both tables, in row order.
const char* const kRowTitles[] = {"一、",
                                  "销售净利润率",
                                  "毛利率",
                                  "主营业务税金及附加率",
                                  "其他业务利润对主营业务收入的比率",
                                  "营业费用率",
                                  "管理费用(含存货跌价损失)率",
                                  "财务费用率",
                                  "投资收益对主营业务收入的比率",
                                  "补贴收入对主营业务收入的比率",
                                  "营业外收入对主营业务收入的比率",
                                  "营业外支出对主营业务收入的比率",
                                  "所得税对主营业务收入的比率",
                                  "净损益调整对主营业务收入的比率",
                                  "少数股东损益对主营业务收入的比率",
                                  "二、",
                                  "扣除非经常损益后的净利润对主营业务收入的比率"};

// Expected text of the introduction element, the second in the section.
const std::string kIntroduction =
    "从销售净利润率及影响其值的因素(毛利率、主营业务税金及附加率、其他业务利润对主营业务收入的比率、"
    "营业费用率、管理费用(含存货跌价损失)率、财务费用率、投资收益对主营业务收入的比率、"
    "补贴收入对主营业务收入的比率、营业外收入对主营业务收入的比率、营业外支出对主营业务收入的比率、"
    "所得税对主营业务收入的比率、净损益调整对主营业务收入的比率、少数股东损益对主营业务收入的比率)；"
    "扣除非经常性损益后的净利润与主营业务收入的比率等方面分析。";

// A recordset row: the record class and the fields named, Null elsewhere.
std::vector<Variant> Figures(const char* record_class, const std::map<std::string, Variant>& set) {
  // Starts at 1 because record_class fills RecordClass. Any field the map does not name is Null.
  std::vector<Variant> values = {Variant(record_class)};
  for (std::size_t i = 1; i < kFields.size(); ++i) {
    auto found = set.find(kFields[i]);
    values.push_back(found == set.end() ? kNull : found->second);
  }
  return values;
}

// A row of table 1: the eight comparison cells and the effect arrow.
Cells PeriodRow(const std::vector<std::string>& texts, const std::string& arrow) {
  // Table 1 rows carry nine cells: the eight that Row builds plus the arrow under the effect
  // header. Table 2 rows keep only the eight.
  Cells cells = Row(texts);
  cells.emplace_back("对销售净利润率的影响", arrow);
  return cells;
}

class NetProfitMarginAnalysisTest : public ::testing::Test {
 protected:
  // A fresh session per test; AnalyseNpm writes into section "R1".
  NetProfitMarginAnalysisTest() : session_({{"R", "盈利能力", "销售净利润率分析"}}) {}

  // period labels the analysed period and defaults to "2004年". "2003年" labels the comparison
  // period, and "B" is both the analysed and the compared class.
  bool Analyse(Recordset& rst, Recordset& rst_toc, std::string& standard,
               const std::string& period = "2004年") {
    return session_.business().AnalyseNpm("R1", rst, period, rst_toc, "2003年", "B", "B",
                                          standard);
  }

  std::vector<SectionElement> Saved() {
    session_.Save();
    return session_.SavedSection("R1");
  }

  ReportSession session_;
};

TEST_F(NetProfitMarginAnalysisTest, EmptyInput) {
  // Both recordsets have columns but no rows. Unlike AnalyseGrowth, AnalyseNpm still succeeds here
  // and writes every row.
  Recordset rst = RecordsetBuilder(kFields).Build();
  Recordset rst_toc = RecordsetBuilder(kFields).Build();
  std::string standard = "G";
  ASSERT_TRUE(Analyse(rst, rst_toc, standard));

  std::vector<SectionElement> expected = {TextElement("REPORTCONTENTTITLE", ""),
                                          TextElement("ONEOFREPORT", kIntroduction)};
  for (const std::string title : kRowTitles) {
    // The two header rows take empty cells; every other row takes "-", the arrow included.
    const bool header = title == "一、" || title == "二、";
    const std::string value = header ? "" : "-";
    expected.push_back(RowElement(
        "R11", PeriodRow({title, value, value, value, value, value, value, value}, value)));
  }
  for (const std::string title : kRowTitles) {
    const std::string value = title == "一、" || title == "二、" ? "" : "-";
    expected.push_back(
        RowElement("R12", Row({title, value, value, value, value, value, value, value})));
  }
  // Only the first two metrics are listed as missing; the factor rows are not.
  expected.push_back(
      TextElement("THIRDOFREPORT", "指标销售净利润率、毛利率为空,没有参与杜邦盈利能力分析。"));
  EXPECT_EQ(Saved(), expected);
  // rst stays filtered on the standard code, which is read after the analysed one, and rst_toc
  // stays filtered on the compared code.
  EXPECT_EQ(rst.Filter(), "Recordclass='G '");
  EXPECT_EQ(rst_toc.Filter(), "Recordclass='B '");
}

TEST_F(NetProfitMarginAnalysisTest, RowsAndArrows) {
  Recordset rst = RecordsetBuilder(kFields)
                      .Row(Figures("B", {{"znpm", 0.10},
                                         {"zGPM", 0.30},
                                         {"zSTNADDR", 0.05},
                                         {"zPFOOAR", 0.25},
                                         {"zsellexr", 0.12},
                                         {"zADEXR", 0.08},
                                         {"zPFLOINVR", 0.01},
                                         {"zFNEXR", 0.01},
                                         {"zINVINR", 0.10004},
                                         {"zSUBREVR", 0.01},
                                         {"zNNOPAR", 0.05},
                                         {"zNNOPEXR", "-"},
                                         {"zMININTTR", 0.02},
                                         {"zNPADNOIR", 0.09}}))
                      .Row(Figures("G", {{"znpm", 0.08}, {"zADEXR", 0.07}, {"zINTXR", 0.03}}))
                      .Build();
  Recordset rst_toc = RecordsetBuilder(kFields)
                          .Row(Figures("B", {{"znpm", 0.08},
                                             {"zGPM", 0.25},
                                             {"zSTNADDR", 0.05},
                                             {"zPFOOAR", 0.25},
                                             {"zsellexr", 0.10},
                                             {"zADEXR", kNull},
                                             {"zPFLOINVR", 0.01},
                                             {"zFNEXR", 0.01},
                                             {"zINVINR", 0.1},
                                             {"zSUBREVR", 0},
                                             {"zNNOPAR", -0.02},
                                             {"zINTXR", 0.03},
                                             {"zMININTTR", 0.02},
                                             {"zNPADNOIR", 0.08}}))
                          .Build();
  std::string standard = "G";
  ASSERT_TRUE(Analyse(rst, rst_toc, standard));
  const std::vector<SectionElement> section = Saved();
  ASSERT_EQ(section.size(), 37u);
  // Table 1 fills elements 2 to 18, table 2 fills elements 19 to 35, and the narrative is element
  // 36.
  const std::vector<SectionElement> table1(section.begin() + 2, section.begin() + 19);
  EXPECT_EQ(table1[0], RowElement("R11", PeriodRow({"一、", "", "", "", "", "", "", ""}, "")));
  // The margin row itself carries "-" as its arrow. Its ratio is 0.10 / 0.08 = 1.25.
  EXPECT_EQ(table1[1], RowElement("R11", PeriodRow({"销售净利润率", "10.00%", "8.00%", "2.00%",
                                                    "25.00%", "1.25", "大于", ">1"},
                                                   "-")));
  // Ratios drop trailing zeros: 0.30 / 0.25 = 1.20 shows as "1.2", and 1.00 in the next checked
  // row shows as "1.". A rising margin factor points up.
  EXPECT_EQ(table1[2], RowElement("R11", PeriodRow({"毛利率", "30.00%", "25.00%", "5.00%",
                                                    "20.00%", "1.2", "大于", ">1"},
                                                   "↑")));
  EXPECT_EQ(table1[4], RowElement("R11", PeriodRow({"其他业务利润对主营业务收入的比率", "25.00%",
                                                    "25.00%", "0.00%", "0.00%", "1.", "等于",
                                                    "=1"},
                                                   "→")));
  // A cost factor that rises points down: 0.12 against 0.10 lowers the margin.
  EXPECT_EQ(table1[5], RowElement("R11", PeriodRow({"营业费用率", "12.00%", "10.00%", "2.00%",
                                                    "20.00%", "1.2", "大于", ">1"},
                                                   "↓")));
  // Inventory write-downs join the expenses; a missing expense stays missing.
  EXPECT_EQ(table1[6], RowElement("R11", PeriodRow({"管理费用(含存货跌价损失)率", "9.00%", "-",
                                                    "-", "-", "-", "-", "-"},
                                                   "-")));
  // 0.10004 shows as 10.00%, just like 0.1, but the raw values still differ. The change is 0.00004
  // / 0.1 = 0.04%, with "大于" and an up arrow.
  EXPECT_EQ(table1[8], RowElement("R11", PeriodRow({"投资收益对主营业务收入的比率", "10.00%",
                                                    "10.00%", "0.00%", "0.04%", "1.", "大于",
                                                    ">1"},
                                                   "↑")));
  // A comparison value of 0 leaves the change rate and the ratio as "-", but the direction is
  // still told.
  EXPECT_EQ(table1[9], RowElement("R11", PeriodRow({"补贴收入对主营业务收入的比率", "1.00%",
                                                    "0.00%", "1.00%", "-", "-", "大于", "-"},
                                                   "↑")));
  // The change rate divides by the size of the comparison value: 7.00 / 2.00 = 350.00%. The ratio
  // keeps its sign, 0.05 / −0.02 = −2.5, and the last cell is "-" here too.
  EXPECT_EQ(table1[10], RowElement("R11", PeriodRow({"营业外收入对主营业务收入的比率", "5.00%",
                                                     "-2.00%", "7.00%", "350.00%", "-2.5",
                                                     "大于", "-"},
                                                    "↑")));
  // A value the host marks as missing shows as missing.
  EXPECT_EQ(table1[11], RowElement("R11", PeriodRow({"营业外支出对主营业务收入的比率", "-", "-",
                                                     "-", "-", "-", "-", "-"},
                                                    "-")));
  // With the analysed value missing, every cell but the comparison value shows "-".
  EXPECT_EQ(table1[12], RowElement("R11", PeriodRow({"所得税对主营业务收入的比率", "-", "3.00%",
                                                     "-", "-", "-", "-", "-"},
                                                    "-")));
  // No adjustment filled in is no adjustment.
  EXPECT_EQ(table1[13], RowElement("R11", PeriodRow({"净损益调整对主营业务收入的比率", "0.00%",
                                                     "0.00%", "0.00%", "-", "-", "等于", "-"},
                                                    "→")));
  // zMININTTR is 0.02 in both periods, so there is no move.
  EXPECT_EQ(table1[14].cells.back().second, "→");
  EXPECT_EQ(table1[15], RowElement("R11", PeriodRow({"二、", "", "", "", "", "", "", ""}, "")));
  // 0.09 against 0.08 gives 1.00 points and 12.50%, and the ratio 1.125 shows as 1.13.
  EXPECT_EQ(table1[16], RowElement("R11", PeriodRow({"扣除非经常损益后的净利润对主营业务收入的比率",
                                                     "9.00%", "8.00%", "1.00%", "12.50%", "1.13",
                                                     "大于", ">1"},
                                                    "↑")));

  const std::vector<SectionElement> table2(section.begin() + 19, section.begin() + 36);
  EXPECT_EQ(table2[0], RowElement("R12", Row({"一、", "", "", "", "", "", "", ""})));
  EXPECT_EQ(table2[1], RowElement("R12", Row({"销售净利润率", "10.00%", "8.00%", "2.00%",
                                              "25.00%", "1.25", "大于", ">1"})));
  // The "G" row has zADEXR 0.07 and no zPFLOINVR, so the expense stands alone. 9.00% against 7.00%
  // gives 2.00 points, 28.57% and a ratio of 1.29.
  EXPECT_EQ(table2[6], RowElement("R12", Row({"管理费用(含存货跌价损失)率", "9.00%", "7.00%",
                                              "2.00%", "28.57%", "1.29", "大于", ">1"})));
  // The standard row has no adjustment filled in: a standard value of 0.
  EXPECT_EQ(table2[13], RowElement("R12", Row({"净损益调整对主营业务收入的比率", "0.00%", "0.00%",
                                               "0.00%", "-", "-", "等于", "-"})));
  EXPECT_EQ(table2[15], RowElement("R12", Row({"二、", "", "", "", "", "", "", ""})));

  // The three factors told are +7, +5 and −2, a net of 10.00 points. In shown points the factor
  // changes are 7 (zNNOPAR), 5, 2 and 1 (zSUBREVR); the rest, including the investment income that
  // shows as unchanged, add nothing, for a total of 15. zNNOPAR's 7 is at least a fifth, so 7 / 15
  // = 46.67%. The margin goes from 8 to 10 and zNPADNOIR from 8 to 9, so the recurring change is 1
  // and the non-recurring change is (10 − 9) − (8 − 8) = 1, a share of 1 / 2 = 50.00%.
  EXPECT_EQ(section[36],
            TextElement(
                "THIRDOFREPORT",
                "2004年的销售净利润率与2003年相比增加了2.00个百分点，变化幅度达25.00%。"
                "同时，销售净利润率高于同行业8.00%的平均水平。"
                "2004年的毛利率与2003年相比增加了5.00个百分点，变化幅度达20.00%。"
                "营业外收入对主营业务收入的比率对销售净利润率产生了7.00个百分点的提升作用。"
                "毛利率对销售净利润率产生了5.00个百分点的提升作用。"
                "营业费用率对销售净利润率产生了2.00个百分点的下拉影响。"
                "以上3个因素对销售净利润率变化的合计影响为10.00个百分点。"
                "而构成净利润的其余项目相对于销售的比率变化对本期销售净利润率的影响为1.00个百分点。"
                "营业外收入对主营业务收入的比率等非经营因素本期的变化对本期销售净利润率的变化"
                "产生了重大影响，合计影响程度达到46.67%。"
                "另外，非经常性业务对销售净利润率2004年的变化影响重大，影响程度达到50.00%，"
                "但是，这一因素对利润的影响不能持续。"));
}

// Rows 7 and 14 take their values by rules of their own, each record on its
// own: the same record figures stand for the comparison period in table 1
// and for the standard in table 2.
TEST(NetProfitMarginValueRulesTest, ExpenseWithWriteDownsAndAdjustment) {
  struct Case {
    const char* name;
    std::map<std::string, Variant> analysis;
    std::map<std::string, Variant> other;
    bool other_exists;
    std::string expense_values[2];     // row 7, 值1 and 值2
    std::string adjustment_values[2];  // row 14, 值1 and 值2
  };
  // zPFLOINVR is added to zADEXR only when zADEXR is present. A missing zDADJUSTR reads as 0.00%
  // only when its record exists.
  const Case cases[] = {
      {"write-downs added",
       {{"zADEXR", 0.08}, {"zPFLOINVR", 0.01}},
       {{"zADEXR", 0.07}, {"zPFLOINVR", 0.02}, {"zDADJUSTR", 0.03}},
       true, {"9.00%", "9.00%"}, {"0.00%", "3.00%"}},
      {"no write-downs: the expense alone",
       {{"zADEXR", 0.08}},
       {{"zADEXR", 0.07}},
       true, {"8.00%", "7.00%"}, {"0.00%", "0.00%"}},
      {"no expense: missing whatever the write-downs",
       {{"zPFLOINVR", 0.01}, {"zDADJUSTR", 0.02}},
       {{"zADEXR", 0.07}, {"zPFLOINVR", 0.01}},
       true, {"-", "8.00%"}, {"2.00%", "0.00%"}},
      {"no record: the adjustment stays missing",
       {{"zADEXR", 0.08}, {"zDADJUSTR", 0.02}},
       {},
       false, {"8.00%", "-"}, {"2.00%", "-"}},
  };
  for (const Case& c : cases) {
    ReportSession session({{"R", "盈利能力", "销售净利润率分析"}});
    RecordsetBuilder rst_rows(kFields);
    rst_rows.Row(Figures("B", c.analysis));
    RecordsetBuilder toc_rows(kFields);
    // Without the other record, rst_toc has no rows and rst holds only the analysed row;
    // AnalyseNpm still succeeds.
    if (c.other_exists) {
      rst_rows.Row(Figures("G", c.other));
      toc_rows.Row(Figures("B", c.other));
    }
    Recordset rst = rst_rows.Build();
    Recordset rst_toc = toc_rows.Build();
    std::string standard = "G";
    ASSERT_TRUE(session.business().AnalyseNpm("R1", rst, "2004年", rst_toc, "2003年", "B", "B",
                                              standard));
    session.Save();
    const std::vector<SectionElement> section = session.SavedSection("R1");
    ASSERT_EQ(section.size(), 37u) << c.name;
    // Row 7 sits 6 elements and row 14 sits 13 elements after a table's start, with the header
    // "一、" as row 1. Cells 1 and 2 hold the analysed value and the other value.
    for (const int table_start : {2, 19}) {
      const SectionElement& expense = section[table_start + 6];
      const SectionElement& adjustment = section[table_start + 13];
      EXPECT_EQ(expense.cells[1].second, c.expense_values[0]) << c.name;
      EXPECT_EQ(expense.cells[2].second, c.expense_values[1]) << c.name;
      EXPECT_EQ(adjustment.cells[1].second, c.adjustment_values[0]) << c.name;
      EXPECT_EQ(adjustment.cells[2].second, c.adjustment_values[1]) << c.name;
    }
  }
}

// A factor the host computed that reads as its comparison-period value did
// not move the margin; a real difference however small did.
TEST(NetProfitMarginArrowTest, FactorsAreComparedAsRead) {
  struct Case {
    const char* name;
    std::map<std::string, Variant> analysis;
    std::map<std::string, Variant> comparison;
    int row;  // 3 the gross margin, 7 the administrative expense (a cost item)
    std::vector<std::string> cells;
    std::string arrow;
  };
  // 0.1 + 0.2 differs from 0.3 in binary floating point, yet it reads as level. 0.30001 shows as
  // 30.00% but counts as a rise. For the expense, 0.00001 / 0.09 = 0.011%, shown as 0.01%.
  const Case cases[] = {
      {"margin summed with noise", {{"zGPM", 0.1 + 0.2}}, {{"zGPM", 0.3}}, 3,
       {"毛利率", "30.00%", "30.00%", "0.00%", "0.00%", "1.", "等于", "=1"}, "→"},
      {"expense and write-downs summed with noise", {{"zADEXR", 0.07}, {"zPFLOINVR", 0.02}},
       {{"zADEXR", 0.09}}, 7,
       {"管理费用(含存货跌价损失)率", "9.00%", "9.00%", "0.00%", "0.00%", "1.", "等于", "=1"},
       "→"},
      {"margin a hair higher", {{"zGPM", 0.30001}}, {{"zGPM", 0.3}}, 3,
       {"毛利率", "30.00%", "30.00%", "0.00%", "0.00%", "1.", "大于", ">1"}, "↑"},
      {"expense a hair higher", {{"zADEXR", 0.09001}}, {{"zADEXR", 0.09}}, 7,
       {"管理费用(含存货跌价损失)率", "9.00%", "9.00%", "0.00%", "0.01%", "1.", "大于", ">1"},
       "↓"},
      {"margin lower", {{"zGPM", 0.25}}, {{"zGPM", 0.3}}, 3,
       {"毛利率", "25.00%", "30.00%", "-5.00%", "-16.67%", "0.83", "小于", "<1"}, "↓"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportSession session({{"R", "盈利能力", "销售净利润率分析"}});
    Recordset rst = RecordsetBuilder(kFields).Row(Figures("B", c.analysis)).Build();
    Recordset rst_toc = RecordsetBuilder(kFields).Row(Figures("B", c.comparison)).Build();
    std::string standard = "G";
    ASSERT_TRUE(session.business().AnalyseNpm("R1", rst, "2004年", rst_toc, "2003年", "B", "B",
                                              standard));
    session.Save();
    const std::vector<SectionElement> section = session.SavedSection("R1");
    ASSERT_EQ(section.size(), 37u);
    // Row n of table 1 is element 1 + n, since the table starts at element 2 with its header as
    // row 1.
    EXPECT_EQ(section[1 + c.row], RowElement("R11", PeriodRow(c.cells, c.arrow)));
  }
}

TEST_F(NetProfitMarginAnalysisTest, MissingComparisonMarginKeepsItsStandardSentence) {
  Recordset rst = RecordsetBuilder(kFields)
                      .Row(Figures("B", {{"znpm", 0.10}, {"zGPM", 0.30}}))
                      .Row(Figures("G", {{"znpm", 0.12}}))
                      .Build();
  Recordset rst_toc = RecordsetBuilder(kFields).Row(Figures("B", {{"zGPM", 0.30}})).Build();
  std::string standard = "G";
  // rst_toc has no margin, so the margin's standard sentence (0.10 below 0.12) is told without a
  // connective. zGPM's level sentence reads against "2003年同期", and "zxg" appears nowhere in the
  // text. Only the margin is listed as missing, and with no factor moving, the text ends on the
  // no-effect sentence.
  ASSERT_TRUE(Analyse(rst, rst_toc, standard, "zxg"));
  const std::vector<SectionElement> section = Saved();
  ASSERT_EQ(section.size(), 37u);
  EXPECT_EQ(section[36].text,
            "销售净利润率低于同行业12.00%的平均水平。"
            "毛利率与2003年同期相比持平；"
            "指标销售净利润率为空,没有参与杜邦盈利能力分析。"
            "没有任何因素对销售净利润率产生影响。");
}

TEST_F(NetProfitMarginAnalysisTest, UserDefinedStandardIsCutToU) {
  auto self_stand = RecordsetBuilder({"stand_name"}).Row({"目标值"}).BuildShared();
  // Sets the stand_name that the narrative quotes for a "U" standard.
  session_.business().RstRecordclassForSelfStand(self_stand);
  Recordset rst = RecordsetBuilder(kFields)
                      .Row(Figures("B", {{"znpm", 0.10}}))
                      .Row(Figures("U", {{"znpm", 0.12}}))
                      .Row(Figures("U07", {{"znpm", 0.20}}))
                      .Build();
  Recordset rst_toc = RecordsetBuilder(kFields).Build();
  // "U07" is cut to "U", so the "U" row's 0.12 is read, not the "U07" row's 0.20. Element 20 is
  // the margin row of table 2.
  std::string standard = "U07";
  ASSERT_TRUE(Analyse(rst, rst_toc, standard));
  EXPECT_EQ(standard, "U");
  const std::vector<SectionElement> section = Saved();
  ASSERT_EQ(section.size(), 37u);
  EXPECT_EQ(section[20].cells[2].second, "12.00%");
  EXPECT_TRUE(
      ContainsInOrder(section[36].text, {"销售净利润率低于自定义标准(目标值)12.00%的平均水平。"}));
}

TEST_F(NetProfitMarginAnalysisTest, FailuresWriteNothing) {
  // A user-defined label that cannot be read, after the cut.
  Recordset rst = RecordsetBuilder(kFields)
                      .Row(Figures("B", {{"znpm", 0.10}}))
                      .Row(Figures("U", {{"znpm", 0.12}}))
                      .Build();
  Recordset rst_toc = RecordsetBuilder(kFields).Build();
  // The cut comes before the failure, so standard comes back as "U".
  std::string standard = "U1";
  EXPECT_FALSE(Analyse(rst, rst_toc, standard));
  EXPECT_EQ(standard, "U");

  // A selected row without the inventory write-down field.
  std::vector<std::string> fields = kFields;
  // std::erase on a vector needs C++20. It drops the column, and the "B" row is otherwise all
  // Null.
  std::erase(fields, "zPFLOINVR");
  std::vector<Variant> values(fields.size(), kNull);
  values[0] = "B";
  Recordset narrow = RecordsetBuilder(fields).Row(values).Build();
  standard = "G";
  EXPECT_FALSE(Analyse(narrow, rst_toc, standard));

  // A default-constructed Recordset, for which the call returns false.
  Recordset closed;
  EXPECT_FALSE(Analyse(closed, rst_toc, standard));
  // None of the three failed runs wrote anything to the section.
  EXPECT_TRUE(Saved().empty());
}

TEST_F(NetProfitMarginAnalysisTest, RendersWithItsPresentation) {
  Recordset rst = RecordsetBuilder(kFields)
                      .Row(Figures("B", {{"znpm", 0.10}, {"zGPM", 0.30}, {"zsellexr", 0.12}}))
                      .Row(Figures("G", {{"znpm", 0.08}}))
                      .Build();
  Recordset rst_toc =
      RecordsetBuilder(kFields)
          .Row(Figures("B", {{"znpm", 0.08}, {"zGPM", 0.25}, {"zsellexr", 0.10}}))
          .Build();
  std::string standard = "G";
  ASSERT_TRUE(Analyse(rst, rst_toc, standard));
  // Switches to the style builder before AnalyseNpmXSL renders the same section. Each arrow sits
  // in a ninth cell after the escaped "&gt;1".
  session_.UseStyleBuilder();
  ASSERT_TRUE(session_.business().AnalyseNpmXSL("R1", "2004年", "2003年", "B", "B", "G"));
  session_.Save();
  EXPECT_TRUE(ContainsInOrder(
      session_.Render(),
      {kIntroduction, "2004年(公司决算值)与2003年(公司决算值)比较", "对销售净利润率的影响",
       "<TD>一、</TD>",
       "<TD>毛利率</TD><TD>30.00%</TD><TD>25.00%</TD><TD>5.00%</TD><TD>20.00%</TD>"
       "<TD>1.2</TD><TD>大于</TD><TD>&gt;1</TD><TD>↑</TD>",
       "<TD>营业费用率</TD><TD>12.00%</TD><TD>10.00%</TD>", "<TD>↓</TD>",
       "2004年(公司决算值)与同期行业平均标准值比较", "<TD>2004年(行业平均标准值)</TD>",
       "<TD>销售净利润率</TD><TD>10.00%</TD><TD>8.00%</TD>",
       "同时，销售净利润率高于同行业8.00%的平均水平。",
       "营业费用率对销售净利润率产生了2.00个百分点的下拉影响。"}));
}

// --- The two factor shares of the narrative, against an exact reckoning ----

// A margin table in whole hundredths of a percent, as the tables show it:
// each field's analysis and comparison value.
using BasisPoints = std::map<std::string, std::pair<long, long>>;

// The thirteen factor rows of table 1, rows 3 to 15 in order. zPFLOINVR is never set in these
// tables, so zADEXR's row holds zADEXR alone.
const char* const kFactorFields[] = {"zGPM",   "zSTNADDR",  "zPFOOAR",  "zsellexr", "zADEXR",
                                     "zFNEXR", "zINVINR",   "zSUBREVR", "zNNOPAR",  "zNNOPEXR",
                                     "zINTXR", "zDADJUSTR", "zMININTTR"};

// The four factors whose weighty changes make up the non-operating share.
bool IsNonOperatingField(const std::string& field) {
  return field == "zINVINR" || field == "zSUBREVR" || field == "zNNOPAR" || field == "zNNOPEXR";
}

// part ÷ whole as a percentage with two decimals, halves rounded up, worked
// in whole numbers on the shown digits.
std::string ShareText(long part, long whole) {
  // Adding whole and dividing by the doubled whole rounds part × 10000 / whole to the nearest
  // hundredth, halves up. For 184 of 256: (3,680,000 + 256) / 512 = 7188, told as "71.88%".
  // Callers pass part ≥ 0 and whole > 0.
  const long hundredths = (2 * part * 10000 + whole) / (2 * whole);
  // Cents below 10 need a zero pad: 705 gives "7.05%".
  const long cents = hundredths % 100;
  return std::to_string(hundredths / 100) + (cents < 10 ? ".0" : ".") + std::to_string(cents) + "%";
}

struct Shares {
  std::string non_operating;  // "" when its sentence is not written
  std::string non_recurring;
};

// Works on absolute changes in hundredths of a percent. A non-operating factor counts only when it
// is at least a fifth of the total factor change; the test 5 × change ≥ total keeps this in
// integers. The non-recurring part of the margin is znpm minus zNPADNOIR, and its share is told
// only when it is at least a fifth of the recurring and non-recurring changes together. at throws
// for any field missing from the table.
Shares ExactShares(const BasisPoints& table) {
  const auto change = [&table](const std::string& field) {
    return std::labs(table.at(field).first - table.at(field).second);
  };
  long total = 0;
  for (const char* field : kFactorFields) total += change(field);
  if (total == 0) return {};  // no factor moved: neither sentence is written
  Shares shares;
  long weighty = 0;
  for (const char* field : kFactorFields) {
    if (IsNonOperatingField(field) && 5 * change(field) >= total) weighty += change(field);
  }
  if (weighty > 0) shares.non_operating = ShareText(weighty, total);
  const auto [margin, previous_margin] = table.at("znpm");
  const auto [recurring, previous_recurring] = table.at("zNPADNOIR");
  const long recurring_change = std::labs(recurring - previous_recurring);
  const long non_recurring_change =
      std::labs((margin - recurring) - (previous_margin - previous_recurring));
  const long whole = recurring_change + non_recurring_change;
  if (whole > 0 && 5 * non_recurring_change >= whole) {
    shares.non_recurring = ShareText(non_recurring_change, whole);
  }
  return shares;
}

// The two shares as a narrative tells them.
Shares ToldShares(const std::string& narrative) {
  // Reads the text from an opening phrase after the anchor up to its closing mark. When the anchor
  // is absent it returns "", the same as an unwritten share.
  const auto between = [&narrative](const std::string& anchor, const std::string& opening,
                                    const std::string& closing) -> std::string {
    const std::size_t at = narrative.find(anchor);
    if (at == std::string::npos) return "";
    const std::size_t start = narrative.find(opening, at) + opening.size();
    return narrative.substr(start, narrative.find(closing, start) - start);
  };
  return {between("等非经营因素", "合计影响程度达到", "。"),
          between("另外，非经常性业务", "影响程度达到", "，")};
}

// Each table's narrative: one AnalyseNpm call per table, into one section.
std::vector<std::string> Narratives(const std::vector<BasisPoints>& tables) {
  ReportSession session({{"R", "盈利能力", "销售净利润率分析"}});
  // All tables go into one session and one section, each call appending its own elements, so the
  // narratives come back in table order.
  for (const BasisPoints& table : tables) {
    std::map<std::string, Variant> analysis, comparison;
    for (const auto& [field, values] : table) {
      // Dividing by 10000.0 turns hundredths of a percent into fractions: 2246 becomes 0.2246,
      // shown as 22.46%.
      analysis[field] = Variant(values.first / 10000.0);
      comparison[field] = Variant(values.second / 10000.0);
    }
    Recordset rst = RecordsetBuilder(kFields).Row(Figures("B", analysis)).Build();
    Recordset rst_toc = RecordsetBuilder(kFields).Row(Figures("B", comparison)).Build();
    std::string standard = "G";
    EXPECT_TRUE(
        session.business().AnalyseNpm("R1", rst, "2004年", rst_toc, "2003年", "B", "B", standard));
  }
  session.Save();
  std::vector<std::string> narratives;
  for (const SectionElement& element : session.SavedSection("R1")) {
    // Only narrative elements are kept, and they stay in call order.
    if (element.name == "THIRDOFREPORT") narratives.push_back(element.text);
  }
  return narratives;
}

void ExpectExactShares(const std::vector<BasisPoints>& tables) {
  const std::vector<std::string> narratives = Narratives(tables);
  // One narrative per table, or the pairing below would shift.
  ASSERT_EQ(narratives.size(), tables.size());
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const Shares exact = ExactShares(tables[i]);
    const Shares told = ToldShares(narratives[i]);
    ASSERT_EQ(told.non_operating, exact.non_operating) << "table " << i << ": " << narratives[i];
    ASSERT_EQ(told.non_recurring, exact.non_recurring) << "table " << i << ": " << narratives[i];
  }
}

// The margins, zNPADNOIR and the investment income against the gross
// margin; the other factors unchanged.
BasisPoints ShownTable(std::pair<long, long> margin, std::pair<long, long> recurring,
                       std::pair<long, long> investment, std::pair<long, long> gross) {
  // Every factor starts at 500 in both periods, a change of 0. The four overrides set the only
  // figures that move.
  BasisPoints table;
  for (const char* field : kFactorFields) table[field] = {500, 500};
  table["znpm"] = margin;
  table["zNPADNOIR"] = recurring;
  table["zINVINR"] = investment;
  table["zGPM"] = gross;
  return table;
}

// Shares of exactly half a hundredth of a percent round up, whichever
// period holds which figures: a non-recurring change of 1.84 points of 2.56
// is 71.875%, told as 71.88%; so is an investment income of 1.15 points of
// 1.60.
TEST(NetProfitMarginSharesTest, ExactHalvesRoundUp) {
  // Each pair swaps the periods. In the first pair, recurring moves by |460 − 388| = 72 and
  // non-recurring by |1786 − 1970| = 184, giving 184 / 256; only zGPM moves among the factors, so
  // there is no non-operating share. In the second pair, zINVINR moves 115 and zGPM 45, giving 115
  // / 160, and the flat recurring figure makes the non-recurring share 100.00%.
  const std::vector<BasisPoints> tables = {
      ShownTable({2246, 2358}, {460, 388}, {1000, 1000}, {3000, 2900}),
      ShownTable({2358, 2246}, {388, 460}, {1000, 1000}, {2900, 3000}),
      ShownTable({1000, 900}, {800, 800}, {1215, 1100}, {3045, 3000}),
      ShownTable({900, 1000}, {800, 800}, {1100, 1215}, {3000, 3045}),
  };
  const std::vector<Shares> told = {
      {"", "71.88%"}, {"", "71.88%"}, {"71.88%", "100.00%"}, {"71.88%", "100.00%"}};
  const std::vector<std::string> narratives = Narratives(tables);
  ASSERT_EQ(narratives.size(), told.size());
  for (std::size_t i = 0; i < told.size(); ++i) {
    EXPECT_EQ(ToldShares(narratives[i]).non_operating, told[i].non_operating) << narratives[i];
    EXPECT_EQ(ToldShares(narratives[i]).non_recurring, told[i].non_recurring) << narratives[i];
  }
  // The same tables must also agree with ExactShares.
  ExpectExactShares(tables);
}

long Pick(std::mt19937& random, long low, long high) {
  // Both bounds are inclusive.
  return std::uniform_int_distribution<long>(low, high)(random);
}

// A part and a whole, the part at least a fifth, whose quotient is exactly
// half a hundredth of a percent: odd ÷ 20,000.
std::pair<long, long> HalfShare(std::mt19937& random) {
  // The share is odd / unit = divisor × odd / 20000, and divisor × odd is odd, so in hundredths of
  // a percent the share ends on exactly a half. With divisor 125 and odd 115 it is 14375 / 20000 =
  // 71.875%, returned as multiples of 115 and 160.
  static const long kOddDivisors[] = {5, 25, 125, 625};
  const long divisor = kOddDivisors[Pick(random, 0, 3)];
  long odd = 0;
  do {
    odd = 2 * Pick(random, 0, 10000 / divisor) + 1;
  } while (divisor * odd < 4000 || divisor * odd >= 20000);
  const long unit = 20000 / divisor;
  // times scales both figures while keeping the whole at most 8000.
  const long times = Pick(random, 1, std::max(1L, 8000 / unit));
  return {times * odd, times * unit};
}

// Margins whose non-recurring share is an exact half.
void SetHalfMargins(std::mt19937& random, BasisPoints& table) {
  const auto [non_recurring, whole] = HalfShare(random);
  const long sign = Pick(random, 0, 1) == 0 ? 1 : -1;
  const long recurring = Pick(random, -2000, 4000);
  const long other = Pick(random, -1000, 1000);
  // The recurring figure moves by whole − non_recurring and the non-recurring part (znpm −
  // zNPADNOIR) moves by non_recurring, each in a random direction, so the share is non_recurring /
  // whole.
  const long recurring_now = recurring + sign * (whole - non_recurring);
  const long other_now = other + (Pick(random, 0, 1) == 0 ? non_recurring : -non_recurring);
  table["znpm"] = {recurring_now + other_now, recurring + other};
  table["zNPADNOIR"] = {recurring_now, recurring};
}

// Factor changes whose weighty non-operating share is an exact half: one or
// two weighty non-operating factors, the other non-operating ones under a
// fifth, the operating factors taking the rest.
void SetHalfFactors(std::mt19937& random, BasisPoints& table) {
  const auto [weighty, total] = HalfShare(random);
  std::vector<std::string> non_operating, operating;
  for (const char* field : kFactorFields) {
    (IsNonOperatingField(field) ? non_operating : operating).push_back(field);
  }
  std::shuffle(non_operating.begin(), non_operating.end(), random);
  std::shuffle(operating.begin(), operating.end(), random);
  std::map<std::string, long> changes;
  // fifth is total / 5 rounded up, so any change of at least fifth meets 5 × change ≥ total.
  const long fifth = (total + 4) / 5;
  std::size_t weighty_count = 1;
  changes[non_operating[0]] = weighty;
  // A split needs both parts to reach fifth, hence the check weighty ≥ 2 × fifth.
  if (weighty >= 2 * fifth && Pick(random, 0, 1) == 0) {
    changes[non_operating[0]] = Pick(random, fifth, weighty - fifth);
    changes[non_operating[1]] = weighty - changes[non_operating[0]];
    weighty_count = 2;
  }
  long rest = total - weighty;
  for (std::size_t i = weighty_count; i < non_operating.size(); ++i) {
    // The cap (total − 1) / 5 gives 5 × change < total, so these non-operating factors stay out of
    // the share.
    changes[non_operating[i]] = Pick(random, 0, std::min(rest, (total - 1) / 5));
    rest -= changes[non_operating[i]];
  }
  for (std::size_t i = 0; i < operating.size(); ++i) {
    // The last operating factor takes whatever is left, so the changes sum to total.
    changes[operating[i]] = i + 1 == operating.size() ? rest : Pick(random, 0, rest);
    rest -= changes[operating[i]];
  }
  for (const auto& [field, change] : changes) {
    const long previous = Pick(random, -3000, 5000);
    // Each change is applied up or down from a random previous value, so its absolute change
    // equals change exactly.
    table[field] = {previous + (Pick(random, 0, 1) == 0 ? change : -change), previous};
  }
}

// Random tables, each share an exact half in three tables of four, and the
// same tables' shares in a plain random table otherwise.
TEST(NetProfitMarginSharesTest, BothSharesAreExactQuotientsOfTheShownFigures) {
  // A fixed seed gives the same tables on every run.
  std::mt19937 random(20261215);
  // Each batch of 200 tables is analysed in its own session by ExpectExactShares.
  for (int batch = 0; batch < 5; ++batch) {
    std::vector<BasisPoints> tables;
    for (int t = 0; t < 200; ++t) {
      BasisPoints table;
      for (const char* field : kFactorFields) {
        table[field] = {Pick(random, -3000, 5000), Pick(random, -3000, 5000)};
      }
      table["znpm"] = {Pick(random, -2000, 4000), Pick(random, -2000, 4000)};
      table["zNPADNOIR"] = {Pick(random, -2000, 4000), Pick(random, -2000, 4000)};
      if (Pick(random, 0, 3) > 0) SetHalfMargins(random, table);
      if (Pick(random, 0, 3) > 0) SetHalfFactors(random, table);
      tables.push_back(std::move(table));
    }
    SCOPED_TRACE("batch " + std::to_string(batch));
    ExpectExactShares(tables);
  }
}

}  // namespace
}  // namespace qvr
