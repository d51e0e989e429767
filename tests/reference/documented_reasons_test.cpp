// The reference quotes the reasons a host gets for some mistakes, so that it
// can recognise them on its diagnostics sink. Each quoted reason is held to
// the one the library gives for the example the reference describes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "qvr/cxml.h"
#include "qvr/recordset.h"
#include "qvr/report_business.h"
#include "support/captured_diagnostics.h"
#include "support/fixtures.h"
#include "support/loaded_builder.h"
#include "support/recordset_builder.h"
#include "support/report_session.h"
#include "support/text_table.h"

namespace qvr {
namespace {

using test_support::CapturedDiagnostics;
using test_support::LoadedBuilder;
using test_support::ReadFileBytes;
using test_support::RecordsetBuilder;
using test_support::ReportSession;
using test_support::TextTable;

// A document of the reference with every run of white space (a line break
// and the indentation after it, inside a wrapped quotation) made one blank.
std::string ReferenceText(const std::string& file) {
  const std::string text = ReadFileBytes((std::filesystem::path(QVR_DOCS_DIR) / file).string());
  std::string joined;
  for (const char c : text) {
    const bool space = c == ' ' || c == '\n';
    if (!(space && !joined.empty() && joined.back() == ' ')) joined += space ? ' ' : c;
  }
  return joined;
}

struct DocumentedReason {
  const char* file;
  // Makes the mistake the reference describes; its reasons go to the sink.
  std::function<void()> mistake;
};

// A date where the report form's figure of row rev in column PY stands.
void ReportFormFigureThatIsNoNumber() {
  LoadedBuilder data("<ANALYSEREPORT><HEAD/><REPORTCONTENT name=\"F1\"/></ANALYSEREPORT>");
  Recordset figures =
      RecordsetBuilder({"RecordClass", "code", "rev_PY"}).Row({"B", "u101", "2024-12-31"}).Build();
  data.builder().TableToXmlForReportForm(
      "REPORTCONTENT", "F1", "SECONDOFREPORT", "F1",
      TextTable(
          {{"", ""}, {"项目", "u101"}, {"", "上年"}, {"", "PY"}, {"", ""}, {"", "B"}, {"", ""}}),
      TextTable({{"", "rev"}, {"", "营业收入"}}), "", figures);
}

// A series captioned by the host ("实际数") over the series key b, row key
// CUR, in a recordset that holds only the metric's field.
void SeriesWithTheHostsOwnCaption() {
  LoadedBuilder data("<ANALYSEREPORT><HEAD/><REPORTCONTENT name=\"G3\"/></ANALYSEREPORT>");
  Recordset figures =
      RecordsetBuilder({"recordclass", "code", "zrose_CUR"}).Row({"b", "C01", 0.1246}).Build();
  data.builder().GraphDataToXml("REPORTCONTENT", "G3", "", "",
                                TextTable({{"C01", "zrose", "b"}, {"", "净资产收益率", "实际数"}}),
                                TextTable({{"", "CUR"}, {"", "2023年"}}), "B", figures, "", "");
}

// A group ratio section of one industry (I1) whose member M2 has its "b"
// and "C" rows but no score row.
void GroupMemberWithoutItsScoreRow() {
  ReportSession session({{"A", "集团分析", "集团比率分布"}});
  RecordsetBuilder tiers({"recordclass", "code", "class_name", "rose", "oppm3"});
  for (const char* tier : {"C1", "C2", "C3", "C4", "C5"})
    tiers.Row({tier, "I1", "制造业", 0.1, 0.1});
  Recordset rst_ratio = tiers.Build();
  Recordset rst_ratio_rank =
      RecordsetBuilder({"recordclass", "code", "stock_abbr", "industry_class", "rose", "oppm3"})
          .Row({"b", "M1", "甲", "I1", 0.1, 0.1})
          .Row({"C", "M1", "甲", "I1", 0.6, 0.6})
          .Row({"b", "M2", "乙", "I1", 0.1, 0.1})
          .Row({"C", "M2", "乙", "I1", 0.6, 0.6})
          .Build();
  Recordset rst_ef = RecordsetBuilder({"code", "total_a"}).Row({"M1", 20}).Build();
  Recordset no_group_tiers;
  Recordset rst_standard = RecordsetBuilder({"parm_name", "parm_val"}).Build();
  std::string is_have_error;
  session.business().AnalyseGroupRatio1("A1", rst_ratio, rst_ratio_rank, rst_ef, no_group_tiers, "",
                                        rst_standard, is_have_error, false, 25, 25, 25, 25, "", "");
}

// A group contribution section over industry standard rows `rst_ratio` and
// members of industry 01.
void GroupContribution(Recordset rst_ratio) {
  ReportSession session({{"G", "集团分析", "集团贡献"}});
  Recordset rst_is = RecordsetBuilder({"stock_abbr", "industry_class", "ntsl"})
                         .Row({"甲", "01", 1000000})
                         .Row({"乙", "01", 500000})
                         .Build();
  session.business().AnalyseGroupSale1("G1", rst_ratio, rst_is, "", "");
}

// Tier rows C1 to C5 for each of (code, name) `industries`, then `extra`
// rows of (record class, code).
Recordset IndustryRows(const std::vector<std::pair<const char*, const char*>>& industries,
                       const std::vector<std::pair<const char*, const char*>>& extra = {}) {
  RecordsetBuilder rows({"recordclass", "code", "class_name"});
  for (const auto& [code, name] : industries) {
    for (const char* tier : {"C1", "C2", "C3", "C4", "C5"}) rows.Row({tier, code, name});
  }
  for (const auto& [record_class, code] : extra) rows.Row({record_class, code, "商业"});
  return rows.Build();
}

TEST(DocumentedReasonsTest, TheReferenceQuotesTheReasonsGiven) {
  const std::vector<std::string> solvency = {"RecordClass", "zCURRTO", "zQKRTO2",
                                             "zCFRTCL",     "zTDR",    "zTMIEN"};
  const std::vector<std::string> expenses = {"RecordClass", "fyname", "fymx", "ntsl"};
  const DocumentedReason cases[] = {
      {"document-builder.md", SeriesWithTheHostsOwnCaption},
      {"document-builder.md", ReportFormFigureThatIsNoNumber},
      {"comparison-analyses.md",
       [&] {
         ReportSession session({{"R", "偿债能力", "偿债能力分析"}});
         Recordset rst = RecordsetBuilder(solvency).Row({"B", 1.5, 0.9, 0.2, 0.6, 3.2}).Build();
         Recordset rst_toc = RecordsetBuilder(solvency).Row({"B", 1.2, 0.9, 0.2, 0.5, 4}).Build();
         std::string standard = "G";
         session.business().AnalyseDebt("A2", rst, "2024年", rst_toc, "", "B", "B", standard);
       }},
      {"comparison-analyses.md",
       [&] {
         ReportSession session({{"R", "偿债能力", "偿债能力分析"}});
         session.UseStyleBuilder();
         session.business().AnalyseDebtXSL("A2", "2024年", "2023年", "B", "B", "IND");
       }},
      {"structure-analyses.md",
       [&] {
         ReportSession session({{"R", "费用分析", "销售费用分析"}});
         Recordset rst = RecordsetBuilder(expenses).Row({"B", "运输费", 400, 10000}).Build();
         Recordset rst_toc = RecordsetBuilder(expenses).Row({"B", "运输费", 200, 8000}).Build();
         session.business().AnalyseSale("A11", rst, "", rst_toc, "2023年", "B", "B");
       }},
      {"group-analyses.md", GroupMemberWithoutItsScoreRow},
      {"group-analyses.md",
       [] {
         GroupContribution(IndustryRows({{"01", "制造业"}, {"02", "商业"}, {"01", "工业"}}));
       }},
      {"group-analyses.md",
       [] {
         GroupContribution(IndustryRows({{"01", "制造业"}}, {{"C3", "02"}, {"C1", "02"}}));
       }},
  };
  for (const DocumentedReason& c : cases) {
    SCOPED_TRACE(c.file);
    CapturedDiagnostics diagnostics;
    c.mistake();
    ASSERT_EQ(diagnostics.messages().size(), 1u);
    EXPECT_NE(ReferenceText(c.file).find(diagnostics.messages()[0]), std::string::npos)
        << "docs/" << c.file << " does not quote: " << diagnostics.messages()[0];
  }
}

}  // namespace
}  // namespace qvr
