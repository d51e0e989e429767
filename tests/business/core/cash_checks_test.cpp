// The operating cash flow check (BrowseCashFlow) and the current-account
// funds check (BrowseCash), with their presentations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "business/core/statement_check_cases.h"
#include "qvr/report_business.h"
#include "support/fixtures.h"
#include "support/recordset_builder.h"
#include "support/report_session.h"

namespace qvr {
namespace {

using test_support::CheckForm;
using test_support::kNegativeResidue;
using test_support::kNull;
using test_support::kPositiveResidue;
using test_support::kUntouched;
using test_support::RecordsetBuilder;
using test_support::ReportSession;
using test_support::SectionElement;
using test_support::TextElement;
using test_support::VerdictCase;

// --- BrowseCashFlow -------------------------------------------------------

const std::string kCashFlowMissingEnding =
    "，所以无法判断公司是否经营活动产生的现金流量不足，请确保报表的完整性。";
// Ending used when the cash flow is more than a third of the same-basis profit.
const std::string kCashFlowNormal =
    "，表明公司经营活动产生的现金流量相对于其经营利润水平属于正常范围。";
// Ending used when the cash flow is below or exactly at a third of the profit.
const std::string kCashFlowPoor = "，表明公司经营活动产生的现金流量相对于其经营利润比较贫乏。";
// Ending used for a positive cash flow against a profit that shows as zero or a loss. The item
// text is restated before it.
const std::string kCashFlowInverse =
    "，表明经营活动产生的现金流量与经营利润之间出现逆反，此时经营利润已经无法作为判断经营现金流量是否正常的尺度。";
// Ending used when the cash flow is not positive. It has no leading "，" because it directly
// follows the items' closing comma.
const std::string kCashFlowSevere = "表明公司经营活动产生的现金流量严重贫乏。";
// Set only by the poor, inverse and severe verdicts; the normal and missing-data cases leave the
// anomaly text untouched.
const std::string kCashFlowAnomaly = "经营活动产生的现金流量不足";

// The title, introduction, the two fields with their column names, and the period word that the
// item sentence prints.
const CheckForm kCashFlowForm = {
    "◇浏览经营活动现金流是否异常",
    "从经营活动产生的现金流量净额、同口径利润(营业利润+财务费用+补贴收入+固定资产折旧+无形资产摊销-所得税)来分析公司经营活动现金流是否异常。",
    {"zNCFFOA", "zOP"},
    {"经营活动产生的现金流量净额", "同口径利润"},
    "本期",
};

// Adapter giving BrowseCashFlow the call shape ExpectVerdictCase uses, with the record class fixed
// to "B".
bool CallCashFlow(CReportBusiness& business, const std::string& id, Recordset& rst,
                  const std::string& period, std::string& anomaly, bool is_analyse) {
  return business.BrowseCashFlow(id, rst, period, "B", anomaly, is_analyse);
}

// The narrative of the two items, before the verdict.
std::string CashFlowItems(const std::string& cash_flow, const std::string& profit) {
  // The caller passes each amount with its verb, either "为…元" or, for a negative profit, "亏损"
  // followed by the amount with its minus sign.
  return "该公司本期的经营活动产生的现金流量净额" + cash_flow + "，同口径利润" + profit + "，";
}

// The third compared here is one third of the profit as displayed.
const std::string kAboveThird = "由于经营活动产生的现金流量净额超过了同口径利润的三分之一";
const std::string kBelowThird = "由于经营活动产生的现金流量净额不到同口径利润的三分之一";
const std::string kEqualThird = "由于经营活动产生的现金流量净额等于同口径利润的三分之一";

// Each VerdictCase is run through the shared ExpectVerdictCase with this check's form.
class BrowseCashFlowVerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(BrowseCashFlowVerdictTest, WritesSectionAndVerdict) {
  test_support::ExpectVerdictCase(CallCashFlow, kCashFlowForm, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrowseCashFlowVerdictTest,
    ::testing::Values(
        VerdictCase{
            "AboveAThird",
            {500, 900},
            {"500.00", "900.00"},
            true,
            "该公司本期的经营活动产生的现金流量净额为500.00元，同口径利润为900.00元，由于经营活动"
            "产生的现金流量净额超过了同口径利润的三分之一，表明公司经营活动产生的现金流量相对于其"
            "经营利润水平属于正常范围。",
            std::nullopt},
        VerdictCase{"BelowAThird",
                    {200, 900},
                    {"200.00", "900.00"},
                    true,
                    CashFlowItems("为200.00元", "为900.00元") + kBelowThird + kCashFlowPoor,
                    kCashFlowAnomaly},
        VerdictCase{"ExactlyAThird",
                    {300, 900},
                    {"300.00", "900.00"},
                    true,
                    CashFlowItems("为300.00元", "为900.00元") + kEqualThird + kCashFlowPoor,
                    kCashFlowAnomaly},
        // Thirds that binary fractions would put on either side stay equal.
        VerdictCase{"ExactlyAThirdOfSmallAmounts",
                    {0.1, 0.3},
                    {"0.10", "0.30"},
                    true,
                    CashFlowItems("为0.10元", "为0.30元") + kEqualThird + kCashFlowPoor,
                    kCashFlowAnomaly},
        VerdictCase{"ExactlyAThirdOfLargeAmounts",
                    {3333333333.33, 9999999999.99},
                    {"3,333,333,333.33", "9,999,999,999.99"},
                    true,
                    CashFlowItems("为3,333,333,333.33元", "为9,999,999,999.99元") + kEqualThird +
                        kCashFlowPoor,
                    kCashFlowAnomaly},
        // 100.004 shows as 100.00 and is judged as shown.
        VerdictCase{"ShownAmountEqualsAThird",
                    {100.004, 300},
                    {"100.00", "300.00"},
                    true,
                    CashFlowItems("为100.00元", "为300.00元") + kEqualThird + kCashFlowPoor,
                    kCashFlowAnomaly},
        VerdictCase{"ShownAmountRoundsAboveAThird",
                    {100.005, 300},
                    {"100.01", "300.00"},
                    true,
                    CashFlowItems("为100.01元", "为300.00元") + kAboveThird + kCashFlowNormal,
                    std::nullopt},
        // The item text is told twice, so two "，" meet before the ending.
        VerdictCase{
            "CashFlowAgainstZeroProfit",
            {100, 0},
            {"100.00", "0.00"},
            true,
            "该公司本期的经营活动产生的现金流量净额为100.00元，同口径利润为0.00元，由于经营活动"
            "产生的现金流量净额为100.00元，同口径利润为0.00元，，表明经营活动产生的现金流量与经"
            "营利润之间出现逆反，此时经营利润已经无法作为判断经营现金流量是否正常的尺度。",
            kCashFlowAnomaly},
        VerdictCase{"CashFlowAgainstProfitLoss",
                    {100, -30},
                    {"100.00", "-30.00"},
                    true,
                    CashFlowItems("为100.00元", "亏损-30.00元") +
                        "由于经营活动产生的现金流量净额为100.00元，同口径利润亏损-30.00元，" +
                        kCashFlowInverse,
                    kCashFlowAnomaly},
        VerdictCase{
            "NegativeCashFlow",
            {-50, 900},
            {"-50.00", "900.00"},
            true,
            "该公司本期的经营活动产生的现金流量净额为-50.00元，同口径利润为900.00元，表明公司经营"
            "活动产生的现金流量严重贫乏。",
            kCashFlowAnomaly},
        VerdictCase{"NoCashFlowAndProfitLoss",
                    {0, -30},
                    {"0.00", "-30.00"},
                    true,
                    CashFlowItems("为0.00元", "亏损-30.00元") + kCashFlowSevere,
                    kCashFlowAnomaly},
        // Without a profit only a cash flow that is not positive is judged.
        VerdictCase{"NegativeCashFlowWithoutProfit",
                    {-10, kNull},
                    {"-10.00", "-"},
                    true,
                    CashFlowItems("为-10.00元", "为空") + kCashFlowSevere,
                    kCashFlowAnomaly},
        VerdictCase{
            "PositiveCashFlowWithoutProfit",
            {100, kNull},
            {"100.00", "-"},
            false,
            CashFlowItems("为100.00元", "为空") + "由于同口径利润为空" + kCashFlowMissingEnding,
            std::nullopt},
        VerdictCase{
            "MissingCashFlow",
            {kNull, 900},
            {"-", "900.00"},
            false,
            "该公司本期的经营活动产生的现金流量净额为空，同口径利润为900.00元，由于经营活动产生的"
            "现金流量净额为空，所以无法判断公司是否经营活动产生的现金流量不足，请确保报表的完整性"
            "。",
            std::nullopt},
        VerdictCase{"BothMissing",
                    {kNull, kNull},
                    {"-", "-"},
                    false,
                    CashFlowItems("为空", "为空") +
                        "由于经营活动产生的现金流量净额、同口径利润为空" + kCashFlowMissingEnding,
                    std::nullopt},
        // Signs are taken as the cells show them: amounts shown as 0.00 are
        // no cash flow and no profit, whatever residue they hold; a cent from
        // zero they count as before.
        VerdictCase{"HalfCentPairIsNoCashFlow",
                    {0.004, -0.004},
                    {"0.00", "0.00"},
                    true,
                    CashFlowItems("为0.00元", "为0.00元") + kCashFlowSevere,
                    kCashFlowAnomaly},
        VerdictCase{"CentPairIsInverse",
                    {0.01, -0.01},
                    {"0.01", "-0.01"},
                    true,
                    CashFlowItems("为0.01元", "亏损-0.01元") +
                        "由于经营活动产生的现金流量净额为0.01元，同口径利润亏损-0.01元，" +
                        kCashFlowInverse,
                    kCashFlowAnomaly},
        VerdictCase{"ProfitResidueIsNoProfit",
                    {100, kPositiveResidue},
                    {"100.00", "0.00"},
                    true,
                    CashFlowItems("为100.00元", "为0.00元") +
                        "由于经营活动产生的现金流量净额为100.00元，同口径利润为0.00元，" +
                        kCashFlowInverse,
                    kCashFlowAnomaly},
        VerdictCase{"ProfitCent",
                    {100, 0.01},
                    {"100.00", "0.01"},
                    true,
                    CashFlowItems("为100.00元", "为0.01元") + kAboveThird + kCashFlowNormal,
                    std::nullopt},
        VerdictCase{"CashFlowResidueWithoutProfit",
                    {kPositiveResidue, kNull},
                    {"0.00", "-"},
                    true,
                    CashFlowItems("为0.00元", "为空") + kCashFlowSevere,
                    kCashFlowAnomaly},
        VerdictCase{
            "CashFlowCentWithoutProfit",
            {0.01, kNull},
            {"0.01", "-"},
            false,
            CashFlowItems("为0.01元", "为空") + "由于同口径利润为空" + kCashFlowMissingEnding,
            std::nullopt}),
    test_support::VerdictCaseName);

// --- BrowseCash -----------------------------------------------------------

const std::string kCashMissingEnding =
    "，所以无法判断公司往来资金对现金流量的影响，请确保报表的完整性。";
// Ending used when the change reaches 25% of the cash received. Unlike the cash flow check's
// third, equality falls on this side.
const std::string kCashTooLarge =
    "，表明公司的往来资金对其当期现金流量的影响过大，而这些往来资金经常与公司的关联企业有关，并且与供、产、销活动无关。";
// Ending used when the change is below the quarter, or shows as 0.00 against nothing received.
const std::string kCashNoMajorEffect = "，表明公司的往来资金对其当期现金流量还未产生重大影响。";
const std::string kCashAnomaly = "往来资金异常";

// The same shape as kCashFlowForm. Its second column name leaves out the "、" that the rendered
// header shows.
const CheckForm kCashForm = {
    "◇浏览往来资金是否异常",
    "从其他应付应收款的变动额([期末其他应付款-期初其他应付款]-[期末其他应收款-期初其他应收款])、销售商品提供劳务所收到的现金来分析公司往来资金是否异常。",
    {"zODOC", "zCIFFS"},
    {"其他应付应收款的变动额", "销售商品提供劳务所收到的现金"},
    "本期",
};

// Adapter giving BrowseCash the same call shape, with the record class fixed to "B".
bool CallCash(CReportBusiness& business, const std::string& id, Recordset& rst,
              const std::string& period, std::string& anomaly, bool is_analyse) {
  return business.BrowseCash(id, rst, period, "B", anomaly, is_analyse);
}

std::string CashItems(const std::string& change, const std::string& received) {
  return "该公司本期的其他应付应收款的变动额" + change + "，销售商品提供劳务所收到的现金" +
         received + "，";
}

// Drops the items' closing "，", because the no-effect ending brings its own when no quarter
// sentence comes between them.
std::string CashItemsCut(const std::string& change, const std::string& received) {
  return test_support::WithoutClosingComma(CashItems(change, received));
}

// The change is compared by its size, so a negative change can exceed the quarter.
const std::string kAboveQuarter =
    "由于其他应付应收款的变动额超过了销售商品、提供劳务所收到的现金的25%";
const std::string kBelowQuarter =
    "由于其他应付应收款的变动额不到销售商品、提供劳务所收到的现金的25%";
const std::string kEqualQuarter =
    "由于其他应付应收款的变动额等于销售商品、提供劳务所收到的现金的25%";

class BrowseCashVerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(BrowseCashVerdictTest, WritesSectionAndVerdict) {
  test_support::ExpectVerdictCase(CallCash, kCashForm, GetParam());
}

// Worked quarters: with 800 received the quarter is 200. A change of -300 counts as 300 and is
// above it (too large), 200 is equal (also too large), and 100 or 0 is below. -200.004 shows
// -200.00 and is equal. 199.995 shows 200.00, against a quarter of 800.02, which is 200.005, so it
// is below. With nothing received, or a negative amount, any change that shows is too large, while
// one showing 0.00 takes the cut items and no quarter sentence.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrowseCashVerdictTest,
    ::testing::Values(
        // A negative change keeps its sign after "为" (the name holds no
        // "利润") and counts by its size.
        VerdictCase{
            "NegativeChangeAboveAQuarter",
            {-300, 800},
            {"-300.00", "800.00"},
            true,
            "该公司本期的其他应付应收款的变动额为-300.00元，销售商品提供劳务所收到的现金为800.00"
            "元，由于其他应付应收款的变动额超过了销售商品、提供劳务所收到的现金的25%，表明公司的"
            "往来资金对其当期现金流量的影响过大，而这些往来资金经常与公司的关联企业有关，并且与供"
            "、产、销活动无关。",
            kCashAnomaly},
        VerdictCase{"ExactlyAQuarter",
                    {200, 800},
                    {"200.00", "800.00"},
                    true,
                    CashItems("为200.00元", "为800.00元") + kEqualQuarter + kCashTooLarge,
                    kCashAnomaly},
        VerdictCase{"ShownAmountEqualsAQuarter",
                    {-200.004, 800},
                    {"-200.00", "800.00"},
                    true,
                    CashItems("为-200.00元", "为800.00元") + kEqualQuarter + kCashTooLarge,
                    kCashAnomaly},
        VerdictCase{"ShownAmountRoundsBelowAQuarter",
                    {199.995, 800.02},
                    {"200.00", "800.02"},
                    true,
                    CashItems("为200.00元", "为800.02元") + kBelowQuarter + kCashNoMajorEffect,
                    std::nullopt},
        VerdictCase{"BelowAQuarter",
                    {100, 800},
                    {"100.00", "800.00"},
                    true,
                    CashItems("为100.00元", "为800.00元") + kBelowQuarter + kCashNoMajorEffect,
                    std::nullopt},
        VerdictCase{"NoChange",
                    {0, 800},
                    {"0.00", "800.00"},
                    true,
                    CashItems("为0.00元", "为800.00元") + kBelowQuarter + kCashNoMajorEffect,
                    std::nullopt},
        // Nothing received, or less: every change that shows is too large,
        // one shown as 0.00 weighs nothing and is told without the
        // comparison, whatever residue it holds.
        VerdictCase{"NothingReceived",
                    {0, 0},
                    {"0.00", "0.00"},
                    true,
                    CashItemsCut("为0.00元", "为0.00元") + kCashNoMajorEffect,
                    std::nullopt},
        VerdictCase{"NoChangeAgainstNegativeCashReceived",
                    {0, -100},
                    {"0.00", "-100.00"},
                    true,
                    CashItemsCut("为0.00元", "为-100.00元") + kCashNoMajorEffect,
                    std::nullopt},
        VerdictCase{"ChangeResidueAgainstNothingReceived",
                    {kNegativeResidue, 0},
                    {"0.00", "0.00"},
                    true,
                    CashItemsCut("为0.00元", "为0.00元") + kCashNoMajorEffect,
                    std::nullopt},
        VerdictCase{"HalfCentPair",
                    {0.004, -0.004},
                    {"0.00", "0.00"},
                    true,
                    CashItemsCut("为0.00元", "为0.00元") + kCashNoMajorEffect,
                    std::nullopt},
        VerdictCase{"CentAgainstNothingReceived",
                    {-0.01, 0},
                    {"-0.01", "0.00"},
                    true,
                    CashItems("为-0.01元", "为0.00元") + kAboveQuarter + kCashTooLarge,
                    kCashAnomaly},
        VerdictCase{"CentAgainstHalfCentReceived",
                    {0.01, -0.004},
                    {"0.01", "0.00"},
                    true,
                    CashItems("为0.01元", "为0.00元") + kAboveQuarter + kCashTooLarge,
                    kCashAnomaly},
        VerdictCase{"NegativeCashReceived",
                    {50, -100},
                    {"50.00", "-100.00"},
                    true,
                    CashItems("为50.00元", "为-100.00元") + kAboveQuarter + kCashTooLarge,
                    kCashAnomaly},
        VerdictCase{
            "MissingChange",
            {kNull, 800},
            {"-", "800.00"},
            false,
            CashItems("为空", "为800.00元") + "由于其他应付应收款的变动额为空" + kCashMissingEnding,
            std::nullopt},
        VerdictCase{"MissingCashReceived",
                    {100, kNull},
                    {"100.00", "-"},
                    false,
                    CashItems("为100.00元", "为空") + "由于销售商品提供劳务所收到的现金为空" +
                        kCashMissingEnding,
                    std::nullopt}),
    test_support::VerdictCaseName);

// --- Both checks ----------------------------------------------------------

TEST(CashChecksTest, RecordClassWithoutRowNamesBothItems) {
  // A bare CReportBusiness with no session behind it.
  CReportBusiness business;
  Recordset rst = RecordsetBuilder({"RecordClass", "zODOC", "zCIFFS", "zNCFFOA", "zOP"})
                      .Row({"G", 1, 2, 3, 4})
                      .Build();
  // A sentinel value that shows whether either check wrote the anomaly text.
  std::string anomaly = kUntouched;
  EXPECT_FALSE(business.BrowseCash("R1", rst, "本期", "B", anomaly, false));
  EXPECT_FALSE(business.BrowseCashFlow("R1", rst, "本期", "B", anomaly, false));
  EXPECT_EQ(anomaly, kUntouched);
  // The requested class "B" stays as rst's filter even though no row matched.
  EXPECT_EQ(rst.Filter(), "RecordClass='B'");
}

// A text that is no amount fails the check; the section keeps what went in.
TEST(CashChecksTest, UnreadableAmountFailsAfterTitleAndIntroduction) {
  ReportSession session({{"R", "现金流量", "往来资金"}});
  // "很多" in zODOC cannot be read as an amount.
  Recordset rst =
      RecordsetBuilder({"RecordClass", "zODOC", "zCIFFS"}).Row({"B", "很多", 800}).Build();
  std::string anomaly = kUntouched;
  EXPECT_FALSE(session.business().BrowseCash("R1", rst, "本期", "B", anomaly, true));
  EXPECT_EQ(anomaly, kUntouched);
  session.Save();
  // The title and introduction are written before the amounts are read, so a failure leaves
  // exactly those two elements.
  EXPECT_EQ(session.SavedSection("R1"), (std::vector<SectionElement>{
                                            TextElement("REPORTCONTENTTITLE", kCashForm.title),
                                            TextElement("ONEOFREPORT", kCashForm.introduction),
                                        }));
}

// Both sections laid out, analysed, presented, saved and rendered.
TEST(CashChecksTest, EndToEnd) {
  // Two layout entries, written and read as R1 and R2.
  ReportSession session({{"R", "现金流量", "经营活动现金流"}, {"R", "现金流量", "往来资金"}});
  CReportBusiness& business = session.business();
  Recordset rst = RecordsetBuilder({"RecordClass", "zNCFFOA", "zOP", "zODOC", "zCIFFS"})
                      .Row({"B", 500, 900, -300, 800})
                      .Build();
  std::string anomaly = kUntouched;
  // 500 is above a third of 900, so the normal verdict leaves the anomaly text as it was.
  EXPECT_TRUE(business.BrowseCashFlow("R1", rst, "本期", "B", anomaly, true));
  EXPECT_EQ(anomaly, kUntouched);
  // -300 against 800 exceeds the quarter, so this call sets the anomaly text.
  EXPECT_TRUE(business.BrowseCash("R2", rst, "本期", "B", anomaly, true));
  EXPECT_EQ(anomaly, kCashAnomaly);
  session.UseStyleBuilder();
  // Both presentation calls return false here. The checks below still find the R2 layout in the
  // saved division and both tables in the rendered page.
  EXPECT_FALSE(business.BrowseCashFlowXSL("R1"));
  EXPECT_FALSE(business.BrowseCashXSL("R2"));
  session.Save();

  // The cash check's caption carries a "、" that its column key does not.
  EXPECT_TRUE(test_support::ContainsInOrder(
      session.SavedDivision("R2"),
      {">往来资金表</CAPTION>",
       "<TD>其他应付应收款的变动额</TD><TD>销售商品、提供劳务所收到的现金</TD>",
       "SECONDOFREPORT[@tabID='R21']", "<xsl:apply-templates select=\"其他应付应收款的变动额\"/>",
       "<xsl:apply-templates select=\"销售商品提供劳务所收到的现金\"/>"}));

  // Titles render as h3, and each section then shows its introduction, caption, header, values and
  // verdict in that order.
  std::string html = session.Render();
  EXPECT_TRUE(test_support::ContainsInOrder(
      html,
      {"<h3>◇浏览经营活动现金流是否异常</h3>", kCashFlowForm.introduction, "经营活动现金流量表",
       "<TD>经营活动产生的现金流量净额</TD><TD>同口径利润</TD>", "<TD>500.00</TD><TD>900.00</TD>",
       CashFlowItems("为500.00元", "为900.00元") + kAboveThird + kCashFlowNormal,
       "<h3>◇浏览往来资金是否异常</h3>", kCashForm.introduction, "往来资金表",
       "<TD>其他应付应收款的变动额</TD><TD>销售商品、提供劳务所收到的现金</TD>",
       "<TD>-300.00</TD><TD>800.00</TD>",
       CashItems("为-300.00元", "为800.00元") + kAboveQuarter + kCashTooLarge}));
}

}  // namespace
}  // namespace qvr
