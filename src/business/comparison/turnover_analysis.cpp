// The total-asset-turnover section: the comparison frame over total asset
// turnover and its sub-turnovers, its narrative followed by the verdict on
// what moved the total.

#include "business/comparison/comparison_frame.h"
#include "business/comparison/comparison_section.h"
#include "business/comparison/turnover_contribution.h"
#include "business/core/method_boundary.h"
#include "qvr/report_business.h"

namespace qvr {

namespace {

constexpr char kIntroduction[] =
    "从总资产周转率及其各子周转率（流动资产周转率、固定资产周转率、其他长期资产周转率），"
    "流动资产周转率的子周转率（应收帐款周转率、存货周转率、应付帐款周转率）分析公司的资产管理效率。";
constexpr char kTopicWord[] = "资产管理效率";
constexpr char kLineBreak[] = "\r\n";

// Turnovers are held in times and shown, told and compared with four
// decimals.
constexpr ComparisonMetric TurnoverMetric(std::string_view field, std::string_view title) {
  return {field, title, "#,###,#0.0000", "#,###,#0.##", 1, "#,###,#0.0000", "次",
          "#,###,#0.0000", "次"};
}

// The verdict reads rows 1 to 4 of table 1 back, so the rows keep this order.
constexpr ComparisonMetric kTurnoverMetrics[] = {
    TurnoverMetric("zTAT", "总资产周转率"),
    TurnoverMetric("zcat", "流动资产周转率"),
    TurnoverMetric("zFXASTRN", "固定资产周转率"),
    TurnoverMetric("zOLTATNOV", "其他长期资产周转率"),
    TurnoverMetric("zart", "应收帐款周转率"),
    TurnoverMetric("zINVTRN", "存货周转率"),
    TurnoverMetric("zAPTNOV", "应付帐款周转率"),
};

}  // namespace

bool CReportBusiness::AnalyseTat(const std::string& AnalyseID, Recordset& Rst,
                                 const std::string& Period, Recordset& RstToc,
                                 const std::string& PeriodToC,
                                 const std::string& AnalyseStandard,
                                 const std::string& CompareStandard,
                                 std::string& IndusStandard) {
  return RunMethod({"AnalyseTat", AnalyseID, {{"Rst", &Rst}, {"RstToc", &RstToc}}}, [&] {
    RefuseBlankPeriods(Rst, RstToc, AnalyseStandard, CompareStandard, kTurnoverMetrics, Period, PeriodToC);
    CutUserDefinedStandard(IndusStandard);
    const ComparisonSources sources(Rst, RstToc, AnalyseStandard, CompareStandard,
                                    IndusStandard);
    ComparisonSection section =
        CompareMetrics(sources, kTurnoverMetrics, Period, PeriodToC, SelfStand(), kTopicWord);
    section.narrative += kLineBreak;
    section.narrative += DescribeTurnoverContributions(section.period_table, Period, PeriodToC);
    WriteComparisonSection(Cxml(), AnalyseID, kIntroduction, section);
    return true;
  });
}

}  // namespace qvr
