#include "business/core/display_helpers.h"
#include "business/evaluation/evaluation_tables.h"
#include "business/evaluation/indicator_catalogue.h"
#include "business/evaluation/score_sums.h"
#include "business/evaluation/standard_tier.h"
#include "platform/failure_reason.h"

namespace qvr {

namespace {

constexpr char kScorePattern[] = "#,###0.00";
constexpr char kCoefficientPattern[] = "#,###,#0.0000";

std::vector<std::string> AspectRow(EvaluationLookups& lookups, const Aspect& aspect,
                                   std::int16_t full_marks) {
  std::vector<std::string> row{aspect.table_title,         kFiller, kFiller, kFiller, kFiller,
                               std::to_string(full_marks), kFiller, kFiller};
  if (!lookups.SelectCompanyRow("B")) {
    row.insert(row.end(), {kMissingMark, kMissingMark});
    return row;
  }
  row.push_back(FormatOrDash(lookups.Value(aspect.basic_score_field), kScorePattern));
  row.push_back(FormatOrDash(lookups.Value(aspect.modified_score_field), kScorePattern));
  return row;
}

// Appends the cells of one modifying indicator to `row`. An error stops the
// row where it happened and is kept inside it, so an indicator the host's
// data cannot give leaves a short row instead of failing the whole section.
// Memory that runs out is no fault of the data: it fails the section.
void BuildModifierRow(std::vector<std::string>& row, EvaluationLookups& lookups,
                      const Indicator& indicator) {
  const std::string stem = indicator.stem;
  try {
    row.push_back(indicator.title);
    row.push_back(lookups.CompanyFigure(stem, indicator.pattern));
    // Without a "C" row, or for a coefficient that is no tier coefficient,
    // the tier number stays unset (shown as 0) and the classes name no row.
    StandardTier tier;
    if (lookups.SelectCompanyRow("C")) ResolveStandardTier(lookups.Value(stem), tier);
    row.push_back(lookups.IndustryStandardValue(tier.tier_class, stem, indicator.pattern));
    row.push_back(FormatOrDash(tier.tier_number, "#,###,#0"));
    row.push_back(lookups.IndustryStandardValue(tier.upper_tier_class, stem, indicator.pattern));
    row.push_back(lookups.IndicatorWeight(stem, IndicatorKind::kModifying));
    if (lookups.SelectCompanyRow("B")) {
      row.push_back(FormatOrDash(lookups.Value(stem + "_dxxs"), kCoefficientPattern));
      row.push_back(FormatOrDash(lookups.Value(stem + "_zhxs"), kCoefficientPattern));
    } else {
      row.insert(row.end(), {kMissingMark, kMissingMark});
    }
    row.insert(row.end(), {kFiller, kFiller});
  } catch (...) {
    RethrowIfOutOfMemory();
  }
}

std::string ModifiedScoreTotal(EvaluationLookups& lookups) {
  if (!lookups.SelectCompanyRow("B")) return kMissingMark;
  // A Null aspect score counts as 0 here, so four Null scores show 0.00.
  Variant sum = 0;
  for (const Aspect& aspect : kAspects) {
    const Variant& score = lookups.Value(aspect.modified_score_field);
    if (!score.IsNull()) sum = sum + score;
  }
  return FormatOrDash(sum, kScorePattern);
}

}  // namespace

std::vector<std::string> BasicKeys() {
  return {"项目",           "指标实际值",   "本档行业标准值", "本档档次",     "上档行业标准值",
          "单项修正指标权数", "单项修正系数", "综合修正系数",   "基本指标得分", "修正后分数"};
}

EvaluationTable BuildBasicTable(EvaluationLookups& lookups, const FullMarks& full_marks) {
  EvaluationTable table{BasicKeys(), {}};
  for (std::size_t a = 0; a < kAspects.size(); ++a) {
    table.rows.push_back(AspectRow(lookups, kAspects[a], full_marks[a]));
    for (const Indicator& indicator : kAspects[a].modifying) {
      std::vector<std::string> row;
      BuildModifierRow(row, lookups, indicator);
      table.rows.push_back(std::move(row));
    }
  }
  const std::int16_t total_marks =
      FullMarksTotal(full_marks[0], full_marks[1], full_marks[2], full_marks[3]);
  std::vector<std::string> total{kTotalTitle, kFiller, kFiller, kFiller, kFiller,
                                 FormatOrDash(static_cast<int>(total_marks), "#,###0"),
                                 kFiller,     kFiller, kFiller, ModifiedScoreTotal(lookups)};
  table.rows.push_back(std::move(total));
  return table;
}

}  // namespace qvr
