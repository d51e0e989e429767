/*
 * Drives the turnover analysis (AnalyseTat) through a ReportSession and checks the saved section
 * one element at a time. Each successful call writes 17 elements. These are a title, the
 * introduction, seven rows into table R11 (analysis period against comparison period), seven rows
 * into R12 (analysis period against the standard), and one THIRDOFREPORT verdict text. The tests
 * therefore read index 2 for the first R11 row, 9 for the first R12 row and 16 for the verdict.
 * Recordsets are built from kFields with the record class first. The analysis filters them by
 * record class, and the standard argument goes in by reference and can come back rewritten.
 */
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

using test_support::ContainsInOrder;
using test_support::kNull;
using test_support::RecordsetBuilder;
using test_support::ReportSession;
using test_support::Row;
using test_support::RowElement;
using test_support::SectionElement;
using test_support::TextElement;

// The field order fixes which value list index feeds which row: index 0 after the record class is
// the first row of kTitles, index 6 the last. Dropping the last field is what empties the 应付帐款周转率
// row in the missing-field test.
const std::vector<std::string> kFields = {"RecordClass", "zTAT",  "zcat",   "zFXASTRN",
                                          "zOLTATNOV",   "zart",  "zINVTRN", "zAPTNOV"};
// Row titles in the order the section writes them in both tables, which is also the order the
// verdict lists metrics that are empty.
const char* const kTitles[] = {"总资产周转率",       "流动资产周转率", "固定资产周转率",
                               "其他长期资产周转率", "应收帐款周转率", "存货周转率",
                               "应付帐款周转率"};
// Expected as the ONEOFREPORT element and again at the head of the rendered page.
const std::string kIntroduction =
    "从总资产周转率及其各子周转率（流动资产周转率、固定资产周转率、其他长期资产周转率），"
    "流动资产周转率的子周转率（应收帐款周转率、存货周转率、应付帐款周转率）分析公司的资产管理效率。";

// A row of the recordsets: record class and the seven turnovers.
std::vector<Variant> Turnovers(const char* record_class, std::vector<Variant> values) {
  // The record class goes in front so that the row lines up with kFields, whose first field is
  // RecordClass.
  values.insert(values.begin(), Variant(record_class));
  return values;
}

class TurnoverAnalysisTest : public ::testing::Test {
 protected:
  // The single layout entry is the section that every call in this fixture writes and reads back
  // as R1.
  TurnoverAnalysisTest() : session_({{"R", "资产管理", "总资产周转率分析"}}) {}

  // Fixes the comparison period to "2003年" and both record classes to "B". The default period
  // "2004年" is the text the verdict sentences print.
  bool Analyse(Recordset& rst, Recordset& rst_toc, std::string& standard,
               const std::string& period = "2004年") {
    return session_.business().AnalyseTat("R1", rst, period, rst_toc, "2003年", "B", "B",
                                          standard);
  }

  // Saves first, because the section is read back from what Save writes.
  std::vector<SectionElement> Saved() {
    session_.Save();
    return session_.SavedSection("R1");
  }

  ReportSession session_;
};

// With no rows every cell shows "-", every metric is listed as empty, and the missing total stops
// the deeper analysis, yet the call still returns true. Afterwards rst keeps the standard's filter
// 'G ' (with a trailing space) and rst_toc keeps the comparison class.
TEST_F(TurnoverAnalysisTest, EmptyInput) {
  Recordset rst = RecordsetBuilder(kFields).Build();
  Recordset rst_toc = RecordsetBuilder(kFields).Build();
  std::string standard = "G";
  ASSERT_TRUE(Analyse(rst, rst_toc, standard));

  std::vector<SectionElement> expected = {TextElement("REPORTCONTENTTITLE", ""),
                                          TextElement("ONEOFREPORT", kIntroduction)};
  // R11 comes before R12, each in kTitles order. The seven cells run from 值1 to 倍数关系, as in
  // CellCase.
  for (const char* table : {"R11", "R12"}) {
    for (const char* title : kTitles) {
      expected.push_back(RowElement(table, Row({title, "-", "-", "-", "-", "-", "-", "-"})));
    }
  }
  // The list of empty metrics and the missing-total sentence are joined by "\r\n".
  expected.push_back(TextElement(
      "THIRDOFREPORT",
      "指标总资产周转率、流动资产周转率、固定资产周转率、其他长期资产周转率、应收帐款周转率、"
      "存货周转率、应付帐款周转率为空,没有参与资产管理效率分析。"
      "\r\n"
      "由于总资产周转率为空，所以无法进行资产管理效率的深入分析，请确保报表的完整。"));
  EXPECT_EQ(Saved(), expected);
  EXPECT_EQ(rst.Filter(), "Recordclass='G '");
  EXPECT_EQ(rst_toc.Filter(), "Recordclass='B '");
}

// One total-turnover row: a is the analysis value, b fills both the comparison row and the
// standard row, and cells are the seven expected texts after the title.
struct CellCase {
  Variant a;
  Variant b;
  std::vector<std::string> cells;  // 值1 to 倍数关系
};

// Each case stands in both tables: b is the comparison-period value and the
// standard value alike.
TEST(TurnoverTableTest, CellsOfARow) {
  // Worked through {3, 1.5}: the difference is 1.5000, the change is 1.5/1.5 = 100.00%, and the
  // ratio 2 prints as "2." (two decimals, trailing zeros dropped, point kept). The percentage
  // divides by the size of b: 0.8 against -2 gives 2.8/2 = 140.00%. A zero b leaves the
  // percentage, ratio and relation as "-" but keeps the difference and the comparison word. A
  // negative ratio gets "-" as its relation, while a ratio of 0 still gets "<1". A null b blanks
  // everything after 值1.
  const CellCase cases[] = {
      {1.2345, 1, {"1.2345", "1.0000", "0.2345", "23.45%", "1.23", "大于", ">1"}},
      {3, 1.5, {"3.0000", "1.5000", "1.5000", "100.00%", "2.", "大于", ">1"}},
      {2, 2, {"2.0000", "2.0000", "0.0000", "0.00%", "1.", "等于", "=1"}},
      {2.5, 0, {"2.5000", "0.0000", "2.5000", "-", "-", "大于", "-"}},
      {0, 0, {"0.0000", "0.0000", "0.0000", "-", "-", "等于", "-"}},
      {0, 1, {"0.0000", "1.0000", "-1.0000", "-100.00%", "0.", "小于", "<1"}},
      {0.8, -2, {"0.8000", "-2.0000", "2.8000", "140.00%", "-0.4", "大于", "-"}},
      {12345.6789, 10000,
       {"12,345.6789", "10,000.0000", "2,345.6789", "23.46%", "1.23", "大于", ">1"}},
      {1.2345, kNull, {"1.2345", "-", "-", "-", "-", "-", "-"}},
      {kNull, kNull, {"-", "-", "-", "-", "-", "-", "-"}},
  };
  // A fresh session for each case, so sections from earlier cases do not pile up under R1.
  for (const CellCase& c : cases) {
    ReportSession session({{"R", "资产管理", "总资产周转率分析"}});
    // Only the total is set; the other six metrics stay null, and their rows show "-".
    std::vector<Variant> values(7, kNull);
    values[0] = c.a;
    std::vector<Variant> others(7, kNull);
    others[0] = c.b;
    // rst carries both the analysis row "B" and the standard row "G", so the same b appears in R11
    // (from rst_toc) and in R12 (from the standard).
    Recordset rst = RecordsetBuilder(kFields)
                        .Row(Turnovers("B", values))
                        .Row(Turnovers("G", others))
                        .Build();
    Recordset rst_toc = RecordsetBuilder(kFields).Row(Turnovers("B", others)).Build();
    std::string standard = "G";
    ASSERT_TRUE(session.business().AnalyseTat("R1", rst, "2004年", rst_toc, "2003年", "B", "B",
                                              standard));
    session.Save();
    const std::vector<SectionElement> section = session.SavedSection("R1");
    ASSERT_EQ(section.size(), 17u);
    std::vector<std::string> row = {"总资产周转率"};
    row.insert(row.end(), c.cells.begin(), c.cells.end());
    // Streams a so that a failure names its case.
    EXPECT_EQ(section[2], RowElement("R11", Row(row))) << c.a.ToString();
    EXPECT_EQ(section[9], RowElement("R12", Row(row))) << c.a.ToString();
  }
}

TEST_F(TurnoverAnalysisTest, OneMetricInFullAndTheVerdict) {
  Recordset rst = RecordsetBuilder(kFields)
                      .Row(Turnovers("B", {1.2, 2.5, 3, 5, 8, 4, kNull}))
                      .Row(Turnovers("B", {9, 9, 9, 9, 9, 9, 9}))  // a second row is not read
                      .Row(Turnovers("G", {1.5, kNull, kNull, kNull, kNull, kNull, 6}))
                      .Build();
  Recordset rst_toc =
      RecordsetBuilder(kFields).Row(Turnovers("B", {1.0, 2.0, 3.5, 5, 8, kNull, 5})).Build();
  std::string standard = "G";
  ASSERT_TRUE(Analyse(rst, rst_toc, standard));
  const std::vector<SectionElement> section = Saved();
  ASSERT_EQ(section.size(), 17u);
  // The change sentences come in kTitles order, then the empty list, and after "\r\n" the
  // contribution verdict of the total against its sub-turnovers.
  EXPECT_EQ(section[16],
            TextElement(
                "THIRDOFREPORT",
                "2004年的总资产周转率与2003年相比增加了0.2000次，变化幅度达20.00%。"
                "但是，总资产周转率低于同行业1.5000次的平均水平。"
                "2004年的流动资产周转率与2003年相比增加了0.5000次，变化幅度达25.00%。"
                "2004年的固定资产周转率与2003年相比减少了0.5000次，变化幅度达14.29%。"
                "2004年的其他长期资产周转率与2003年相比持平；"
                "2004年的应收帐款周转率与2003年相比持平；"
                // 存货周转率 lacks its comparison value, 应付帐款周转率 its analysis
                // value: the first still meets its standard, the second cannot.
                "指标存货周转率、应付帐款周转率为空,没有参与资产管理效率分析。"
                "\r\n"
                "2004年流动资产周转率对总资产周转率变化的正面贡献抵消了固定资产周转率的负面影响，"
                "使得2004年总资产周转率较2003年增长。"
                "而2004年其他长期资产周转率对总资产周转率的变化无影响。"));
}

// The total has no comparison value, so its change sentence is missing. The standard sentence
// opens the text without "但是" (1.2 above 1.0 gives 高于), and the total's entry in the empty list
// brings the missing-total ending.
TEST_F(TurnoverAnalysisTest, StandardWithoutComparisonValueHasNoConnective) {
  Recordset rst = RecordsetBuilder(kFields)
                      .Row(Turnovers("B", {1.2, 2, 2, 2, 2, 2, 2}))
                      .Row(Turnovers("G", {1.0, kNull, kNull, kNull, kNull, kNull, kNull}))
                      .Build();
  Recordset rst_toc =
      RecordsetBuilder(kFields).Row(Turnovers("B", {kNull, 2, 2, 2, 2, 2, 2})).Build();
  std::string standard = "G";
  ASSERT_TRUE(Analyse(rst, rst_toc, standard));
  const std::vector<SectionElement> section = Saved();
  ASSERT_EQ(section.size(), 17u);
  EXPECT_TRUE(section[16].text.starts_with("总资产周转率高于同行业1.0000次的平均水平。"
                                           "2004年的流动资产周转率与2003年相比持平；"));
  EXPECT_TRUE(section[16].text.ends_with(
      "指标总资产周转率为空,没有参与资产管理效率分析。\r\n"
      "由于总资产周转率为空，所以无法进行资产管理效率的深入分析，请确保报表的完整。"));
}

TEST_F(TurnoverAnalysisTest, VerdictUsesDisplayedValues) {
  // Totals and sub-turnovers that differ only beyond the fourth decimal
  // count as unchanged.
  Recordset rst = RecordsetBuilder(kFields)
                      .Row(Turnovers("B", {1.00004, 1.23454, 2.5, 1.5, 1, 1, 1}))
                      .Build();
  Recordset rst_toc = RecordsetBuilder(kFields)
                          .Row(Turnovers("B", {0.99996, 1.23446, 2, 2, 1, 1, 1}))
                          .Build();
  std::string standard = "G";
  // The period "zxg" makes the verdict print "本期". The totals 1.00004 and 0.99996 both show as
  // 1.0000, and current assets 1.23454 and 1.23446 both show as 1.2345, so both count as level.
  // Fixed assets (2 to 2.5) rise and other assets (2 to 1.5) fall, which gives "正好抵消".
  ASSERT_TRUE(Analyse(rst, rst_toc, standard, "zxg"));
  const std::vector<SectionElement> section = Saved();
  ASSERT_EQ(section.size(), 17u);
  EXPECT_TRUE(section[16].text.ends_with(
      "\r\n本期流动资产周转率对总资产周转率的变化无影响。"
      "而本期固定资产周转率对总资产周转率变化的正面贡献正好抵消了其他长期资产周转率的负面影响，"
      "使得总资产周转率无变化。"));
}

// The standard "U07" is cut to "U" and the "U" row (2) is used rather than the "U07" row (3). The
// verdict names the stand_name "目标值" handed over through RstRecordclassForSelfStand.
TEST_F(TurnoverAnalysisTest, UserDefinedStandardIsCutToU) {
  auto self_stand = RecordsetBuilder({"stand_name"}).Row({"目标值"}).BuildShared();
  session_.business().RstRecordclassForSelfStand(self_stand);
  Recordset rst = RecordsetBuilder(kFields)
                      .Row(Turnovers("B", {1, 1, 1, 1, 1, 1, 1}))
                      .Row(Turnovers("U", {2, kNull, kNull, kNull, kNull, kNull, kNull}))
                      .Row(Turnovers("U07", {3, kNull, kNull, kNull, kNull, kNull, kNull}))
                      .Build();
  Recordset rst_toc = RecordsetBuilder(kFields).Row(Turnovers("B", {1, 1, 1, 1, 1, 1, 1})).Build();
  std::string standard = "U07";
  ASSERT_TRUE(Analyse(rst, rst_toc, standard));
  EXPECT_EQ(standard, "U");
  const std::vector<SectionElement> section = Saved();
  ASSERT_EQ(section.size(), 17u);
  // The second value cell of the first R12 row holds the standard value, here taken from the "U"
  // row.
  EXPECT_EQ(section[9].cells[2].second, "2.0000");
  EXPECT_TRUE(ContainsInOrder(section[16].text, {"总资产周转率低于自定义标准(目标值)2.0000次"}));

  // The same "07" suffix after a lower-case "u" is left as it is, and rst is filtered by the whole
  // class text.
  std::string lower = "u07";
  Recordset rst_lower = RecordsetBuilder(kFields)
                            .Row(Turnovers("B", {1, 1, 1, 1, 1, 1, 1}))
                            .Row(Turnovers("u07", {3, kNull, kNull, kNull, kNull, kNull, kNull}))
                            .Build();
  ASSERT_TRUE(Analyse(rst_lower, rst_toc, lower));
  EXPECT_EQ(lower, "u07");
  EXPECT_EQ(rst_lower.Filter(), "Recordclass='u07 '");
}

// The standard is cut to "U" even though the call fails. A failing call writes nothing to the
// section.
TEST_F(TurnoverAnalysisTest, MissingFieldFailsOnlyWhenARowIsSelected) {
  const std::vector<std::string> without_payables(kFields.begin(), kFields.end() - 1);
  Recordset rst = RecordsetBuilder(without_payables).Row({"B", 1, 1, 1, 1, 1, 1}).Build();
  Recordset rst_toc = RecordsetBuilder(kFields).Build();
  std::string standard = "U9";
  EXPECT_FALSE(Analyse(rst, rst_toc, standard));
  EXPECT_EQ(standard, "U");
  EXPECT_TRUE(Saved().empty());

  // With no "B" row nothing is read, so the missing field goes unnoticed and its row shows "-".
  Recordset rst_other_class = RecordsetBuilder(without_payables).Row({"A", 1, 1, 1, 1, 1, 1}).Build();
  standard = "G";
  ASSERT_TRUE(Analyse(rst_other_class, rst_toc, standard));
  const std::vector<SectionElement> section = Saved();
  ASSERT_EQ(section.size(), 17u);
  EXPECT_EQ(section[8], RowElement("R11", Row({"应付帐款周转率", "-", "-", "-", "-", "-", "-", "-"})));
}

TEST_F(TurnoverAnalysisTest, UnloadedBuilderFails) {
  // A newly made CXml replaces the session's, and the call then returns false.
  session_.business().setObjCxml(std::make_shared<CXml>());
  Recordset rst = RecordsetBuilder(kFields).Build();
  Recordset rst_toc = RecordsetBuilder(kFields).Build();
  std::string standard = "G";
  EXPECT_FALSE(Analyse(rst, rst_toc, standard));
}

TEST_F(TurnoverAnalysisTest, ClosedRecordsetFails) {
  // A default-constructed Recordset holds no fields or rows; the call returns false and writes
  // nothing.
  Recordset rst;
  Recordset rst_toc = RecordsetBuilder(kFields).Build();
  std::string standard = "G";
  EXPECT_FALSE(Analyse(rst, rst_toc, standard));
  EXPECT_TRUE(Saved().empty());
}

// AnalyseTatXSL, run after UseStyleBuilder, lays out the two tables. Its captions tag the periods
// "(公司决算值)" and the standard "(行业平均标准值)". The rendered HTML escapes ">1" as "&gt;1".
TEST_F(TurnoverAnalysisTest, RendersWithItsPresentation) {
  Recordset rst = RecordsetBuilder(kFields)
                      .Row(Turnovers("B", {1.2, 2.5, 3, 5, 8, 4, 6}))
                      .Row(Turnovers("G", {1.5, 2, 2, 2, 2, 2, 2}))
                      .Build();
  Recordset rst_toc =
      RecordsetBuilder(kFields).Row(Turnovers("B", {1.0, 2.0, 3.5, 5, 8, 4, 6})).Build();
  std::string standard = "G";
  ASSERT_TRUE(Analyse(rst, rst_toc, standard));
  session_.UseStyleBuilder();
  ASSERT_TRUE(session_.business().AnalyseTatXSL("R1", "2004年", "2003年", "B", "B", "G"));
  session_.Save();
  EXPECT_TRUE(ContainsInOrder(
      session_.Render(),
      {kIntroduction, "2004年(公司决算值)与2003年(公司决算值)比较",
       "<TD>总资产周转率</TD><TD>1.2000</TD><TD>1.0000</TD><TD>0.2000</TD><TD>20.00%</TD>"
       "<TD>1.2</TD><TD>大于</TD><TD>&gt;1</TD>",
       "2004年(公司决算值)与同期行业平均标准值比较", "<TD>2004年(行业平均标准值)</TD>",
       "<TD>应付帐款周转率</TD><TD>6.0000</TD><TD>2.0000</TD>",
       "但是，总资产周转率低于同行业1.5000次的平均水平。",
       "而2004年其他长期资产周转率对总资产周转率的变化无影响。"}));
}

}  // namespace
}  // namespace qvr
