// The net-profit-margin section: the margin and its thirteen factors set
// against the comparison period (with the arrow of each factor's effect) and
// against the standard, the metric narrative of the margin and the gross
// margin, then the ranked effects of the factors.

#include <vector>

#include "business/comparison/comparison_frame.h"
#include "business/comparison/comparison_section.h"
#include "business/comparison/comparison_table.h"
#include "business/comparison/factor_effects.h"
#include "business/comparison/factor_narrative.h"
#include "business/comparison/metric_narrative.h"
#include "business/core/display_helpers.h"
#include "business/core/method_boundary.h"
#include "qvr/collection.h"
#include "qvr/report_business.h"

namespace qvr {

namespace {

constexpr char kIntroduction[] =
    "从销售净利润率及影响其值的因素(毛利率、主营业务税金及附加率、其他业务利润对主营业务收入的比率、"
    "营业费用率、管理费用(含存货跌价损失)率、财务费用率、投资收益对主营业务收入的比率、"
    "补贴收入对主营业务收入的比率、营业外收入对主营业务收入的比率、营业外支出对主营业务收入的比率、"
    "所得税对主营业务收入的比率、净损益调整对主营业务收入的比率、少数股东损益对主营业务收入的比率)；"
    "扣除非经常性损益后的净利润与主营业务收入的比率等方面分析。";
// The closing sentence names the DuPont analysis: hosts have always shown it so.
constexpr char kTopicWord[] = "杜邦盈利能力";
constexpr char kValuePattern[] = "#,###,#0.00%";
constexpr char kMultiplePattern[] = "#,###,#0.##";

enum class RowKind {
  kHeader,           // a part title, no values
  kMargin,           // the net profit margin: no arrow of its own
  kFactor,           // a factor of the margin: an arrow and an effect record
  kRecurringMargin,  // the margin after non-recurring items: an arrow only
};

enum class ValueRule {
  kPlain,
  // Inventory write-down losses belong to the administrative expenses.
  kWithInventoryLoss,
  // An adjustment the company did not fill in is no adjustment.
  kNullAsZero,
};

struct MarginRow {
  RowKind kind;
  const char* title;
  const char* field = nullptr;
  ValueRule rule = ValueRule::kPlain;
};

constexpr char kInventoryLossField[] = "zPFLOINVR";
// Rows of the tables and metrics of the narrative alike.
constexpr char kMarginTitle[] = "销售净利润率";
constexpr char kGrossMarginTitle[] = "毛利率";

// The narrative reads rows 2 and 17 of table 1 back, so the rows keep this
// order.
const MarginRow kMarginRows[] = {
    {RowKind::kHeader, "一、"},
    {RowKind::kMargin, kMarginTitle, "znpm"},
    {RowKind::kFactor, kGrossMarginTitle, "zGPM"},
    {RowKind::kFactor, "主营业务税金及附加率", "zSTNADDR"},
    {RowKind::kFactor, "其他业务利润对主营业务收入的比率", "zPFOOAR"},
    {RowKind::kFactor, "营业费用率", "zsellexr"},
    {RowKind::kFactor, "管理费用(含存货跌价损失)率", "zADEXR", ValueRule::kWithInventoryLoss},
    {RowKind::kFactor, "财务费用率", "zFNEXR"},
    {RowKind::kFactor, "投资收益对主营业务收入的比率", "zINVINR"},
    {RowKind::kFactor, "补贴收入对主营业务收入的比率", "zSUBREVR"},
    {RowKind::kFactor, "营业外收入对主营业务收入的比率", "zNNOPAR"},
    {RowKind::kFactor, "营业外支出对主营业务收入的比率", "zNNOPEXR"},
    {RowKind::kFactor, "所得税对主营业务收入的比率", "zINTXR"},
    {RowKind::kFactor, "净损益调整对主营业务收入的比率", "zDADJUSTR", ValueRule::kNullAsZero},
    {RowKind::kFactor, "少数股东损益对主营业务收入的比率", "zMININTTR"},
    {RowKind::kHeader, "二、"},
    {RowKind::kRecurringMargin, "扣除非经常损益后的净利润对主营业务收入的比率", "zNPADNOIR"},
};
constexpr int kMarginRow = 2;
constexpr int kRecurringMarginRow = 17;

// The metrics whose change and standard the narrative tells before the
// factors' effects.
constexpr ComparisonMetric kNarrativeMetrics[] = {
    PercentageMetric("znpm", kMarginTitle),
    PercentageMetric("zGPM", kGrossMarginTitle),
};

// The row's value in the first row of the source's record class; Null when
// the class has no row.
Variant ReadRowValue(const ComparisonSources& sources, ValueSource source, const MarginRow& row) {
  Recordset& rst = sources.Select(source);
  if (rst.RecordCount() < 1) return Variant::Null();
  Variant value = NumberField(rst, row.field);
  switch (row.rule) {
    case ValueRule::kPlain:
      break;
    case ValueRule::kWithInventoryLoss: {
      const Variant loss = NumberField(rst, kInventoryLossField);
      if (!loss.IsNull()) value = value + loss;  // a Null expense stays Null
      break;
    }
    case ValueRule::kNullAsZero:
      if (value.IsNull()) value = Variant(0);
      break;
  }
  return value;
}

// A part title over empty cells, so that it spans the table's columns.
Collection HeaderCells(const char* title, int column_count) {
  Collection cells{title};
  for (int column = 2; column <= column_count; ++column) cells.Add("");
  return cells;
}

struct PeriodTable {
  ComparisonTable table;
  std::vector<FactorEffect> effects;
};

// Table 1, with the arrow of every factor's effect in a ninth column.
PeriodTable BuildMarginPeriodTable(const ComparisonSources& sources) {
  PeriodTable result;
  result.table.AddColumn(kMarginEffectColumn);
  const int column_count = result.table.keys().Count();
  for (const MarginRow& row : kMarginRows) {
    if (row.kind == RowKind::kHeader) {
      result.table.AddRow(HeaderCells(row.title, column_count));
      continue;
    }
    const Variant a = ReadRowValue(sources, ValueSource::kAnalysis, row);
    const Variant c = ReadRowValue(sources, ValueSource::kComparison, row);
    Collection cells = ComparisonCells(row.title, a, c, kValuePattern, kMultiplePattern);
    cells.Add(row.kind == RowKind::kMargin ? kMissingMark : GetEffectArrow(a, c, row.title));
    result.table.AddRow(std::move(cells));
    if (row.kind == RowKind::kFactor) result.effects.push_back(MakeFactorEffect(a, c, row.title));
  }
  return result;
}

// Table 2: the same rows against the standard, without arrows.
ComparisonTable BuildMarginStandardTable(const ComparisonSources& sources) {
  ComparisonTable table;
  const int column_count = table.keys().Count();
  for (const MarginRow& row : kMarginRows) {
    if (row.kind == RowKind::kHeader) {
      table.AddRow(HeaderCells(row.title, column_count));
      continue;
    }
    const Variant a = ReadRowValue(sources, ValueSource::kAnalysis, row);
    const Variant b = ReadRowValue(sources, ValueSource::kStandard, row);
    table.AddRow(ComparisonCells(row.title, a, b, kValuePattern, kMultiplePattern));
  }
  return table;
}

MarginCells ShownMargins(const ComparisonTable& table) {
  return {table.CellText(kMarginRow, kCurrentValueColumn),
          table.CellText(kMarginRow, kPreviousValueColumn),
          table.CellText(kRecurringMarginRow, kCurrentValueColumn),
          table.CellText(kRecurringMarginRow, kPreviousValueColumn)};
}

}  // namespace

bool CReportBusiness::AnalyseNpm(const std::string& AnalyseID, Recordset& Rst,
                                 const std::string& Period, Recordset& RstToc,
                                 const std::string& PeriodToC,
                                 const std::string& AnalyseStandard,
                                 const std::string& CompareStandard,
                                 std::string& IndusStandard) {
  return RunMethod({"AnalyseNpm", AnalyseID, {{"Rst", &Rst}, {"RstToc", &RstToc}}}, [&] {
    RefuseBlankPeriods(Rst, RstToc, AnalyseStandard, CompareStandard, kNarrativeMetrics, Period,
                       PeriodToC);
    CutUserDefinedStandard(IndusStandard);
    const ComparisonSources sources(Rst, RstToc, AnalyseStandard, CompareStandard,
                                    IndusStandard);
    PeriodTable period = BuildMarginPeriodTable(sources);
    ComparisonSection section{std::move(period.table), BuildMarginStandardTable(sources), ""};

    MetricNarrative narrative(sources, Period, PeriodToC, SelfStand());
    for (const ComparisonMetric& metric : kNarrativeMetrics) narrative.Tell(metric);
    narrative.CloseMissingList(kTopicWord);
    section.narrative = std::move(narrative.text());
    section.narrative += DescribeFactorEffects(std::move(period.effects),
                                               ShownMargins(section.period_table), Period);

    WriteComparisonSection(Cxml(), AnalyseID, kIntroduction, section);
    return true;
  });
}

}  // namespace qvr
