// The growth section: five amounts against the comparison period in table 1,
// ten growth rates against the standard in table 2, and a narrative that
// tells each amount's change followed by its two growth rates.

#include <cstddef>
#include <iterator>
#include <string_view>
#include <utility>

#include "business/comparison/comparison_frame.h"
#include "business/comparison/comparison_section.h"
#include "business/comparison/comparison_table.h"
#include "business/comparison/metric_narrative.h"
#include "business/core/method_boundary.h"
#include "qvr/report_business.h"

namespace qvr {

namespace {

constexpr char kIntroduction[] =
    "从销售收入、毛利润、净利润和加权平均每股收益、总资产增长率、资本增长率六个方面分析公司的成长性。";
constexpr char kTopicWord[] = "成长性";

// Every amount's change is told with two decimals in yuan, earnings per
// share included, although its table cells show four.
constexpr ComparisonMetric Amount(std::string_view field, std::string_view title,
                                  std::string_view value_pattern) {
  return {field, title, value_pattern, "#,###,#0.00", 1, "#,###,#0.00", "元", "", ""};
}

constexpr ComparisonMetric Rate(std::string_view field, std::string_view title) {
  return {field, title, "#,###,#0.00%", "#,###,#0.00", 1, "", "", "#,###,#0.00%", ""};
}

constexpr ComparisonMetric kAmounts[] = {
    Amount("Zntsl", "销售收入", "#,###,#0.00"),
    Amount("Zpfpoa", "毛利润", "#,###,#0.00"),
    Amount("Zinatx", "净利润", "#,###,#0.00"),
    Amount("zaeps", "加权平均每股收益", "#,###,#0.0000"),
    Amount("zTLASS", "资产总计", "#,###,#0.00"),
};

// Two rates per amount, in the order of the amounts.
constexpr ComparisonMetric kRates[] = {
    Rate("zsga1", "销售收入最近1个时期的增长率"),
    Rate("zsga3", "销售收入最近3个时期的增长率"),
    Rate("zgpga1", "毛利润最近1个时期的增长率"),
    Rate("zgpga3", "毛利润最近3个时期的增长率"),
    Rate("znetinga1", "净利润最近1个时期的增长率"),
    Rate("znetinga3", "净利润最近3个时期的增长率"),
    Rate("zwaepsga1", "加权平均每股收益最近1个时期的增长率"),
    Rate("zwaepsga3", "加权平均每股收益最近3个时期的增长率"),
    Rate("zTAGWA1", "最近一个期间的总资产增长率"),
    Rate("zEGA3", "最近三个期间的资本增长率"),
};

// The second rate follows the first rate's sentence on the same amount, so
// the narrative names it without the amount.
const char* const kSecondRateNames[] = {"最近3个时期的增长率", "最近3个时期的增长率",
                                        "最近3个时期的增长率", "最近3个时期的增长率",
                                        "最近三个期间的资本增长率"};

}  // namespace

bool CReportBusiness::AnalyseGrowth(const std::string& AnalyseID, Recordset& Rst,
                                    const std::string& Period, Recordset& RstToc,
                                    const std::string& PeriodToC,
                                    const std::string& AnalyseStandard,
                                    const std::string& CompareStandard,
                                    std::string& IndusStandard) {
  return RunMethod({"AnalyseGrowth", AnalyseID, {{"Rst", &Rst}, {"RstToc", &RstToc}}}, [&] {
    // The host clears its filters before the call, so the guard counts the
    // rows as handed over; a refused call leaves even the standard code alone.
    if (Rst.RecordCount() == 0) ReturnFalseForNoRow(Rst);
    if (RstToc.RecordCount() == 0) ReturnFalseForNoRow(RstToc);
    RefuseBlankPeriods(Rst, RstToc, AnalyseStandard, CompareStandard, kAmounts, Period, PeriodToC);
    CutUserDefinedStandard(IndusStandard);
    const ComparisonSources sources(Rst, RstToc, AnalyseStandard, CompareStandard,
                                    IndusStandard);
    ComparisonSection section{BuildPeriodTable(sources, kAmounts),
                              BuildStandardTable(sources, kRates), ""};

    MetricNarrative narrative(sources, Period, PeriodToC, SelfStand());
    for (std::size_t i = 0; i < std::size(kAmounts); ++i) {
      const bool missing = narrative.TellPeriodChange(kAmounts[i]);
      const ComparisonMetric& first_rate = kRates[2 * i];
      narrative.TellVersusStandard(first_rate, first_rate.title, missing);
      narrative.TellVersusStandard(kRates[2 * i + 1], kSecondRateNames[i], /*skip=*/true);
    }
    narrative.CloseMissingList(kTopicWord);
    section.narrative = std::move(narrative.text());

    WriteComparisonSection(Cxml(), AnalyseID, kIntroduction, section);
    return true;
  });
}

}  // namespace qvr
