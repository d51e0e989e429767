// A host whose one table holds both periods (the actuals and the budget of a
// year, told apart by their record class) may pass it as both recordsets.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "business/structure/segment_fields.h"
#include "qvr/recordset.h"
#include "qvr/report_business.h"
#include "support/fixtures.h"
#include "support/recordset_builder.h"
#include "support/report_session.h"

namespace qvr {
namespace {

using test_support::DisplayEntry;
using test_support::RecordsetBuilder;
using test_support::ReportSession;

using Analyse = std::function<bool(CReportBusiness&, Recordset& rst, Recordset& rst_toc)>;

struct OneRecordsetCase {
  const char* method;
  DisplayEntry layout;
  std::string section_id;
  RecordsetBuilder rows;    // actuals of class B and budget of class A, interleaved
  Analyse analyse;          // B against A
  std::string last_filter;  // the comparison lookup of the last analysed row
};

// Expense items: a repeated name, an item only the budget has.
RecordsetBuilder ExpenseRows() {
  RecordsetBuilder rows({"RecordClass", "fyname", "fymx", "ntsl"});
  rows.Row({"B", "广告费", 120, 1000})
      .Row({"A", "广告费", 100, 800})
      .Row({"B", "运输费", 60, 1000})
      .Row({"A", "其他", 8, 800})
      .Row({"B", "其他", 10, 1000})
      .Row({"A", "运输费", 50, 800})
      .Row({"B", "其他", 5, 1000})
      .Row({"A", "咨询费", 30, 800});
  return rows;
}

// Segments with every figure; a region only the budget has.
RecordsetBuilder SegmentRows() {
  RecordsetBuilder rows(test_support::kSegmentFields);
  rows.Row({"B", "华东", 6000, 5000, 1000, 4000, 3500, 500, 800, 1200, 9000, 4000})
      .Row({"A", "华东", 5000, 4200, 800, 3500, 3000, 500, 700, 800, 8000, 3500})
      .Row({"B", "华南", 3000, 3000, 0, 2000, 2000, 0, 400, 600, 5000, 2000})
      .Row({"A", "华南", 2500, 2400, 100, 1800, 1750, 50, 300, 400, 4500, 1800})
      .Row({"A", "境外", 1000, 1000, 0, 900, 900, 0, 50, 50, 2000, 1000});
  return rows;
}

const DisplayEntry kExpenseLayout = {"R", "费用分析", "销售费用分析"};
const DisplayEntry kSegmentLayout = {"A", "分部分析", "业务分部报告的分析"};

class OneRecordsetTest : public ::testing::TestWithParam<OneRecordsetCase> {};

// The section is the one two copies of the recordset give. The copies keep
// their own filters; the one recordset keeps the last filter set, the
// comparison lookup of the last row.
TEST_P(OneRecordsetTest, GivesTheSectionOfTwoCopies) {
  const OneRecordsetCase& c = GetParam();
  ReportSession copies({c.layout});
  Recordset rst = c.rows.Build();
  Recordset rst_toc = c.rows.Build();
  ASSERT_TRUE(c.analyse(copies.business(), rst, rst_toc)) << c.method;
  EXPECT_EQ(rst.Filter(), "RecordClass='B '") << c.method;
  EXPECT_TRUE(rst.Eof()) << c.method;
  EXPECT_EQ(rst_toc.Filter(), c.last_filter) << c.method;

  ReportSession one({c.layout});
  Recordset both = c.rows.Build();
  ASSERT_TRUE(c.analyse(one.business(), both, both)) << c.method;
  EXPECT_EQ(both.Filter(), c.last_filter) << c.method;

  copies.Save();
  one.Save();
  ASSERT_FALSE(copies.SavedSection(c.section_id).empty()) << c.method;
  EXPECT_EQ(one.SavedSection(c.section_id), copies.SavedSection(c.section_id)) << c.method;
}

INSTANTIATE_TEST_SUITE_P(
    Methods, OneRecordsetTest,
    ::testing::Values(OneRecordsetCase{"AnalyseSale", kExpenseLayout, "R1", ExpenseRows(),
                                       [](CReportBusiness& b, Recordset& rst, Recordset& rst_toc) {
                                         return b.AnalyseSale("R1", rst, "2004年", rst_toc,
                                                              "2004年", "B", "A");
                                       },
                                       "FYNAME='其他' and RecordClass='A'"},
                      OneRecordsetCase{"AnalyseManager", kExpenseLayout, "R1", ExpenseRows(),
                                       [](CReportBusiness& b, Recordset& rst, Recordset& rst_toc) {
                                         return b.AnalyseManager("R1", rst, "2004年", rst_toc,
                                                                 "2004年", "B", "A");
                                       },
                                       "FYNAME='其他' and RecordClass='A'"},
                      OneRecordsetCase{"AnalyseFb", kSegmentLayout, "A1O", SegmentRows(),
                                       [](CReportBusiness& b, Recordset& rst, Recordset& rst_toc) {
                                         return b.AnalyseFb("A1O", rst, "2005年", rst_toc, "2005年",
                                                            "B", "A", 0);
                                       },
                                       "FbNAME='华南' and RecordClass='A'"},
                      OneRecordsetCase{"AnalyseFbRatio", kSegmentLayout, "A1P", SegmentRows(),
                                       [](CReportBusiness& b, Recordset& rst, Recordset& rst_toc) {
                                         return b.AnalyseFbRatio("A1P", rst, "2005年", rst_toc,
                                                                 "2005年", "B", "A", 1);
                                       },
                                       "FbNAME='华南' and RecordClass='A'"}),
    [](const auto& info) { return std::string(info.param.method); });

}  // namespace
}  // namespace qvr
