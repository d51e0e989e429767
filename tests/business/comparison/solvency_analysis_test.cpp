/*
 * Tests AnalyseDebt, the solvency report business, on five indicators: current ratio, quick ratio,
 * cash-flow-to-current-liabilities ratio, debt ratio and interest cover. Each case builds an
 * analysis recordset with class "B" and a standard class, plus a comparison-period recordset. It
 * runs the analysis through the fixture and checks the saved section: a title, an introduction,
 * five R11 rows against the period, five R12 rows against the standard, and a narrative. Ratios
 * are shown as percentages, and interest cover as a plain number of times. Further cases cover a
 * user-defined standard class, absent fields, a never-opened recordset, repeated calls and the
 * rendered HTML.
 */
#include <memory>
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

// The columns after RecordClass follow the row order of both tables; FiguresAreComparedAsRead
// relies on interest cover being column 5 and row 4.
const std::vector<std::string> kFields = {"RecordClass", "zCURRTO", "zQKRTO2",
                                          "zCFRTCL",     "zTDR",    "zTMIEN"};
const std::string kIntroduction =
    "从流动比率、速动比率、现金流动负债比率、已获利息倍数和资产负债率分析公司的偿债能力。";

// Its title followed by seven dashes, the row an indicator gets when no value can be read for it.
Cells EmptyRow(const std::string& title) {
  return Row({title, "-", "-", "-", "-", "-", "-", "-"});
}

class SolvencyAnalysisTest : public ::testing::Test {
 protected:
  SolvencyAnalysisTest() : session_({{"R", "偿债能力", "偿债能力分析"}}) {}

  // The figures of the worked example: analysis ("B") and standard ("G") in
  // Rst, the comparison period ("B") in RstToc.
  static Recordset ExampleRst() {
    // The standard has no debt ratio and the comparison has no cash-flow ratio, so each comparison
    // lacks one side for one indicator.
    return RecordsetBuilder(kFields)
        .Row({"B", 1.5, 0.9, 0.2, 0.6, 3.2})
        .Row({"G", 1.8, 0.9, 0.25, kNull, 2.5})
        .Build();
  }
  static Recordset ExampleRstToc() {
    return RecordsetBuilder(kFields).Row({"B", 1.2, 0.9, kNull, 0.55, 4}).Build();
  }

  // The comparison period is "2002年", and "B" is the class of both the analysis row and the
  // comparison row; standard is passed by reference because the call may cut it.
  bool Analyse(Recordset& rst, Recordset& rst_toc, std::string& standard,
               const std::string& period = "2003年") {
    return session_.business().AnalyseDebt("R1", rst, period, rst_toc, "2002年", "B", "B",
                                           standard);
  }

  std::vector<SectionElement> Saved() {
    session_.Save();
    return session_.SavedSection("R1");
  }

  // Returns empty text when nothing was saved, so a failed analysis never indexes an empty vector.
  std::string SavedNarrative() {
    std::vector<SectionElement> section = Saved();
    return section.empty() ? "" : section.back().text;
  }

  ReportSession session_;
};

TEST_F(SolvencyAnalysisTest, WorkedExample) {
  Recordset rst = ExampleRst();
  Recordset rst_toc = ExampleRstToc();
  std::string standard = "G";
  ASSERT_TRUE(Analyse(rst, rst_toc, standard));

  std::vector<SectionElement> section = Saved();
  // Two text elements, five rows in each table and the narrative make 2 + 10 + 1 = 13.
  ASSERT_EQ(section.size(), 13u);
  EXPECT_EQ(section[0], TextElement("REPORTCONTENTTITLE", ""));
  EXPECT_EQ(section[1], TextElement("ONEOFREPORT", kIntroduction));
  // 1.5 against 1.2 gives a difference of 30.00 points, a change of 0.3 / 1.2 = 25.00% and a
  // multiple of 1.25.
  EXPECT_EQ(section[2], RowElement("R11", Row({"流动比率", "150.00%", "120.00%", "30.00%",
                                                "25.00%", "1.25", "大于", ">1"})));
  // The cash-flow ratio has a value but no comparison, so its 20.00% is followed by dashes.
  EXPECT_EQ(section[4], RowElement("R11", Row({"现金流动负债比率", "20.00%", "-", "-", "-", "-",
                                                "-", "-"})));
  // Interest cover is printed as a number, not a percentage: 3.2 − 4 = −0.80, −0.8 / 4 = −20.00%,
  // multiple 0.8.
  EXPECT_EQ(section[6], RowElement("R11", Row({"已获利息倍数", "3.20", "4.00", "-0.80",
                                                "-20.00%", "0.8", "小于", "<1"})));
  // Against the standard 1.8: −0.3 / 1.8 = −16.67% and 1.5 / 1.8 ≈ 0.83.
  EXPECT_EQ(section[7], RowElement("R12", Row({"流动比率", "150.00%", "180.00%", "-30.00%",
                                                "-16.67%", "0.83", "小于", "<1"})));
  // Equal values keep the point of the multiple with no digit after it.
  EXPECT_EQ(section[8], RowElement("R12", Row({"速动比率", "90.00%", "90.00%", "0.00%", "0.00%",
                                                "1.", "等于", "=1"})));
  for (int i = 2; i <= 11; ++i) EXPECT_EQ(section[i].name, "SECONDOFREPORT") << i;
  for (int i = 7; i <= 11; ++i) EXPECT_EQ(section[i].tab_id, "R12") << i;
  // The debt ratio of 0.6 against 0.55 rises 5.00 points, or 0.05 / 0.55 = 9.09%, and gets no
  // standard sentence because the standard is null. The cash-flow ratio gets only its standard
  // sentence and is named as missing because its comparison is null.
  EXPECT_EQ(section[12],
            TextElement("THIRDOFREPORT",
                        "2003年的流动比率与2002年相比增加了30.00个百分点，变化幅度达25.00%。"
                        "但是，流动比率低于同行业180.00%的平均水平。"
                        "2003年的速动比率与2002年相比持平；同样，速动比率与同行业的平均水平持平；"
                        "现金流动负债比率低于同行业25.00%的平均水平。"
                        "2003年的资产负债比率与2002年相比增加了5.00个百分点，变化幅度达9.09%。"
                        "2003年的已获利息倍数与2002年相比减少了0.80倍，变化幅度达20.00%。"
                        "但是，已获利息倍数高于同行业2.50倍的平均水平。"
                        "指标现金流动负债比率为空,没有参与偿债能力分析。"));

  // The filters of the last reads stay on the host's recordsets.
  EXPECT_EQ(rst.Filter(), "Recordclass='G '");
  // The comparison recordset is left filtered on "B ", with the same trailing space.
  EXPECT_EQ(rst_toc.Filter(), "Recordclass='B '");
  // A standard code of "G" comes back unchanged.
  EXPECT_EQ(standard, "G");
}

// A figure the host computed (a SQL sum, a ratio) that reads as the figure it
// is compared with is told equal in both tables and both sentences; a real
// difference however small is told as one.
TEST_F(SolvencyAnalysisTest, FiguresAreComparedAsRead) {
  // Holds the three figures, the expected R11 and R12 rows, and the narrative that comes before
  // the missing-indicator sentence.
  struct Case {
    const char* name;
    double analysis, comparison, standard;
    std::vector<std::string> period_row, standard_row;
    std::string sentences;
  };
  // Only the current ratio or only the interest cover is given.
  const std::string kWithoutCurrentRatio = "速动比率、现金流动负债比率、资产负债比率、已获利息倍数";
  const std::string kWithoutInterestCover = "流动比率、速动比率、现金流动负债比率、资产负债比率";
  // 0.1 + 0.2 and 1000.1 + 2000.2 + 3233.56 differ from their literals in the last binary digits,
  // yet they are told equal. 100.001 against 100 prints as the same "100.00" but is still "大于", an
  // increase of 0.00.
  const Case cases[] = {
      {"ratio summed with noise", 0.1 + 0.2, 0.3, 0.3,
       {"流动比率", "30.00%", "30.00%", "0.00%", "0.00%", "1.", "等于", "=1"},
       {"流动比率", "30.00%", "30.00%", "0.00%", "0.00%", "1.", "等于", "=1"},
       "2003年的流动比率与2002年相比持平；同样，流动比率与同行业的平均水平持平；"},
      {"noise below", 0.3, 0.1 + 0.2, 0.1 + 0.2,
       {"流动比率", "30.00%", "30.00%", "0.00%", "0.00%", "1.", "等于", "=1"},
       {"流动比率", "30.00%", "30.00%", "0.00%", "0.00%", "1.", "等于", "=1"},
       "2003年的流动比率与2002年相比持平；同样，流动比率与同行业的平均水平持平；"},
      {"sum with noise", 1000.1 + 2000.2 + 3233.56, 6233.86, 6233.86,
       {"已获利息倍数", "6,233.86", "6,233.86", "0.00", "0.00%", "1.", "等于", "=1"},
       {"已获利息倍数", "6,233.86", "6,233.86", "0.00", "0.00%", "1.", "等于", "=1"},
       "2003年的已获利息倍数与2002年相比持平；同样，已获利息倍数与同行业的平均水平持平；"},
      {"real tiny difference", 100.001, 100, 100.002,
       {"已获利息倍数", "100.00", "100.00", "0.00", "0.00%", "1.", "大于", ">1"},
       {"已获利息倍数", "100.00", "100.00", "0.00", "0.00%", "1.", "小于", "<1"},
       "2003年的已获利息倍数与2002年相比增加了0.00倍。"
       "但是，已获利息倍数低于同行业100.00倍的平均水平。"},
      {"already apart", 1.5, 1.2, 1.8,
       {"流动比率", "150.00%", "120.00%", "30.00%", "25.00%", "1.25", "大于", ">1"},
       {"流动比率", "150.00%", "180.00%", "-30.00%", "-16.67%", "0.83", "小于", "<1"},
       "2003年的流动比率与2002年相比增加了30.00个百分点，变化幅度达25.00%。"
       "但是，流动比率低于同行业180.00%的平均水平。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Interest cover cases use column 5 and row offset 4, and every other case uses the current
    // ratio in column 1 and row 0. The other four columns stay null, so the narrative ends by
    // naming those four as missing.
    const bool interest_cover = c.period_row[0] == "已获利息倍数";
    auto figures = [&](const char* record_class, double value) {
      std::vector<Variant> row = {record_class, kNull, kNull, kNull, kNull, kNull};
      row[interest_cover ? 5 : 1] = value;
      return row;
    };
    Recordset rst = RecordsetBuilder(kFields)
                        .Row(figures("B", c.analysis))
                        .Row(figures("G", c.standard))
                        .Build();
    Recordset rst_toc = RecordsetBuilder(kFields).Row(figures("B", c.comparison)).Build();
    // A fresh session for each case keeps each section at 13 elements, since a reused session
    // appends a further set on each call.
    ReportSession session({{"R", "偿债能力", "偿债能力分析"}});
    std::string standard = "G";
    ASSERT_TRUE(session.business().AnalyseDebt("R1", rst, "2003年", rst_toc, "2002年", "B", "B",
                                               standard));
    session.Save();
    const std::vector<SectionElement> section = session.SavedSection("R1");
    ASSERT_EQ(section.size(), 13u);
    const int row = interest_cover ? 4 : 0;
    EXPECT_EQ(section[2 + row], RowElement("R11", Row(c.period_row)));
    EXPECT_EQ(section[7 + row], RowElement("R12", Row(c.standard_row)));
    EXPECT_EQ(section[12],
              TextElement("THIRDOFREPORT",
                          c.sentences + "指标" +
                              (interest_cover ? kWithoutInterestCover : kWithoutCurrentRatio) +
                              "为空,没有参与偿债能力分析。"));
  }
}

// With every indicator missing, all ten rows are dashes and the narrative is the missing-indicator
// sentence alone.
TEST_F(SolvencyAnalysisTest, EmptyRecordsetsGiveDashesAndTheClosingSentenceAlone) {
  Recordset rst = RecordsetBuilder(kFields).Build();
  Recordset rst_toc = RecordsetBuilder(kFields).Build();
  std::string standard = "G";
  ASSERT_TRUE(Analyse(rst, rst_toc, standard));

  std::vector<SectionElement> expected = {TextElement("REPORTCONTENTTITLE", ""),
                                          TextElement("ONEOFREPORT", kIntroduction)};
  for (const char* table : {"R11", "R12"}) {
    for (const char* title :
         {"流动比率", "速动比率", "现金流动负债比率", "资产负债比率", "已获利息倍数"}) {
      expected.push_back(RowElement(table, EmptyRow(title)));
    }
  }
  expected.push_back(TextElement(
      "THIRDOFREPORT",
      "指标流动比率、速动比率、现金流动负债比率、资产负债比率、已获利息倍数为空,没有参与偿债能力分析。"));
  EXPECT_EQ(Saved(), expected);
}

// Uppercase "ZXG" also selects the same-period wording. The rows are unaffected, and the marker
// never appears in the text.
TEST_F(SolvencyAnalysisTest, SamePeriodMarkerInAnyCase) {
  Recordset rst = ExampleRst();
  Recordset rst_toc = ExampleRstToc();
  std::string standard = "G";
  ASSERT_TRUE(Analyse(rst, rst_toc, standard, "ZXG"));
  std::vector<SectionElement> section = Saved();
  ASSERT_EQ(section.size(), 13u);
  EXPECT_EQ(section[2], RowElement("R11", Row({"流动比率", "150.00%", "120.00%", "30.00%",
                                                "25.00%", "1.25", "大于", ">1"})));
  EXPECT_TRUE(ContainsInOrder(section[12].text,
                              {"流动比率与2002年同期相比高出30.00个百分点，变化幅度达25.00%。",
                               "速动比率与2002年同期相比持平；",
                               "已获利息倍数与2002年同期相比低出0.80倍，变化幅度达20.00%。"}));
  EXPECT_EQ(section[12].text.find("ZXG"), std::string::npos);
}

class UserDefinedStandardTest : public SolvencyAnalysisTest {
 protected:
  // Analysis, comparison and user-defined standard present for the interest
  // cover only; the user-defined standard stands under the class "U".
  static Recordset Rst() {
    // "U" holds the standard 2.5, and "u3" is a separate row with 4 that only the lowercase code
    // selects.
    return RecordsetBuilder(kFields)
        .Row({"B", kNull, kNull, kNull, kNull, 3.2})
        .Row({"U", kNull, kNull, kNull, kNull, 2.5})
        .Row({"u3", kNull, kNull, kNull, kNull, 4})
        .Build();
  }
  static Recordset RstToc() {
    return RecordsetBuilder(kFields).Row({"B", kNull, kNull, kNull, kNull, 3.0}).Build();
  }
  // Gives the business the recordset its user-defined label is read from; the padded " 集团标准 "
  // appears trimmed inside the narrative's parentheses.
  void HandSelfStand() {
    session_.business().RstRecordclassForSelfStand(
        RecordsetBuilder({"stand_name"}).Row({" 集团标准 "}).BuildShared());
  }
};

TEST_F(UserDefinedStandardTest, CodeIsCutToUAndNamedByTheSelfDefinedStandard) {
  HandSelfStand();
  Recordset rst = Rst();
  Recordset rst_toc = RstToc();
  // An uppercase "U" code is cut to "U", so both the filter and the standard values come from the
  // "U" row.
  std::string standard = "U3";
  ASSERT_TRUE(Analyse(rst, rst_toc, standard));
  EXPECT_EQ(standard, "U");
  EXPECT_EQ(rst.Filter(), "Recordclass='U '");
  std::vector<SectionElement> section = Saved();
  ASSERT_EQ(section.size(), 13u);
  // 3.2 against 2.5 gives a difference of 0.70, a change of 0.7 / 2.5 = 28.00% and a multiple of
  // 1.28.
  EXPECT_EQ(section[11], RowElement("R12", Row({"已获利息倍数", "3.20", "2.50", "0.70", "28.00%",
                                                 "1.28", "大于", ">1"})));
  EXPECT_TRUE(ContainsInOrder(section[12].text,
                              {"同时，已获利息倍数高于自定义标准(集团标准)2.50倍的平均水平。"}));
}

TEST_F(UserDefinedStandardTest, LowerCaseCodeIsNotCut) {
  HandSelfStand();
  Recordset rst = Rst();
  Recordset rst_toc = RstToc();
  // A lowercase code is kept whole, so the "u3" row's 4.00 is the standard and 3.2 falls below it.
  std::string standard = "u3";
  ASSERT_TRUE(Analyse(rst, rst_toc, standard));
  EXPECT_EQ(standard, "u3");
  EXPECT_EQ(rst.Filter(), "Recordclass='u3 '");
  EXPECT_TRUE(ContainsInOrder(SavedNarrative(),
                              {"但是，已获利息倍数低于自定义标准(集团标准)4.00倍的平均水平。"}));
}

TEST_F(UserDefinedStandardTest, CutStaysWhenTheLabelCannotBeRead) {
  // No self-defined standard recordset was handed over: the standard's label
  // cannot be read, the call fails and the section stays empty, but the
  // caller's code is cut all the same.
  Recordset rst = Rst();
  Recordset rst_toc = RstToc();
  std::string standard = "U3";
  EXPECT_FALSE(Analyse(rst, rst_toc, standard));
  EXPECT_EQ(standard, "U");
  EXPECT_TRUE(Saved().empty());
}

TEST_F(SolvencyAnalysisTest, FieldMissingFromASelectedRowFails) {
  // The "B" row is present but four indicator fields are not, so reading them fails and nothing is
  // saved.
  Recordset rst = RecordsetBuilder({"RecordClass", "zCURRTO"}).Row({"B", 1.5}).Build();
  Recordset rst_toc = ExampleRstToc();
  std::string standard = "G";
  EXPECT_FALSE(Analyse(rst, rst_toc, standard));
  EXPECT_TRUE(Saved().empty());
}

TEST_F(SolvencyAnalysisTest, FieldMissingWhileNoRowIsSelectedIsMissingData) {
  // The analysis class has no row, so the absent fields are never looked up.
  Recordset rst = RecordsetBuilder({"RecordClass", "zCURRTO"}).Row({"A", 1.5}).Build();
  // No rows and no indicator fields, so the comparison lookups also find nothing to read.
  Recordset rst_toc = RecordsetBuilder({"RecordClass"}).Build();
  std::string standard = "G";
  ASSERT_TRUE(Analyse(rst, rst_toc, standard));
  std::vector<SectionElement> section = Saved();
  ASSERT_EQ(section.size(), 13u);
  EXPECT_EQ(section[2], RowElement("R11", EmptyRow("流动比率")));
  EXPECT_EQ(section[7], RowElement("R12", EmptyRow("流动比率")));
}

TEST_F(SolvencyAnalysisTest, ClosedRecordsetFails) {
  Recordset rst = ExampleRst();
  // A default-constructed recordset was never opened; the call fails and saves nothing.
  Recordset never_opened;
  std::string standard = "G";
  EXPECT_FALSE(Analyse(rst, never_opened, standard));
  EXPECT_TRUE(Saved().empty());
}

TEST_F(SolvencyAnalysisTest, SecondCallAppendsASecondSet) {
  Recordset rst = ExampleRst();
  Recordset rst_toc = ExampleRstToc();
  std::string standard = "G";
  ASSERT_TRUE(Analyse(rst, rst_toc, standard));
  ASSERT_TRUE(Analyse(rst, rst_toc, standard));
  // Each successful call appends a full set of 13 elements: 2 × 13 = 26.
  EXPECT_EQ(Saved().size(), 26u);
}

TEST_F(SolvencyAnalysisTest, RendersWithItsPresentation) {
  Recordset rst = ExampleRst();
  Recordset rst_toc = ExampleRstToc();
  std::string standard = "G";
  ASSERT_TRUE(Analyse(rst, rst_toc, standard));
  session_.UseStyleBuilder();
  // Called after UseStyleBuilder with the same periods, classes and standard as the analysis. In
  // the rendered HTML ">" becomes "&gt;".
  ASSERT_TRUE(session_.business().AnalyseDebtXSL("R1", "2003年", "2002年", "B", "B", "G"));
  session_.Save();

  const std::string html = session_.Render();
  EXPECT_TRUE(ContainsInOrder(
      html, {kIntroduction, "2003年(公司决算值)与2002年(公司决算值)比较", "<TD>指标名称</TD>",
             "<TD>2003年(公司决算值)</TD>", "<TD>2002年(公司决算值)</TD>", "<TD>差值</TD>",
             "<TD>流动比率</TD><TD>150.00%</TD><TD>120.00%</TD><TD>30.00%</TD><TD>25.00%</TD>"
             "<TD>1.25</TD><TD>大于</TD><TD>&gt;1</TD>",
             "<TD>已获利息倍数</TD><TD>3.20</TD>", "2003年(公司决算值)与同期行业平均标准值比较",
             "<TD>2003年(行业平均标准值)</TD>", "<TD>流动比率</TD><TD>150.00%</TD><TD>180.00%</TD>",
             "2003年的流动比率与2002年相比增加了30.00个百分点",
             "没有参与偿债能力分析。"}));
}

}  // namespace
}  // namespace qvr
