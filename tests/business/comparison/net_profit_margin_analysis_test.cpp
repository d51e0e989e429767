#include <map>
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

const std::string kIntroduction =
    "从销售净利润率及影响其值的因素(毛利率、主营业务税金及附加率、其他业务利润对主营业务收入的比率、"
    "营业费用率、管理费用(含存货跌价损失)率、财务费用率、投资收益对主营业务收入的比率、"
    "补贴收入对主营业务收入的比率、营业外收入对主营业务收入的比率、营业外支出对主营业务收入的比率、"
    "所得税对主营业务收入的比率、净损益调整对主营业务收入的比率、少数股东损益对主营业务收入的比率)；"
    "扣除非经常性损益后的净利润与主营业务收入的比率等方面分析。";

// A recordset row: the record class and the fields named, Null elsewhere.
std::vector<Variant> Figures(const char* record_class, const std::map<std::string, Variant>& set) {
  std::vector<Variant> values = {Variant(record_class)};
  for (std::size_t i = 1; i < kFields.size(); ++i) {
    auto found = set.find(kFields[i]);
    values.push_back(found == set.end() ? kNull : found->second);
  }
  return values;
}

// A row of table 1: the eight comparison cells and the effect arrow.
Cells PeriodRow(const std::vector<std::string>& texts, const std::string& arrow) {
  Cells cells = Row(texts);
  cells.emplace_back("对销售净利润率的影响", arrow);
  return cells;
}

class NetProfitMarginAnalysisTest : public ::testing::Test {
 protected:
  NetProfitMarginAnalysisTest() : session_({{"R", "盈利能力", "销售净利润率分析"}}) {}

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
  Recordset rst = RecordsetBuilder(kFields).Build();
  Recordset rst_toc = RecordsetBuilder(kFields).Build();
  std::string standard = "G";
  ASSERT_TRUE(Analyse(rst, rst_toc, standard));

  std::vector<SectionElement> expected = {TextElement("REPORTCONTENTTITLE", ""),
                                          TextElement("ONEOFREPORT", kIntroduction)};
  for (const std::string title : kRowTitles) {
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
  expected.push_back(
      TextElement("THIRDOFREPORT", "指标销售净利润率、毛利率为空,没有参与杜邦盈利能力分析。"));
  EXPECT_EQ(Saved(), expected);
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
  const std::vector<SectionElement> table1(section.begin() + 2, section.begin() + 19);
  EXPECT_EQ(table1[0], RowElement("R11", PeriodRow({"一、", "", "", "", "", "", "", ""}, "")));
  EXPECT_EQ(table1[1], RowElement("R11", PeriodRow({"销售净利润率", "10.00%", "8.00%", "2.00%",
                                                    "25.00%", "1.25", "大于", ">1"},
                                                   "-")));
  EXPECT_EQ(table1[2], RowElement("R11", PeriodRow({"毛利率", "30.00%", "25.00%", "5.00%",
                                                    "20.00%", "1.2", "大于", ">1"},
                                                   "↑")));
  EXPECT_EQ(table1[4], RowElement("R11", PeriodRow({"其他业务利润对主营业务收入的比率", "25.00%",
                                                    "25.00%", "0.00%", "0.00%", "1.", "等于",
                                                    "=1"},
                                                   "→")));
  EXPECT_EQ(table1[5], RowElement("R11", PeriodRow({"营业费用率", "12.00%", "10.00%", "2.00%",
                                                    "20.00%", "1.2", "大于", ">1"},
                                                   "↓")));
  // Inventory write-downs join the expenses; a missing expense stays missing.
  EXPECT_EQ(table1[6], RowElement("R11", PeriodRow({"管理费用(含存货跌价损失)率", "9.00%", "-",
                                                    "-", "-", "-", "-", "-"},
                                                   "-")));
  EXPECT_EQ(table1[8], RowElement("R11", PeriodRow({"投资收益对主营业务收入的比率", "10.00%",
                                                    "10.00%", "0.00%", "0.04%", "1.", "大于",
                                                    ">1"},
                                                   "↑")));
  EXPECT_EQ(table1[9], RowElement("R11", PeriodRow({"补贴收入对主营业务收入的比率", "1.00%",
                                                    "0.00%", "1.00%", "-", "-", "大于", "-"},
                                                   "↑")));
  EXPECT_EQ(table1[10], RowElement("R11", PeriodRow({"营业外收入对主营业务收入的比率", "5.00%",
                                                     "-2.00%", "7.00%", "350.00%", "-2.5",
                                                     "大于", "-"},
                                                    "↑")));
  // A value the host marks as missing shows as missing.
  EXPECT_EQ(table1[11], RowElement("R11", PeriodRow({"营业外支出对主营业务收入的比率", "-", "-",
                                                     "-", "-", "-", "-", "-"},
                                                    "-")));
  EXPECT_EQ(table1[12], RowElement("R11", PeriodRow({"所得税对主营业务收入的比率", "-", "3.00%",
                                                     "-", "-", "-", "-", "-"},
                                                    "-")));
  // No adjustment filled in is no adjustment.
  EXPECT_EQ(table1[13], RowElement("R11", PeriodRow({"净损益调整对主营业务收入的比率", "0.00%",
                                                     "0.00%", "0.00%", "-", "-", "等于", "-"},
                                                    "→")));
  EXPECT_EQ(table1[14].cells.back().second, "→");
  EXPECT_EQ(table1[15], RowElement("R11", PeriodRow({"二、", "", "", "", "", "", "", ""}, "")));
  EXPECT_EQ(table1[16], RowElement("R11", PeriodRow({"扣除非经常损益后的净利润对主营业务收入的比率",
                                                     "9.00%", "8.00%", "1.00%", "12.50%", "1.13",
                                                     "大于", ">1"},
                                                    "↑")));

  const std::vector<SectionElement> table2(section.begin() + 19, section.begin() + 36);
  EXPECT_EQ(table2[0], RowElement("R12", Row({"一、", "", "", "", "", "", "", ""})));
  EXPECT_EQ(table2[1], RowElement("R12", Row({"销售净利润率", "10.00%", "8.00%", "2.00%",
                                              "25.00%", "1.25", "大于", ">1"})));
  EXPECT_EQ(table2[6], RowElement("R12", Row({"管理费用(含存货跌价损失)率", "9.00%", "7.00%",
                                              "2.00%", "28.57%", "1.29", "大于", ">1"})));
  // The standard row has no adjustment filled in: a standard value of 0.
  EXPECT_EQ(table2[13], RowElement("R12", Row({"净损益调整对主营业务收入的比率", "0.00%", "0.00%",
                                               "0.00%", "-", "-", "等于", "-"})));
  EXPECT_EQ(table2[15], RowElement("R12", Row({"二、", "", "", "", "", "", "", ""})));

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
  session_.business().RstRecordclassForSelfStand(self_stand);
  Recordset rst = RecordsetBuilder(kFields)
                      .Row(Figures("B", {{"znpm", 0.10}}))
                      .Row(Figures("U", {{"znpm", 0.12}}))
                      .Row(Figures("U07", {{"znpm", 0.20}}))
                      .Build();
  Recordset rst_toc = RecordsetBuilder(kFields).Build();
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
  std::string standard = "U1";
  EXPECT_FALSE(Analyse(rst, rst_toc, standard));
  EXPECT_EQ(standard, "U");

  // A selected row without the inventory write-down field.
  std::vector<std::string> fields = kFields;
  std::erase(fields, "zPFLOINVR");
  std::vector<Variant> values(fields.size(), kNull);
  values[0] = "B";
  Recordset narrow = RecordsetBuilder(fields).Row(values).Build();
  standard = "G";
  EXPECT_FALSE(Analyse(narrow, rst_toc, standard));

  Recordset closed;
  EXPECT_FALSE(Analyse(closed, rst_toc, standard));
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

}  // namespace
}  // namespace qvr
