/*
 * Tests the return-on-equity report business. Each case fills an analysis recordset with class "B"
 * and a standard class, and a comparison-period recordset with class "B". It then calls
 * AnalyseRose through the fixture, saves the session and checks the section it saved. A section
 * holds a title, an introduction, one row per indicator in table R11 (against the comparison
 * period) and in R12 (against the standard), and a closing narrative. The narrative splits return
 * on equity into net margin, asset turnover and equity multiplier and states what each factor
 * contributed to its change.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "qvr/recordset.h"
#include "qvr/report_business.h"
#include "support/fixtures.h"
#include "support/recordset_builder.h"
#include "support/report_session.h"
#include "business/comparison/comparison_rows.h"

namespace qvr {
namespace {

using test_support::ContainsInOrder;
using test_support::kNull;
using test_support::RecordsetBuilder;
using test_support::ReportSession;
using test_support::RowElement;
using test_support::SectionElement;
using test_support::TextElement;

using test_support::Cells;
using test_support::Row;

// RecordClass picks the row; the other four columns hold return on equity and then its three
// factors, in the order in which the rows and sentences list them.
const std::vector<std::string> kFields = {"RecordClass", "zrose", "znpm", "ztat", "zfnlr"};
const std::string kIntroduction =
    "从股东权益报酬率及影响其值的三要素销售净利润率、总资产周转率、权益乘数等方面分析公司的投资报酬状况";

class ReturnOnEquityAnalysisTest : public ::testing::Test {
 protected:
  // The session is built with one report entry, and the tests read the section saved under "R1".
  ReturnOnEquityAnalysisTest() : session_({{"R", "投资报酬", "股东权益报酬率分析"}}) {}

  // The comparison period is always "2002年", and "B" is the class of both the analysis row and the
  // comparison row; standard is passed by reference because the call may rewrite it.
  bool Analyse(Recordset& rst, Recordset& rst_toc, std::string& standard,
               const std::string& period = "2003年") {
    return session_.business().AnalyseRose("R1", rst, period, rst_toc, "2002年", "B", "B",
                                           standard);
  }

  // Save must come before SavedSection, which reads back only saved output.
  std::vector<SectionElement> Saved() {
    session_.Save();
    return session_.SavedSection("R1");
  }

  ReportSession session_;
};

TEST_F(ReturnOnEquityAnalysisTest, WorkedExample) {
  Recordset rst = RecordsetBuilder(kFields)
                      .Row({"B", 0.12, 0.06, 1, 2})
                      .Row({"G", 0.15, 0.05, 1.2, 2.5})
                      .Build();
  Recordset rst_toc = RecordsetBuilder(kFields).Row({"B", 0.10, 0.05, 1, 2}).Build();
  std::string standard = "G";
  ASSERT_TRUE(Analyse(rst, rst_toc, standard));

  std::vector<SectionElement> section = Saved();
  // Two text elements, four rows in each of the two tables and the narrative make 2 + 8 + 1 = 11.
  ASSERT_EQ(section.size(), 11u);
  EXPECT_EQ(section[0], TextElement("REPORTCONTENTTITLE", ""));
  EXPECT_EQ(section[1], TextElement("ONEOFREPORT", kIntroduction));
  // 0.12 against 0.10 gives a difference of 2.00 points, a change of 0.02 / 0.10 = 20.00% and a
  // multiple of 0.12 / 0.10 = 1.2, hence "大于" and ">1".
  EXPECT_EQ(section[2], RowElement("R11", Row({"股东权益报酬率", "12.00%", "10.00%", "2.00%",
                                                "20.00%", "1.2", "大于", ">1"})));
  // Equal turnover gives a multiple of 1, printed as "1." with the point and no digit after it.
  EXPECT_EQ(section[4], RowElement("R11", Row({"总资产周转率", "1.00", "1.00", "0.00", "0.00%",
                                                "1.", "等于", "=1"})));
  // Against the standard 0.15 the difference is −3.00 points, the change is −0.03 / 0.15 = −20.00%
  // and the multiple is 0.8.
  EXPECT_EQ(section[6], RowElement("R12", Row({"股东权益报酬率", "12.00%", "15.00%", "-3.00%",
                                                "-20.00%", "0.8", "小于", "<1"})));
  EXPECT_EQ(section[9].tab_id, "R12");
  // The margin's 2.00% contribution is its change of 0.01 times turnover 1 times multiplier 2; the
  // unchanged turnover and multiplier add nothing.
  EXPECT_EQ(section[10],
            TextElement(
                "THIRDOFREPORT",
                "2003年的股东权益报酬率与2002年相比增加了2.00个百分点，变化幅度达20.00%。"
                "但是，股东权益报酬率低于同行业15.00%的平均水平。"
                "2003年的销售净利润率与2002年相比增加了1.00个百分点，变化幅度达20.00%。"
                "同时，销售净利润率高于同行业5.00%的平均水平。"
                "2003年的总资产周转率与2002年相比持平；然而，总资产周转率低于同行业1.20次的平均水平。"
                "2003年的权益乘数与2002年相比持平；然而，权益乘数低于同行业2.50倍的平均水平。"
                "\r\n"
                "2003年销售净利润率较前期的增长对于股东权益报酬率变化的正面贡献为2.00%。"
                "2003年总资产周转率无变化，对于股东权益报酬率的变化无影响。"
                "2003年权益乘数无变化，对于股东权益报酬率的变化无影响。"
                "2003年销售净利润率对股东权益报酬率变化的正面贡献使得2003年股东权益报酬率较2002年增长。"
                "而2003年总资产周转率、权益乘数对股东权益报酬率的变化无影响。"));
  // Each recordset keeps the filter of its last read, written with a space before the closing
  // quote.
  EXPECT_EQ(rst.Filter(), "Recordclass='G '");
  EXPECT_EQ(rst_toc.Filter(), "Recordclass='B '");
}

TEST_F(ReturnOnEquityAnalysisTest, SamePeriodExampleWithoutStandard) {
  Recordset rst = RecordsetBuilder(kFields).Row({"B", 0.088, 0.04, 1.1, 2}).Build();
  Recordset rst_toc = RecordsetBuilder(kFields).Row({"B", 0.10, 0.05, 1, 2}).Build();
  std::string standard = "G";
  // Period "zxg" marks a same-period comparison, so the sentences use "同期" and "本期" instead of
  // opening with the year.
  ASSERT_TRUE(Analyse(rst, rst_toc, standard, "zxg"));
  std::vector<SectionElement> section = Saved();
  ASSERT_EQ(section.size(), 11u);
  // The contributions follow chained substitution: margin −0.01 × old turnover 1 × multiplier 2 =
  // −2.00%, then turnover +0.1 × new margin 0.04 × 2 = +0.80%. Together they make the −1.20 points
  // of return on equity (0.088 against 0.10).
  EXPECT_EQ(section[10].text,
            "股东权益报酬率与2002年同期相比低出1.20个百分点，变化幅度达12.00%。"
            "销售净利润率与2002年同期相比低出1.00个百分点，变化幅度达20.00%。"
            "总资产周转率与2002年同期相比高出0.10次，变化幅度达10.00%。"
            "权益乘数与2002年同期相比持平；"
            "\r\n"
            "本期销售净利润率较2002年同期的下降对于股东权益报酬率变化的负面影响为2.00%。"
            "本期总资产周转率较2002年同期的增长对于股东权益报酬率变化的正面贡献为0.80%。"
            "本期权益乘数无变化，对于股东权益报酬率的变化无影响。"
            "本期销售净利润率对股东权益报酬率变化的负面影响抵消了总资产周转率的正面贡献，"
            "使得本期股东权益报酬率较2002年同期下降。而本期权益乘数对股东权益报酬率的变化无影响。");
}

// With no rows the call still succeeds: each indicator gets a row of dashes, and the narrative
// only reports the missing data.
TEST_F(ReturnOnEquityAnalysisTest, EmptyInput) {
  Recordset rst = RecordsetBuilder(kFields).Build();
  Recordset rst_toc = RecordsetBuilder(kFields).Build();
  std::string standard = "G";
  ASSERT_TRUE(Analyse(rst, rst_toc, standard));

  std::vector<SectionElement> expected = {TextElement("REPORTCONTENTTITLE", ""),
                                          TextElement("ONEOFREPORT", kIntroduction)};
  for (const char* table : {"R11", "R12"}) {
    for (const char* title : {"股东权益报酬率", "销售净利润率", "总资产周转率", "权益乘数"}) {
      expected.push_back(RowElement(table, Row({title, "-", "-", "-", "-", "-", "-", "-"})));
    }
  }
  expected.push_back(TextElement(
      "THIRDOFREPORT",
      "指标股东权益报酬率、销售净利润率、总资产周转率、权益乘数为空,没有参与成长性分析。"
      "\r\n"
      "由于股东权益报酬率为空，所以无法进行投资报酬率的深入分析，请确保报表的完整。"));
  EXPECT_EQ(Saved(), expected);
}

// A null comparison return on equity drops its growth sentence but keeps its standard sentence,
// and it blocks the factor analysis. The standard's null factors leave those factors without
// standard sentences.
TEST_F(ReturnOnEquityAnalysisTest, MissingComparisonReturn) {
  Recordset rst = RecordsetBuilder(kFields)
                      .Row({"B", 0.12, 0.06, 1, 2})
                      .Row({"G", 0.15, kNull, kNull, kNull})
                      .Build();
  Recordset rst_toc = RecordsetBuilder(kFields).Row({"B", kNull, 0.05, 1, 2}).Build();
  std::string standard = "G";
  ASSERT_TRUE(Analyse(rst, rst_toc, standard));
  std::vector<SectionElement> section = Saved();
  ASSERT_EQ(section.size(), 11u);
  EXPECT_EQ(section[10].text,
            "股东权益报酬率低于同行业15.00%的平均水平。"
            "2003年的销售净利润率与2002年相比增加了1.00个百分点，变化幅度达20.00%。"
            "2003年的总资产周转率与2002年相比持平；"
            "2003年的权益乘数与2002年相比持平；"
            "指标股东权益报酬率为空,没有参与成长性分析。"
            "\r\n"
            "由于股东权益报酬率为空，所以无法进行投资报酬率的深入分析，请确保报表的完整。");
}

// Return on equity of −0.02 is rated poor because it is below the treasury rate, and the null
// comparison turnover stops the interactive analysis.
TEST_F(ReturnOnEquityAnalysisTest, MissingFactorAndNegativeReturn) {
  Recordset rst = RecordsetBuilder(kFields).Row({"B", -0.02, 0.06, 1, 2}).Build();
  Recordset rst_toc = RecordsetBuilder(kFields).Row({"B", 0.10, 0.05, kNull, 2}).Build();
  std::string standard = "G";
  ASSERT_TRUE(Analyse(rst, rst_toc, standard));
  std::vector<SectionElement> section = Saved();
  ASSERT_EQ(section.size(), 11u);
  EXPECT_TRUE(ContainsInOrder(
      section[10].text, {"指标总资产周转率为空,没有参与成长性分析。\r\n"
                         "股东权益报酬率小于国债利率，该公司的股东权益报酬率为差。"
                         "无法进行投资报酬率和相关指标的的互动分析，请确保报表的完整。"}));
  EXPECT_TRUE(section[10].text.ends_with("请确保报表的完整。"));
}

// Standard "U7" is cut to "U" before the call fails for want of a readable label, so nothing is
// saved.
TEST_F(ReturnOnEquityAnalysisTest, UnreadableUserDefinedLabelFailsAfterTheCut) {
  Recordset rst = RecordsetBuilder(kFields)
                      .Row({"B", 0.12, 0.06, 1, 2})
                      .Row({"U", 0.15, 0.05, 1.2, 2.5})
                      .Build();
  Recordset rst_toc = RecordsetBuilder(kFields).Row({"B", 0.10, 0.05, 1, 2}).Build();
  std::string standard = "U7";
  EXPECT_FALSE(Analyse(rst, rst_toc, standard));
  EXPECT_EQ(standard, "U");
  EXPECT_TRUE(Saved().empty());
}

TEST_F(ReturnOnEquityAnalysisTest, RendersWithItsPresentation) {
  Recordset rst = RecordsetBuilder(kFields)
                      .Row({"B", 0.12, 0.06, 1, 2})
                      .Row({"G", 0.15, 0.05, 1.2, 2.5})
                      .Build();
  Recordset rst_toc = RecordsetBuilder(kFields).Row({"B", 0.10, 0.05, 1, 2}).Build();
  std::string standard = "G";
  ASSERT_TRUE(Analyse(rst, rst_toc, standard));
  // The style builder must be set before AnalyseRoseXSL. The rendered HTML escapes ">" as "&gt;".
  session_.UseStyleBuilder();
  ASSERT_TRUE(session_.business().AnalyseRoseXSL("R1", "2003年", "2002年", "B", "B", "G"));
  session_.Save();
  EXPECT_TRUE(ContainsInOrder(
      session_.Render(),
      {kIntroduction, "2003年(公司决算值)与2002年(公司决算值)比较",
       "<TD>股东权益报酬率</TD><TD>12.00%</TD><TD>10.00%</TD><TD>2.00%</TD><TD>20.00%</TD>"
       "<TD>1.2</TD><TD>大于</TD><TD>&gt;1</TD>",
       "2003年(公司决算值)与同期行业平均标准值比较", "<TD>2003年(行业平均标准值)</TD>",
       "<TD>权益乘数</TD><TD>2.00</TD><TD>2.50</TD>",
       "但是，股东权益报酬率低于同行业15.00%的平均水平。",
       "而2003年总资产周转率、权益乘数对股东权益报酬率的变化无影响。"}));
}

}  // namespace
}  // namespace qvr
