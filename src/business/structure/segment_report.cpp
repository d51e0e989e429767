// The segment report: the figures of every regional or business segment in
// both periods, their totals, and which segments make up most of revenue
// and operating profit.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "business/core/display_helpers.h"
#include "business/core/method_boundary.h"
#include "business/core/statement_check_form.h"
#include "business/structure/segment_concentration.h"
#include "business/structure/segment_figures.h"
#include "business/structure/segment_rows.h"
#include "business/structure/structure_values.h"
#include "document/number_pattern.h"
#include "qvr/report_business.h"

namespace qvr {

namespace {

constexpr char kAmountPattern[] = "#,###0.00";
constexpr char kChangePattern[] = "#,###0.00%";
constexpr char kChangeKey[] = "变化百分比";

constexpr const char* kFigureTitles[kSegmentFigureCount] = {
    "一、营业收入",     "其中：对外营业收入", "分部间营业收入", "二、销售成本合计",
    "其中：对外销售成本", "分部间销售成本",     "对外营业毛利",   "分部间营业毛利",
    "三、期间费用合计", "四、营业利润合计",   "五、资产总额",   "六、负债总额"};

std::string Introduction(std::int16_t ywOrdq) {
  return ywOrdq == 0 ? "分析各地区分部的收入和利润构成" : "分析各业务分部的收入和利润构成";
}

// Appends the cells of one column group to every figure row. A comparison
// figure or total whose cell shows 0.00 gives no change rate.
void AppendGroup(std::vector<std::vector<std::string>>& rows, const Variant* analysis,
                 const Variant* comparison) {
  for (int k = 0; k < kSegmentFigureCount; ++k) {
    rows[k].push_back(FormatOrDash(analysis[k], kAmountPattern));
    rows[k].push_back(FormatOrDash(comparison[k], kAmountPattern));
    rows[k].push_back(
        FormatChangeRate(analysis[k], comparison[k], kChangePattern, BaseCell{kAmountPattern}));
  }
}

struct SegmentTable {
  std::vector<std::string> keys;
  std::vector<std::vector<std::string>> rows;
};

// Column groups in the order of the host's rows, then the totals.
SegmentTable BuildSegmentTable(const SegmentPeriods& segments, const SegmentGroupKeys& group_keys) {
  SegmentTable table{{"指标名称"}, {}};
  for (const char* title : kFigureTitles) table.rows.push_back({title});
  int position = 1;
  for (std::size_t i = 0; i < segments.analysis.size(); ++i, ++position) {
    group_keys.Append(table.keys, position, kChangeKey);
    AppendGroup(table.rows, segments.analysis[i].figures.data(),
                segments.comparison[i].figures.data());
  }
  table.keys.push_back("分析期合计");
  table.keys.push_back("比较期合计");
  table.keys.push_back(kChangeKey + std::to_string(position));
  std::array<Variant, kSegmentFigureCount> totals, compare_totals;
  for (int k = 0; k < kSegmentFigureCount; ++k) {
    totals[k] = segments.totals[k];
    compare_totals[k] = segments.compare_totals[k];
  }
  AppendGroup(table.rows, totals.data(), compare_totals.data());
  return table;
}

}  // namespace

bool CReportBusiness::AnalyseFb(const std::string& AnalyseID, Recordset& Rst,
                                const std::string& Period, Recordset& RstToc,
                                const std::string& PeriodToC, const std::string& AnalyseStandard,
                                const std::string& CompareStandard, std::int16_t ywOrdq) {
  return RunMethod({"AnalyseFb", AnalyseID, {{"Rst", &Rst}, {"RstToc", &RstToc}}}, [&] {
    std::string kind_word = SegmentKindWord(ywOrdq);
    SegmentPeriods segments;
    std::vector<SegmentFigures> unpaired;
    if (!ReadSegmentPairs(Rst, RstToc, AnalyseStandard, CompareStandard, ReadSegmentFigures,
                          MissingSegmentFigures, segments.analysis, segments.comparison,
                          &unpaired)) {
      ReturnFalseForNoRow(Rst);
    }
    segments.totals = SegmentTotals(segments.analysis);
    // A segment that only the comparison period reports (sold or merged) has
    // no column of its own, as the presentation sees only the analysis
    // period's rows, but it is part of that period's total.
    segments.compare_totals = SegmentTotals(unpaired, SegmentTotals(segments.comparison));
    // The table follows the host's order; the narrative then ranks.
    SegmentTable table =
        BuildSegmentTable(segments, SegmentGroupKeys(kind_word, Period, PeriodToC));
    std::string narrative = SegmentConcentrationNarrative(segments, Period, PeriodToC);

    CXml& builder = Cxml();
    WriteSectionTitle(builder, AnalyseID, "");
    WriteSectionIntroduction(builder, AnalyseID, Introduction(ywOrdq));
    WriteSectionTable(builder, AnalyseID, 1, std::move(table.keys), std::move(table.rows));
    WriteSectionNarrative(builder, AnalyseID, narrative);
    return true;
  });
}

}  // namespace qvr
