// The other receivables check (BrowseElseAccount) and its presentation.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "business/core/statement_check_cases.h"
#include "qvr/report_business.h"
#include "support/captured_diagnostics.h"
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
const std::string kTitle = "◇浏览其他应收款是否异常";
const std::string kIntroduction = "从其他应收款的绝对大小和相对大小分析公司其他应收款是否异常。";
const std::string kMissingData =
    "由于其他应收款为空，所以无法判断公司的其他应收款是否异常，请确保报表的完整性。";
// A narrative is the plain concatenation of these pieces, with the absolute warning first, then
// the relative warning, then the advice, as kBothWarnings shows. kNoAnomaly stands alone when
// neither threshold is reached.
const std::string kAbsoluteWarning = "亿元级的其他应收款应引起分析者的严重关注，";
const std::string kRelativeWarning =
    "其他应收款相对于流动资产总额(大于20.00%)比较高应引起分析者的关注，";
const std::string kAdvice =
    "其他应收款过高往往与公司的关联企业占用公司资金有关，而且有些占用甚至是不计资金成本的。分析者应该进一步探究公司报表附注对此是否有合理的解释，比如当期是否有出租包装物所形成的应收款项，同时应检查其他应收款是否计提了合理的坏帐准备。";
const std::string kNoAnomaly = "公司其他应收款没有异常。";
// This verdict goes into the anomaly out-parameter only when a warning fires. When none fires, the
// parameter keeps what the caller put there.
const std::string kAnomaly = "其他应收款可能有问题";

// Keys of the change table. The first is built from the period "2003年" with a leading Z and the
// account name. The second column's key is the fixed 上一期值 and does not carry the previous period.
const std::vector<std::string> kComparisonKeys = {"Z2003年其他应收款", "上一期值", "差值",
                                                  "变化百分比值", "差值关系"};
// Keys of the relative table. Its first key is the same as the change table's, so both rows carry
// the current balance under one name.
const std::vector<std::string> kRelativeKeys = {"Z2003年其他应收款", "流动资产合计",
                                                "其他应收款与流动资产合计的比"};

// The analysis period's row of record class "B" behind a row of another
// class that would give another verdict if it were read instead.
Recordset CurrentPeriod(const Variant& balance, const Variant& current_assets) {
  // The G row comes first and holds a balance of 500,000,000 against current assets of 1, which
  // would raise both warnings. Any case that read this row instead of the B row would fail.
  return RecordsetBuilder({"RecordClass", "zor", "zTCA"})
      .Row({"G", 500000000, 1})
      .Row({"B", balance, current_assets})
      .Build();
}
// The previous period spells its class field Recordclass, unlike the current one, so the tests see
// that each recordset is filtered by its own field name. Its G row holds 7.
Recordset PreviousPeriod(const Variant& balance) {
  return RecordsetBuilder({"Recordclass", "zor"}).Row({"G", 7}).Row({"B", balance}).Build();
}

// Pairs each key with the text at the same position. texts.at throws if a case gives fewer texts
// than keys, and extra texts are ignored.
std::vector<std::pair<std::string, std::string>> Cells(const std::vector<std::string>& keys,
                                                       const std::vector<std::string>& texts) {
  std::vector<std::pair<std::string, std::string>> cells;
  for (std::size_t i = 0; i < keys.size(); ++i) cells.emplace_back(keys[i], texts.at(i));
  return cells;
}

// The section as saved has five elements in order: title, introduction, the change row R11, the
// relative row R12 and the narrative. Each is compared element by element.
std::vector<SectionElement> Section(const std::vector<std::string>& comparison,
                                    const std::vector<std::string>& relative,
                                    const std::string& narrative) {
  return {TextElement("REPORTCONTENTTITLE", kTitle), TextElement("ONEOFREPORT", kIntroduction),
          RowElement("R11", Cells(kComparisonKeys, comparison)),
          RowElement("R12", Cells(kRelativeKeys, relative)),
          TextElement("THIRDOFREPORT", narrative)};
}

// One case of the table: the current balance, the current assets and the previous balance, then
// the expected cell texts of both rows, the narrative and the expected verdict.
struct ElseAccountCase {
  std::string label;
  Variant balance;
  Variant current_assets;
  Variant previous;
  std::vector<std::string> comparison_cells;
  std::vector<std::string> relative_cells;
  std::string narrative;
  std::optional<std::string> anomaly;  // nullopt: isHaveError left alone
};

// Prints only the label, so a failure names its case.
void PrintTo(const ElseAccountCase& c, std::ostream* out) { *out << c.label; }

class BrowseElseAccountVerdictTest : public ::testing::TestWithParam<ElseAccountCase> {};

// Each case runs the check twice on fresh recordsets. R1, with the last flag true, writes the
// section. R2, with it false, must give the same verdict and leave its section empty after saving.
TEST_P(BrowseElseAccountVerdictTest, WritesSectionAndVerdict) {
  const ElseAccountCase& c = GetParam();
  ReportSession session({{"R", "报表检查", "其他应收款"}, {"R", "报表检查", "只要结论"}});
  CReportBusiness& business = session.business();

  Recordset rst = CurrentPeriod(c.balance, c.current_assets);
  Recordset rst_toc = PreviousPeriod(c.previous);
  // kUntouched is a sentinel. A case with no anomaly expects it back unchanged, which shows the
  // call writes the parameter only when a warning fires.
  std::string anomaly = kUntouched;
  EXPECT_TRUE(business.BrowseElseAccount("R1", rst, rst_toc, "2003年", "B", anomaly, true));
  EXPECT_EQ(anomaly, c.anomaly.value_or(kUntouched));
  // The filter stays set after the call. It quotes the code followed by a blank and uses each
  // recordset's own spelling of the field.
  EXPECT_EQ(rst.Filter(), "RecordClass='B '");
  EXPECT_EQ(rst_toc.Filter(), "Recordclass='B '");

  // New recordsets are needed because the first call left its filters on the first pair.
  Recordset rst_again = CurrentPeriod(c.balance, c.current_assets);
  Recordset rst_toc_again = PreviousPeriod(c.previous);
  std::string verdict_anomaly = kUntouched;
  EXPECT_TRUE(business.BrowseElseAccount("R2", rst_again, rst_toc_again, "2003年", "B",
                                         verdict_anomaly, false));
  EXPECT_EQ(verdict_anomaly, c.anomaly.value_or(kUntouched));

  // Nothing is compared before Save, which writes out what both calls built.
  session.Save();
  EXPECT_EQ(session.SavedSection("R1"), Section(c.comparison_cells, c.relative_cells, c.narrative));
  EXPECT_TRUE(session.SavedSection("R2").empty());
}

// Both thresholds include their bounds: a balance of exactly 100,000,000 warns, and so does one of
// exactly a fifth, such as 123.45 / 617.25 = 0.2. The relative warning also fires for a positive
// balance against current assets that show as 0.00 or are negative.
const std::string kBothWarnings = kAbsoluteWarning + kRelativeWarning + kAdvice;

// Worked first case: 250,000,000 against 200,000,000 gives a change of 50,000,000, a rate of
// 50,000,000 / 200,000,000 = 25.00% and 大于. Then 250,000,000 / 900,000,000 = 0.2777… shows as
// 0.28, above a fifth, and the balance reaches 100,000,000, so both warnings appear. The change
// rate shows "-" whenever the previous balance shows as 0.00. Each label also becomes the
// generated test's name, so labels must be unique and valid there.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrowseElseAccountVerdictTest,
    ::testing::Values(ElseAccountCase{"BothWarnings",
                                      250000000,
                                      900000000,
                                      200000000,
                                      {"250,000,000.00", "200,000,000.00", "50,000,000.00",
                                       "25.00%", "大于"},
                                      {"250,000,000.00", "900,000,000.00", "0.28"},
                                      kBothWarnings,
                                      kAnomaly},
                      ElseAccountCase{"AbsoluteThresholdReached",
                                      100000000,
                                      1000000000,
                                      100000000,
                                      {"100,000,000.00", "100,000,000.00", "0.00", "0.00%", "等于"},
                                      {"100,000,000.00", "1,000,000,000.00", "0.10"},
                                      kAbsoluteWarning + kAdvice,
                                      kAnomaly},
                      // A balance summed with binary noise is compared as read, in
                      // both tables and against the threshold.
                      ElseAccountCase{"AbsoluteThresholdReachedAsRead",
                                      99999999.99999999,
                                      1000000000,
                                      100000000,
                                      {"100,000,000.00", "100,000,000.00", "0.00", "0.00%", "等于"},
                                      {"100,000,000.00", "1,000,000,000.00", "0.10"},
                                      kAbsoluteWarning + kAdvice,
                                      kAnomaly},
                      ElseAccountCase{"JustBelowAbsoluteThreshold",
                                      99999999.99,
                                      10000000000.0,
                                      kNull,
                                      {"99,999,999.99", "-", "-", "-", "-"},
                                      {"99,999,999.99", "10,000,000,000.00", "0.01"},
                                      kNoAnomaly,
                                      std::nullopt},
                      ElseAccountCase{"AboveAFifth",
                                      30,
                                      100,
                                      40,
                                      {"30.00", "40.00", "-10.00", "-25.00%", "小于"},
                                      {"30.00", "100.00", "0.30"},
                                      kRelativeWarning + kAdvice,
                                      kAnomaly},
                      // A balance of exactly a fifth reaches the threshold, also when its
                      // decimals have no exact binary form.
                      ElseAccountCase{"ExactlyAFifth",
                                      20,
                                      100,
                                      20,
                                      {"20.00", "20.00", "0.00", "0.00%", "等于"},
                                      {"20.00", "100.00", "0.20"},
                                      kRelativeWarning + kAdvice,
                                      kAnomaly},
                      ElseAccountCase{"ExactlyAFifthWithCents",
                                      123.45,
                                      617.25,
                                      0,
                                      {"123.45", "0.00", "123.45", "-", "大于"},
                                      {"123.45", "617.25", "0.20"},
                                      kRelativeWarning + kAdvice,
                                      kAnomaly},
                      // The ratio shows 0.20, but the balance is below a fifth.
                      ElseAccountCase{"JustBelowAFifth",
                                      19.99,
                                      100,
                                      10,
                                      {"19.99", "10.00", "9.99", "99.90%", "大于"},
                                      {"19.99", "100.00", "0.20"},
                                      kNoAnomaly,
                                      std::nullopt},
                      // The amounts as read decide, not the cells: a fifth of 100.01 is
                      // 20.002, which the cells 20.00 and 100.01 would miss.
                      ElseAccountCase{"ExactlyAFifthBeyondTheCents",
                                      20.002,
                                      100.01,
                                      20,
                                      {"20.00", "20.00", "0.00", "0.01%", "大于"},
                                      {"20.00", "100.01", "0.20"},
                                      kRelativeWarning + kAdvice,
                                      kAnomaly},
                      ElseAccountCase{"JustAboveAFifthBeyondTheCents",
                                      20.004,
                                      100.01,
                                      20,
                                      {"20.00", "20.00", "0.00", "0.02%", "大于"},
                                      {"20.00", "100.01", "0.20"},
                                      kRelativeWarning + kAdvice,
                                      kAnomaly},
                      ElseAccountCase{"JustBelowAFifthBeyondTheCents",
                                      20.001,
                                      100.01,
                                      20,
                                      {"20.00", "20.00", "0.00", "0.01%", "大于"},
                                      {"20.00", "100.01", "0.20"},
                                      kNoAnomaly,
                                      std::nullopt},
                      // The cells 20.00 and 99.99 would reach a fifth; the amounts do not.
                      ElseAccountCase{"BelowAFifthThoughTheCellsReachIt",
                                      19.996,
                                      99.99,
                                      20,
                                      {"20.00", "20.00", "0.00", "-0.02%", "小于"},
                                      {"20.00", "99.99", "0.20"},
                                      kNoAnomaly,
                                      std::nullopt},
                      ElseAccountCase{"WellBelowAFifth",
                                      10,
                                      100,
                                      -10,
                                      {"10.00", "-10.00", "20.00", "200.00%", "大于"},
                                      {"10.00", "100.00", "0.10"},
                                      kNoAnomaly,
                                      std::nullopt},
                      // With no current assets any positive balance is high.
                      ElseAccountCase{"NoCurrentAssets",
                                      5,
                                      0,
                                      5,
                                      {"5.00", "5.00", "0.00", "0.00%", "等于"},
                                      {"5.00", "0.00", "-"},
                                      kRelativeWarning + kAdvice,
                                      kAnomaly},
                      ElseAccountCase{"NegativeCurrentAssets",
                                      5,
                                      -100,
                                      5,
                                      {"5.00", "5.00", "0.00", "0.00%", "等于"},
                                      {"5.00", "-100.00", "-0.05"},
                                      kRelativeWarning + kAdvice,
                                      kAnomaly},
                      // Nor is one its cell shows as 0.00, whatever residue it holds; a
                      // cent is a balance.
                      ElseAccountCase{"ResidueBalanceWithoutCurrentAssets",
                                      kPositiveResidue,
                                      0,
                                      kNull,
                                      {"0.00", "-", "-", "-", "-"},
                                      {"0.00", "0.00", "-"},
                                      kNoAnomaly,
                                      std::nullopt},
                      ElseAccountCase{"HalfCentBalanceAgainstResidueAssets",
                                      0.004,
                                      kNegativeResidue,
                                      kNull,
                                      {"0.00", "-", "-", "-", "-"},
                                      {"0.00", "0.00", "-"},
                                      kNoAnomaly,
                                      std::nullopt},
                      ElseAccountCase{"CentBalanceWithoutCurrentAssets",
                                      0.01,
                                      0,
                                      kNull,
                                      {"0.01", "-", "-", "-", "-"},
                                      {"0.01", "0.00", "-"},
                                      kRelativeWarning + kAdvice,
                                      kAnomaly},
                      // Current assets shown as 0.00 give no ratio, as 0 does.
                      ElseAccountCase{"BalanceAgainstResidueAssets",
                                      30,
                                      kPositiveResidue,
                                      kNull,
                                      {"30.00", "-", "-", "-", "-"},
                                      {"30.00", "0.00", "-"},
                                      kRelativeWarning + kAdvice,
                                      kAnomaly},
                      ElseAccountCase{"CentBalanceAgainstCentAssets",
                                      0.01,
                                      0.01,
                                      kNull,
                                      {"0.01", "-", "-", "-", "-"},
                                      {"0.01", "0.01", "1.00"},
                                      kRelativeWarning + kAdvice,
                                      kAnomaly},
                      // So does a previous balance shown as 0.00 give no change rate.
                      ElseAccountCase{"ChangeAgainstResiduePrevious",
                                      30,
                                      100,
                                      kPositiveResidue,
                                      {"30.00", "0.00", "30.00", "-", "大于"},
                                      {"30.00", "100.00", "0.30"},
                                      kRelativeWarning + kAdvice,
                                      kAnomaly},
                      ElseAccountCase{"ChangeAgainstCentPrevious",
                                      30,
                                      100,
                                      0.01,
                                      {"30.00", "0.01", "29.99", "299,900.00%", "大于"},
                                      {"30.00", "100.00", "0.30"},
                                      kRelativeWarning + kAdvice,
                                      kAnomaly},
                      // A balance that is not positive is never high.
                      ElseAccountCase{"ZeroBalanceWithoutCurrentAssets",
                                      0,
                                      0,
                                      0,
                                      {"0.00", "0.00", "0.00", "-", "等于"},
                                      {"0.00", "0.00", "-"},
                                      kNoAnomaly,
                                      std::nullopt},
                      ElseAccountCase{"NegativeBalanceAndCurrentAssets",
                                      -50,
                                      -300,
                                      0,
                                      {"-50.00", "0.00", "-50.00", "-", "小于"},
                                      {"-50.00", "-300.00", "0.17"},
                                      kNoAnomaly,
                                      std::nullopt},
                      ElseAccountCase{"MissingCurrentAssets",
                                      50,
                                      kNull,
                                      50,
                                      {"50.00", "50.00", "0.00", "0.00%", "等于"},
                                      {"50.00", "-", "-"},
                                      kNoAnomaly,
                                      std::nullopt},
                      ElseAccountCase{"MissingCurrentAssetsAboveAbsoluteThreshold",
                                      300000000,
                                      kNull,
                                      kNull,
                                      {"300,000,000.00", "-", "-", "-", "-"},
                                      {"300,000,000.00", "-", "-"},
                                      kAbsoluteWarning + kAdvice,
                                      kAnomaly},
                      ElseAccountCase{"MissingBalance",
                                      kNull,
                                      100,
                                      40,
                                      {"-", "40.00", "-", "-", "-"},
                                      {"-", "100.00", "-"},
                                      kMissingData,
                                      std::nullopt}),
    [](const ::testing::TestParamInfo<ElseAccountCase>& info) { return info.param.label; });

// Rows of other record classes only: every current value is missing, the
// previous one is still shown.
TEST(BrowseElseAccountTest, RecordClassWithoutCurrentRow) {
  // Only a G row exists, so selecting class B finds no current row. Balance and current assets
  // read as missing, the previous 40 still fills its cell, the missing-data narrative is written
  // and the verdict stays untouched.
  ReportSession session({{"R", "报表检查", "其他应收款"}});
  Recordset rst = RecordsetBuilder({"RecordClass", "zor", "zTCA"}).Row({"G", 30, 100}).Build();
  Recordset rst_toc = PreviousPeriod(40);
  std::string anomaly = kUntouched;
  EXPECT_TRUE(
      session.business().BrowseElseAccount("R1", rst, rst_toc, "2003年", "B", anomaly, true));
  EXPECT_EQ(anomaly, kUntouched);
  session.Save();
  EXPECT_EQ(session.SavedSection("R1"),
            Section({"-", "40.00", "-", "-", "-"}, {"-", "-", "-"}, kMissingData));
}

// The guard counts the rows as handed over (under whatever filter the host
// left); with none in either recordset nothing is written.
TEST(BrowseElseAccountTest, EntryGuardRefusesEmptyRecordsets) {
  ReportSession session({{"R", "报表检查", "其他应收款"}});
  CReportBusiness& business = session.business();
  // Three ways to hand over no rows: an empty recordset, one whose caller-set filter leaves no
  // rows, and one that was never opened.
  Recordset empty = RecordsetBuilder({"RecordClass", "zor", "zTCA"}).Build();
  Recordset filtered_empty = CurrentPeriod(300000000, 100);
  // This filter comes from the caller, not the check, and the guard counts rows under it.
  filtered_empty.SetFilter("RecordClass='X'");
  Recordset closed;
  std::string anomaly = kUntouched;

  Recordset rst = CurrentPeriod(300000000, 100);
  Recordset rst_toc = PreviousPeriod(1);
  // Each call pairs one rowless recordset with a populated one, so either side alone stops the
  // check with false.
  EXPECT_FALSE(business.BrowseElseAccount("R1", empty, rst_toc, "2003年", "B", anomaly, true));
  EXPECT_FALSE(business.BrowseElseAccount("R1", rst, empty, "2003年", "B", anomaly, true));
  EXPECT_FALSE(
      business.BrowseElseAccount("R1", filtered_empty, rst_toc, "2003年", "B", anomaly, true));
  EXPECT_FALSE(business.BrowseElseAccount("R1", rst, closed, "2003年", "B", anomaly, true));
  EXPECT_EQ(anomaly, kUntouched);
  // rst was handed over only beside an empty or closed previous recordset, and its filter is still
  // empty. The guard therefore runs before any record class is selected, and filtered_empty keeps
  // the caller's filter.
  EXPECT_EQ(rst.Filter(), "");
  EXPECT_EQ(filtered_empty.Filter(), "RecordClass='X'");
  session.Save();
  EXPECT_TRUE(session.SavedSection("R1").empty());
}

// An error while computing leaves the section as it was: nothing is written
// before everything is known.
TEST(BrowseElseAccountTest, MissingFieldWritesNothing) {
  ReportSession session({{"R", "报表检查", "其他应收款"}});
  // This recordset has no zTCA field, so reading it raises and the call returns false. Because
  // rows are written only once every value is known, the section stays empty.
  Recordset rst = RecordsetBuilder({"RecordClass", "zor"}).Row({"B", 300000000}).Build();
  Recordset rst_toc = PreviousPeriod(1);
  std::string anomaly = kUntouched;
  EXPECT_FALSE(
      session.business().BrowseElseAccount("R1", rst, rst_toc, "2003年", "B", anomaly, true));
  EXPECT_EQ(anomaly, kUntouched);
  session.Save();
  EXPECT_TRUE(session.SavedSection("R1").empty());
}

// A period text that cannot stand in an element name: the data and the
// presentation build the same valid key, the captions keep the text, and
// the report renders with the balance in its column.
TEST(BrowseElseAccountTest, PeriodTextNeedingKeyHelperRenders) {
  // The slash, the blank and the colon cannot stand in an element name, so each becomes an
  // underscore in the key. The captions keep the period text as given.
  const std::string period = "2003/12 Q4:末";
  const std::string key = "Z2003_12_Q4_末其他应收款";
  ReportSession session({{"R", "报表检查", "其他应收款"}});
  CReportBusiness& business = session.business();
  Recordset rst = CurrentPeriod(30, 100);
  Recordset rst_toc = PreviousPeriod(40);
  std::string anomaly = kUntouched;
  EXPECT_TRUE(business.BrowseElseAccount("R1", rst, rst_toc, period, "B", anomaly, true));
  session.UseStyleBuilder();
  // The stylesheet call is made with the session on its style builder. A false result is what
  // every run here expects when the table renders.
  EXPECT_FALSE(business.BrowseElseAccountXSL("R1", period, "2002/12", "B"));
  session.Save();

  std::vector<SectionElement> section = session.SavedSection("R1");
  ASSERT_EQ(section.size(), 5u);
  // Elements 2 and 3 are the rows R11 and R12, and both start with the balance under the same
  // derived key.
  EXPECT_EQ(section[2].cells.at(0), std::make_pair(key, std::string("30.00")));
  EXPECT_EQ(section[3].cells.at(0), std::make_pair(key, std::string("30.00")));
  // The captions in the division show the raw period text, while each table's apply-templates
  // selects on the derived key.
  EXPECT_TRUE(test_support::ContainsInOrder(
      session.SavedDivision("R1"),
      {"<TD>2003/12 Q4:末其他应收款</TD><TD>2002/12其他应收款</TD>",
       "<xsl:apply-templates select=\"" + key + "\"/>", "<TD>2003/12 Q4:末其他应收款</TD>",
       "<xsl:apply-templates select=\"" + key + "\"/>"}));
  // Rendering the saved data through the saved stylesheet shows the balance cells, which shows
  // that the data keys and the stylesheet selects match.
  EXPECT_TRUE(test_support::ContainsInOrder(
      session.Render(), {"<TD>2003/12 Q4:末其他应收款</TD>", "<TD>30.00</TD><TD>40.00</TD>",
                         "<TD>30.00</TD><TD>100.00</TD><TD>0.30</TD>", kRelativeWarning}));
}

// The period text becomes part of a column key, an element name. A long one
// the saved file could not be read back with fails the section, which stays
// untouched, and the report still renders; a period as long as a key may be
// writes the section.
TEST(BrowseElseAccountTest, PeriodTooLongForAKeyFailsTheSection) {
  // 78 copies of 年, at 3 bytes each in UTF-8, make 234 bytes. With the leading Z and the 15 bytes
  // of 其他应收款 the key is 250 bytes, as asserted below, and that key is still written.
  const std::string longest_period = [] {
    std::string period;
    for (int i = 0; i < 78; ++i) period += "年";
    return period;
  }();
  ReportSession session({{"R", "报表检查", "其他应收款"}});
  CReportBusiness& business = session.business();
  std::string anomaly;
  Recordset rst = CurrentPeriod(30, 100);
  Recordset rst_toc = PreviousPeriod(40);
  std::string too_long;
  // 400 copies of 期 give 1,200 bytes, so the key is 1 + 1,200 + 15 = 1,216 bytes, the size the
  // diagnostic names.
  for (int i = 0; i < 400; ++i) too_long += "期";
  {
    test_support::CapturedDiagnostics diagnostics;
    EXPECT_FALSE(business.BrowseElseAccount("R1", rst, rst_toc, too_long, "B", anomaly, true));
    // The refused name raises exactly one diagnostic.
    ASSERT_EQ(diagnostics.messages().size(), 1u);
    EXPECT_NE(diagnostics.messages()[0].find("An element name of 1216 bytes is longer"),
              std::string::npos)
        << diagnostics.messages()[0];
  }
  session.UseStyleBuilder();
  EXPECT_FALSE(business.BrowseElseAccountXSL("R1", too_long, "2002年", "B"));
  // The session is switched back to the data builder before the next data call for R1.
  session.UseDataBuilder();
  session.Save();
  // The failed data call and the failed style call leave R1 empty, yet the whole report still
  // renders.
  EXPECT_TRUE(session.SavedSection("R1").empty());
  EXPECT_NO_THROW(session.Render());

  Recordset rst_again = CurrentPeriod(30, 100);
  Recordset rst_toc_again = PreviousPeriod(40);
  EXPECT_TRUE(business.BrowseElseAccount("R1", rst_again, rst_toc_again, longest_period, "B",
                                         anomaly, true));
  session.Save();
  const std::string key = "Z" + longest_period + "其他应收款";
  ASSERT_EQ(key.size(), 250u);
  EXPECT_EQ(session.SavedSection("R1").at(2).cells.at(0), std::make_pair(key, std::string("30.00")));
}

// A period so long that its key is no name a stylesheet can select: the
// presentation, which traps nothing, raises and leaves the stylesheet as it
// was, not with half a section.
TEST(BrowseElseAccountTest, PeriodTooLongToSelectLeavesThePresentationUntouched) {
  ReportSession session({{"R", "报表检查", "其他应收款"}});
  CReportBusiness& business = session.business();
  std::string too_long;
  // 17,000 copies of 期 are 51,000 bytes of period text. No data call is made here, so the
  // diagnostic comes from the stylesheet side.
  for (int i = 0; i < 17000; ++i) too_long += "期";
  session.UseStyleBuilder();
  {
    test_support::CapturedDiagnostics diagnostics;
    // Here the style call raises Error instead of returning, and it leaves exactly one diagnostic.
    EXPECT_THROW(business.BrowseElseAccountXSL("R1", too_long, "2002年", "B"), Error);
    ASSERT_EQ(diagnostics.messages().size(), 1u);
    EXPECT_NE(diagnostics.messages()[0].find("Not an element name a stylesheet can select"),
              std::string::npos)
        << diagnostics.messages()[0];
  }
  session.Save();
  // No table row reached the division, so the stylesheet stays as it was.
  EXPECT_EQ(session.SavedDivision("R1").find("<TR"), std::string::npos)
      << session.SavedDivision("R1");
  EXPECT_NO_THROW(session.Render());
}

TEST(BrowseElseAccountTest, EndToEnd) {
  // Two sections are registered, so the report holds another section before the checked one.
  ReportSession session({{"T", "报告说明", "说明"}, {"R", "报表检查", "其他应收款"}});
  CReportBusiness& business = session.business();
  Recordset rst = CurrentPeriod(250000000, 900000000);
  Recordset rst_toc = PreviousPeriod(200000000);
  std::string anomaly = kUntouched;
  EXPECT_TRUE(business.BrowseElseAccount("R2", rst, rst_toc, "2003年", "B", anomaly, true));
  EXPECT_EQ(anomaly, kAnomaly);
  session.UseStyleBuilder();
  // In the division, R2's tables get the tab ids R21 and R22. The second column is captioned
  // 2002年其他应收款 but selected as 上一期值.
  EXPECT_FALSE(business.BrowseElseAccountXSL("R2", "2003年", "2002年", "B"));
  session.Save();

  // The second column's key and caption differ.
  EXPECT_TRUE(test_support::ContainsInOrder(
      session.SavedDivision("R2"),
      {">其他应收款表1</CAPTION>",
       "<TD>2003年其他应收款</TD><TD>2002年其他应收款</TD><TD>差值</TD><TD>变化百分比值</TD>"
       "<TD>差值关系</TD>",
       "SECONDOFREPORT[@tabID='R21']", "select=\"Z2003年其他应收款\"", "select=\"上一期值\"",
       "select=\"差值\"", "select=\"变化百分比值\"", "select=\"差值关系\"",
       ">其他应收款表2</CAPTION>",
       "<TD>2003年其他应收款</TD><TD>流动资产合计</TD><TD>其他应收款与流动资产合计的比</TD>",
       "SECONDOFREPORT[@tabID='R22']", "select=\"Z2003年其他应收款\"", "select=\"流动资产合计\"",
       "select=\"其他应收款与流动资产合计的比\""}));

  // The rendered report shows, in order, the heading, the introduction, both tables with their
  // values and both warnings. The ratio 250,000,000 / 900,000,000 shows as 0.28.
  EXPECT_TRUE(test_support::ContainsInOrder(
      session.Render(),
      {"<h3>◇浏览其他应收款是否异常</h3>", kIntroduction, "其他应收款表1",
       "<TD>250,000,000.00</TD><TD>200,000,000.00</TD><TD>50,000,000.00</TD><TD>25.00%</TD>"
       "<TD>大于</TD>",
       "其他应收款表2", "<TD>250,000,000.00</TD><TD>900,000,000.00</TD><TD>0.28</TD>",
       kBothWarnings}));
}

}  // namespace
}  // namespace qvr
