// The abnormal accounts check (BrowseErrorItem) and its presentation.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "business/core/statement_check_cases.h"
#include "qvr/report_business.h"
#include "support/fixtures.h"
#include "support/recordset_builder.h"
#include "support/report_session.h"

namespace qvr {
namespace {

using test_support::kNegativeResidue;
using test_support::kNull;
using test_support::kPositiveResidue;
using test_support::RecordsetBuilder;
using test_support::ReportSession;
using test_support::RowElement;
using test_support::SectionElement;
using test_support::TextElement;

using test_support::kUntouched;
// Expected texts of the saved section. kNoAnomaly is the narrative when no balance counts.
// kAnomaly is what the check writes into its flag string once any balance counts.
const std::string kTitle = "◇报表异常科目的检查";
const std::string kNoAnomaly = "恭喜！没有发现报表异常科目出现。";
const std::string kAnomaly = "报表存在异常的科目";
// Joins paragraphs. Every paragraph except the first is preceded by it, even when no paragraph
// comes before it in the text.
const std::string kCrLf = "\r\n";

// Each of the first four paragraphs is head + balance written as a plain number + tail. So a
// balance of -3 gives kHead1 + "-3" + kTail1.
const std::string kHead1 = "本期末'待处理流动资产损益'科目余额";
// Item 1's tail ends with a blank, which a later paragraph trims away.
const std::string kTail1 =
    "元，不符合2001年1月1日起执行的《企业会计制度》，应作为当期损益处理。推荐的调整资产负债表和损益表的方法为：将利润表中的利润总额 (TI) 调整为TI-UCA，净利润(NI)调整为NI-(1-t)UCA，(t为企业所得税税率)。将资产负债表中的流动资产合计(TCA)调整为TCA-UCA，将资产总额(TA)调整为TA-UCA，应交税金(PT)调整为PT+ t×UCA，流动负债合计(TCR)调整为TCR+ t×UCA ，负债合计(TR)调整为TR+ t×UCA。未分配利润(RE)调整为RE-(1-t)UCA。 ";
// Drops the final character, the closing blank, for cases where another paragraph follows the
// first one.
const std::string kTail1Trimmed = kTail1.substr(0, kTail1.size() - 1);
// Heads two to four open with two blanks, which stay in the text even when that paragraph comes
// first.
const std::string kHead2 = "  本期末'待处理固定资产损益'科目余额";
const std::string kTail2 =
    "元，不符合2001年1月1日起执行的《企业会计制度》，应作为当期损益处理。推荐的调整资产负债表和损益表的方法为：将利润表中的利润总额 (TI) 调整为TI-UFA，净利润(NI)调整为NI-(1-t)UFA，(t为企业所得税税率)。 将资产负债表中的固定资产合计(TFA)调整为TFA-UFA，将资产总额(TA)调整为TA-UFA，应交税金(PT)调整为PT+ t×UFA，流动负债合计(TCR)调整为TCR+ t×UFA ，负债合计(TR)调整为TR+ t×UFA。未分配利润(RE)调整为RE-(1-t)UFA。";
const std::string kHead3 = "  本期末'开办费'科目余额为";
const std::string kTail3 =
    "元，应引起注意。如果企业已经于本期开始生产经营，那么开办费应作为当期费用处理，不应该作为资产项目。即使企业尚未开始生产或经营，开办费按2001年1月1日起执行的《企业会计制度》应归入长期待摊费用反映。";
const std::string kHead4 = "  本期末'递延资产'科目余额为";
const std::string kTail4 =
    "元，应引起注意。按2001年1月1日起执行的《企业会计制度》应归入长期待摊费用反映。";
// The fifth paragraph carries no amount; only whether its balance counts decides if it appears.
const std::string kParagraph5 =
    "  利润分配表中出现异常科目'应交特种基金'，请引起注意。如需要，请您自行调整。";

// Row labels of the saved table, in the same order as the five balance fields after RecordClass in
// kFields.
const std::vector<std::string> kItemNames = {"待处理流动资产损益(UCA)", "待处理固定资产损益(UFA)",
                                             "开办费", "递延资产", "应交特种基金"};
// The first column is the record class; the other five hold the balances checked, in item order.
const std::vector<std::string> kFields = {"RecordClass", "zNLCAT", "zNLFATD",
                                          "zPRYEX",      "zDFFA",  "zSFPY"};

// The five balances of record class "B", behind a row of another class.
Recordset Balances(const std::vector<Variant>& balances) {
  // The wanted row starts with class "B". A "G" row with nonzero balances comes first, so a result
  // that used the first row instead of filtering by class would show anomalies in every case.
  std::vector<Variant> row = {"B"};
  row.insert(row.end(), balances.begin(), balances.end());
  return RecordsetBuilder(kFields).Row({"G", 1, 2, 3, 4, 5}).Row(row).Build();
}

// Builds the expected saved section: the title, then five R11 rows pairing each item name with its
// cell text, then the narrative. cells.at throws if fewer than five cells are given.
std::vector<SectionElement> Section(const std::vector<std::string>& cells,
                                    const std::string& narrative) {
  std::vector<SectionElement> section = {TextElement("REPORTCONTENTTITLE", kTitle)};
  for (std::size_t i = 0; i < kItemNames.size(); ++i) {
    section.push_back(RowElement("R11", {{"项目名称", kItemNames[i]}, {"值1", cells.at(i)}}));
  }
  section.push_back(TextElement("THIRDOFREPORT", narrative));
  return section;
}

// One verdict case: five balances (kNull for missing), their expected cell texts, the expected
// narrative, and the expected flag value.
struct ErrorItemCase {
  std::string label;
  std::vector<Variant> balances;
  std::vector<std::string> cells;
  std::string narrative;
  std::optional<std::string> anomaly;  // nullopt: isHaveError left alone
};

// Lets gtest print a failing case by its label instead of dumping the struct's bytes.
void PrintTo(const ErrorItemCase& c, std::ostream* out) { *out << c.label; }

class BrowseErrorItemVerdictTest : public ::testing::TestWithParam<ErrorItemCase> {};

// Runs the check twice on fresh recordsets. The call for R1 with true must write the whole
// section. The call for R2 with false must write nothing, yet it must set the flag exactly as the
// first call does.
TEST_P(BrowseErrorItemVerdictTest, WritesSectionAndVerdict) {
  const ErrorItemCase& c = GetParam();
  ReportSession session({{"R", "报表检查", "异常科目"}, {"R", "报表检查", "只要结论"}});
  CReportBusiness& business = session.business();

  Recordset rst = Balances(c.balances);
  // Starting from kUntouched lets the test tell a flag left alone apart from one the method wrote.
  std::string anomaly = kUntouched;
  EXPECT_TRUE(business.BrowseErrorItem("R1", rst, "2003年", "B", anomaly, true));
  EXPECT_EQ(anomaly, c.anomaly.value_or(kUntouched));
  // The method leaves its own filter on the recordset, with the class code followed by one blank
  // inside the quotes.
  EXPECT_EQ(rst.Filter(), "RecordClass='B '");

  // A new recordset is built because the first call left its filter set on rst.
  Recordset rst_again = Balances(c.balances);
  std::string verdict_anomaly = kUntouched;
  EXPECT_TRUE(business.BrowseErrorItem("R2", rst_again, "2003年", "B", verdict_anomaly, false));
  EXPECT_EQ(verdict_anomaly, c.anomaly.value_or(kUntouched));

  // Sections are only readable after the session is saved.
  session.Save();
  EXPECT_EQ(session.SavedSection("R1"), Section(c.cells, c.narrative));
  // With the last argument false, no section is written for R2 at all.
  EXPECT_TRUE(session.SavedSection("R2").empty());
}

// Cases are named by their labels. Throughout, a missing balance shows "-" and counts as none.
// Cells use two decimals and thousands separators, while the narrative amount is the plain number,
// e.g. 1234567.5 against "1,234,567.50". A balance whose cell would read 0.00 (0.004, -0.004,
// kNegativeResidue, kPositiveResidue) counts as none, but 0.01 and -0.01 count. With no counted
// balance, the flag stays untouched and the narrative is kNoAnomaly.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrowseErrorItemVerdictTest,
    ::testing::Values(ErrorItemCase{"AllMissing",
                                    {kNull, kNull, kNull, kNull, kNull},
                                    {"-", "-", "-", "-", "-"},
                                    kNoAnomaly,
                                    std::nullopt},
                      ErrorItemCase{"AllZero",
                                    {0, 0, 0, 0, 0},
                                    {"0.00", "0.00", "0.00", "0.00", "0.00"},
                                    kNoAnomaly,
                                    std::nullopt},
                      // The amount in the advice is the plain number, not the cell text.
                      ErrorItemCase{"OnlyStartUpCosts",
                                    {kNull, 0, 12.5, kNull, 0},
                                    {"-", "0.00", "12.50", "-", "0.00"},
                                    kCrLf + kHead3 + "12.5" + kTail3,
                                    kAnomaly},
                      ErrorItemCase{"FirstAndFourth",
                                    {-3, 0, 0, 7, 0},
                                    {"-3.00", "0.00", "0.00", "7.00", "0.00"},
                                    kHead1 + "-3" + kTail1Trimmed + kCrLf + kHead4 + "7" + kTail4,
                                    kAnomaly},
                      // Standing alone, the first paragraph keeps its closing blank.
                      ErrorItemCase{"OnlyFirst",
                                    {1234567.5, kNull, kNull, kNull, kNull},
                                    {"1,234,567.50", "-", "-", "-", "-"},
                                    kHead1 + "1234567.5" + kTail1,
                                    kAnomaly},
                      ErrorItemCase{"OnlySpecialFunds",
                                    {0, 0, 0, 0, -0.01},
                                    {"0.00", "0.00", "0.00", "0.00", "-0.01"},
                                    kCrLf + kParagraph5,
                                    kAnomaly},
                      // Paragraphs join by CR LF; only the first one's closing blank goes.
                      ErrorItemCase{"AllFive",
                                    {1, 2, 3, 4, 5},
                                    {"1.00", "2.00", "3.00", "4.00", "5.00"},
                                    kHead1 + "1" + kTail1Trimmed + kCrLf + kHead2 + "2" + kTail2 +
                                        kCrLf + kHead3 + "3" + kTail3 + kCrLf + kHead4 + "4" +
                                        kTail4 + kCrLf + kParagraph5,
                                    kAnomaly},
                      // Without a first paragraph the text opens with CR LF and the blanks
                      // of the next head, which trimming does not reach.
                      ErrorItemCase{
                          "SecondAndThird",
                          {0, 0.01, 88, kNull, kNull},
                          {"0.00", "0.01", "88.00", "-", "-"},
                          kCrLf + kHead2 + "0.01" + kTail2 + kCrLf + kHead3 + "88" + kTail3,
                          kAnomaly},
                      // A balance its cell shows as 0.00 is no balance, whatever residue
                      // of the host's arithmetic it holds; a cent is one.
                      ErrorItemCase{"ShownAsZeroIsNoBalance",
                                    {0.004, kNegativeResidue, kPositiveResidue, -0.004, kNull},
                                    {"0.00", "0.00", "0.00", "0.00", "-"},
                                    kNoAnomaly,
                                    std::nullopt},
                      ErrorItemCase{"ResidueBesideABalance",
                                    {kNegativeResidue, 0, 12.5, 0.004, 0},
                                    {"0.00", "0.00", "12.50", "0.00", "0.00"},
                                    kCrLf + kHead3 + "12.5" + kTail3,
                                    kAnomaly},
                      ErrorItemCase{"CentBalances",
                                    {0.01, 0, 0, -0.01, 0},
                                    {"0.01", "0.00", "0.00", "-0.01", "0.00"},
                                    kHead1 + "0.01" + kTail1Trimmed + kCrLf + kHead4 + "-0.01" +
                                        kTail4,
                                    kAnomaly}),
    [](const ::testing::TestParamInfo<ErrorItemCase>& info) { return info.param.label; });

// Rows of other record classes only: every balance is missing, no advice.
TEST(BrowseErrorItemTest, RecordClassWithoutRow) {
  // The only row is of class "G", and the class is asked for as lowercase "b". The recordset is
  // non-empty before filtering, so the check runs, matches no row, and reports all five balances
  // as missing.
  ReportSession session({{"R", "报表检查", "异常科目"}});
  Recordset rst = RecordsetBuilder(kFields).Row({"G", 1, 2, 3, 4, 5}).Build();
  std::string anomaly = kUntouched;
  EXPECT_TRUE(session.business().BrowseErrorItem("R1", rst, "2003年", "b", anomaly, true));
  EXPECT_EQ(anomaly, kUntouched);
  // The lowercase class code is kept as given, padded with one blank, just as "B" is.
  EXPECT_EQ(rst.Filter(), "RecordClass='b '");
  session.Save();
  EXPECT_EQ(session.SavedSection("R1"), Section({"-", "-", "-", "-", "-"}, kNoAnomaly));
}

// The guard counts the rows as handed over, under the host's filter.
TEST(BrowseErrorItemTest, EntryGuardRefusesEmptyRecordset) {
  // Three recordsets with no usable rows: one built without rows, one whose own filter leaves
  // none, and a default-constructed one. The guard counts rows as handed over, under any filter
  // already set.
  ReportSession session({{"R", "报表检查", "异常科目"}});
  Recordset empty = RecordsetBuilder(kFields).Build();
  Recordset filtered_empty = Balances({1, 2, 3, 4, 5});
  filtered_empty.SetFilter("RecordClass='X'");
  Recordset closed;
  std::string anomaly = kUntouched;
  EXPECT_FALSE(session.business().BrowseErrorItem("R1", empty, "", "B", anomaly, true));
  // A refusal must leave the caller's filter in place, so the guard runs before the method sets
  // its own class filter.
  EXPECT_FALSE(session.business().BrowseErrorItem("R1", filtered_empty, "", "B", anomaly, true));
  EXPECT_FALSE(session.business().BrowseErrorItem("R1", closed, "", "B", anomaly, true));
  // None of the three refused calls writes the flag.
  EXPECT_EQ(anomaly, kUntouched);
  EXPECT_EQ(filtered_empty.Filter(), "RecordClass='X'");
  session.Save();
  // A refused call also writes no section, even though the last argument asks for one.
  EXPECT_TRUE(session.SavedSection("R1").empty());
}

// Only one of the five balance fields exists. The call fails and writes neither flag nor section,
// although the row it does have holds a nonzero 5.
TEST(BrowseErrorItemTest, MissingFieldWritesNothing) {
  ReportSession session({{"R", "报表检查", "异常科目"}});
  Recordset rst = RecordsetBuilder({"RecordClass", "zNLCAT"}).Row({"B", 5}).Build();
  std::string anomaly = kUntouched;
  EXPECT_FALSE(session.business().BrowseErrorItem("R1", rst, "", "B", anomaly, true));
  EXPECT_EQ(anomaly, kUntouched);
  session.Save();
  EXPECT_TRUE(session.SavedSection("R1").empty());
}

// Checks the section written by BrowseErrorItem together with its style division and the final
// rendering, in a session that also holds a "T" entry.
TEST(BrowseErrorItemTest, EndToEnd) {
  ReportSession session({{"T", "报告说明", "说明"}, {"R", "报表检查", "异常科目"}});
  CReportBusiness& business = session.business();
  Recordset rst = Balances({-3, 0, 0, 7, 0});
  std::string anomaly = kUntouched;
  EXPECT_TRUE(business.BrowseErrorItem("R2", rst, "2003年", "B", anomaly, true));
  session.UseStyleBuilder();
  // False is the expected return here, although the saved division checked below holds the
  // caption, table header and templates.
  EXPECT_FALSE(business.BrowseErrorItemXSL("R2"));
  session.Save();

  // The template picks rows by tabID 'R21', the section name with "1" appended, just as rows saved
  // for R1 are named R11.
  EXPECT_TRUE(test_support::ContainsInOrder(
      session.SavedDivision("R2"),
      {">报表异常科目的检查</CAPTION>", "<TD>项目名称</TD><TD>本期值</TD>",
       "SECONDOFREPORT[@tabID='R21']", "<xsl:apply-templates select=\"项目名称\"/>",
       "<xsl:apply-templates select=\"值1\"/>"}));

  // No introduction: the title is followed by the table.
  std::string html = session.Render();
  // The title appears once as an h3 heading and again in the caption. Cells show two decimals, and
  // the two narrative paragraphs follow the table, with the first paragraph's closing blank
  // dropped because the fourth follows it.
  EXPECT_TRUE(test_support::ContainsInOrder(
      html, {"<h3>◇报表异常科目的检查</h3>", "报表异常科目的检查",
             "<TD>项目名称</TD><TD>本期值</TD>", "<TD>待处理流动资产损益(UCA)</TD><TD>-3.00</TD>",
             "<TD>递延资产</TD><TD>7.00</TD>", "<TD>应交特种基金</TD><TD>0.00</TD>",
             kHead1 + "-3" + kTail1Trimmed, kHead4 + "7" + kTail4}));
}

}  // namespace
}  // namespace qvr
