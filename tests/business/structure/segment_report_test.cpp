// The segment report and its presentation, on the real document builder.
#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "business/structure/segment_concentration.h"
#include "business/structure/segment_figures.h"
#include "document/number_pattern.h"
#include "platform/text.h"
#include "qvr/recordset.h"
#include "qvr/report_business.h"
#include "support/fixtures.h"
#include "business/structure/segment_fields.h"
#include "support/recordset_builder.h"
#include "support/report_session.h"

namespace qvr {
namespace {

using test_support::ContainsInOrder;
using test_support::kNull;
using test_support::RecordsetBuilder;
using test_support::ReportSession;
using test_support::SectionElement;
using test_support::TextElement;

// The twelve columns shared with the other segment tests. Segments fills only the revenue and the
// operating profit.
const std::vector<std::string>& kFields = test_support::kSegmentFields;

// A segment with a revenue and an operating profit; the other amounts Null.
struct Segment {
  // A Null name makes AnalyseFb return false, as KindOfSegmentsAndBadInput shows.
  Variant name;
  // Taken as read, so a test can give a number, a shown text such as "1,600.00", "-" or Null. The
  // last two count as missing.
  Variant revenue;
  // Null unless a test gives it. With every profit missing, no profit paragraph or note is
  // written.
  Variant profit = Variant::Null();
};

// The revenue goes to the third column and the profit to the tenth, and every other figure is
// Null. record_class lets a test give rows of a class the analysis does not ask for.
Recordset Segments(const std::vector<Segment>& segments, const std::string& record_class = "B") {
  RecordsetBuilder builder(kFields);
  for (const Segment& s : segments) {
    builder.Row({record_class, s.name, s.revenue, kNull, kNull, kNull, kNull, kNull, kNull,
                 s.profit, kNull, kNull});
  }
  return builder.Build();
}

// Appended after a CRLF to every narrative that reaches its profit paragraph.
const std::string kNote = std::string("\r\n") + kTransferPriceNote;

class SegmentReportTest : public ::testing::Test {
 protected:
  // A fresh session per test, laid out for the one segment-analysis entry, so section A1O holds
  // only what that test wrote.
  SegmentReportTest() : session_({{"A", "分部分析", "业务分部报告的分析"}}) {}

  // Writes section A1O with the periods labelled 今年 and 去年, reading both recordsets with class B.
  // ywOrdq 0 or 1 chooses the 地区 or 业务 wording, and 2 makes the call return false.
  bool Report(Recordset& rst, Recordset& rst_toc, std::int16_t ywOrdq = 0) {
    return session_.business().AnalyseFb("A1O", rst, "今年", rst_toc, "去年", "B", "B", ywOrdq);
  }
  std::vector<SectionElement> Saved() {
    session_.Save();
    return session_.SavedSection("A1O");
  }
  std::string SavedNarrative() {
    std::vector<SectionElement> section = Saved();
    return section.empty() ? "<none>" : section.back().text;
  }

  ReportSession session_;
};

// Revenues of 60, 30 and 10 make a total of 100. 60 alone is 60%, and with 30 it is 90%, so A and
// B lead. Last year they held 50 + 40 = 90 of 100, or 90%.
TEST_F(SegmentReportTest, RevenueParagraphOfTheWorkedExample) {
  Recordset rst = Segments({{"A", 60}, {"B", 30}, {"C", 10}});
  Recordset rst_toc = Segments({{"A", 50}, {"B", 40}, {"C", 10}});
  ASSERT_TRUE(Report(rst, rst_toc));
  // No operating profit anywhere: no profit paragraph and no note.
  EXPECT_EQ(SavedNarrative(),
            "公司今年的营业收入总额为100.00元，其中A、B的营业收入对公司贡献最大，占80%以上，"
            "金额分别是60.00元、30.00元,分别占公司总营业收入的60.00%、30.00%。"
            "\r\n              而公司去年的总营业收入额为100.00元，其中A、B占营业收入的90.00%，"
            "金额分别是50.00元、40.00元分别占公司营业收入总额的50.00%、40.00%");
  // The analysis recordset is left filtered on its record class. The comparison one keeps the
  // lookup of the last analysis row, C, even though C does not lead.
  EXPECT_EQ(rst.Filter(), "RecordClass='B '");
  EXPECT_EQ(rst_toc.Filter(), "FbNAME='C' and RecordClass='B'");
}

struct NarrativeCase {
  const char* what;
  std::vector<Segment> analysis;
  std::vector<Segment> comparison;
  std::string narrative;
};

class SegmentNarrativeTest : public SegmentReportTest,
                             public ::testing::WithParamInterface<NarrativeCase> {};

// Case by case: 80 of 100 is exactly 80% and leads alone. All revenues missing gives only the
// missing-data text, with no note. Totals of 0 stop each paragraph after its opening. A leader
// with no comparison row gets "-" as its share and lists no amounts. Tied profits keep the order
// the revenue sort left.
TEST_P(SegmentNarrativeTest, Narrative) {
  Recordset rst = Segments(GetParam().analysis);
  Recordset rst_toc = Segments(GetParam().comparison);
  ASSERT_TRUE(Report(rst, rst_toc)) << GetParam().what;
  EXPECT_EQ(SavedNarrative(), GetParam().narrative) << GetParam().what;
}

// In the last case E's revenue of 2 exceeds A's 1, so the exchange at i = 0 swaps them, giving E,
// B, C, D, A. Then 2 + 1 + 1 + 1 = 5 of 6 reaches 80% at D. Equal profits move nothing, and 8 of
// 10 reaches 80% at D too. Last year E, B, C and D hold 140 of 150, or 93.33%.
INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentNarrativeTest,
    ::testing::Values(
        NarrativeCase{"a share of exactly 80% leads alone; profit leaders by profit",
                      {{"甲", 20, 2}, {"乙", 80, 8}},
                      {{"甲", 10, 0}, {"乙", 40, 5}},
                      "公司今年的营业收入总额为100.00元，其中乙的营业收入对公司贡献最大，占80%以上，"
                      "金额分别是80.00元,分别占公司总营业收入的80.00%。"
                      "\r\n              而公司去年的总营业收入额为50.00元，其中乙占营业收入的80.00%，"
                      "金额分别是40.00元分别占公司营业收入总额的80.00%"
                      "\n\r公司今年的营业利润总额为10.00元，其中乙的营业利润对公司贡献最大，占80%以上，"
                      "金额分别是8.00元，分别占公司总营业利润的80.00%"
                      "\r\n  公司去年的营业利润总额为5.00元，其中乙占营业利润的100.00%，"
                      "金额分别是5.00元分别占公司营业利润总额的100.00%" +
                          kNote},
        NarrativeCase{"all revenues missing: the missing-data text alone",
                      {{"甲", kNull, 5}, {"乙", kNull, 5}},
                      {},
                      "分析所需数据不全，无法进行分部报告的业务分部分析"},
        NarrativeCase{"revenues of 0 and profits netting to 0: first sentences only",
                      {{"甲", 0, 10}, {"乙", 0, -10}},
                      {{"甲", 5, 1}},
                      "公司今年的营业收入总额为0.00元，其中"
                      "\n\r公司今年的营业利润总额为0.00元，其中" +
                          kNote},
        NarrativeCase{"a leader without comparison figures is named but adds nothing",
                      {{"甲", 100}},
                      {},
                      "公司今年的营业收入总额为100.00元，其中甲的营业收入对公司贡献最大，占80%以上，"
                      "金额分别是100.00元,分别占公司总营业收入的100.00%。"
                      "\r\n              而公司去年的总营业收入额为0.00元，其中甲占营业收入的-，"
                      "金额分别是分别占公司营业收入总额的"},
        NarrativeCase{"comparison profits netting to 0: their shares show the missing mark",
                      {{"甲", 100, 10}, {"乙", 50, 1}},
                      {{"甲", 100, 10}, {"乙", 50, -10}},
                      "公司今年的营业收入总额为150.00元，其中甲、乙的营业收入对公司贡献最大，占80%以上，"
                      "金额分别是100.00元、50.00元,分别占公司总营业收入的66.67%、33.33%。"
                      "\r\n              而公司去年的总营业收入额为150.00元，其中甲、乙占营业收入的100.00%，"
                      "金额分别是100.00元、50.00元分别占公司营业收入总额的66.67%、33.33%"
                      "\n\r公司今年的营业利润总额为11.00元，其中甲的营业利润对公司贡献最大，占80%以上，"
                      "金额分别是10.00元，分别占公司总营业利润的90.91%"
                      "\r\n  公司去年的营业利润总额为0.00元，其中甲占营业利润的-，"
                      "金额分别是10.00元分别占公司营业利润总额的-" +
                          kNote},
        NarrativeCase{"tied profits stand where the revenue ranking left them",
                      {{"A", 1, 5}, {"B", 2, 5}},
                      {{"A", 2, 4}, {"B", 2, 6}},
                      "公司今年的营业收入总额为3.00元，其中B、A的营业收入对公司贡献最大，占80%以上，"
                      "金额分别是2.00元、1.00元,分别占公司总营业收入的66.67%、33.33%。"
                      "\r\n              而公司去年的总营业收入额为4.00元，其中B、A占营业收入的100.00%，"
                      "金额分别是2.00元、2.00元分别占公司营业收入总额的50.00%、50.00%"
                      "\n\r公司今年的营业利润总额为10.00元，其中B、A的营业利润对公司贡献最大，占80%以上，"
                      "金额分别是5.00元、5.00元，分别占公司总营业利润的50.00%、50.00%"
                      "\r\n  公司去年的营业利润总额为10.00元，其中B、A占营业利润的100.00%，"
                      "金额分别是6.00元、4.00元分别占公司营业利润总额的60.00%、40.00%" +
                          kNote},
        NarrativeCase{"the revenue sort carries E to the front; the tied profits keep E, B, C, D",
                      {{"A", 1, 2}, {"B", 1, 2}, {"C", 1, 2}, {"D", 1, 2}, {"E", 2, 2}},
                      {{"A", 1, 10}, {"B", 1, 20}, {"C", 1, 30}, {"D", 1, 40}, {"E", 1, 50}},
                      "公司今年的营业收入总额为6.00元，其中E、B、C、D的营业收入对公司贡献最大，"
                      "占80%以上，金额分别是2.00元、1.00元、1.00元、1.00元,分别占公司总营业收入的"
                      "33.33%、16.67%、16.67%、16.67%。"
                      "\r\n              而公司去年的总营业收入额为5.00元，其中E、B、C、D占营业收入的"
                      "80.00%，金额分别是1.00元、1.00元、1.00元、1.00元分别占公司营业收入总额的"
                      "20.00%、20.00%、20.00%、20.00%"
                      "\n\r公司今年的营业利润总额为10.00元，其中E、B、C、D的营业利润对公司贡献最大，"
                      "占80%以上，金额分别是2.00元、2.00元、2.00元、2.00元，分别占公司总营业利润的"
                      "20.00%、20.00%、20.00%、20.00%"
                      "\r\n  公司去年的营业利润总额为150.00元，其中E、B、C、D占营业利润的93.33%，"
                      "金额分别是50.00元、20.00元、30.00元、40.00元分别占公司营业利润总额的"
                      "33.33%、13.33%、20.00%、26.67%" +
                          kNote}),

    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Figures a host's sums left binary noise in rank as they read: two that
// read alike stand in the order equal figures keep; a difference in the
// 15th significant digit still ranks.
TEST_F(SegmentReportTest, FiguresThatReadAlikeAreTies) {
  // first and second are both the revenue and the operating profit of A and of B respectively.
  struct Case {
    double first;
    double second;
    const char* leaders;
  };
  // The first two pairs differ only beyond what is shown, so they tie and keep A before B either
  // way. The last two differ in the 15th significant digit, so the larger goes first.
  const Case cases[] = {
      {6233.86, 6233.860000000001, "A、B"},
      {6233.860000000001, 6233.86, "A、B"},
      {6233.86, 6233.86000000001, "B、A"},
      {6233.86000000001, 6233.86, "A、B"},
  };
  // A fresh session per case, so the section's last element is that case's own narrative.
  for (const Case& c : cases) {
    ReportSession session({{"A", "分部分析", "业务分部报告的分析"}});
    Recordset rst = Segments({{"A", c.first, c.first}, {"B", c.second, c.second}});
    Recordset rst_toc = Segments({});
    ASSERT_TRUE(session.business().AnalyseFb("A1O", rst, "今年", rst_toc, "去年", "B", "B", 0));
    session.Save();
    const std::string leaders = c.leaders;
    // Each segment holds 50%, so both lead. With no comparison rows, last year's totals are 0.00,
    // and their shares show "-" with no amounts.
    EXPECT_EQ(session.SavedSection("A1O").back().text,
              "公司今年的营业收入总额为12,467.72元，其中" + leaders +
                  "的营业收入对公司贡献最大，占80%以上，金额分别是6,233.86元、6,233.86元,"
                  "分别占公司总营业收入的50.00%、50.00%。\r\n              而公司去年的总营业收入额为"
                  "0.00元，其中" + leaders +
                  "占营业收入的-，金额分别是分别占公司营业收入总额的\n\r公司今年的营业利润总额为"
                  "12,467.72元，其中" + leaders +
                  "的营业利润对公司贡献最大，占80%以上，金额分别是6,233.86元、6,233.86元，"
                  "分别占公司总营业利润的50.00%、50.00%\r\n  公司去年的营业利润总额为0.00元，其中" +
                  leaders + "占营业利润的-，金额分别是分别占公司营业利润总额的" + kNote)
        << "case " << &c - cases;
  }
}

// Whole sections of segments that come and go between the years or share
// a name. The segments have a revenue and an operating profit only, so the
// other ten rows show "-" in every segment's cells and 0.00 as totals.
struct SectionCase {
  // Printed with any failing expectation.
  const char* what;
  std::vector<Segment> analysis;
  std::vector<Segment> comparison;
  std::vector<std::string> revenue_row;  // the cells after the row title
  std::vector<std::string> profit_row;
  std::string narrative;
};

class SegmentSectionTest : public SegmentReportTest,
                           public ::testing::WithParamInterface<SectionCase> {};

// Builds the fifteen expected elements: the title, the first paragraph, twelve rows and the
// narrative.
TEST_P(SegmentSectionTest, TableTotalsAndNarrative) {
  const SectionCase& c = GetParam();
  Recordset rst = Segments(c.analysis);
  Recordset rst_toc = Segments(c.comparison);
  ASSERT_TRUE(Report(rst, rst_toc)) << c.what;

  // The columns come from the analysis segments only: three per segment numbered from 1, then the
  // two totals, and a change numbered one past the last segment. A segment only the comparison has
  // gets no column but still counts in the comparison total.
  std::vector<std::string> keys = {"指标名称"};
  for (std::size_t i = 1; i <= c.analysis.size(); ++i) {
    for (const char* stem : {"地区今年", "地区去年", "变化百分比"}) keys.push_back(stem + std::to_string(i));
  }
  keys.insert(keys.end(), {"分析期合计", "比较期合计",
                           "变化百分比" + std::to_string(c.analysis.size() + 1)});
  // An empty texts stands for a row with no figures. Each segment's cells show "-", the totals
  // show 0.00, and the change shows "-", since a zero base gives no rate.
  auto row = [&](const std::string& title, std::vector<std::string> texts) {
    if (texts.empty()) {
      for (std::size_t i = 0; i < c.analysis.size(); ++i) texts.insert(texts.end(), {"-", "-", "-"});
      texts.insert(texts.end(), {"0.00", "0.00", "-"});
    }
    texts.insert(texts.begin(), title);
    std::vector<std::pair<std::string, std::string>> cells;
    for (std::size_t k = 0; k < keys.size(); ++k) cells.emplace_back(keys[k], texts.at(k));
    return test_support::RowElement("A1O1", cells);
  };
  std::vector<SectionElement> expected = {
      TextElement("REPORTCONTENTTITLE", ""),
      TextElement("ONEOFREPORT", "分析各地区分部的收入和利润构成"),
      row("一、营业收入", c.revenue_row)};
  // The eight rows between revenue and operating profit, all without figures here, as are the two
  // rows after profit.
  for (const char* title : {"其中：对外营业收入", "分部间营业收入", "二、销售成本合计",
                            "其中：对外销售成本", "分部间销售成本", "对外营业毛利", "分部间营业毛利",
                            "三、期间费用合计"}) {
    expected.push_back(row(title, {}));
  }
  expected.push_back(row("四、营业利润合计", c.profit_row));
  expected.push_back(row("五、资产总额", {}));
  expected.push_back(row("六、负债总额", {}));
  expected.push_back(TextElement("THIRDOFREPORT", c.narrative));
  EXPECT_EQ(Saved(), expected) << c.what;
}

// In the first case 境外 is in last year's total of 100, so the total change is 0% with no column
// for it. In the second, 西部 shows "-", and last year's leaders hold only 华东's 50. In the fourth,
// the 80 pairs with the second 其他's 10, not the first's 30, and leads alone. In the fifth, 甲 is
// named twice, but its one comparison amount, 30, is listed once.
INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentSectionTest,
    ::testing::Values(
        SectionCase{"a region sold: in the comparison totals, without a column",
                    {{"华东", 60, 6}, {"华南", 40, 4}},
                    {{"华东", 50, 5}, {"华南", 30, 3}, {"境外", 20, 2}},
                    {"60.00", "50.00", "20.00%", "40.00", "30.00", "33.33%", "100.00", "100.00",
                     "0.00%"},
                    {"6.00", "5.00", "20.00%", "4.00", "3.00", "33.33%", "10.00", "10.00", "0.00%"},
                    "公司今年的营业收入总额为100.00元，其中华东、华南的营业收入对公司贡献最大，"
                    "占80%以上，金额分别是60.00元、40.00元,分别占公司总营业收入的60.00%、40.00%。"
                    "\r\n              而公司去年的总营业收入额为100.00元，其中华东、华南占营业收入的"
                    "80.00%，金额分别是50.00元、30.00元分别占公司营业收入总额的50.00%、30.00%"
                    "\n\r公司今年的营业利润总额为10.00元，其中华东、华南的营业利润对公司贡献最大，"
                    "占80%以上，金额分别是6.00元、4.00元，分别占公司总营业利润的60.00%、40.00%"
                    "\r\n  公司去年的营业利润总额为10.00元，其中华东、华南占营业利润的80.00%，"
                    "金额分别是5.00元、3.00元分别占公司营业利润总额的50.00%、30.00%" +
                        kNote},
        SectionCase{"a region new and one sold: each period's own totals",
                    {{"华东", 60, 6}, {"西部", 40, 4}},
                    {{"华东", 50, 5}, {"境外", 50, 5}},
                    {"60.00", "50.00", "20.00%", "40.00", "-", "-", "100.00", "100.00", "0.00%"},
                    {"6.00", "5.00", "20.00%", "4.00", "-", "-", "10.00", "10.00", "0.00%"},
                    "公司今年的营业收入总额为100.00元，其中华东、西部的营业收入对公司贡献最大，"
                    "占80%以上，金额分别是60.00元、40.00元,分别占公司总营业收入的60.00%、40.00%。"
                    "\r\n              而公司去年的总营业收入额为100.00元，其中华东、西部占营业收入的"
                    "50.00%，金额分别是50.00元分别占公司营业收入总额的50.00%"
                    "\n\r公司今年的营业利润总额为10.00元，其中华东、西部的营业利润对公司贡献最大，"
                    "占80%以上，金额分别是6.00元、4.00元，分别占公司总营业利润的60.00%、40.00%"
                    "\r\n  公司去年的营业利润总额为10.00元，其中华东、西部占营业利润的50.00%，"
                    "金额分别是5.00元分别占公司营业利润总额的50.00%" +
                        kNote},
        SectionCase{"the same regions in both years: as before",
                    {{"华东", 60, 6}, {"华南", 40, 4}},
                    {{"华东", 50, 5}, {"华南", 30, 3}},
                    {"60.00", "50.00", "20.00%", "40.00", "30.00", "33.33%", "100.00", "80.00",
                     "25.00%"},
                    {"6.00", "5.00", "20.00%", "4.00", "3.00", "33.33%", "10.00", "8.00", "25.00%"},
                    "公司今年的营业收入总额为100.00元，其中华东、华南的营业收入对公司贡献最大，"
                    "占80%以上，金额分别是60.00元、40.00元,分别占公司总营业收入的60.00%、40.00%。"
                    "\r\n              而公司去年的总营业收入额为80.00元，其中华东、华南占营业收入的"
                    "100.00%，金额分别是50.00元、30.00元分别占公司营业收入总额的62.50%、37.50%"
                    "\n\r公司今年的营业利润总额为10.00元，其中华东、华南的营业利润对公司贡献最大，"
                    "占80%以上，金额分别是6.00元、4.00元，分别占公司总营业利润的60.00%、40.00%"
                    "\r\n  公司去年的营业利润总额为8.00元，其中华东、华南占营业利润的100.00%，"
                    "金额分别是5.00元、3.00元分别占公司营业利润总额的62.50%、37.50%" +
                        kNote},
        SectionCase{"a name twice in each year: paired in order, the pair followed through the "
                    "ranking",
                    {{"其他", 20, 2}, {"其他", 80, 8}},
                    {{"其他", 30, 3}, {"其他", 10, 1}},
                    {"20.00", "30.00", "-33.33%", "80.00", "10.00", "700.00%", "100.00", "40.00",
                     "150.00%"},
                    {"2.00", "3.00", "-33.33%", "8.00", "1.00", "700.00%", "10.00", "4.00",
                     "150.00%"},
                    "公司今年的营业收入总额为100.00元，其中其他的营业收入对公司贡献最大，占80%以上，"
                    "金额分别是80.00元,分别占公司总营业收入的80.00%。"
                    "\r\n              而公司去年的总营业收入额为40.00元，其中其他占营业收入的25.00%，"
                    "金额分别是10.00元分别占公司营业收入总额的25.00%"
                    "\n\r公司今年的营业利润总额为10.00元，其中其他的营业利润对公司贡献最大，"
                    "占80%以上，金额分别是8.00元，分别占公司总营业利润的80.00%"
                    "\r\n  公司去年的营业利润总额为4.00元，其中其他占营业利润的25.00%，"
                    "金额分别是1.00元分别占公司营业利润总额的25.00%" +
                        kNote},
        SectionCase{"a name twice this year, once last year: each named once with its own amount",
                    {{"甲", 50, 5}, {"甲", 50, 5}},
                    {{"甲", 30, 3}, {"乙", 20, 2}},
                    {"50.00", "30.00", "66.67%", "50.00", "-", "-", "100.00", "50.00", "100.00%"},
                    {"5.00", "3.00", "66.67%", "5.00", "-", "-", "10.00", "5.00", "100.00%"},
                    "公司今年的营业收入总额为100.00元，其中甲、甲的营业收入对公司贡献最大，"
                    "占80%以上，金额分别是50.00元、50.00元,分别占公司总营业收入的50.00%、50.00%。"
                    "\r\n              而公司去年的总营业收入额为50.00元，其中甲、甲占营业收入的60.00%，"
                    "金额分别是30.00元分别占公司营业收入总额的60.00%"
                    "\n\r公司今年的营业利润总额为10.00元，其中甲、甲的营业利润对公司贡献最大，"
                    "占80%以上，金额分别是5.00元、5.00元，分别占公司总营业利润的50.00%、50.00%"
                    "\r\n  公司去年的营业利润总额为5.00元，其中甲、甲占营业利润的60.00%，"
                    "金额分别是3.00元分别占公司营业利润总额的60.00%" +
                        kNote}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Two names are one segment when they are equal once blanks (U+0020) are
// trimmed from both ends of both, ASCII case aside; a tab or an ideographic
// space is part of the name. Names are shown as given.
std::string PairedRegionsNarrative(const std::string& east, const std::string& south) {
  // The leaders are named as given, blanks included. The figures are those PairedRegions puts in
  // every case.
  const std::string leaders = east + "、" + south;
  return "公司今年的营业收入总额为100.00元，其中" + leaders +
         "的营业收入对公司贡献最大，占80%以上，金额分别是60.00元、40.00元,"
         "分别占公司总营业收入的60.00%、40.00%。"
         "\r\n              而公司去年的总营业收入额为80.00元，其中" +
         leaders +
         "占营业收入的100.00%，金额分别是50.00元、30.00元分别占公司营业收入总额的62.50%、37.50%"
         "\n\r公司今年的营业利润总额为10.00元，其中" +
         leaders +
         "的营业利润对公司贡献最大，占80%以上，金额分别是6.00元、4.00元，"
         "分别占公司总营业利润的60.00%、40.00%"
         "\r\n  公司去年的营业利润总额为8.00元，其中" +
         leaders +
         "占营业利润的100.00%，金额分别是5.00元、3.00元分别占公司营业利润总额的62.50%、37.50%" +
         kNote;
}

// Regions with revenues 60 and 40 (profits 6 and 4) against 50 and 30 (5
// and 3), each beside its own comparison row.
SectionCase PairedRegions(const char* what, const std::string& east, const std::string& south,
                          const std::string& east_toc, const std::string& south_toc) {
  // 60 against 50 is a 20% change, 40 against 30 is 33.33%, and the totals of 100 against 80 are
  // 25%. Last year the two hold 50 + 30 of 80, or 62.50% and 37.50%.
  return {what,
          {{east, 60, 6}, {south, 40, 4}},
          {{east_toc, 50, 5}, {south_toc, 30, 3}},
          {"60.00", "50.00", "20.00%", "40.00", "30.00", "33.33%", "100.00", "80.00", "25.00%"},
          {"6.00", "5.00", "20.00%", "4.00", "3.00", "33.33%", "10.00", "8.00", "25.00%"},
          PairedRegionsNarrative(east, south)};
}

// In the third case no name pairs, so every comparison cell is "-". Last year's total is still 80,
// and the leaders hold 0.00% of it with no amounts listed.
INSTANTIATE_TEST_SUITE_P(
    PairedNames, SegmentSectionTest,
    ::testing::Values(
        PairedRegions("indented alike in both years: each pairs with itself", " 华东", " 华南",
                      " 华东", " 华南"),
        PairedRegions("blanks on one side only, leading or trailing: the same segments", "华东 ",
                      "  华南", " 华东", "华南"),
        SectionCase{"a tab or an ideographic space on either side: different segments",
                    {{"\t华东", 60, 6}, {"华南", 40, 4}},
                    {{"华东", 50, 5}, {"\u3000华南", 30, 3}},
                    {"60.00", "-", "-", "40.00", "-", "-", "100.00", "80.00", "25.00%"},
                    {"6.00", "-", "-", "4.00", "-", "-", "10.00", "8.00", "25.00%"},
                    "公司今年的营业收入总额为100.00元，其中\t华东、华南的营业收入对公司贡献最大，"
                    "占80%以上，金额分别是60.00元、40.00元,分别占公司总营业收入的60.00%、40.00%。"
                    "\r\n              而公司去年的总营业收入额为80.00元，其中\t华东、华南占营业收入的"
                    "0.00%，金额分别是分别占公司营业收入总额的"
                    "\n\r公司今年的营业利润总额为10.00元，其中\t华东、华南的营业利润对公司贡献最大，"
                    "占80%以上，金额分别是6.00元、4.00元，分别占公司总营业利润的60.00%、40.00%"
                    "\r\n  公司去年的营业利润总额为8.00元，其中\t华东、华南占营业利润的0.00%，"
                    "金额分别是分别占公司营业利润总额的" +
                        kNote}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A host that sums in doubles leaves a residue where figures break even:
// 320.76 + 234.07 - 554.83 is -1.1e-13, 0.1 + 0.2 - 0.3 is 5.6e-17. A
// comparison figure or a period total whose cell shows 0.00 is zero: no
// change rate or share is taken of it, and no segment leads a share of a
// total that shows 0.00. A base that shows 0.01 keeps its rates.
INSTANTIATE_TEST_SUITE_P(
    ZeroBases, SegmentSectionTest,
    ::testing::Values(
        SectionCase{"comparison revenues that cancel out, a comparison profit that is a residue",
                    {{"华东", 60, 6}, {"华南", 40, 4}},
                    {{"华东", 320.76, 5}, {"华南", 234.07, 0.1 + 0.2 - 0.3}, {"境外", -554.83, 2}},
                    {"60.00", "320.76", "-81.29%", "40.00", "234.07", "-82.91%", "100.00", "0.00",
                     "-"},
                    {"6.00", "5.00", "20.00%", "4.00", "0.00", "-", "10.00", "7.00", "42.86%"},
                    "公司今年的营业收入总额为100.00元，其中华东、华南的营业收入对公司贡献最大，"
                    "占80%以上，金额分别是60.00元、40.00元,分别占公司总营业收入的60.00%、40.00%。"
                    "\r\n              而公司去年的总营业收入额为0.00元，其中华东、华南占营业收入的-，"
                    "金额分别是320.76元、234.07元分别占公司营业收入总额的-、-"
                    "\n\r公司今年的营业利润总额为10.00元，其中华东、华南的营业利润对公司贡献最大，"
                    "占80%以上，金额分别是6.00元、4.00元，分别占公司总营业利润的60.00%、40.00%"
                    "\r\n  公司去年的营业利润总额为7.00元，其中华东、华南占营业利润的71.43%，"
                    "金额分别是5.00元、0.00元分别占公司营业利润总额的71.43%、0.00%" +
                        kNote},
        SectionCase{"an operating profit total that is a residue: no leaders",
                    {{"华东", 60, 0.1 + 0.2 - 0.3}, {"华南", 40, 0}},
                    {{"华东", 50, 0.1 + 0.2 - 0.3}, {"华南", 30, 3}},
                    {"60.00", "50.00", "20.00%", "40.00", "30.00", "33.33%", "100.00", "80.00",
                     "25.00%"},
                    {"0.00", "0.00", "-", "0.00", "3.00", "-100.00%", "0.00", "3.00", "-100.00%"},
                    "公司今年的营业收入总额为100.00元，其中华东、华南的营业收入对公司贡献最大，"
                    "占80%以上，金额分别是60.00元、40.00元,分别占公司总营业收入的60.00%、40.00%。"
                    "\r\n              而公司去年的总营业收入额为80.00元，其中华东、华南占营业收入的"
                    "100.00%，金额分别是50.00元、30.00元分别占公司营业收入总额的62.50%、37.50%"
                    "\n\r公司今年的营业利润总额为0.00元，其中" +
                        kNote},
        SectionCase{"a comparison revenue of 0.005 shows 0.01 and keeps its rates",
                    {{"华东", 100, 1}},
                    {{"华东", 0.005, 1}},
                    {"100.00", "0.01", "1,999,900.00%", "100.00", "0.01", "1,999,900.00%"},
                    {"1.00", "1.00", "0.00%", "1.00", "1.00", "0.00%"},
                    "公司今年的营业收入总额为100.00元，其中华东的营业收入对公司贡献最大，占80%以上，"
                    "金额分别是100.00元,分别占公司总营业收入的100.00%。"
                    "\r\n              而公司去年的总营业收入额为0.01元，其中华东占营业收入的100.00%，"
                    "金额分别是0.01元分别占公司营业收入总额的100.00%"
                    "\n\r公司今年的营业利润总额为1.00元，其中华东的营业利润对公司贡献最大，占80%以上，"
                    "金额分别是1.00元，分别占公司总营业利润的100.00%"
                    "\r\n  公司去年的营业利润总额为1.00元，其中华东占营业利润的100.00%，"
                    "金额分别是1.00元分别占公司营业利润总额的100.00%" +
                        kNote}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// ywOrdq 1 gives the 业务 keys. The external gross margin is 1000.00 − 800.46 = 199.54 as shown,
// against 500 − 100 = 400. So (199.54 − 400) / 400 = −50.115%, shown as −50.12%, where the raw
// 199.544 would give −50.11%. The inter-segment margin lacks a cost this year and a revenue last
// year, so every cell is "-" and both totals are 0.00.
TEST_F(SegmentReportTest, TableOfOneSegment) {
  // A gross profit counts as shown to two decimals; one without its cost is
  // missing and left out of the totals; a name with an apostrophe and
  // blanks finds its comparison row and keeps its blanks.
  RecordsetBuilder builder(kFields);
  Recordset rst = builder.Row({"B", " O'Hare ", 1500000, 1000, 0, kNull, 800.456, kNull, 5, 6, 7, 8})
                      .Build();
  Recordset rst_toc = RecordsetBuilder(kFields)
                          .Row({"B", "O'Hare", 1200000, 500, kNull, 1, 100, 3, 4, 0, 7, kNull})
                          .Build();
  ASSERT_TRUE(Report(rst, rst_toc, 1));
  std::vector<SectionElement> section = Saved();
  // With one segment the section holds fifteen elements: the title, the first paragraph, twelve
  // rows and the narrative.
  ASSERT_EQ(section.size(), 15u);
  EXPECT_EQ(section[1], TextElement("ONEOFREPORT", "分析各业务分部的收入和利润构成"));
  std::vector<std::string> keys;
  for (const auto& cell : section[2].cells) keys.push_back(cell.first);
  EXPECT_EQ(keys, (std::vector<std::string>{"指标名称", "业务今年1", "业务去年1", "变化百分比1",
                                            "分析期合计", "比较期合计", "变化百分比2"}));
  // Row r is element 1 + r, so row 1 is revenue and row 10 is the operating profit.
  auto row_texts = [&](int row) {
    std::vector<std::string> texts;
    for (const auto& cell : section[1 + row].cells) texts.push_back(cell.second);
    return texts;
  };
  using Texts = std::vector<std::string>;
  EXPECT_EQ(row_texts(1), (Texts{"一、营业收入", "1,500,000.00", "1,200,000.00", "25.00%",
                                 "1,500,000.00", "1,200,000.00", "25.00%"}));
  EXPECT_EQ(row_texts(2), (Texts{"其中：对外营业收入", "1,000.00", "500.00", "100.00%", "1,000.00",
                                 "500.00", "100.00%"}));
  EXPECT_EQ(row_texts(7), (Texts{"对外营业毛利", "199.54", "400.00", "-50.12%", "199.54", "400.00",
                                 "-50.12%"}));
  EXPECT_EQ(row_texts(8), (Texts{"分部间营业毛利", "-", "-", "-", "0.00", "0.00", "-"}));
  // A comparison profit of 0 gives no change rate, in the segment's cells and in the totals alike.
  EXPECT_EQ(row_texts(10), (Texts{"四、营业利润合计", "6.00", "0.00", "-", "6.00", "0.00", "-"}));
  // The name keeps its blanks in the narrative even though it found its comparison row under
  // "O'Hare".
  EXPECT_TRUE(section[14].text.starts_with("公司今年的营业收入总额为1,500,000.00元，其中 O'Hare 的"));
}

// ywOrdq 0 gives the 地区 first paragraph. The failing calls use a second session, so the emptiness
// checked at the end is theirs alone. ywOrdq 2, a Null name, rows of class G and a
// default-constructed comparison recordset each make AnalyseFb return false.
TEST_F(SegmentReportTest, KindOfSegmentsAndBadInput) {
  Recordset rst = Segments({{"甲", 10}});
  Recordset rst_toc = Segments({{"甲", 10}});
  ASSERT_TRUE(Report(rst, rst_toc, 0));
  EXPECT_EQ(Saved()[1], TextElement("ONEOFREPORT", "分析各地区分部的收入和利润构成"));

  ReportSession other({{"A", "分部分析", "业务分部报告的分析"}});
  Recordset unnamed = Segments({{kNull, 10}});
  Recordset other_class = Segments({{"甲", 10}}, "G");
  Recordset closed;
  EXPECT_FALSE(other.business().AnalyseFb("A1O", rst, "今年", rst_toc, "去年", "B", "B", 2));
  EXPECT_FALSE(other.business().AnalyseFb("A1O", unnamed, "今年", rst_toc, "去年", "B", "B", 0));
  EXPECT_FALSE(other.business().AnalyseFb("A1O", other_class, "今年", rst_toc, "去年", "B", "B", 0));
  EXPECT_FALSE(other.business().AnalyseFb("A1O", rst, "今年", closed, "去年", "B", "B", 1));
  other.Save();
  EXPECT_TRUE(other.SavedSection("A1O").empty());
}

// Which segments lead by revenue: the fewest whose revenues reach 80% of
// the total, decided exactly on the amounts as read.
std::string LeadersByRevenue(const std::vector<Variant>& revenues) {
  // Builds the periods directly rather than through AnalyseFb. Every segment gets a one-letter
  // name and one comparison segment with all figures missing.
  SegmentPeriods periods;
  for (std::size_t i = 0; i < revenues.size(); ++i) {
    SegmentFigures segment = MissingSegmentFigures();
    segment.SegmentName = std::string(1, static_cast<char>('a' + i));
    segment.figures[kRevenueFigure] = revenues[i];
    periods.analysis.push_back(segment);
    periods.comparison.push_back(MissingSegmentFigures());
  }
  periods.totals = SegmentTotals(periods.analysis);
  // The comparison totals are left empty, because only the analysis paragraph's leaders are read.
  periods.compare_totals = {};
  std::string narrative = SegmentConcentrationNarrative(periods, "今年", "去年");
  // The leaders are the text between the first 其中 and the wording that follows the names in the
  // revenue sentence.
  std::size_t begin = narrative.find("其中") + std::string("其中").size();
  return narrative.substr(begin, narrative.find("的营业收入对公司") - begin);
}

// With 0.6 and 0.15, the share 0.6 / 0.75 is just under 0.8 in doubles, yet a leads alone, so the
// 80% test is made on the amounts and not on a computed share. A cent short of 80% of a trillion
// brings in b. With −2 and −8, −2 is 20% of −10, so both are needed.
TEST(SegmentLeadersTest, CumulativeShareReachesEightyPercentExactly) {
  struct Case {
    std::vector<Variant> revenues;
    std::string leaders;
  };
  const Case cases[] = {
      {{0.6, 0.15}, "a"},  // 0.6 / 0.75 is 0.7999999999999999 in doubles
      {{0.5999, 0.15}, "a、b"},
      {{0.6001, 0.15}, "a"},
      {{0.02, 0.02, 0.01}, "a、b"},  // (0.02 + 0.02) / 0.05 likewise
      {{0.02, 0.0199, 0.01}, "a、b、c"},
      {{800000000000.0, 200000000000.0}, "a"},
      {{799999999999.99, 200000000000.0}, "a、b"},  // a cent short
      {{800000000000.01, 200000000000.0}, "a"},
      {{"1,600.00", Variant(400), "-"}, "a"},  // shown amounts and whole numbers
      {{-2, -8}, "a、b"},  // a negative total: -2 / -10 is no 80%
  };
  for (const Case& c : cases) {
    std::string revenues;
    for (const Variant& revenue : c.revenues) revenues += CatText(revenue) + " ";
    EXPECT_EQ(LeadersByRevenue(c.revenues), c.leaders) << revenues;
  }
}

// RankSegments returns positions in the host order. Tracing {3, 5, 3, 5}: at i = 0, a swaps with
// b; at i = 1, a swaps with d, giving b, d, c, a, so equal keys need not keep their order. A
// missing "-" is swapped out by any present key and never swaps in. The shown text "1,000.00" ties
// with 1000.
TEST(RankSegmentsTest, ExchangeOrderWithTiesAndMissingKeys) {
  struct Case {
    int figure;
    std::vector<Variant> keys;
    std::string order;
  };
  const Case cases[] = {
      {kRevenueFigure, {3, 5, 3, 5}, "bdca"},
      {kRevenueFigure, {"-", -5, 10, "-"}, "cbad"},
      {kOperatingProfitFigure, {"1,000.00", 999, "-", 1000}, "adbc"},
  };
  for (const Case& c : cases) {
    std::vector<SegmentFigures> segments;
    for (const Variant& key : c.keys) {
      SegmentFigures segment;
      // Both figures get the same key, so the case's figure only chooses which column RankSegments
      // reads.
      segment.figures[kRevenueFigure] = segment.figures[kOperatingProfitFigure] = key;
      segments.push_back(segment);
    }
    // The host order is 0, 1, 2, and so on, so each returned position maps straight back to its
    // letter.
    std::vector<std::size_t> host_order(segments.size());
    std::iota(host_order.begin(), host_order.end(), 0);
    std::string order;
    for (std::size_t position : RankSegments(segments, host_order, c.figure)) {
      order += static_cast<char>('a' + position);
    }
    EXPECT_EQ(order, c.order) << "figure " << c.figure;
  }
}

// The narrative as the report states it, with its one list of segments
// sorted in place twice by a plain exchange sort: by revenue, then by
// operating profit from the order the revenue sort left. The figures are
// whole numbers and the names differ, so the 80% test is exact in integers
// and each leader's comparison figures are those of the row of its name.
class LiteralSegmentNarrative {
 public:
  // Holds references, so both vectors must outlive the object. Its one use builds it and reads it
  // in the same expression.
  LiteralSegmentNarrative(const std::vector<Segment>& analysis,
                          const std::vector<Segment>& comparison)
      : analysis_(analysis), comparison_(comparison) {}

  // The revenue paragraph comes first, and a missing top revenue makes the whole narrative the
  // missing-data text. The profit sort starts from the revenue order, so tied profits keep that
  // order. A missing top profit ends the narrative without the note.
  std::string Narrative() const {
    std::vector<const Segment*> list;
    for (const Segment& segment : analysis_) list.push_back(&segment);
    std::string narrative;
    ExchangeSort(list, &Segment::revenue);
    if (!Paragraph(kRevenueWording, list, narrative)) {
      return "分析所需数据不全，无法进行分部报告的业务分部分析";
    }
    ExchangeSort(list, &Segment::profit);
    if (!Paragraph(kProfitWording, list, narrative)) return narrative;
    return narrative + kNote;
  }

 private:
  // One paragraph's wording and the figure it reads, put together in order by Paragraph.
  struct Wording {
    Variant Segment::*figure;
    const char* opening;
    const char* leading;
    const char* last_amount_tail;
    const char* shares_tail;
    const char* compare_opening;
    const char* compare_sum_head;
    const char* compare_shares_head;
  };
  // The revenue paragraph closes its shares with 。 while the profit one closes with nothing.
  static constexpr Wording kRevenueWording = {
      &Segment::revenue,
      "公司今年的营业收入总额为",
      "的营业收入对公司贡献最大，占80%以上，金额分别是",
      "元,分别占公司总营业收入的",
      "。",
      "\r\n              而公司去年的总营业收入额为",
      "占营业收入的",
      "分别占公司营业收入总额的"};
  static constexpr Wording kProfitWording = {
      &Segment::profit,
      "\n\r公司今年的营业利润总额为",
      "的营业利润对公司贡献最大，占80%以上，金额分别是",
      "元，分别占公司总营业利润的",
      "",
      "\r\n  公司去年的营业利润总额为",
      "占营业利润的",
      "分别占公司营业利润总额的"};

  // Null and the text "-" are missing. Any other value counts, 0 included.
  static bool Present(const Variant& value) {
    return !value.IsNull() && !(value.IsString() && value.Text() == "-");
  }
  // Amounts and shares use the report's own number patterns, so the texts compare character for
  // character.
  static std::string Amount(double value) { return FormatByPattern(Variant(value), "#,###0.00"); }
  // Only a whole of exactly 0 gives "-". The figures here are whole numbers, so no binary residue
  // arises.
  static std::string Share(double part, double whole) {
    return whole == 0 ? "-" : FormatByPattern(Variant(part / whole), "#,###0.00%");
  }
  // Missing figures add nothing. Segments only the comparison has count in its total.
  static double Total(const std::vector<Segment>& segments, Variant Segment::*figure) {
    double total = 0;
    for (const Segment& segment : segments) {
      if (Present(segment.*figure)) total += (segment.*figure).ToDouble();
    }
    return total;
  }

  // Every position i against every later j: a missing j stays, a missing i
  // or a smaller one is exchanged with j.
  static void ExchangeSort(std::vector<const Segment*>& list, Variant Segment::*figure) {
    // A minimal sketch: with 1, 2, 3, i = 0 swaps with 2 and then with 3, giving 3, 1, 2; i = 1
    // swaps 1 with 2, giving 3, 2, 1.
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
      for (std::size_t j = i + 1; j < list.size(); ++j) {
        const Variant& a = list[i]->*figure;
        const Variant& b = list[j]->*figure;
        if (!Present(b)) continue;
        if (!Present(a) || a.ToDouble() < b.ToDouble()) std::swap(list[i], list[j]);
      }
    }
  }

  bool Paragraph(const Wording& wording, const std::vector<const Segment*>& list,
                 std::string& narrative) const {
    // Any present figure is exchanged ahead of a missing one, so the first is missing only when
    // every figure is.
    if (!Present(list.front()->*wording.figure)) return false;
    const double total = Total(analysis_, wording.figure);
    const double compare_total = Total(comparison_, wording.figure);
    narrative += wording.opening + Amount(total) + "元，其中";
    std::size_t count = 0;
    double cumulative = 0;
    // Stops at the first position whose running sum reaches 80%. Missing figures add nothing but
    // still take a place, and count = w + 1 includes them.
    for (std::size_t w = 0; w < list.size() && count == 0; ++w) {
      if (Present(list[w]->*wording.figure)) cumulative += (list[w]->*wording.figure).ToDouble();
      // Integers keep 5 × sum ≥ 4 × total exact, so 80 of 100 gives 400 ≥ 400. A negative total
      // turns the test round: with −2 and −8, −10 ≤ −40 fails, then −50 ≤ −40 holds.
      const bool reached = total > 0 ? 5 * cumulative >= 4 * total : 5 * cumulative <= 4 * total;
      // A total of 0 names no leader. The paragraph then stops after 其中 and still returns true.
      if (total != 0 && reached) count = w + 1;
    }
    if (count == 0) return true;

    std::vector<std::string> names, amounts, shares, compare_amounts, compare_shares;
    double compare_sum = 0;
    // Each leader collects every comparison row of exactly its name that has a present figure. The
    // random names carry no blanks, so no trimming is needed.
    for (std::size_t i = 0; i < count; ++i) {
      const Variant& value = list[i]->*wording.figure;
      names.push_back(list[i]->name.ToString());
      // A missing figure among the leaders shows "-" for both its amount and its share.
      amounts.push_back(Present(value) ? Amount(value.ToDouble()) : "-");
      shares.push_back(Present(value) ? Share(value.ToDouble(), total) : "-");
      for (const Segment& compared : comparison_) {
        const Variant& compare_value = compared.*wording.figure;
        if (compared.name.ToString() != list[i]->name.ToString() || !Present(compare_value)) {
          continue;
        }
        compare_sum += compare_value.ToDouble();
        compare_amounts.push_back(Amount(compare_value.ToDouble()) + "元");
        compare_shares.push_back(Share(compare_value.ToDouble(), compare_total));
      }
    }
    const std::string name_list = Join(names, "、");
    // Analysis amounts are joined by 元、 and closed by the tail's 元. Comparison amounts carry their
    // own 元 and are joined by 、.
    narrative += name_list + wording.leading + Join(amounts, "元、") + wording.last_amount_tail +
                 Join(shares, "、") + wording.shares_tail;
    // The share of the comparison total held by the leaders' matched rows, or "-" when that total
    // is 0.
    narrative += wording.compare_opening + Amount(compare_total) + "元，其中" + name_list +
                 wording.compare_sum_head + Share(compare_sum, compare_total) + "，金额分别是" +
                 Join(compare_amounts, "、") + wording.compare_shares_head +
                 Join(compare_shares, "、");
    return true;
  }

  const std::vector<Segment>& analysis_;
  const std::vector<Segment>& comparison_;
};

// Random notes with many ties, missing figures ("-" and Null) and losses;
// segments that come and go between the years.
TEST(SegmentRankingTest, BothParagraphsMatchTheLiteralDoubleExchangeSort) {
  // A fixed seed gives the same notes on every run, so a failing batch and note can be found
  // again.
  std::mt19937 random(20261215);
  // One figure in ten is "-", one is Null, and the rest are whole numbers from −3 to 6, which
  // makes ties, losses and missing leaders common.
  auto figure = [&random]() -> Variant {
    switch (std::uniform_int_distribution<int>(0, 9)(random)) {
      case 0: return Variant("-");
      case 1: return kNull;
      default: return Variant(std::uniform_int_distribution<int>(-3, 6)(random));
    }
  };
  auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  // Two hundred notes to a session: each call adds its section's elements,
  // read back in order once the session is saved.
  for (int batch = 0; batch < 10; ++batch) {
    ReportSession session({{"A", "分部分析", "业务分部报告的分析"}});
    std::vector<std::string> expected;
    for (int note = 0; note < 200; ++note) {
      std::vector<Segment> analysis, comparison;
      // One to seven segments named A, B and so on. Three in four have a comparison row, up to two
      // comparison-only X segments are added, and the comparison order is then shuffled.
      const int count = pick(1, 7);
      for (int i = 0; i < count; ++i) {
        std::string name(1, static_cast<char>('A' + i));
        analysis.push_back({name, figure(), figure()});
        if (pick(0, 3) > 0) comparison.push_back({name, figure(), figure()});
      }
      for (int extra = pick(0, 2); extra > 0; --extra) {
        comparison.push_back({"X" + std::to_string(extra), figure(), figure()});
      }
      std::shuffle(comparison.begin(), comparison.end(), random);

      Recordset rst = Segments(analysis);
      Recordset rst_toc = Segments(comparison);
      // Every note must succeed, even one with all figures missing. Its elements are appended to
      // the session's section.
      ASSERT_TRUE(session.business().AnalyseFb("A1O", rst, "今年", rst_toc, "去年", "B", "B", 0));
      expected.push_back(LiteralSegmentNarrative(analysis, comparison).Narrative());
    }
    session.Save();
    std::vector<std::string> narratives;
    for (const SectionElement& element : session.SavedSection("A1O")) {
      // Only the narratives are compared, one per note in call order, and the tables are left to
      // the other tests.
      if (element.name == "THIRDOFREPORT") narratives.push_back(element.text);
    }
    ASSERT_EQ(narratives.size(), expected.size());
    for (std::size_t note = 0; note < expected.size(); ++note) {
      ASSERT_EQ(narratives[note], expected[note]) << "batch " << batch << ", note " << note;
    }
  }
}

// Classes B and A give the period headings 公司决算值 and 公司预算值. 华北 has no comparison row but still
// gets its three columns. ywOrdq 3 makes the presentation call return false.
TEST_F(SegmentReportTest, PresentedSavedAndRendered) {
  Recordset rst = Segments({{"华东", 60, 6}, {"华北", 40, 4}});
  Recordset rst_toc = Segments({{"华东", 50, 5}});
  ASSERT_TRUE(Report(rst, rst_toc));
  session_.UseStyleBuilder();
  ASSERT_TRUE(session_.business().AnalyseFbXSL("A1o", "今年", "去年", "B", "A", rst, 0));
  EXPECT_FALSE(session_.business().AnalyseFbXSL("A1o", "今年", "去年", "B", "A", rst, 3));
  session_.Save();
  EXPECT_TRUE(ContainsInOrder(
      session_.SavedDivision("A1o"),
      {"分部报表--地区分部", "项目名称", "华东(今年公司决算值)", "华东(去年公司预算值)", "变化百分比",
       "华北(今年公司决算值)", "华北(去年公司预算值)", "变化百分比", "今年合计", "去年合计", "变化百分比",
       "地区今年1", "地区去年1", "变化百分比1", "地区今年2", "地区去年2", "变化百分比2", "分析期合计",
       "比较期合计", "变化百分比3"}));
  std::string html = session_.Render();
  // The rendered order is the title, the first row and its figures, the last row's title, and then
  // the narrative.
  EXPECT_TRUE(ContainsInOrder(html, {"分部报表--地区分部", "一、营业收入", "60.00", "50.00", "20.00%",
                                     "40.00", "100.00", "六、负债总额", "而公司去年"}));
}

}  // namespace
}  // namespace qvr
