// The profit structure check (BrowseProfit) and the sustainable profit check
// (BrowseDurProfit), with their presentations.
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

// --- BrowseProfit ---------------------------------------------------------

const std::string kProfitAnomalyEnding =
    "，表明公司营业性产品或服务已经丧失盈利能力，靠非经营性的利润来维持公司仍有净利润的局面，但是这种利润结构是不稳定的。";
// Every case that ends with this text expects std::nullopt as its anomaly phrase. The anomaly
// ending instead pairs with an empty phrase "", so the last field of a VerdictCase tells the two
// verdicts apart.
const std::string kProfitNormalEnding = "，表明公司的利润结构并无异常。";
// Used only where the call is expected to return false. Before it comes a "由于…为空" clause that
// names each missing item in form order, joined by "、".
const std::string kProfitMissingEnding = "，所以无法判断公司利润结构是否异常，请确保报表的完整性。";

// The fields are listed in the same order as their labels, and each case's values and shown
// strings follow that order: principal, operating, net. For example, {500, -100, 50} sets
// zPFPOA=500, zOPPF=-100 and zINATX=50.
const CheckForm kProfitForm = {
    "◇浏览利润结构是否异常",
    "从主营业务利润、营业利润、净利润来分析公司利润结构是否异常。",
    {"zPFPOA", "zOPPF", "zINATX"},
    {"主营业务利润", "营业利润", "净利润"},
    "2003年",
};

// Adapts BrowseProfit to the one signature that ExpectVerdictCase drives, fixing the record class
// to "B" so every case selects its row by that class.
bool CallProfit(CReportBusiness& business, const std::string& id, Recordset& rst,
                const std::string& period, std::string& anomaly, bool is_analyse) {
  return business.BrowseProfit(id, rst, period, "B", anomaly, is_analyse);
}

// Each VerdictCase listed in the instantiation below runs once through this fixture.
class BrowseProfitVerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(BrowseProfitVerdictTest, WritesSectionAndVerdict) {
  // Hands the shared expectation helper this check's adapter and form, so both check families use
  // one harness.
  test_support::ExpectVerdictCase(CallProfit, kProfitForm, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrowseProfitVerdictTest,
    ::testing::Values(
        // A positive net profit on a loss-making operating result; the loss
        // keeps its sign after "亏损". The host only hears that there is an
        // anomaly: the phrase is empty.
        VerdictCase{"OperatingLossUnderNetProfit",
                    {500, -100, 50},
                    {"500.00", "-100.00", "50.00"},
                    true,
                    "该公司2003年的主营业务利润为500.00元，营业利润亏损-100.00元，净利润为50.00元" +
                        kProfitAnomalyEnding,
                    ""},
        VerdictCase{
            "BreakEvenPrincipalBusiness",
            {0, 1234567.891, 50},
            {"0.00", "1,234,567.89", "50.00"},
            true,
            "该公司2003年的主营业务利润为0.00元，营业利润为1,234,567.89元，净利润为50.00元" +
                kProfitAnomalyEnding,
            ""},
        // A missing principal profit is named but makes no loss of its own.
        VerdictCase{"MissingPrincipalStillJudged",
                    {kNull, 200, 150},
                    {"-", "200.00", "150.00"},
                    true,
                    "该公司2003年的主营业务利润为空，营业利润为200.00元，净利润为150.00元" +
                        kProfitNormalEnding,
                    std::nullopt},
        VerdictCase{"MissingOperatingStillJudged",
                    {100, kNull, 50},
                    {"100.00", "-", "50.00"},
                    true,
                    "该公司2003年的主营业务利润为100.00元，营业利润为空，净利润为50.00元" +
                        kProfitNormalEnding,
                    std::nullopt},
        // A net loss is no anomaly of the structure, whatever the rest shows.
        VerdictCase{"NetLossIsNoAnomaly",
                    {-5, 3, -20},
                    {"-5.00", "3.00", "-20.00"},
                    true,
                    "该公司2003年的主营业务利润亏损-5.00元，营业利润为3.00元，净利润亏损-20.00元" +
                        kProfitNormalEnding,
                    std::nullopt},
        // Signs are taken as the cells show them: an amount shown as 0.00 is
        // break-even, whatever residue of the host's arithmetic it holds.
        VerdictCase{"OperatingResidueUnderNetProfit",
                    {500, kPositiveResidue, 50},
                    {"500.00", "0.00", "50.00"},
                    true,
                    "该公司2003年的主营业务利润为500.00元，营业利润为0.00元，净利润为50.00元" +
                        kProfitAnomalyEnding,
                    ""},
        VerdictCase{"OperatingCentUnderNetProfit",
                    {500, 0.01, 50},
                    {"500.00", "0.01", "50.00"},
                    true,
                    "该公司2003年的主营业务利润为500.00元，营业利润为0.01元，净利润为50.00元" +
                        kProfitNormalEnding,
                    std::nullopt},
        VerdictCase{"PrincipalHalfCentUnderNetProfit",
                    {0.004, 100, 50},
                    {"0.00", "100.00", "50.00"},
                    true,
                    "该公司2003年的主营业务利润为0.00元，营业利润为100.00元，净利润为50.00元" +
                        kProfitAnomalyEnding,
                    ""},
        VerdictCase{"PrincipalCentUnderNetProfit",
                    {0.01, 100, 50},
                    {"0.01", "100.00", "50.00"},
                    true,
                    "该公司2003年的主营业务利润为0.01元，营业利润为100.00元，净利润为50.00元" +
                        kProfitNormalEnding,
                    std::nullopt},
        VerdictCase{"NetProfitResidueIsNoProfit",
                    {500, -100, kPositiveResidue},
                    {"500.00", "-100.00", "0.00"},
                    true,
                    "该公司2003年的主营业务利润为500.00元，营业利润亏损-100.00元，净利润为0.00元" +
                        kProfitNormalEnding,
                    std::nullopt},
        VerdictCase{"NetProfitCent",
                    {500, -100, 0.01},
                    {"500.00", "-100.00", "0.01"},
                    true,
                    "该公司2003年的主营业务利润为500.00元，营业利润亏损-100.00元，净利润为0.01元" +
                        kProfitAnomalyEnding,
                    ""},
        VerdictCase{
            "MissingNetProfit",
            {100, 200, kNull},
            {"100.00", "200.00", "-"},
            false,
            "该公司2003年的主营业务利润为100.00元，营业利润为200.00元，净利润为空，由于净利润为空" +
                kProfitMissingEnding,
            std::nullopt},
        VerdictCase{
            "MissingBothOperatingResults",
            {kNull, kNull, 10},
            {"-", "-", "10.00"},
            false,
            "该公司2003年的主营业务利润为空，营业利润为空，净利润为10.00元，由于主营业务利润、"
            "营业利润为空" +
                kProfitMissingEnding,
            std::nullopt},
        VerdictCase{
            "AllMissing",
            {kNull, kNull, kNull},
            {"-", "-", "-"},
            false,
            "该公司2003年的主营业务利润为空，营业利润为空，净利润为空，由于主营业务利润、营业利润、"
            "净利润为空" +
                kProfitMissingEnding,
            std::nullopt}),
    test_support::VerdictCaseName);

// --- BrowseDurProfit ------------------------------------------------------

const std::string kDurMissingEnding =
    "，所以无法判断公司当前利润水平在未来的可持续性是否存在问题，请确保报表的完整性。";
// Written to the anomaly phrase when recurring profit shows at or below 0.00, or when both amounts
// are positive and recurring is at most half of net. Every other present pair leaves the phrase as
// std::nullopt expects.
const std::string kDurAnomaly = "当前利润水平在未来的可持续性存在问题";
// Both amounts are positive and the shown recurring amount exceeds half the shown net amount, for
// example 800.00 against 1,000.00.
const std::string kRecurringAboveHalf =
    "，表明公司的利润主要来源于企业的经常性业务，未来可持续的利润水平有比较好的保障。";
// Both amounts are positive and recurring is under half of net, for example 400.00 of 1,000.00, or
// even 0.01 of 20.00.
const std::string kRecurringBelowHalf =
    "，表明公司的利润主要来源于企业的偶发性业务，目前的利润水平在未来能否得以维持值得怀疑。";
// Chosen only on equality of shown amounts, for example 500.00 against 1,000.00. It is still an
// anomaly.
const std::string kRecurringHalf =
    "，表明公司的利润一半来源于企业的偶发性业务，一半来源于经常性业务，目前的利润水平在未来能否得以维持取决于经常性业务所产生的利润能否增长。";
// Recurring profit is positive while net shows 0.00 or a loss. This is the one sign-based verdict
// that raises no anomaly.
const std::string kRecurringOutweighsLoss =
    "，表明公司的经常性业务产生的利润已经无法弥补其偶然发生的业务所造成的亏损。但是，随着偶然发生的业务未来不再出现，公司是有希望在未来实现利润的。";
// Recurring profit shows below 0.00 and net shows above 0.00, for example -10.00 and 20.00, or
// -0.01 and 1,000.00.
const std::string kRecurringLossNetProfit =
    "，表明公司的经常性业务已经出现亏损，当前的利润水平在未来的可持续性令人担忧。";
// Both amounts show below 0.00.
const std::string kRecurringLossNetLoss =
    "，表明公司的经常性业务已经出现亏损，公司也无偶发性业务产生的利润能够挽救亏损的局面。";
// Recurring profit is negative and net shows exactly 0.00, including -0.004, which shows as 0.00.
const std::string kRecurringLossNetZero =
    "，表明公司的经常性业务已经出现亏损，公司也无偶发性业务产生的利润能够挽救不盈利的局面。";
// Recurring profit shows 0.00 and net is positive. This covers raw residues and 0.004, which
// display as 0.00.
const std::string kRecurringZeroNetProfit =
    "，表明公司的经常性业务已经丧失盈利能力，当前的利润水平在未来的可持续性令人担忧。";
// Recurring profit shows 0.00 and net is negative.
const std::string kRecurringZeroNetLoss =
    "，表明公司的经常性业务已经丧失盈利能力，公司也无偶发性业务产生的利润能够挽救亏损的局面。";
// Both amounts show 0.00.
const std::string kRecurringZeroNetZero =
    "，表明公司的经常性业务已经丧失盈利能力，公司也无偶发性业务产生的利润能够挽救不盈利的局面。";

// The values in each case follow this field order: recurring profit first, then net profit.
const CheckForm kDurProfitForm = {
    "◇浏览可持续性利润是否异常",
    "从扣除非经常性损益后的净利润、净利润来分析公司可持续性利润是否异常。",
    {"zNPADNOI", "zINATX"},
    {"扣除非经常性损益后的净利润", "净利润"},
    "2003年",
};

// Same adapter shape as CallProfit, so ExpectVerdictCase serves both checks with record class "B".
bool CallDurProfit(CReportBusiness& business, const std::string& id, Recordset& rst,
                   const std::string& period, std::string& anomaly, bool is_analyse) {
  return business.BrowseDurProfit(id, rst, period, "B", anomaly, is_analyse);
}

// The narrative of two present amounts, before the verdict.
std::string DurItems(const std::string& recurring, const std::string& net) {
  // Each argument carries its own verb and shown amount, either "为…" or "亏损…". For example,
  // DurItems("为400.00", "为1,000.00") gives the narrative that ends in "，", ready for a "由于…50%"
  // clause. Only the ratio verdicts, where both amounts are positive, continue this way.
  return "该公司2003年的扣除非经常性损益后的净利润" + recurring + "元，净利润" + net + "元，";
}
// The same without its closing "，", as the verdicts that cut it write it.
std::string DurItemsCut(const std::string& recurring, const std::string& net) {
  // The sign-based verdicts append an ending that opens with its own "，", so the narrative's
  // closing comma must go or the text would carry two.
  return test_support::WithoutClosingComma(DurItems(recurring, net));
}

class BrowseDurProfitVerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(BrowseDurProfitVerdictTest, WritesSectionAndVerdict) {
  // Shares the harness with the profit structure test and differs only in adapter and form.
  test_support::ExpectVerdictCase(CallDurProfit, kDurProfitForm, GetParam());
}

// Every comparison uses amounts rounded to cents as displayed, not raw doubles. For example,
// 500.004 and 499.995 both show 500.00 and give the half verdict, while 500.005 shows 500.01 and
// counts as above half. A missing amount of either kind fails the check.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrowseDurProfitVerdictTest,
    ::testing::Values(
        VerdictCase{"RecurringAboveHalf",
                    {800, 1000},
                    {"800.00", "1,000.00"},
                    true,
                    "该公司2003年的扣除非经常性损益后的净利润为800.00元，净利润为1,000.00元，"
                    "由于扣除非经常性损益后的净利润超过了净利润的50%" +
                        kRecurringAboveHalf,
                    std::nullopt},
        VerdictCase{"RecurringBelowHalf",
                    {400, 1000},
                    {"400.00", "1,000.00"},
                    true,
                    DurItems("为400.00", "为1,000.00") +
                        "由于扣除非经常性损益后的净利润不到净利润的50%" + kRecurringBelowHalf,
                    kDurAnomaly},
        // The shown amounts decide: 500.004 shows as 500.00, half of 1,000.00.
        VerdictCase{"ShownAmountEqualsHalf",
                    {500.004, 1000},
                    {"500.00", "1,000.00"},
                    true,
                    DurItems("为500.00", "为1,000.00") +
                        "由于扣除非经常性损益后的净利润等于净利润的50%" + kRecurringHalf,
                    kDurAnomaly},
        // 499.995 rounds up to the threshold it lies below.
        VerdictCase{"AmountRoundingUpToHalf",
                    {499.995, 1000},
                    {"500.00", "1,000.00"},
                    true,
                    DurItems("为500.00", "为1,000.00") +
                        "由于扣除非经常性损益后的净利润等于净利润的50%" + kRecurringHalf,
                    kDurAnomaly},
        VerdictCase{"AmountRoundingAboveHalf",
                    {500.005, 1000},
                    {"500.01", "1,000.00"},
                    true,
                    DurItems("为500.01", "为1,000.00") +
                        "由于扣除非经常性损益后的净利润超过了净利润的50%" + kRecurringAboveHalf,
                    std::nullopt},
        VerdictCase{"RecurringProfitNetLoss",
                    {300, -50},
                    {"300.00", "-50.00"},
                    true,
                    DurItemsCut("为300.00", "亏损-50.00") + kRecurringOutweighsLoss,
                    std::nullopt},
        VerdictCase{"RecurringProfitNetZero",
                    {300, 0},
                    {"300.00", "0.00"},
                    true,
                    DurItemsCut("为300.00", "为0.00") + kRecurringOutweighsLoss,
                    std::nullopt},
        VerdictCase{"RecurringLossNetProfit",
                    {-10, 20},
                    {"-10.00", "20.00"},
                    true,
                    DurItemsCut("亏损-10.00", "为20.00") + kRecurringLossNetProfit,
                    kDurAnomaly},
        VerdictCase{"RecurringLossNetLoss",
                    {-10, -20},
                    {"-10.00", "-20.00"},
                    true,
                    DurItemsCut("亏损-10.00", "亏损-20.00") + kRecurringLossNetLoss,
                    kDurAnomaly},
        VerdictCase{"RecurringLossNetZero",
                    {-10, 0},
                    {"-10.00", "0.00"},
                    true,
                    DurItemsCut("亏损-10.00", "为0.00") + kRecurringLossNetZero,
                    kDurAnomaly},
        VerdictCase{"RecurringZeroNetProfit",
                    {0, 20},
                    {"0.00", "20.00"},
                    true,
                    DurItemsCut("为0.00", "为20.00") + kRecurringZeroNetProfit,
                    kDurAnomaly},
        VerdictCase{"RecurringZeroNetLoss",
                    {0, -20},
                    {"0.00", "-20.00"},
                    true,
                    DurItemsCut("为0.00", "亏损-20.00") + kRecurringZeroNetLoss,
                    kDurAnomaly},
        VerdictCase{"RecurringZeroNetZero",
                    {0, 0},
                    {"0.00", "0.00"},
                    true,
                    DurItemsCut("为0.00", "为0.00") + kRecurringZeroNetZero,
                    kDurAnomaly},
        // Signs are taken as the cells show them, a cent from zero as before.
        VerdictCase{"RecurringResidueBelowZero",
                    {kNegativeResidue, 1000},
                    {"0.00", "1,000.00"},
                    true,
                    DurItemsCut("为0.00", "为1,000.00") + kRecurringZeroNetProfit,
                    kDurAnomaly},
        VerdictCase{"RecurringCentBelowZero",
                    {-0.01, 1000},
                    {"-0.01", "1,000.00"},
                    true,
                    DurItemsCut("亏损-0.01", "为1,000.00") + kRecurringLossNetProfit,
                    kDurAnomaly},
        VerdictCase{"RecurringHalfCent",
                    {0.004, 20},
                    {"0.00", "20.00"},
                    true,
                    DurItemsCut("为0.00", "为20.00") + kRecurringZeroNetProfit,
                    kDurAnomaly},
        VerdictCase{"RecurringCent",
                    {0.01, 20},
                    {"0.01", "20.00"},
                    true,
                    DurItems("为0.01", "为20.00") +
                        "由于扣除非经常性损益后的净利润不到净利润的50%" + kRecurringBelowHalf,
                    kDurAnomaly},
        VerdictCase{"NetResidueAboveZero",
                    {300, kPositiveResidue},
                    {"300.00", "0.00"},
                    true,
                    DurItemsCut("为300.00", "为0.00") + kRecurringOutweighsLoss,
                    std::nullopt},
        VerdictCase{"NetCent",
                    {300, 0.01},
                    {"300.00", "0.01"},
                    true,
                    DurItems("为300.00", "为0.01") +
                        "由于扣除非经常性损益后的净利润超过了净利润的50%" + kRecurringAboveHalf,
                    std::nullopt},
        VerdictCase{"NetHalfCentLossBesideRecurringLoss",
                    {-10, -0.004},
                    {"-10.00", "0.00"},
                    true,
                    DurItemsCut("亏损-10.00", "为0.00") + kRecurringLossNetZero,
                    kDurAnomaly},
        VerdictCase{"NetCentLossBesideRecurringLoss",
                    {-10, -0.01},
                    {"-10.00", "-0.01"},
                    true,
                    DurItemsCut("亏损-10.00", "亏损-0.01") + kRecurringLossNetLoss,
                    kDurAnomaly},
        VerdictCase{"MissingRecurring",
                    {kNull, 100},
                    {"-", "100.00"},
                    false,
                    "该公司2003年的扣除非经常性损益后的净利润为空，净利润为100.00元，"
                    "由于扣除非经常性损益后的净利润为空" +
                        kDurMissingEnding,
                    std::nullopt},
        VerdictCase{
            "MissingNet",
            {100, kNull},
            {"100.00", "-"},
            false,
            "该公司2003年的扣除非经常性损益后的净利润为100.00元，净利润为空，由于净利润为空" +
                kDurMissingEnding,
            std::nullopt}),
    test_support::VerdictCaseName);

// --- Both checks ----------------------------------------------------------

// No row of the record class: every item is missing, the table shows "-".
TEST(ProfitChecksTest, RecordClassWithoutRowNamesEveryItem) {
  // Lays out one section of kind "R", which the call below fills under the id "R1".
  ReportSession session({{"R", "报表检查", "利润"}});
  // The only row has record class "G", so selecting class "B" finds nothing and every item counts
  // as missing.
  Recordset rst =
      RecordsetBuilder({"RecordClass", "zPFPOA", "zOPPF", "zINATX"}).Row({"G", 1, 2, 3}).Build();
  // kUntouched is a sentinel: if it is still there after the call, the anomaly phrase was never
  // written.
  std::string anomaly = kUntouched;
  // Returns false because with every item missing no verdict can be reached, yet the section is
  // still written.
  EXPECT_FALSE(session.business().BrowseProfit("R1", rst, "2003年", "B", anomaly, true));
  EXPECT_EQ(anomaly, kUntouched);
  // The call leaves its class filter on the recordset, with the class quoted as a literal.
  EXPECT_EQ(rst.Filter(), "RecordClass='B'");
  // Sections are read back only after saving, so Save must come before SavedSection.
  session.Save();
  std::vector<SectionElement> section = session.SavedSection("R1");
  // The four elements are title, introduction, the row table and the verdict text, in that order.
  ASSERT_EQ(section.size(), 4u);
  // The row table's id is the section id with "1" appended, "R11". Each missing cell shows "-".
  EXPECT_EQ(section[2], test_support::RowElement(
                            "R11", {{"主营业务利润", "-"}, {"营业利润", "-"}, {"净利润", "-"}}));
  // The verdict text goes under THIRDOFREPORT and lists all three items as missing.
  EXPECT_EQ(
      section[3],
      TextElement("THIRDOFREPORT",
                  "该公司2003年的主营业务利润为空，营业利润为空，净利润为空，由于主营业务利润、"
                  "营业利润、净利润为空" +
                      kProfitMissingEnding));
}

// The record class is matched ignoring case and trailing blanks, and one
// holding an apostrophe selects only its own row.
TEST(ProfitChecksTest, RecordClassIsSelectedThroughTheQuotingHelper) {
  // Rows "b" and "O'K" test case-insensitive matching and quoting in the same recordset.
  Recordset rst = RecordsetBuilder({"RecordClass", "zNPADNOI", "zINATX"})
                      .Row({"b", 800, 1000})
                      .Row({"O'K", -1, -1})
                      .Build();
  // A bare business object with no session. Because is_analyse is false below, only verdicts are
  // asked for.
  CReportBusiness business;
  std::string anomaly = kUntouched;
  // "B  " matches row "b". Its 800 against 1000 is above half, so the phrase stays untouched.
  EXPECT_TRUE(business.BrowseDurProfit("R1", rst, "2003年", "B  ", anomaly, false));
  EXPECT_EQ(anomaly, kUntouched);
  // Row "O'K" holds -1 and -1, a loss beside a loss, which yields kDurAnomaly. This shows the
  // apostrophe row was selected on its own.
  EXPECT_TRUE(business.BrowseDurProfit("R1", rst, "2003年", "O'K", anomaly, false));
  EXPECT_EQ(anomaly, kDurAnomaly);
  // The apostrophe is doubled inside the quoted literal, so the filter selects only that class.
  EXPECT_EQ(rst.Filter(), "RecordClass='O''K'");
}

// A field the recordset lacks fails the check after its title and
// introduction went in; the anomaly phrase stays as it was.
TEST(ProfitChecksTest, MissingFieldFailsAfterTitleAndIntroduction) {
  ReportSession session({{"R", "报表检查", "利润"}});
  // zOPPF is absent, so the check fails when it reads the operating amount.
  Recordset rst = RecordsetBuilder({"RecordClass", "zPFPOA", "zINATX"}).Row({"B", 1, 2}).Build();
  std::string anomaly = kUntouched;
  // Fails even though the class row exists, and the verdict is never reached.
  EXPECT_FALSE(session.business().BrowseProfit("R1", rst, "2003年", "B", anomaly, true));
  EXPECT_EQ(anomaly, kUntouched);
  session.Save();
  // Only the title and introduction written before the read remain; no table or verdict follows.
  EXPECT_EQ(session.SavedSection("R1"), (std::vector<SectionElement>{
                                            TextElement("REPORTCONTENTTITLE", kProfitForm.title),
                                            TextElement("ONEOFREPORT", kProfitForm.introduction),
                                        }));
}

// A recordset the host never opened fails the check, whatever it asks.
TEST(ProfitChecksTest, UnopenedRecordsetFails) {
  CReportBusiness business;
  // A default-constructed Recordset, which the host never opened.
  Recordset closed;
  std::string anomaly = kUntouched;
  // Both settings of the final argument fail on an unopened recordset, as the next line shows for
  // the other check.
  EXPECT_FALSE(business.BrowseProfit("R1", closed, "2003年", "B", anomaly, false));
  EXPECT_FALSE(business.BrowseDurProfit("R1", closed, "2003年", "B", anomaly, true));
  // Neither failing call touches the phrase.
  EXPECT_EQ(anomaly, kUntouched);
}

// With no builder handed over a check that only gives its verdict still
// gives it; one that would write fails before reading.
TEST(ProfitChecksTest, VerdictWithoutBuilder) {
  // Without a session no builder is handed over, so writing is impossible.
  CReportBusiness business;
  Recordset rst = RecordsetBuilder({"RecordClass", "zPFPOA", "zOPPF", "zINATX"})
                      .Row({"B", 500, -100, 50})
                      .Build();
  std::string anomaly = kUntouched;
  // Asking to write the section fails before any reading, so the phrase keeps its sentinel.
  EXPECT_FALSE(business.BrowseProfit("R1", rst, "2003年", "B", anomaly, true));
  EXPECT_EQ(anomaly, kUntouched);
  // A verdict-only call still works here. The values 500, -100 and 50 are the anomaly case, so the
  // phrase becomes "".
  EXPECT_TRUE(business.BrowseProfit("R1", rst, "2003年", "B", anomaly, false));
  EXPECT_EQ(anomaly, "");
}

// Both sections laid out, analysed, presented, saved and rendered.
TEST(ProfitChecksTest, EndToEnd) {
  // Two sections of kind "R", filled below under the ids "R1" and "R2".
  ReportSession session({{"R", "盈利能力", "利润结构"}, {"R", "盈利能力", "可持续性利润"}});
  CReportBusiness& business = session.business();
  // One row carries every field that both checks read.
  Recordset rst = RecordsetBuilder({"RecordClass", "zPFPOA", "zOPPF", "zINATX", "zNPADNOI"})
                      .Row({"B", 500, -100, 1000, 800})
                      .Build();
  std::string anomaly = kUntouched;
  // Both calls pass true, so each writes its section through the session's builder.
  EXPECT_TRUE(business.BrowseProfit("R1", rst, "2003年", "B", anomaly, true));
  EXPECT_TRUE(business.BrowseDurProfit("R2", rst, "2003年", "B", anomaly, true));
  // Switches to the style builder so the presentation calls can write divisions.
  session.UseStyleBuilder();
  // Returns false here, yet the division checks below still find its templates.
  EXPECT_FALSE(business.BrowseProfitXSL("R1"));
  // Passed as "r2" while the section was written as "R2". The rendered output below still expects
  // that section's table and verdict.
  EXPECT_FALSE(business.BrowseDurProfitXSL("r2"));
  session.Save();

  // The R1 division applies the title, the table caption and headers, the row keyed by tabID R11,
  // each item column, then the verdict, in that order.
  EXPECT_TRUE(test_support::ContainsInOrder(
      session.SavedDivision("R1"),
      {"<xsl:apply-templates select=\"REPORTCONTENTTITLE\"/>", ">利润结构表</CAPTION>",
       "<TD>主营业务利润</TD><TD>营业利润</TD><TD>净利润</TD>", "SECONDOFREPORT[@tabID='R11']",
       "<xsl:apply-templates select=\"主营业务利润\"/>",
       "<xsl:apply-templates select=\"营业利润\"/>", "<xsl:apply-templates select=\"净利润\"/>",
       "<xsl:apply-templates select=\"THIRDOFREPORT\"/>"}));

  // Render combines saved sections with their divisions into HTML.
  std::string html = session.Render();
  // The expected order runs through the first section's title, table and values, then its verdict,
  // then the second section's title, table and ratio verdict.
  EXPECT_TRUE(test_support::ContainsInOrder(
      html,
      {"<h3>◇浏览利润结构是否异常</h3>",
       "从主营业务利润、营业利润、净利润来分析公司利润结构是否异常。", "利润结构表",
       "<TD>主营业务利润</TD><TD>营业利润</TD><TD>净利润</TD>",
       "<TD>500.00</TD><TD>-100.00</TD><TD>1,000.00</TD>",
       "该公司2003年的主营业务利润为500.00元，营业利润亏损-100.00元，净利润为1,000.00元" +
           kProfitAnomalyEnding,
       "<h3>◇浏览可持续性利润是否异常</h3>", "可持续性利润表",
       "<TD>扣除非经常性损益后的净利润</TD><TD>净利润</TD>", "<TD>800.00</TD><TD>1,000.00</TD>",
       "由于扣除非经常性损益后的净利润超过了净利润的50%" + kRecurringAboveHalf}));
}

}  // namespace
}  // namespace qvr
