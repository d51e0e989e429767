/*
 * Writes the value-creation section. EvaAssess reads the value creation figure from the analysis
 * and comparison recordsets under their chosen standards. It then reads the industry average's
 * cost-of-capital rate from both recordsets. From these it writes a two-row table along with the
 * section title, introduction and an empty narrative. EvaAssessXSL writes how that table is
 * presented: headers built from the two periods and a title comparing them. Both methods run their
 * work inside RunMethod under the method name and the section id.
 */
#include <utility>

#include "business/core/display_helpers.h"
#include "business/core/method_boundary.h"
#include "business/core/sentence_helpers.h"
#include "business/core/statement_check_form.h"
#include "platform/text.h"
#include "qvr/report_business.h"

namespace qvr {

namespace {

constexpr char kIntroduction[] = "从企业创值评价体系来分析公司的业绩状况。";
constexpr char kAmountPattern[] = "#,###,#0.00";
constexpr char kRatePattern[] = "#,###,#0.00%";
constexpr char kFinalAccountsCaption[] = "(公司决算数)";
// The industry average standard, which carries the cost-of-capital rate.
constexpr char kIndustryAverageClass[] = "G";

std::vector<std::string> ValueCreationKeys() { return {"指标名称", "值1", "值2"}; }

}  // namespace

bool CReportBusiness::EvaAssess(const std::string& AnalyseID, Recordset& Rst,
                                const std::string& /*Period*/, Recordset& RstToc,
                                const std::string& /*PeriodToC*/,
                                const std::string& AnalyseStandard,
                                const std::string& CompareStandard) {
  return RunMethod({"EvaAssess", AnalyseID, {{"Rst", &Rst}, {"RstToc", &RstToc}}}, [&] {
    // The record-class filters are spelled as hosts find them left on their
    // recordsets afterwards: "RecordClass" on the analysis figures,
    // "Recordclass" on the comparison figures.
    SelectRecordClassWithTrailingBlank(Rst, "RecordClass", AnalyseStandard);
    const Variant analysed_value = FieldOrNull(Rst, "zeva");
    SelectRecordClassWithTrailingBlank(RstToc, "Recordclass", CompareStandard);
    const Variant compared_value = FieldOrNull(RstToc, "zeva");
    // Each figure goes through FormatOrDash, so a Null figure shows as "-" in its column.
    const std::vector<std::string> value_row = {"企业创值",
                                                FormatOrDash(analysed_value, kAmountPattern),
                                                FormatOrDash(compared_value, kAmountPattern)};

    // This re-filters both recordsets to the industry average class. The zeva reads above must
    // come first, because they read the rows that the earlier standard filters made current.
    SelectRecordClass(Rst, "RecordClass", kIndustryAverageClass);
    const Variant analysed_rate = FieldOrNull(Rst, "zShzbcbl");
    SelectRecordClass(RstToc, "Recordclass", kIndustryAverageClass);
    const Variant compared_rate = FieldOrNull(RstToc, "zShzbcbl");
    const std::vector<std::string> rate_row = {"行业资本成本率",
                                               FormatOrDash(analysed_rate, kRatePattern),
                                               FormatOrDash(compared_rate, kRatePattern)};

    CXml& builder = Cxml();
    WriteSectionTitle(builder, AnalyseID, "");
    WriteSectionIntroduction(builder, AnalyseID, kIntroduction);
    // This table's keys come from ValueCreationKeys, the same keys EvaAssessXSL presents, so both
    // methods describe the same three columns.
    WriteSectionTable(builder, AnalyseID, 1, ValueCreationKeys(), {value_row, rate_row});
    WriteSectionNarrative(builder, AnalyseID, "");
    return true;
  });
}

bool CReportBusiness::EvaAssessXSL(const std::string& AnalyseID, const std::string& Period,
                                   const std::string& PeriodToC,
                                   const std::string& /*AnalyseStandard*/,
                                   const std::string& /*CompareStandard*/) {
  return RunMethod({"EvaAssessXSL", AnalyseID}, [&] {
    // Only an exact "zxg" is the same-period marker; it still stands in the
    // title after "与同期".
    const char* joining = PeriodToC == kSamePeriodMarker ? "与同期" : "与";
    // With Period P and PeriodToC Q, the title reads P与Q比较 and the headers are P(公司决算数) and
    // Q(公司决算数). The first header cell stays blank, above the indicator names.
    TablePresentation table{
        ValueCreationKeys(),
        {"", Concat({Period, kFinalAccountsCaption}), Concat({PeriodToC, kFinalAccountsCaption})},
        Concat({Period, joining, PeriodToC, "比较"})};
    PresentSectionTable(Cxml(), AnalyseID, std::move(table));
    return true;
  });
}

}  // namespace qvr
