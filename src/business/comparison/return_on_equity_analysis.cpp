// The return-on-equity section: the comparison frame over return on equity
// and its three factors, its narrative followed by the DuPont decomposition.

#include "business/comparison/comparison_frame.h"
#include "business/comparison/comparison_section.h"
#include "business/comparison/comparison_table.h"
#include "business/comparison/dupont_decomposition.h"
#include "business/core/method_boundary.h"
#include "qvr/report_business.h"

namespace qvr {

namespace {

// No closing full stop: the system's own text.
constexpr char kIntroduction[] =
    "从股东权益报酬率及影响其值的三要素销售净利润率、总资产周转率、权益乘数等方面分析公司的投资报酬状况";
// The closing sentence names the growth analysis: hosts have always shown it so.
constexpr char kTopicWord[] = "成长性";
constexpr char kLineBreak[] = "\r\n";

// The decomposition reads table 1 back, so the rows keep this order.
constexpr ComparisonMetric kReturnMetrics[] = {
    PercentageMetric("zrose", "股东权益报酬率"),
    PercentageMetric("znpm", "销售净利润率"),
    TimesMetric("ztat", "总资产周转率", "次"),
    TimesMetric("zfnlr", "权益乘数", "倍"),
};

DupontMetricCells MetricCells(const ComparisonTable& table, int row) {
  return {table.CellText(row, kTitleColumn), table.CellText(row, kCurrentValueColumn),
          table.CellText(row, kPreviousValueColumn)};
}

}  // namespace

bool CReportBusiness::AnalyseRose(const std::string& AnalyseID, Recordset& Rst,
                                  const std::string& Period, Recordset& RstToc,
                                  const std::string& PeriodToC,
                                  const std::string& AnalyseStandard,
                                  const std::string& CompareStandard,
                                  std::string& IndusStandard) {
  return RunMethod({"AnalyseRose", AnalyseID, {{"Rst", &Rst}, {"RstToc", &RstToc}}}, [&] {
    RefuseBlankPeriods(Rst, RstToc, AnalyseStandard, CompareStandard, kReturnMetrics, Period, PeriodToC);
    CutUserDefinedStandard(IndusStandard);
    const ComparisonSources sources(Rst, RstToc, AnalyseStandard, CompareStandard,
                                    IndusStandard);
    ComparisonSection section =
        CompareMetrics(sources, kReturnMetrics, Period, PeriodToC, SelfStand(), kTopicWord);
    const DupontCells cells = {MetricCells(section.period_table, 1),
                               MetricCells(section.period_table, 2),
                               MetricCells(section.period_table, 3),
                               MetricCells(section.period_table, 4)};
    section.narrative += kLineBreak;
    section.narrative += DescribeDupontDecomposition(cells, Period, PeriodToC);
    WriteComparisonSection(Cxml(), AnalyseID, kIntroduction, section);
    return true;
  });
}

}  // namespace qvr
