// The selling and administrative expense analyses and their presentation,
// on the real document builder.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "business/structure/expense_items.h"
#include "qvr/recordset.h"
#include "qvr/report_business.h"
#include "support/captured_diagnostics.h"
#include "support/fixtures.h"
#include "support/recordset_builder.h"
#include "support/report_session.h"

namespace qvr {
namespace {

using test_support::CapturedDiagnostics;
using test_support::ContainsInOrder;
using test_support::kNull;
using test_support::RecordsetBuilder;
using test_support::ReportSession;
using test_support::RowElement;
using test_support::SectionElement;
using test_support::TextElement;

using Cells = std::vector<std::pair<std::string, std::string>>;

// Column names for Expenses: each row holds an Expense's record class, name, amount and revenue,
// in this order.
const std::vector<std::string> kFields = {"RecordClass", "fyname", "fymx", "ntsl"};

// Amount and revenue are Variants, so cases can pass kNull or doubles as well as integers.
struct Expense {
  std::string name;
  Variant amount;
  Variant revenue;
};

// Every row gets the same record class. Sale passes "B" for both periods, so a recordset built
// with another class is not the analysis's data.
Recordset Expenses(const std::string& record_class, const std::vector<Expense>& items) {
  RecordsetBuilder builder(kFields);
  for (const Expense& item : items) builder.Row({record_class, item.name, item.amount, item.revenue});
  return builder.Build();
}

// A row of the expense detail table of the selling expense analysis.
SectionElement ExpenseRow(const std::vector<std::string>& texts) {
  // Nine keys, one per table column, in the order the cells of a row are expected.
  static const char* kKeys[] = {"指标名称", "分析期值", "分析比率",         "比较期值", "比较比率",
                                "增减1",    "分析期销售费用率", "比较期销售费用率", "增减2"};
  Cells cells;
  // Texts pair with keys by position, so a row written with fewer texts has fewer cells.
  for (std::size_t i = 0; i < texts.size(); ++i) cells.emplace_back(kKeys[i], texts[i]);
  return RowElement("R11", cells);
}

class ExpenseAnalysisTest : public ::testing::Test {
 protected:
  // Lays out one entry under R; the analyses write to its section R1.
  ExpenseAnalysisTest() : session_({{"R", "费用分析", "销售费用分析"}}) {}

  // Sells through four items; travel has no row in the comparison period.
  static Recordset AnalysisRows() {
    // Analysis total 1000 on revenue 10000, so each item's expense rate is its amount over 100:
    // 400 gives 4.00%.
    return Expenses("B", {{"运输费", 400, 10000},
                          {"广告费", 300, 10000},
                          {"工资", 200, 10000},
                          {"差旅费", 100, 10000}});
  }
  static Recordset ComparisonRows() {
    // Comparison total 750 on revenue 8000. 运输费 200 is 2.50%, and the total's 9.375% shows as
    // 9.38%.
    return Expenses("B", {{"运输费", 200, 8000}, {"广告费", 300, 8000}, {"工资", 250, 8000}});
  }

  bool Sale(Recordset& rst, Recordset& rst_toc) {
    // Both periods use class "B", and the labels 2004年 and 2003年 open the narrative sentences.
    return session_.business().AnalyseSale("R1", rst, "2004年", rst_toc, "2003年", "B", "B");
  }
  // The narrative of the section as saved.
  std::string SavedNarrative() {
    session_.Save();
    std::vector<SectionElement> section = session_.SavedSection("R1");
    return section.empty() ? "<none>" : section.back().text;
  }

  // Shared by every test of this fixture and of the two parameterized suites derived from it.
  ReportSession session_;
};

TEST_F(ExpenseAnalysisTest, ItemsTotalsAndNarrative) {
  Recordset rst = AnalysisRows();
  Recordset rst_toc = ComparisonRows();
  ASSERT_TRUE(Sale(rst, rst_toc));
  session_.Save();

  // 运输费 400 against 200 is +100.00%, 工资 250 to 200 is -20.00%, and 广告费 is flat, so rows go by size
  // of change. 增减2 is the difference of the shown rates: 4.00 - 2.50 = 1.5. The total 1000 against
  // 750 is +33.33%, and 10.00% less 9.38% gives 0.62.
  EXPECT_EQ(
      session_.SavedSection("R1"),
      (std::vector<SectionElement>{
          TextElement("REPORTCONTENTTITLE", ""),
          TextElement("ONEOFREPORT", "分析销售费用的主要构成情况和变动情况"),
          // Largest change of amount first; travel has none and comes last.
          ExpenseRow({"运输费", "400", "40.00%", "200", "26.67%", "100.00%", "4.00%", "2.50%", "1.5"}),
          ExpenseRow({"工资", "200", "20.00%", "250", "33.33%", "-20.00%", "2.00%", "3.13%", "-1.13"}),
          ExpenseRow({"广告费", "300", "30.00%", "300", "40.00%", "0.00%", "3.00%", "3.75%", "-0.75"}),
          ExpenseRow({"差旅费", "100", "10.00%", "-", "-", "-", "1.00%", "-", "-"}),
          ExpenseRow({"合计", "1,000.00", "100.00%", "750.00", "100.00%", "33.33%", "10.00%", "9.38%",
                      "0.62"}),
          TextElement("THIRDOFREPORT",
                      "2004年销售费用(公司决算值)总额为1000元，比2003年销售费用(公司决算值)增加了33.33%。"
                      "其中,运输费、广告费、工资3个费用项目所占比重最大，分别占40.00%、30.00%、20.00%，"
                      "金额为400元、300元、200元。"
                      // Travel has nothing to compare: it is not the slowest.
                      "2004年与2003年相比，各费用中变化最快的3项分别为运输费、工资、广告费。"
                      "2004年各项销售费用对主营业务收入的比率中变化最快的3项为运输费、广告费、工资。"),
      }));
  // The host's recordsets keep the filters the analysis set.
  EXPECT_EQ(rst.Filter(), "RecordClass='B '");
  // The analysis recordset is left filtered on class B, with a blank inside the quotes, and at its
  // end. The comparison recordset is left on the last item looked up, 差旅费.
  EXPECT_TRUE(rst.Eof());
  EXPECT_EQ(rst_toc.Filter(), "FYNAME='差旅费' and RecordClass='B'");
}

TEST_F(ExpenseAnalysisTest, AdministrativeExpensesUseTheirOwnWording) {
  Recordset rst = Expenses("B", {{"办公费", 100, 1000}});
  Recordset rst_toc = Expenses("A", {{"办公费", 120, 1000}});
  // Class B for the analysis period and A for the comparison. The comparison total is then worded
  // 公司预算值 where the analysis keeps 公司决算值.
  ASSERT_TRUE(session_.business().AnalyseManager("R1", rst, "本年", rst_toc, "上年", "B", "A"));
  session_.Save();
  std::vector<SectionElement> section = session_.SavedSection("R1");
  // Five elements: title, heading, one item row, the total row and the narrative. 120 to 100 is a
  // fall of 20/120, 16.67%.
  ASSERT_EQ(section.size(), 5u);
  EXPECT_EQ(section[1].text, "分析管理费用的主要构成情况和变动情况");
  // Cells 6 and 7 carry the administrative expense-rate keys in place of the selling ones
  // ExpenseRow uses.
  EXPECT_EQ(section[2].cells[6].first, "分析期管理费用率");
  EXPECT_EQ(section[2].cells[7].first, "比较期管理费用率");
  // A single item: its whole share; no slowest item with three or fewer.
  EXPECT_EQ(section[4].text,
            "本年管理费用(公司决算值)总额为100元，比上年管理费用(公司预算值)减少了16.67%。"
            "其中,办公费1个费用项目所占比重最大，分别占100.00%，金额为100元。"
            "本年与上年相比，各费用中变化最快的1项分别为办公费。"
            "本年各项管理费用对主营业务收入的比率中变化最快的1项为办公费。");
}

// what only names the case. analysis and comparison become class-B recordsets, and narrative is
// the expected last text of the section.
struct NarrativeCase {
  const char* what;
  std::vector<Expense> analysis;
  std::vector<Expense> comparison;
  std::string narrative;
};

class ExpenseNarrativeTest : public ExpenseAnalysisTest,
                             public ::testing::WithParamInterface<NarrativeCase> {};

// Compares the narrative alone; the table rows of these cases are not checked here.
TEST_P(ExpenseNarrativeTest, Narrative) {
  Recordset rst = Expenses("B", GetParam().analysis);
  Recordset rst_toc = Expenses("B", GetParam().comparison);
  ASSERT_TRUE(Sale(rst, rst_toc));
  EXPECT_EQ(SavedNarrative(), GetParam().narrative);
}

// Equal totals read 增加了0.00%. A comparison amount of 0 drops the total sentence and the
// change-rate ranking but keeps the expense-rate one. All analysis amounts null give a total of 0,
// a fall of 100.00%, and nothing more. Change rates rank by size, sign aside: 甲 +50% before 丙 -50%
// before 乙 0%. Expense-rate changes rank by signed value: 甲 +10, 乙 0, 丙 -10. In the last case 甲
// goes from -50 to 50, a rise of 100/50 = 200%.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpenseNarrativeTest,
    ::testing::Values(
        NarrativeCase{"equal totals say a rise of 0.00%",
                      {{"甲", 50, 100}, {"乙", 50, 100}},
                      {{"甲", 60, 100}, {"乙", 40, 100}},
                      "2004年销售费用(公司决算值)总额为100元，比2003年销售费用(公司决算值)增加了0.00%。"
                      "其中,甲、乙2个费用项目所占比重最大，分别占50.00%、50.00%，金额为50元、50元。"
                      "2004年与2003年相比，各费用中变化最快的2项分别为乙、甲。"
                      "2004年各项销售费用对主营业务收入的比率中变化最快的2项为乙、甲。"},
        NarrativeCase{"no comparison total: no total sentence",
                      {{"甲", 50, 100}},
                      {{"甲", 0, 100}},
                      "其中,甲1个费用项目所占比重最大，分别占100.00%，金额为50元。"
                      "2004年各项销售费用对主营业务收入的比率中变化最快的1项为甲。"},
        NarrativeCase{"no analysis total: no main items",
                      {{"甲", kNull, 100}, {"乙", kNull, 100}},
                      {{"甲", 10, 100}, {"乙", 20, 100}},
                      "2004年销售费用(公司决算值)总额为0元，比2003年销售费用(公司决算值)减少了100.00%。"},
        NarrativeCase{"four items, one change rate: it alone is ranked, none is the slowest",
                      {{"甲", 10, 100}, {"乙", 20, 100}, {"丙", 30, 100}, {"丁", 40, 100}},
                      {{"丙", 20, 100}},
                      "2004年销售费用(公司决算值)总额为100元，比2003年销售费用(公司决算值)增加了400.00%。"
                      "其中,丁、丙、乙3个费用项目所占比重最大，分别占40.00%、30.00%、20.00%，"
                      "金额为40元、30元、20元。"
                      "2004年与2003年相比，各费用中变化最快的1项分别为丙。"
                      "2004年各项销售费用对主营业务收入的比率中变化最快的1项为丙。"},
        NarrativeCase{"exactly three items: all are main items, no slowest item is named",
                      {{"甲", 30, 100}, {"乙", 20, 100}, {"丙", 10, 100}},
                      {{"甲", 20, 100}, {"乙", 20, 100}, {"丙", 20, 100}},
                      "2004年销售费用(公司决算值)总额为60元，比2003年销售费用(公司决算值)增加了0.00%。"
                      "其中,甲、乙、丙3个费用项目所占比重最大，分别占50.00%、33.33%、16.67%，"
                      "金额为30元、20元、10元。"
                      "2004年与2003年相比，各费用中变化最快的3项分别为甲、丙、乙。"
                      "2004年各项销售费用对主营业务收入的比率中变化最快的3项为甲、乙、丙。"},
        NarrativeCase{"a negative comparison amount: ranked by the size of its change",
                      {{"甲", 50, 100}, {"乙", 50, 100}},
                      {{"甲", -50, 100}, {"乙", 100, 100}},
                      "2004年销售费用(公司决算值)总额为100元，比2003年销售费用(公司决算值)增加了100.00%。"
                      "其中,甲、乙2个费用项目所占比重最大，分别占50.00%、50.00%，金额为50元、50元。"
                      "2004年与2003年相比，各费用中变化最快的2项分别为甲、乙。"
                      "2004年各项销售费用对主营业务收入的比率中变化最快的2项为甲、乙。"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Whole sections of ledgers as real statements have them: items that only
// one period has, names repeated under several account codes, items with
// nothing to compare. Each case gives the table rows (the total row last)
// and the narrative.
struct SectionCase {
  const char* what;
  std::vector<Expense> analysis;
  std::vector<Expense> comparison;
  // Cell texts in ExpenseRow key order, nine per item row and for the total row.
  std::vector<std::vector<std::string>> rows;
  std::string narrative;
};

// Reuses the fixture's session and its Sale wrapper for each parameter.
class ExpenseSectionTest : public ExpenseAnalysisTest,
                           public ::testing::WithParamInterface<SectionCase> {};

TEST_P(ExpenseSectionTest, RowsTotalsAndNarrative) {
  Recordset rst = Expenses("B", GetParam().analysis);
  Recordset rst_toc = Expenses("B", GetParam().comparison);
  ASSERT_TRUE(Sale(rst, rst_toc)) << GetParam().what;
  session_.Save();
  // The whole section is compared: the empty title, the fixed heading, every expected row, then
  // the narrative.
  std::vector<SectionElement> expected = {
      TextElement("REPORTCONTENTTITLE", ""),
      TextElement("ONEOFREPORT", "分析销售费用的主要构成情况和变动情况")};
  for (const std::vector<std::string>& row : GetParam().rows) expected.push_back(ExpenseRow(row));
  expected.push_back(TextElement("THIRDOFREPORT", GetParam().narrative));
  EXPECT_EQ(session_.SavedSection("R1"), expected) << GetParam().what;
}

// Start of every 2004 selling narrative with a total sentence; each case appends its total and the
// rest.
const char kOpening2004[] = "2004年销售费用(公司决算值)总额为";

// A comparison-only item gets a row of "-" for the analysis period and adds 40 to the comparison
// total, 140 to 120 falling 14.29%. The narrative names only analysis items. With no item in
// common, the total row has "-" for the comparison rate. A name repeated within a period pairs by
// occurrence: 其他 30 with 20, 其他 10 with 40 (-75.00%). A surplus occurrence gets a one-sided row.
// 丙, whose comparison revenue is null, keeps its 50.00% change but has no rate change. The slowest
// named is 乙, the last item with a change, not 戊.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpenseSectionTest,
    ::testing::Values(
        SectionCase{"an item of the comparison period only: a row, in both totals",
                    {{"差旅费", 80, 1000}, {"办公费", 40, 1000}},
                    {{"差旅费", 70, 800}, {"办公费", 30, 800}, {"咨询费", 40, 800}},
                    {{"办公费", "40", "33.33%", "30", "21.43%", "33.33%", "4.00%", "3.75%", "0.25"},
                     {"差旅费", "80", "66.67%", "70", "50.00%", "14.29%", "8.00%", "8.75%", "-0.75"},
                     {"咨询费", "-", "-", "40", "28.57%", "-", "-", "5.00%", "-"},
                     {"合计", "120.00", "100.00%", "140.00", "100.00%", "-14.29%", "12.00%",
                      "17.50%", "-5.5"}},
                    std::string(kOpening2004) +
                        "120元，比2003年销售费用(公司决算值)减少了14.29%。"
                        "其中,差旅费、办公费2个费用项目所占比重最大，分别占66.67%、33.33%，"
                        "金额为80元、40元。"
                        "2004年与2003年相比，各费用中变化最快的2项分别为办公费、差旅费。"
                        "2004年各项销售费用对主营业务收入的比率中变化最快的2项为办公费、差旅费。"},
        SectionCase{"items of one period only on both sides: the narrative names this year's",
                    {{"差旅费", 80, 1000}, {"办公费", 40, 1000}, {"会议费", 30, 1000}},
                    {{"差旅费", 70, 800}, {"办公费", 30, 800}, {"咨询费", 40, 800}},
                    {{"办公费", "40", "26.67%", "30", "21.43%", "33.33%", "4.00%", "3.75%", "0.25"},
                     {"差旅费", "80", "53.33%", "70", "50.00%", "14.29%", "8.00%", "8.75%", "-0.75"},
                     {"会议费", "30", "20.00%", "-", "-", "-", "3.00%", "-", "-"},
                     {"咨询费", "-", "-", "40", "28.57%", "-", "-", "5.00%", "-"},
                     {"合计", "150.00", "100.00%", "140.00", "100.00%", "7.14%", "15.00%",
                      "17.50%", "-2.5"}},
                    std::string(kOpening2004) +
                        "150元，比2003年销售费用(公司决算值)增加了7.14%。"
                        "其中,差旅费、办公费、会议费3个费用项目所占比重最大，"
                        "分别占53.33%、26.67%、20.00%，金额为80元、40元、30元。"
                        "2004年与2003年相比，各费用中变化最快的2项分别为办公费、差旅费。"
                        "2004年各项销售费用对主营业务收入的比率中变化最快的2项为办公费、差旅费。"},
        SectionCase{"no item in common: the total row has no comparison revenue to divide by",
                    {{"甲", 50, 1000}},
                    {{"乙", 40, 800}},
                    {{"甲", "50", "100.00%", "-", "-", "-", "5.00%", "-", "-"},
                     {"乙", "-", "-", "40", "100.00%", "-", "-", "5.00%", "-"},
                     {"合计", "50.00", "100.00%", "40.00", "100.00%", "25.00%", "5.00%", "-", "-"}},
                    std::string(kOpening2004) +
                        "50元，比2003年销售费用(公司决算值)增加了25.00%。"
                        "其中,甲1个费用项目所占比重最大，分别占100.00%，金额为50元。"},
        SectionCase{"the same items in both periods: as before",
                    {{"差旅费", 80, 1000}, {"办公费", 40, 1000}},
                    {{"差旅费", 70, 800}, {"办公费", 30, 800}},
                    {{"办公费", "40", "33.33%", "30", "30.00%", "33.33%", "4.00%", "3.75%", "0.25"},
                     {"差旅费", "80", "66.67%", "70", "70.00%", "14.29%", "8.00%", "8.75%", "-0.75"},
                     {"合计", "120.00", "100.00%", "100.00", "100.00%", "20.00%", "12.00%",
                      "12.50%", "-0.5"}},
                    std::string(kOpening2004) +
                        "120元，比2003年销售费用(公司决算值)增加了20.00%。"
                        "其中,差旅费、办公费2个费用项目所占比重最大，分别占66.67%、33.33%，"
                        "金额为80元、40元。"
                        "2004年与2003年相比，各费用中变化最快的2项分别为办公费、差旅费。"
                        "2004年各项销售费用对主营业务收入的比率中变化最快的2项为办公费、差旅费。"},
        SectionCase{"a name twice in each period: the first with the first, the second with the "
                    "second",
                    {{"办公费", 40, 1000}, {"其他", 30, 1000}, {"其他", 10, 1000}},
                    {{"办公费", 30, 800}, {"其他", 20, 800}, {"其他", 40, 800}},
                    {{"其他", "10", "12.50%", "40", "44.44%", "-75.00%", "1.00%", "5.00%", "-4"},
                     {"其他", "30", "37.50%", "20", "22.22%", "50.00%", "3.00%", "2.50%", "0.5"},
                     {"办公费", "40", "50.00%", "30", "33.33%", "33.33%", "4.00%", "3.75%", "0.25"},
                     {"合计", "80.00", "100.00%", "90.00", "100.00%", "-11.11%", "8.00%",
                      "11.25%", "-3.25"}},
                    std::string(kOpening2004) +
                        "80元，比2003年销售费用(公司决算值)减少了11.11%。"
                        "其中,办公费、其他、其他3个费用项目所占比重最大，"
                        "分别占50.00%、37.50%、12.50%，金额为40元、30元、10元。"
                        "2004年与2003年相比，各费用中变化最快的3项分别为其他、其他、办公费。"
                        "2004年各项销售费用对主营业务收入的比率中变化最快的3项为其他、办公费、其他。"},
        SectionCase{"a name more often in one period: the surplus has no pair",
                    {{"其他", 30, 1000}, {"其他", 10, 1000}, {"办公费", 40, 1000}},
                    {{"其他", 20, 800}, {"办公费", 30, 800}, {"办公费", 15, 800}},
                    {{"其他", "30", "37.50%", "20", "30.77%", "50.00%", "3.00%", "2.50%", "0.5"},
                     {"办公费", "40", "50.00%", "30", "46.15%", "33.33%", "4.00%", "3.75%", "0.25"},
                     {"其他", "10", "12.50%", "-", "-", "-", "1.00%", "-", "-"},
                     {"办公费", "-", "-", "15", "23.08%", "-", "-", "1.88%", "-"},
                     {"合计", "80.00", "100.00%", "65.00", "100.00%", "23.08%", "8.00%", "8.13%",
                      "-0.13"}},
                    std::string(kOpening2004) +
                        "80元，比2003年销售费用(公司决算值)增加了23.08%。"
                        "其中,办公费、其他、其他3个费用项目所占比重最大，"
                        "分别占50.00%、37.50%、12.50%，金额为40元、30元、10元。"
                        "2004年与2003年相比，各费用中变化最快的2项分别为其他、办公费。"
                        "2004年各项销售费用对主营业务收入的比率中变化最快的2项为其他、办公费。"},
        SectionCase{"the slowest is the last item that has the change",
                    {{"甲", 50, 1000}, {"乙", 40, 1000}, {"丙", 30, 1000}, {"丁", 20, 1000},
                     {"戊", 10, 1000}},
                    {{"甲", 25, 800}, {"乙", 40, 800}, {"丙", 20, kNull}, {"丁", 10, 800}},
                    {{"甲", "50", "33.33%", "25", "26.32%", "100.00%", "5.00%", "3.13%", "1.87"},
                     {"丁", "20", "13.33%", "10", "10.53%", "100.00%", "2.00%", "1.25%", "0.75"},
                     {"丙", "30", "20.00%", "20", "21.05%", "50.00%", "3.00%", "-", "-"},
                     {"乙", "40", "26.67%", "40", "42.11%", "0.00%", "4.00%", "5.00%", "-1"},
                     {"戊", "10", "6.67%", "-", "-", "-", "1.00%", "-", "-"},
                     {"合计", "150.00", "100.00%", "95.00", "100.00%", "57.89%", "15.00%",
                      "11.88%", "3.12"}},
                    std::string(kOpening2004) +
                        "150元，比2003年销售费用(公司决算值)增加了57.89%。"
                        "其中,甲、乙、丙3个费用项目所占比重最大，分别占33.33%、26.67%、20.00%，"
                        "金额为50元、40元、30元。"
                        "2004年与2003年相比，各费用中变化最快的前3项分别为甲、丁、丙，最慢的为乙。"
                        "2004年各项销售费用对主营业务收入的比率中变化最快的3项为甲、丁、乙。"},
        SectionCase{"every item has both changes: the fifth is the slowest, as before",
                    {{"甲", 50, 1000}, {"乙", 40, 1000}, {"丙", 30, 1000}, {"丁", 20, 1000},
                     {"戊", 10, 1000}},
                    {{"甲", 25, 800}, {"乙", 40, 800}, {"丙", 20, 800}, {"丁", 10, 800},
                     {"戊", 8, 800}},
                    {{"甲", "50", "33.33%", "25", "24.27%", "100.00%", "5.00%", "3.13%", "1.87"},
                     {"丁", "20", "13.33%", "10", "9.71%", "100.00%", "2.00%", "1.25%", "0.75"},
                     {"丙", "30", "20.00%", "20", "19.42%", "50.00%", "3.00%", "2.50%", "0.5"},
                     {"戊", "10", "6.67%", "8", "7.77%", "25.00%", "1.00%", "1.00%", "0"},
                     {"乙", "40", "26.67%", "40", "38.83%", "0.00%", "4.00%", "5.00%", "-1"},
                     {"合计", "150.00", "100.00%", "103.00", "100.00%", "45.63%", "15.00%",
                      "12.88%", "2.12"}},
                    std::string(kOpening2004) +
                        "150元，比2003年销售费用(公司决算值)增加了45.63%。"
                        "其中,甲、乙、丙3个费用项目所占比重最大，分别占33.33%、26.67%、20.00%，"
                        "金额为50元、40元、30元。"
                        "2004年与2003年相比，各费用中变化最快的前3项分别为甲、丁、丙，最慢的为乙。"
                        "2004年各项销售费用对主营业务收入的比率变化最快的前3项为甲、丁、丙，"
                        "最慢的项目为乙。"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Two names are one item when they are equal once blanks (U+0020) are
// trimmed from both ends of both, ASCII case aside; a tab or an ideographic
// space is part of the name. Names are shown as given.
const char kIndentedOpening[] =
    "2004年销售费用(公司决算值)总额为180元，比2003年销售费用(公司决算值)增加了20.00%。";

// Advertising 120 and freight 60 against 100 and 50, each beside its own
// comparison row.
SectionCase PairedItems(const char* what, const std::string& advertising,
                        const std::string& freight, const std::string& advertising_toc,
                        const std::string& freight_toc) {
  // Both items rise 20.00%. The table puts freight first while the change sentence names
  // advertising first. The rate-change sentence puts freight's -0.25 before advertising's -0.5.
  // Rows and narrative show each name as the analysis period gives it.
  return {what,
          {{advertising, 120, 1000}, {freight, 60, 1000}},
          {{advertising_toc, 100, 800}, {freight_toc, 50, 800}},
          {{freight, "60", "33.33%", "50", "33.33%", "20.00%", "6.00%", "6.25%", "-0.25"},
           {advertising, "120", "66.67%", "100", "66.67%", "20.00%", "12.00%", "12.50%", "-0.5"},
           {"合计", "180.00", "100.00%", "150.00", "100.00%", "20.00%", "18.00%", "18.75%",
            "-0.75"}},
          kIndentedOpening + ("其中," + advertising + "、" + freight) +
              "2个费用项目所占比重最大，分别占66.67%、33.33%，金额为120元、60元。"
              "2004年与2003年相比，各费用中变化最快的2项分别为" +
              advertising + "、" + freight + "。2004年各项销售费用对主营业务收入的比率中变化最快的2项为" +
              freight + "、" + advertising + "。"};
}

// Only U+0020 blanks at either end are ignored, along with ASCII case, so " misc", "MISC", "Misc "
// and "misc" are one name. Occurrences pair in order: " misc" 10 with "Misc " 5 (+100.00%), "MISC"
// 20 with " misc" 8 (+150.00%), and "misc" 40 stays alone. With the tab and U+3000 names nothing
// pairs, so the total row's comparison rate is "-" and no ranking sentence is written.
INSTANTIATE_TEST_SUITE_P(
    PairedNames, ExpenseSectionTest,
    ::testing::Values(
        PairedItems("indented alike in both periods: each pairs with itself", " 广告费", " 运输费",
                    " 广告费", " 运输费"),
        PairedItems("blanks on one side only, leading or trailing: the same items", "广告费",
                    " 运输费  ", "  广告费", "运输费 "),
        SectionCase{"a tab or an ideographic space on either side: different items",
                    {{"\t广告费", 120, 1000}, {"运输费", 60, 1000}},
                    {{"广告费", 100, 800}, {"\u3000运输费", 50, 800}},
                    {{"\t广告费", "120", "66.67%", "-", "-", "-", "12.00%", "-", "-"},
                     {"运输费", "60", "33.33%", "-", "-", "-", "6.00%", "-", "-"},
                     {"广告费", "-", "-", "100", "66.67%", "-", "-", "12.50%", "-"},
                     {"\u3000运输费", "-", "-", "50", "33.33%", "-", "-", "6.25%", "-"},
                     {"合计", "180.00", "100.00%", "150.00", "100.00%", "20.00%", "18.00%", "-",
                      "-"}},
                    std::string(kIndentedOpening) +
                        "其中,\t广告费、运输费2个费用项目所占比重最大，分别占66.67%、33.33%，"
                        "金额为120元、60元。"},
        SectionCase{"case and blanks aside: repeated names pair in order",
                    {{" misc", 10, 1000}, {"MISC", 20, 1000}},
                    {{"Misc ", 5, 800}, {" misc", 8, 800}, {"misc", 40, 800}},
                    {{"MISC", "20", "66.67%", "8", "15.09%", "150.00%", "2.00%", "1.00%", "1"},
                     {" misc", "10", "33.33%", "5", "9.43%", "100.00%", "1.00%", "0.63%", "0.37"},
                     {"misc", "-", "-", "40", "75.47%", "-", "-", "5.00%", "-"},
                     {"合计", "30.00", "100.00%", "53.00", "100.00%", "-43.40%", "3.00%", "6.63%",
                      "-3.63"}},
                    std::string(kOpening2004) +
                        "30元，比2003年销售费用(公司决算值)减少了43.40%。"
                        "其中,MISC、 misc2个费用项目所占比重最大，分别占66.67%、33.33%，"
                        "金额为20元、10元。"
                        "2004年与2003年相比，各费用中变化最快的2项分别为MISC、 misc。"
                        "2004年各项销售费用对主营业务收入的比率中变化最快的2项为MISC、 misc。"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A host that sums in doubles leaves a residue where a figure breaks even:
// 100.1 - 100.0 - 0.1 is -5.7e-15, 0.1 + 0.2 - 0.3 is 5.6e-17. An item's
// comparison amount and a revenue that show zero to the cent, and totals
// whose 合计 cells show zero, are zero: no change rate, expense rate or
// share is taken of them, and the narrative does not rank by one. A base
// that shows 0.01 keeps its rates.
INSTANTIATE_TEST_SUITE_P(
    ZeroBases, ExpenseSectionTest,
    ::testing::Values(
        SectionCase{"an item fully reversed last year has no change rate and is not ranked by one",
                    {{"广告费", 120, 10000}, {"运输费", 60, 10000}, {"办公费", 30, 10000},
                     {"差旅费", 20, 10000}},
                    {{"广告费", 100.1 - 100.0 - 0.1, 8000}, {"运输费", 50, 8000},
                     {"办公费", 40, 8000}, {"差旅费", 10, 8000}},
                    {{"差旅费", "20", "8.70%", "10", "10.00%", "100.00%", "0.20%", "0.13%", "0.07"},
                     {"办公费", "30", "13.04%", "40", "40.00%", "-25.00%", "0.30%", "0.50%", "-0.2"},
                     {"运输费", "60", "26.09%", "50", "50.00%", "20.00%", "0.60%", "0.63%", "-0.03"},
                     {"广告费", "120", "52.17%", "-0.00000000000000568989300120393", "0.00%", "-",
                      "1.20%", "0.00%", "1.2"},
                     {"合计", "230.00", "100.00%", "100.00", "100.00%", "130.00%", "2.30%", "1.25%",
                      "1.05"}},
                    std::string(kOpening2004) +
                        "230元，比2003年销售费用(公司决算值)增加了130.00%。"
                        "其中,广告费、运输费、办公费3个费用项目所占比重最大，"
                        "分别占52.17%、26.09%、13.04%，金额为120元、60元、30元。"
                        "2004年与2003年相比，各费用中变化最快的3项分别为差旅费、办公费、运输费。"
                        "2004年各项销售费用对主营业务收入的比率变化最快的前3项为广告费、差旅费、"
                        "运输费，最慢的项目为办公费。"},
        SectionCase{"a comparison revenue that is a residue gives no expense rate",
                    {{"甲", 50, 1000}, {"乙", 30, 1000}},
                    {{"甲", 40, 0.1 + 0.2 - 0.3}, {"乙", 20, 0.1 + 0.2 - 0.3}},
                    {{"乙", "30", "37.50%", "20", "33.33%", "50.00%", "3.00%", "-", "-"},
                     {"甲", "50", "62.50%", "40", "66.67%", "25.00%", "5.00%", "-", "-"},
                     {"合计", "80.00", "100.00%", "60.00", "100.00%", "33.33%", "8.00%", "-", "-"}},
                    std::string(kOpening2004) +
                        "80元，比2003年销售费用(公司决算值)增加了33.33%。"
                        "其中,甲、乙2个费用项目所占比重最大，分别占62.50%、37.50%，金额为50元、30元。"
                        "2004年与2003年相比，各费用中变化最快的2项分别为乙、甲。"},
        SectionCase{"totals that cancel out: no shares, no total change, no sentences on them",
                    {{"甲", 320.76, 1000}, {"乙", 234.07, 1000}, {"丙", -554.83, 1000}},
                    {{"甲", 0.1, 800}, {"乙", 0.2, 800}, {"丙", -0.3, 800}},
                    {{"甲", "320.76", "-", "0.1", "-", "320,660.00%", "32.08%", "0.01%", "32.07"},
                     {"丙", "-554.83", "-", "-0.3", "-", "-184,843.33%", "-55.48%", "-0.04%",
                      "-55.44"},
                     {"乙", "234.07", "-", "0.2", "-", "116,935.00%", "23.41%", "0.03%", "23.38"},
                     {"合计", "0.00", "100.00%", "0.00", "100.00%", "-", "0.00%", "0.00%", "0"}},
                    "2004年与2003年相比，各费用中变化最快的3项分别为甲、丙、乙。"
                    "2004年各项销售费用对主营业务收入的比率中变化最快的3项为甲、乙、丙。"},
        SectionCase{"a comparison amount of 0.005 shows 0.01 and keeps its change rate",
                    {{"甲", 10, 1000}},
                    {{"甲", 0.005, 800}},
                    {{"甲", "10", "100.00%", "0.005", "100.00%", "199,900.00%", "1.00%", "0.00%", "1"},
                     {"合计", "10.00", "100.00%", "0.01", "100.00%", "199,900.00%", "1.00%", "0.00%",
                      "1"}},
                    std::string(kOpening2004) +
                        "10元，比2003年销售费用(公司决算值)增加了199,900.00%。"
                        "其中,甲1个费用项目所占比重最大，分别占100.00%，金额为10元。"
                        "2004年与2003年相比，各费用中变化最快的1项分别为甲。"
                        "2004年各项销售费用对主营业务收入的比率中变化最快的1项为甲。"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A change rate on an exact half of its last digit: 0.0875 against 0.08 is
// 9.375%, which doubles compute as 9.37499999999999%. Taken on the values
// as read, the item, the total row and the opening sentence show 9.38%.
INSTANTIATE_TEST_SUITE_P(
    ExactRates, ExpenseSectionTest,
    ::testing::Values(SectionCase{
        "a change rate of exactly 9.375%",
        {{"甲", 0.0875, 1000}},
        {{"甲", 0.08, 1000}},
        {{"甲", "0.0875", "100.00%", "0.08", "100.00%", "9.38%", "0.01%", "0.01%", "0"},
         {"合计", "0.09", "100.00%", "0.08", "100.00%", "9.38%", "0.01%", "0.01%", "0"}},
        std::string(kOpening2004) +
            "0.0875元，比2003年销售费用(公司决算值)增加了9.38%。"
            "其中,甲1个费用项目所占比重最大，分别占100.00%，金额为0.0875元。"
            "2004年与2003年相比，各费用中变化最快的1项分别为甲。"
            "2004年各项销售费用对主营业务收入的比率中变化最快的1项为甲。"}));

TEST_F(ExpenseAnalysisTest, ItemRowsOfSpecialCases) {
  // An apostrophe in a name still finds its comparison row; a comparison
  // amount of 0 gives no change rate; a negative one divides by its size, as
  // the total divides by the size of the comparison total: -40 to 10 is a
  // rise of 125%.
  Recordset rst = Expenses("B", {{"O'Neil 费", 30, 100}, {"零", 10, 100}, {"负", 10, 100}});
  // The comparison total is 20 + 0 - 40 = -20. Shares divide by it, so -40 shows 200.00% and 20
  // shows -100.00%.
  Recordset rst_toc = Expenses("B", {{"O'Neil 费", 20, 100}, {"零", 0, 100}, {"负", -40, 100}});
  ASSERT_TRUE(Sale(rst, rst_toc));
  session_.Save();
  std::vector<SectionElement> section = session_.SavedSection("R1");
  // Seven elements: title, heading, three item rows in order of change (125%, 50%, none), the
  // total row and the narrative.
  ASSERT_EQ(section.size(), 7u);
  // 负: (10 - (-40)) / 40 = 125.00%. Its comparison rate is -40/100 = -40.00%, so 增减2 is 10 - (-40)
  // = 50.
  EXPECT_EQ(section[2], ExpenseRow({"负", "10", "20.00%", "-40", "200.00%", "125.00%", "10.00%",
                                    "-40.00%", "50"}));
  EXPECT_EQ(section[3], ExpenseRow({"O'Neil 费", "30", "60.00%", "20", "-100.00%", "50.00%",
                                    "30.00%", "20.00%", "10"}));
  EXPECT_EQ(section[4], ExpenseRow({"零", "10", "20.00%", "0", "0.00%", "-", "10.00%", "0.00%",
                                    "10"}));
  // The total 50 against -20 rises (50 + 20) / 20 = 350.00%.
  EXPECT_EQ(section[5], ExpenseRow({"合计", "50.00", "100.00%", "-20.00", "100.00%", "350.00%",
                                    "50.00%", "-20.00%", "70"}));
  // The comparison recordset is left filtered on the last item looked up, 负.
  EXPECT_EQ(rst_toc.Filter(), "FYNAME='负' and RecordClass='B'");
}

// 增减2 is the difference of the two rates as shown, in percentage points,
// for rates of any size: far above 9.2e16%, where whole ten-thousandths no
// longer fit 64 bits, too. One item, so the total row shows the same rates.
TEST_F(ExpenseAnalysisTest, RateChangeOfAnySize) {
  struct Case {
    Expense analysis;
    Expense comparison;
    // The last three cells of a row, which the loop below collects from cell 6 on.
    std::vector<std::string> rates;  // 分析期销售费用率, 比较期销售费用率, 增减2
  };
  // The first two cases give 12.35 - 10.00 = 2.35 and 3.00 - 3.75 = -0.75. The next two sit either
  // side of 2^63 ≈ 9.22e18 ten-thousandths: 9.2e14 makes 9.2e18 of them and 9.3e14 makes 9.3e18.
  // 1e15 on revenue 0.01 is 1e17, shown as 1e19%. 增减2 is written without separators, and without
  // decimals when whole.
  const Case cases[] = {
      {{"甲", 1235, 10000}, {"甲", 1000, 10000}, {"12.35%", "10.00%", "2.35"}},
      {{"甲", 300, 10000}, {"甲", 300, 8000}, {"3.00%", "3.75%", "-0.75"}},
      {{"甲", 920000000000000, 1},
       {"甲", 0, 1},
       {"92,000,000,000,000,000.00%", "0.00%", "92000000000000000"}},
      {{"甲", 930000000000000, 1},
       {"甲", 1, 100},
       {"93,000,000,000,000,000.00%", "1.00%", "93000000000000000"}},
      {{"甲", 1, 100},
       {"甲", 1e20, 1},
       {"1.00%", "10,000,000,000,000,000,000,000.00%", "-10000000000000000000000"}},
      {{"甲", 1e15, 0.01},
       {"甲", 1235, 10000},
       {"10,000,000,000,000,000,000.00%", "12.35%", "10000000000000000000"}},
  };
  for (const Case& c : cases) {
    // A fresh session per case, so R1 holds only this case's five elements.
    ReportSession session({{"R", "费用分析", "销售费用分析"}});
    Recordset rst = Expenses("B", {c.analysis});
    Recordset rst_toc = Expenses("B", {c.comparison});
    ASSERT_TRUE(session.business().AnalyseSale("R1", rst, "2004年", rst_toc, "2003年", "B", "B"));
    session.Save();
    std::vector<SectionElement> section = session.SavedSection("R1");
    ASSERT_EQ(section.size(), 5u);
    // Section 2 is the item row and 3 the total row; with one item both carry the same rates.
    for (const SectionElement& row : {section[2], section[3]}) {
      std::vector<std::string> rates;
      for (std::size_t k = 6; k < row.cells.size(); ++k) rates.push_back(row.cells[k].second);
      EXPECT_EQ(rates, c.rates) << "case " << &c - cases << ", row " << row.cells[0].second;
    }
  }
}

TEST_F(ExpenseAnalysisTest, AllAnalysisAmountsMissing) {
  Recordset rst = Expenses("B", {{"甲", kNull, 100}});
  Recordset rst_toc = Expenses("B", {{"甲", 10, 100}});
  ASSERT_TRUE(Sale(rst, rst_toc));
  session_.Save();
  std::vector<SectionElement> section = session_.SavedSection("R1");
  ASSERT_EQ(section.size(), 5u);
  // A null analysis amount shows "-" in its own cells.
  EXPECT_EQ(section[2], ExpenseRow({"甲", "-", "-", "10", "100.00%", "-", "-", "10.00%", "-"}));
  // The total row counts the null as 0: 0.00 against 10.00 is -100.00%, and 0.00% less 10.00% is
  // -10.
  EXPECT_EQ(section[3], ExpenseRow({"合计", "0.00", "100.00%", "10.00", "100.00%", "-100.00%",
                                    "0.00%", "10.00%", "-10"}));
}

TEST_F(ExpenseAnalysisTest, RevenueOfTheLastRowsForTheTotalRow) {
  // Each item uses its own revenue; the total row the last analysis row's
  // and the last revenue found in the comparison period.
  Recordset rst = Expenses("B", {{"甲", 10, 100}, {"乙", 10, 200}, {"丙", 10, 50}});
  Recordset rst_toc = Expenses("B", {{"甲", 10, 100}, {"乙", 10, 400}});
  ASSERT_TRUE(Sale(rst, rst_toc));
  session_.Save();
  std::vector<SectionElement> section = session_.SavedSection("R1");
  ASSERT_EQ(section.size(), 7u);
  // 30 over the last analysis row's revenue, 50, is 60.00%.
  EXPECT_EQ(section[5].cells[6].second, "60.00%");
  // 20 over 乙's 400, the last comparison revenue found, is 5.00%.
  EXPECT_EQ(section[5].cells[7].second, "5.00%");
}

TEST_F(ExpenseAnalysisTest, FailuresWriteNothing) {
  Recordset other_class = Expenses("G", {{"甲", 10, 100}});
  Recordset rst_toc = ComparisonRows();
  // Class G matches neither period's class. The call returns false and leaves the comparison
  // filter empty.
  EXPECT_FALSE(Sale(other_class, rst_toc));
  EXPECT_EQ(rst_toc.Filter(), "");

  Recordset unnamed = Expenses("B", {{"甲", 10, 100}});
  // One row named by the number 10 and one with a null name; the call returns false.
  unnamed = RecordsetBuilder(kFields).Row({"B", 10, 10, 100}).Row({"B", kNull, 10, 100}).Build();
  EXPECT_FALSE(Sale(unnamed, rst_toc));

  // A default-constructed, closed comparison recordset also fails. None of the three failures
  // leaves anything in R1 after Save.
  Recordset closed;
  Recordset rst = AnalysisRows();
  EXPECT_FALSE(Sale(rst, closed));
  session_.Save();
  EXPECT_TRUE(session_.SavedSection("R1").empty());
}

TEST_F(ExpenseAnalysisTest, ComparisonItemWithoutNameFailsWithItsReason) {
  // It would be a row of the table without a name. A row of another class
  // is none of the analysis's concern.
  Recordset rst = Expenses("B", {{"甲", 10, 100}});
  // The class-A row has no name and is skipped. The row of class "B " with a trailing blank counts
  // as class B, and its missing name ends the call with the diagnostic below.
  Recordset rst_toc = RecordsetBuilder(kFields)
                          .Row({"B", "甲", 10, 100})
                          .Row({"A", kNull, 10, 100})
                          .Row({"B ", kNull, 5, 100})
                          .Build();
  CapturedDiagnostics diagnostics;
  EXPECT_FALSE(Sale(rst, rst_toc));
  EXPECT_EQ(diagnostics.messages(),
            (std::vector<std::string>{"AnalyseSale R1: an item of class B without fyname in RstToc "
                                      "(invalid use of Null)"}));
  session_.Save();
  EXPECT_TRUE(session_.SavedSection("R1").empty());

  Recordset other_class = RecordsetBuilder(kFields)
                              .Row({"B", "甲", 10, 100})
                              .Row({"A", kNull, 10, 100})
                              .Build();
  // Without the class-B unnamed row, the same data succeeds.
  EXPECT_TRUE(Sale(rst, other_class));
}

TEST(SortExpenseItemsTest, ExchangeOrderWithTiesAndMissingKeys) {
  struct Case {
    int mode;
    std::vector<Variant> keys;
    std::string order;  // item names after the sort
  };
  // By share, b and d tie at 0.5 and keep their order, while the 0.3 pair ends c before a, so ties
  // need not keep list order. "-" keys sink to the end. Change rates go by size (d -20% before a
  // -10% before b 5%), and rate changes by signed value (b 2, d 0.5, a -1.5). All-missing keys and
  // the mode 7 leave the order as given.
  const Case cases[] = {
      {kSortByShare, {"0.3000", "0.5000", "0.3000", "0.5000"}, "bdca"},
      {kSortByShare, {"-", "0.1000", "-", "0.2000"}, "dbca"},
      {kSortByChangeRate, {"-10.00%", "5.00%", "-", "-20.00%"}, "dabc"},
      {kSortByRateChange, {-1.5, 2, "-", 0.5}, "bdac"},
      {kSortByRateChange, {"-", "-", "-"}, "abc"},
      {7, {3, 1, 2}, "abc"},
  };
  for (const Case& c : cases) {
    std::vector<ExpenseItem> items;
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      ExpenseItem item;
      // Items are named a, b, c and so on by position, so the resulting order reads as a string.
      item.ItemName = std::string(1, static_cast<char>('a' + i));
      // All three keys take the same value, so one key list serves every mode.
      item.Share = item.ChangeRate = item.RateChange = c.keys[i];
      items.push_back(item);
    }
    SortExpenseItems(items, c.mode);
    std::string order;
    for (const ExpenseItem& item : items) order += item.ItemName;
    EXPECT_EQ(order, c.order) << "mode " << c.mode;
  }
}

TEST_F(ExpenseAnalysisTest, PresentedSavedAndRendered) {
  Recordset rst = AnalysisRows();
  Recordset rst_toc = ComparisonRows();
  ASSERT_TRUE(Sale(rst, rst_toc));
  // The presentation runs on the data AnalyseSale left in the session, after the style builder is
  // switched on. An empty stand list with a stand_name column is handed over.
  session_.UseStyleBuilder();
  session_.business().RstRecordclassForSelfStand(RecordsetBuilder({"stand_name"}).BuildShared());
  ASSERT_TRUE(session_.business().AnalyseSaleXSL("R1", "2004年", "2003年", "B", "Q"));
  session_.Save();
  std::string division = session_.SavedDivision("R1");
  // Headers in order. With class Q and that empty list, the comparison label shows as 2003年().
  EXPECT_TRUE(ContainsInOrder(division, {"销售费用明细表", "费用名称", "2004年(公司决算值)", "比率",
                                         "2003年()", "比率", "变化百分比", "2004年销售费用率",
                                         "2003年销售费用率", "增加/减少百分点"}));
  std::string html = session_.Render();
  // The rendered page carries the item and total rows with their 增减2 values, and the rate-change
  // sentence.
  EXPECT_TRUE(ContainsInOrder(html, {"销售费用明细表", "运输费", "1.5", "工资", "-1.13", "合计",
                                     "0.62", "变化最快的3项为运输费、广告费、工资。"}));
}

TEST_F(ExpenseAnalysisTest, PresentationFailsOnAnUnreadableLabel) {
  session_.UseStyleBuilder();
  // A recordset that was never opened makes the label unreadable. The call returns false and R1's
  // division stays empty.
  session_.business().RstRecordclassForSelfStand(std::make_shared<Recordset>());
  // Never opened: the label of a user-defined standard cannot be read.
  EXPECT_FALSE(session_.business().AnalyseManagerXSL("R1", "2004年", "2003年", "U01", "B"));
  session_.Save();
  EXPECT_EQ(session_.SavedDivision("R1"), "");
}

}  // namespace
}  // namespace qvr
