// Both segment sections when the host compares two figures of one period
// (actuals against the budget of the same year): equal period texts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "business/core/column_key.h"
#include "business/structure/segment_rows.h"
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

const std::vector<std::string>& kFields = test_support::kSegmentFields;

// One segment of revenue 10000 with its external and internal gross
// profits and its period expenses; operating profit is their net.
Recordset Segment(const std::string& record_class, double external, double inter,
                  double expenses) {
  return RecordsetBuilder(kFields)
      .Row({record_class, "华东", 10000, external + 1000, inter + 500, kNull, 1000, 500, expenses,
            external + inter - expenses, kNull, kNull})
      .Build();
}

// The cell texts of the rendered table row whose first cell is `title`.
std::vector<std::string> RenderedRow(const std::string& html, const std::string& title) {
  const std::string cell_break = "</TD><TD>";
  std::size_t begin = html.find("<TD>" + title + cell_break);
  if (begin == std::string::npos) return {};
  begin += 4 + title.size() + cell_break.size();
  const std::string row = html.substr(begin, html.find("</TD></TR>", begin) - begin);
  std::vector<std::string> cells;
  for (std::size_t at = 0;;) {
    std::size_t next = row.find(cell_break, at);
    cells.push_back(row.substr(at, next - at));
    if (next == std::string::npos) return cells;
    at = next + cell_break.size();
  }
}

TEST(SegmentSamePeriodTest, ComparisonColumnsKeepTheirOwnKeysAndValues) {
  ReportSession session({{"A", "分部分析", "业务分部报告的分析"}});
  Recordset actual = Segment("B", 3000, 500, 1000);
  Recordset budget = Segment("A", 2500, 600, 800);
  CReportBusiness& business = session.business();
  ASSERT_TRUE(business.AnalyseFb("A1O", actual, "2005年", budget, "2005年", "B", "A", 0));
  ASSERT_TRUE(business.AnalyseFbRatio("A1P", actual, "2005年", budget, "2005年", "B", "A", 0));
  session.UseStyleBuilder();
  ASSERT_TRUE(business.AnalyseFbXSL("A1O", "2005年", "2005年", "B", "A", actual, 0));
  ASSERT_TRUE(business.AnalyseFbRatioXSL("A1P", "2005年", "2005年", "B", "A", actual, 0));
  session.Save();

  EXPECT_TRUE(ContainsInOrder(session.SavedDivision("A1O"),
                              {"地区2005年1", "地区2005年比较期1", "变化百分比1", "分析期合计",
                               "比较期合计", "变化百分比2"}));
  EXPECT_TRUE(ContainsInOrder(session.SavedDivision("A1P"),
                              {"地区2005年1", "地区2005年比较期1", "差值1"}));
  const std::string html = session.Render();
  EXPECT_EQ(RenderedRow(html, "四、营业利润合计"),
            (std::vector<std::string>{"2,500.00", "2,300.00", "8.70%", "2,500.00", "2,300.00",
                                      "8.70%"}));
  EXPECT_EQ(RenderedRow(html, "营业利润率"),
            (std::vector<std::string>{"25.00%", "23.00%", "2.00%"}));
}

// The period texts are made names once; each key must still be the key of
// its whole text, whatever the period's last bytes.
TEST(SegmentGroupKeysTest, EveryKeyIsTheKeyOfItsWholeText) {
  const struct {
    std::string period;
    std::string compare_period;
  } cases[] = {
      {"2023年", "2022年"},
      {"2023年", "2023年"},          // equal: the comparison key is marked
      {"2023:Q1 ", "２０２２"},      // characters no name keeps
      {"2023\xE5", "2022\xE5\xB9"},  // cut off inside a character
      {"", ""},
  };
  for (const auto& [period, compare_period] : cases) {
    const SegmentGroupKeys group_keys("地区", period, compare_period);
    std::vector<std::string> keys;
    for (int position : {1, 2, 10}) group_keys.Append(keys, position, "差值");
    std::vector<std::string> expected;
    for (const char* number : {"1", "2", "10"}) {
      const std::string analysis = ColumnKey("地区" + period + number);
      std::string comparison = ColumnKey("地区" + compare_period + number);
      if (comparison == analysis) comparison = ColumnKey("地区" + compare_period + "比较期" + number);
      expected.insert(expected.end(), {analysis, comparison, std::string("差值") + number});
    }
    EXPECT_EQ(keys, expected) << period << " / " << compare_period;
  }
}

}  // namespace
}  // namespace qvr
