/*
 * Runs AnalyseGrowth through a ReportSession and checks the section it saves. That section holds a
 * title, the introduction, rows named R11 that compare the analysed period with the comparison
 * period, rows named R12 that compare it with the standard, and a closing narrative: 18 elements
 * in each successful run here. With Figures, the tests build an analysis recordset from row "B"
 * plus, where needed, a standard row, and a comparison recordset from row "B". They also pin the
 * filters left on both recordsets, the guard that refuses empty input, the cut of a user-defined
 * code to "U", and rendering through AnalyseGrowthXSL.
 */
#include <map>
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

// RecordClass comes first, then the value fields; each Figures recordset has these columns in this
// order.
const std::vector<std::string> kFields = {
    "RecordClass", "Zntsl",     "Zpfpoa",    "Zinatx",    "zaeps",     "zTLASS",
    "zsga1",       "zsga3",     "zgpga1",    "zgpga3",    "znetinga1", "znetinga3",
    "zwaepsga1",   "zwaepsga3", "zTAGWA1",   "zEGA3"};
const std::string kIntroduction =
    "从销售收入、毛利润、净利润和加权平均每股收益、总资产增长率、资本增长率六个方面分析公司的成长性。";
const std::vector<std::string> kAmountTitles = {"销售收入", "毛利润", "净利润",
                                                "加权平均每股收益", "资产总计"};
// Closing sentence when all five amounts are listed as missing. In NoComparisonRows an amount is
// listed when its comparison value is absent, even though rst still holds Zntsl 1200.
const std::string kAllAmountsMissing =
    "指标销售收入、毛利润、净利润、加权平均每股收益、资产总计为空,没有参与成长性分析。";

// A recordset of the given rows; fields a row does not name are Null.
Recordset Figures(const std::vector<std::pair<std::string, std::map<std::string, Variant>>>& rows) {
  RecordsetBuilder builder(kFields);
  for (const auto& [record_class, values] : rows) {
    std::vector<Variant> row = {Variant(record_class)};
    // Starts at 1 because the pair's record class already fills the RecordClass column.
    for (std::size_t i = 1; i < kFields.size(); ++i) {
      auto found = values.find(kFields[i]);
      row.push_back(found == values.end() ? kNull : found->second);
    }
    builder.Row(row);
  }
  return builder.Build();
}

// Each test gets a fresh session. AnalyseGrowth is told to write into section "R1", which Saved
// reads back.
class GrowthAnalysisTest : public ::testing::Test {
 protected:
  GrowthAnalysisTest() : session_({{"R", "成长能力", "成长性分析"}}) {}

  // Sales and earnings per share with their rates; the other amounts missing.
  static Recordset ExampleRst() {
    // Against ExampleRstToc, Zntsl 1200 over 1000 gives the first table row: change 200.00, 200 /
    // 1000 = 20.00%, ratio 1.20. The "G" rates 0.15 and 0.12 are the standard for zsga1 and zsga3.
    return Figures({{"B", {{"Zntsl", 1200}, {"zsga1", 0.2}, {"zsga3", 0.1}, {"zaeps", 0.6234},
                           {"zwaepsga1", 0.05}}},
                    {"G", {{"zsga1", 0.15}, {"zsga3", 0.12}, {"zwaepsga1", 0.05}}}});
  }
  // Only a "B" row, holding comparison values for Zntsl and zaeps. The other three amounts are
  // Null here and in ExampleRst, so the narrative lists them as missing.
  static Recordset ExampleRstToc() {
    return Figures({{"B", {{"Zntsl", 1000}, {"zaeps", 0.5}}}});
  }

  // Passes "B" as both the analysed and the compared record class. standard is passed by
  // reference, and AnalyseGrowth may rewrite it, as the user-defined test shows.
  bool Analyse(Recordset& rst, Recordset& rst_toc, std::string& standard) {
    return session_.business().AnalyseGrowth("R1", rst, "本期", rst_toc, "上期", "B", "B",
                                             standard);
  }

  // Saves first, then reads section "R1" back in the order its elements were written.
  std::vector<SectionElement> Saved() {
    session_.Save();
    return session_.SavedSection("R1");
  }

  ReportSession session_;
};

TEST_F(GrowthAnalysisTest, SalesSetAndEarningsPerShare) {
  Recordset rst = ExampleRst();
  Recordset rst_toc = ExampleRstToc();
  std::string standard = "G";
  ASSERT_TRUE(Analyse(rst, rst_toc, standard));

  std::vector<SectionElement> section = Saved();
  ASSERT_EQ(section.size(), 18u);
  EXPECT_EQ(section[0], TextElement("REPORTCONTENTTITLE", ""));
  EXPECT_EQ(section[1], TextElement("ONEOFREPORT", kIntroduction));
  EXPECT_EQ(section[2], RowElement("R11", Row({"销售收入", "1,200.00", "1,000.00", "200.00",
                                                "20.00%", "1.20", "大于", ">1"})));
  // Earnings per share show four decimals in the table.
  EXPECT_EQ(section[5], RowElement("R11", Row({"加权平均每股收益", "0.6234", "0.5000", "0.1234",
                                                "24.68%", "1.25", "大于", ">1"})));
  // Against the "G" rate: 0.20 − 0.15 = 5.00%, 0.05 / 0.15 = 33.33%, ratio 1.33. For earnings per
  // share: 0.6234 − 0.5 = 0.1234, 0.1234 / 0.5 = 24.68%, and the ratio 1.2468 shows as 1.25.
  EXPECT_EQ(section[7], RowElement("R12", Row({"销售收入最近1个时期的增长率", "20.00%", "15.00%",
                                                "5.00%", "33.33%", "1.33", "大于", ">1"})));
  // A rate with no value in either record shows "-" in every cell.
  EXPECT_EQ(section[16], RowElement("R12", Row({"最近三个期间的资本增长率", "-", "-", "-", "-",
                                                 "-", "-", "-"})));
  // The connective stands before the first rate only; earnings per share
  // are told with two decimals in yuan.
  EXPECT_EQ(section[17],
            TextElement("THIRDOFREPORT",
                        "本期的销售收入与上期相比增加了200.00元，变化幅度达20.00%。"
                        "同时，销售收入最近1个时期的增长率高于同行业15.00%的平均水平。"
                        "最近3个时期的增长率低于同行业12.00%的平均水平。"
                        "本期的加权平均每股收益与上期相比增加了0.12元，变化幅度达24.68%。"
                        "然而，加权平均每股收益最近1个时期的增长率与同行业的平均水平持平；"
                        "指标毛利润、净利润、资产总计为空,没有参与成长性分析。"));
  // Both recordsets stay filtered as last read: rst on the standard code, rst_toc on the compared
  // code. Each code keeps a trailing blank inside the quotes.
  EXPECT_EQ(rst.Filter(), "Recordclass='G '");
  EXPECT_EQ(rst_toc.Filter(), "Recordclass='B '");
}

TEST_F(GrowthAnalysisTest, EntryGuardRefusesEmptyRecordsets) {
  Recordset figures = ExampleRst();
  // Figures({}) has the columns but no rows.
  Recordset empty = Figures({});
  std::string standard = "U3";
  // AnalyseGrowth returns false when either recordset is empty.
  EXPECT_FALSE(Analyse(empty, figures, standard));
  EXPECT_FALSE(Analyse(figures, empty, standard));
  // The guard counts under the filter the host left.
  Recordset filtered = ExampleRstToc();
  // No row has class "X", so the guard counts zero rows even though the recordset holds a "B" row.
  filtered.SetFilter("RecordClass='X'");
  EXPECT_FALSE(Analyse(figures, filtered, standard));
  EXPECT_EQ(filtered.Filter(), "RecordClass='X'");
  // The guard acts before the user-defined cut, so "U3" comes back unchanged and nothing reaches
  // the section.
  EXPECT_EQ(standard, "U3");
  EXPECT_TRUE(Saved().empty());
}

TEST_F(GrowthAnalysisTest, NoComparisonRows) {
  Recordset rst = ExampleRst();
  // The comparison recordset holds only class "A", so the "B" filter finds no row. The period
  // cells after the analysed value show "-", no period sentence is told, the first standard
  // sentence has no connective, and all five amounts are listed as missing.
  Recordset rst_toc = Figures({{"A", {{"Zntsl", 1000}}}});
  std::string standard = "G";
  ASSERT_TRUE(Analyse(rst, rst_toc, standard));
  std::vector<SectionElement> section = Saved();
  ASSERT_EQ(section.size(), 18u);
  EXPECT_EQ(section[2],
            RowElement("R11", Row({"销售收入", "1,200.00", "-", "-", "-", "-", "-", "-"})));
  EXPECT_EQ(section[17].text,
            "销售收入最近1个时期的增长率高于同行业15.00%的平均水平。"
            "最近3个时期的增长率低于同行业12.00%的平均水平。"
            "加权平均每股收益最近1个时期的增长率与同行业的平均水平持平；" +
                kAllAmountsMissing);
}

TEST_F(GrowthAnalysisTest, NoStandardRows) {
  // Each amount rises from 100 to 110, giving 10.00 and 10.00% in every period sentence. With no
  // "G" row, the R12 cells after the analysed rate show "-", and neither a standard sentence nor a
  // missing list is written.
  std::map<std::string, Variant> analysed, previous;
  for (const char* field : {"Zntsl", "Zpfpoa", "Zinatx", "zaeps", "zTLASS"}) {
    analysed[field] = 110;
    previous[field] = 100;
  }
  analysed["zsga1"] = 0.1;
  Recordset rst = Figures({{"B", analysed}});
  Recordset rst_toc = Figures({{"B", previous}});
  std::string standard = "G";
  ASSERT_TRUE(Analyse(rst, rst_toc, standard));
  std::vector<SectionElement> section = Saved();
  ASSERT_EQ(section.size(), 18u);
  EXPECT_EQ(section[7], RowElement("R12", Row({"销售收入最近1个时期的增长率", "10.00%", "-", "-",
                                                "-", "-", "-", "-"})));
  std::string narrative;
  for (const std::string& title : kAmountTitles) {
    narrative += "本期的" + title + "与上期相比增加了10.00元，变化幅度达10.00%。";
  }
  EXPECT_EQ(section[17].text, narrative);
}

TEST_F(GrowthAnalysisTest, UserDefinedStandardIsCutOncePastTheGuard) {
  // Supplies the stand_name that the narrative quotes in brackets for a user-defined standard.
  session_.business().RstRecordclassForSelfStand(
      RecordsetBuilder({"stand_name"}).Row({"集团标准"}).BuildShared());
  Recordset rst = Figures({{"B", {{"Zntsl", 1200}, {"zsga1", 0.2}}}, {"U", {{"zsga1", 0.25}}}});
  Recordset rst_toc = ExampleRstToc();
  // Past the guard, "U07" is cut to "U", so the "U" row's zsga1 of 0.25 is the standard. Sales
  // rose, but the rate 0.20 is below that standard, hence the connective "但是，".
  std::string standard = "U07";
  ASSERT_TRUE(Analyse(rst, rst_toc, standard));
  EXPECT_EQ(standard, "U");
  EXPECT_TRUE(ContainsInOrder(
      Saved().back().text,
      {"但是，销售收入最近1个时期的增长率低于自定义标准(集团标准)25.00%的平均水平。"}));
}

TEST_F(GrowthAnalysisTest, RendersWithItsPresentation) {
  Recordset rst = ExampleRst();
  Recordset rst_toc = ExampleRstToc();
  std::string standard = "G";
  ASSERT_TRUE(Analyse(rst, rst_toc, standard));
  // Switches the session to its style builder before AnalyseGrowthXSL, which takes the labels and
  // codes but no recordsets. The render escapes ">1" as "&gt;1".
  session_.UseStyleBuilder();
  ASSERT_TRUE(session_.business().AnalyseGrowthXSL("R1", "本期", "上期", "B", "B", "G"));
  session_.Save();
  EXPECT_TRUE(ContainsInOrder(
      session_.Render(),
      {kIntroduction, "本期(公司决算值)与上期(公司决算值)比较",
       "<TD>销售收入</TD><TD>1,200.00</TD><TD>1,000.00</TD><TD>200.00</TD><TD>20.00%</TD>"
       "<TD>1.20</TD><TD>大于</TD><TD>&gt;1</TD>",
       "本期(公司决算值)与同期行业平均标准值比较", "<TD>本期(行业平均标准值)</TD>",
       "<TD>销售收入最近1个时期的增长率</TD><TD>20.00%</TD><TD>15.00%</TD>",
       "同时，销售收入最近1个时期的增长率高于同行业15.00%的平均水平。"}));
}

}  // namespace
}  // namespace qvr
