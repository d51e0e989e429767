// The solvency section: the comparison frame in its plain form.

#include "business/comparison/comparison_frame.h"
#include "business/comparison/comparison_section.h"
#include "business/core/method_boundary.h"
#include "qvr/report_business.h"

namespace qvr {

namespace {

// The introduction names the interest cover before the debt-to-asset ratio
// and calls the latter "资产负债率"; rows and sentences keep the metric list.
constexpr char kIntroduction[] =
    "从流动比率、速动比率、现金流动负债比率、已获利息倍数和资产负债率分析公司的偿债能力。";
constexpr char kTopicWord[] = "偿债能力";

// The four ratios are held as fractions, the interest cover in times.
constexpr ComparisonMetric kSolvencyMetrics[] = {
    PercentageMetric("zCURRTO", "流动比率"),
    PercentageMetric("zQKRTO2", "速动比率"),
    PercentageMetric("zCFRTCL", "现金流动负债比率"),
    PercentageMetric("zTDR", "资产负债比率"),
    TimesMetric("zTMIEN", "已获利息倍数", "倍"),
};

}  // namespace

bool CReportBusiness::AnalyseDebt(const std::string& AnalyseID, Recordset& Rst,
                                  const std::string& Period, Recordset& RstToc,
                                  const std::string& PeriodToC,
                                  const std::string& AnalyseStandard,
                                  const std::string& CompareStandard,
                                  std::string& IndusStandard) {
  return RunMethod({"AnalyseDebt", AnalyseID, {{"Rst", &Rst}, {"RstToc", &RstToc}}}, [&] {
    RefuseBlankPeriods(Rst, RstToc, AnalyseStandard, CompareStandard, kSolvencyMetrics, Period, PeriodToC);
    CutUserDefinedStandard(IndusStandard);
    const ComparisonSources sources(Rst, RstToc, AnalyseStandard, CompareStandard,
                                    IndusStandard);
    const ComparisonSection section =
        CompareMetrics(sources, kSolvencyMetrics, Period, PeriodToC, SelfStand(), kTopicWord);
    WriteComparisonSection(Cxml(), AnalyseID, kIntroduction, section);
    return true;
  });
}

}  // namespace qvr
