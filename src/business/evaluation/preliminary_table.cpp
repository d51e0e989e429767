/*
 * Builds the preliminary table. Each aspect gets an aspect row with its full marks and score sums,
 * followed by one row per basic indicator. An indicator row holds the actual value, the tier
 * standards and coefficients, the weight and the scores. A total row comes last. The aspect rows
 * are copied aside as they are built, so that the total sums only their displayed score columns.
 * Every read goes through EvaluationLookups, which moves its selection with each lookup, so each
 * builder must select the "B" row again before reading scores.
 */
#include "business/core/display_helpers.h"
#include "business/evaluation/evaluation_tables.h"
#include "business/evaluation/indicator_catalogue.h"
#include "business/evaluation/score_sums.h"
#include "business/evaluation/standard_tier.h"

namespace qvr {

namespace {

constexpr char kScorePattern[] = "#,###,#0.00";
// Index of 基础分 in PreliminaryKeys. The total row sums this column and the two after it, 调整分 and
// 小计.
constexpr std::size_t kBasicScoreColumn = 7;

// The four tier cells of an indicator: both standard values and both
// coefficient texts. Each row resolves from a fresh state, so an unexpected
// coefficient shows nothing of the row before it.
std::vector<std::string> TierCells(EvaluationLookups& lookups, const Indicator& indicator) {
  // Without a "C" row none of the four cells can be found; four dashes keep the row at full
  // length.
  if (!lookups.SelectCompanyRow("C")) return {kMissingMark, kMissingMark, kMissingMark, kMissingMark};
  StandardTier tier;
  // ResolveStandardTier sets the tier classes and coefficient texts from the company's "C" value
  // of the stem.
  ResolveStandardTier(lookups.Value(indicator.stem), tier);
  const char* stem = indicator.stem;
  std::vector<std::string> cells;
  // IndustryStandardValue moves the selection to an industry tier row, so the company's "C" row is
  // no longer current.
  cells.push_back(lookups.IndustryStandardValue(tier.tier_class, stem, indicator.pattern));
  cells.push_back(lookups.IndustryStandardValue(tier.upper_tier_class, stem, indicator.pattern));
  cells.push_back(CatText(NullToDash(tier.coefficient_text)));
  cells.push_back(CatText(NullToDash(tier.upper_coefficient_text)));
  return cells;
}

std::vector<std::string> AspectRow(EvaluationLookups& lookups, const Aspect& aspect,
                                   std::int16_t full_marks) {
  // Seven cells: the title, five fillers and the full marks. The scores that follow then land in
  // columns 7 to 9.
  std::vector<std::string> row{aspect.table_title, kFiller,  kFiller,
                               kFiller,            kFiller,  kFiller,
                               std::to_string(full_marks)};
  // The scores come from the "B" row's fields, not from the indicator rows
  // below, which are built after this one.
  for (const char* suffix : {"b", "a"}) {
    // Without a "B" row that score column shows "-".
    if (!lookups.SelectCompanyRow("B")) {
      row.push_back(kMissingMark);
      continue;
    }
    // For the profit aspect, suffix "b" sums fields roseb and roa1b, and suffix "a" sums rosea and
    // roa1a.
    const std::string first = std::string(aspect.basic[0].stem) + suffix;
    const std::string second = std::string(aspect.basic[1].stem) + suffix;
    row.push_back(FormatSum(lookups.Value(first), lookups.Value(second), kScorePattern));
  }
  // Adds the two displayed cells at columns 7 and 8. IndicatorRow does the opposite and sums the
  // raw fields.
  row.push_back(SumDisplayedCells({row[7], row[8]}, kScorePattern));
  return row;
}

std::vector<std::string> IndicatorRow(EvaluationLookups& lookups, const Indicator& indicator) {
  const std::string stem = indicator.stem;
  std::vector<std::string> row{indicator.title};
  // CompanyFigure selects "B", and then TierCells moves the selection to "C" and to industry rows.
  // The score reads below therefore select "B" again.
  row.push_back(lookups.CompanyFigure(stem, indicator.pattern));
  for (std::string& cell : TierCells(lookups, indicator)) row.push_back(std::move(cell));
  row.push_back(lookups.IndicatorWeight(stem, IndicatorKind::kBasic));
  if (!lookups.SelectCompanyRow("B")) {
    row.insert(row.end(), {kMissingMark, kMissingMark, kMissingMark});
    return row;
  }
  // For stem "tat" these read fields tatb for the basic score and tata for the adjusting score.
  const Variant& basic = lookups.Value(stem + "b");
  const Variant& adjusting = lookups.Value(stem + "a");
  row.push_back(FormatOrDash(basic, kScorePattern));
  row.push_back(FormatOrDash(adjusting, kScorePattern));
  // From the fields, not the two cells: the subtotal of an indicator is not
  // rounded twice.
  row.push_back(FormatSum(adjusting, basic, kScorePattern));
  return row;
}

}  // namespace

std::vector<std::string> PreliminaryKeys() {
  return {"项目", "指标实际值", "本档行业标准值", "上档行业标准值", "本档标准系数",
          "上档标准系数", "权数", "基础分", "调整分", "小计"};
}

EvaluationTable BuildPreliminaryTable(EvaluationLookups& lookups, const FullMarks& full_marks) {
  EvaluationTable table{PreliminaryKeys(), {}};
  // Only aspect rows go into the total; summing every row would count each indicator's scores
  // twice, since the aspect row already sums them.
  std::vector<std::vector<std::string>> aspect_rows;
  for (std::size_t a = 0; a < kAspects.size(); ++a) {
    table.rows.push_back(AspectRow(lookups, kAspects[a], full_marks[a]));
    aspect_rows.push_back(table.rows.back());
    for (const Indicator& indicator : kAspects[a].basic) {
      table.rows.push_back(IndicatorRow(lookups, indicator));
    }
  }
  const std::int16_t total_marks =
      FullMarksTotal(full_marks[0], full_marks[1], full_marks[2], full_marks[3]);
  // Seven cells like an aspect row, so the three sums below land in columns 7 to 9.
  std::vector<std::string> total{kTotalTitle, kFiller, kFiller, kFiller, kFiller, kFiller,
                                 FormatOrDash(static_cast<int>(total_marks), "#,###,#0")};
  // Each sum works from the aspect rows' displayed texts in that column.
  for (std::size_t column = kBasicScoreColumn; column < kBasicScoreColumn + 3; ++column) {
    total.push_back(SumDisplayedColumn(aspect_rows, column, kScorePattern));
  }
  table.rows.push_back(std::move(total));
  return table;
}

}  // namespace qvr
