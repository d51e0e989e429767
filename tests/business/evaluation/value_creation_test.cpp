/*
 * Tests the value-creation section. EvaAssess reads the analysed and compared recordsets and
 * writes rows for section R2. EvaAssessXSL then lays out the comparison table, and Save followed
 * by SavedSection or Render reads the result back. The style builder is switched on only after the
 * analysis and before the presentation call.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qvr/report_business.h"
#include "support/fixtures.h"
#include "support/recordset_builder.h"
#include "support/report_session.h"

namespace qvr {
namespace {

using test_support::kNull;
using test_support::RecordsetBuilder;
using test_support::RowElement;
using test_support::TextElement;

TEST(EvaAssessTest, EndToEnd) {
  test_support::ReportSession session({{"T", "报告说明", "说明"}, {"R", "创值评价", "创值"}});
  // The "B " row, with its trailing blank, still supplies 企业创值. Of the two G rows, only the first
  // row's 0.0625 reaches the saved rows, as 6.25%; the 0.5 does not appear.
  Recordset analysed = RecordsetBuilder({"RecordClass", "zeva", "zShzbcbl"})
                           .Row({"B ", 1234567.891, kNull})
                           .Row({"G", kNull, 0.0625})
                           .Row({"G", kNull, 0.5})
                           .Build();
  Recordset compared = RecordsetBuilder({"RecordClass", "zeva", "zShzbcbl"})
                           .Row({"G", kNull, kNull})
                           .Build();
  EXPECT_TRUE(session.business().EvaAssess("R2", analysed, "2003年", compared, "上年", "b", "B"));
  // Each recordset keeps the filter last set on it, spelled exactly as the analysis wrote it.
  EXPECT_EQ(analysed.Filter(), "RecordClass='G'");
  EXPECT_EQ(compared.Filter(), "Recordclass='G'");
  session.UseStyleBuilder();
  EXPECT_TRUE(session.business().EvaAssessXSL("R2", "2003年", "上年", "b", "B"));
  session.Save();

  // Null compared values show as "-" in 值2.
  EXPECT_EQ(session.SavedSection("R2"),
            (std::vector<test_support::SectionElement>{
                TextElement("REPORTCONTENTTITLE", ""),
                TextElement("ONEOFREPORT", "从企业创值评价体系来分析公司的业绩状况。"),
                RowElement("R21", {{"指标名称", "企业创值"}, {"值1", "1,234,567.89"}, {"值2", "-"}}),
                RowElement("R21", {{"指标名称", "行业资本成本率"}, {"值1", "6.25%"}, {"值2", "-"}}),
                TextElement("THIRDOFREPORT", "")}));
  EXPECT_TRUE(test_support::ContainsInOrder(
      session.Render(), {"2003年与上年比较", "<TD></TD><TD>2003年(公司决算数)</TD><TD>上年(公司决算数)</TD>",
                         "<TD>企业创值</TD><TD>1,234,567.89</TD><TD>-</TD>"}));
}

TEST(EvaAssessXSLTest, SamePeriodMarkerIsExact) {
  // Only the lower-case "zxg" gets the 同期 wording, while "ZXG" is used as given, so the marker is
  // compared case-sensitively.
  for (const auto& [period_to_compare, title] :
       std::vector<std::pair<std::string, std::string>>{{"zxg", "2003年与同期zxg比较"},
                                                        {"ZXG", "2003年与ZXG比较"}}) {
    test_support::ReportSession session({{"T", "报告说明", "说明"}, {"R", "创值评价", "创值"}});
    session.UseStyleBuilder();
    EXPECT_TRUE(session.business().EvaAssessXSL("R2", "2003年", period_to_compare, "B", "B"));
    session.Save();
    EXPECT_NE(session.SavedDivision("R2").find(title), std::string::npos) << title;
  }
}

TEST(EvaAssessTest, MissingFieldTrappedAndNothingWritten) {
  test_support::ReportSession session({{"T", "报告说明", "说明"}, {"R", "创值评价", "创值"}});
  // Lacks the zeva field.
  Recordset without_zeva = RecordsetBuilder({"RecordClass", "zShzbcbl"}).Row({"B", 1}).Build();
  // A default-constructed recordset, refused just like the one without zeva.
  Recordset closed;
  EXPECT_FALSE(
      session.business().EvaAssess("R2", without_zeva, "2003年", without_zeva, "上年", "B", "B"));
  EXPECT_FALSE(session.business().EvaAssess("R2", closed, "2003年", closed, "上年", "B", "B"));
  session.Save();
  // Neither refused call leaves any element in R2.
  EXPECT_TRUE(session.SavedSection("R2").empty());
}

}  // namespace
}  // namespace qvr
