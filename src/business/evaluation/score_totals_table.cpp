/*
 * Builds the score totals table, one block per aspect. Each block row pairs a basic indicator's
 * weight and score with a modifying indicator's combined coefficient. A subtotal row follows each
 * block, and a final total row covers all aspects. The subtotals add up the displayed cells of the
 * block's score and coefficient columns, so they add the rounded values shown. The total row adds
 * up the subtotal cells in the same way. The full marks come from the caller and are added with
 * 16-bit overflow checks.
 */
#include "business/core/display_helpers.h"
#include "business/evaluation/evaluation_tables.h"
#include "business/evaluation/indicator_catalogue.h"
#include "business/evaluation/score_sums.h"

namespace qvr {

namespace {

constexpr char kScorePattern[] = "#,###,#0.00";
constexpr char kCoefficientPattern[] = "#,###,#0.0000";
// The column positions are 0 for the aspect title, 1 for the basic title, 2 for the weight, 3 for
// the basic score, 4 for the modifying title, 5 for the coefficient and 6 for the modified score.
// Subtotal and total rows keep this layout so that SumDisplayedColumn can read them.
constexpr std::size_t kScoreColumn = 3;
constexpr std::size_t kCoefficientColumn = 5;

std::string BasicScore(EvaluationLookups& lookups, const std::string& stem) {
  // When the company row of class "B" cannot be selected, the score shows "-", and the subtotal
  // skips it.
  if (!lookups.SelectCompanyRow("B")) return kMissingMark;
  return FormatSum(lookups.Value(stem + "b"), lookups.Value(stem + "a"), kScorePattern);
}

}  // namespace

std::vector<std::string> ScoreTotalsKeys() {
  return {"评价内容", "基本指标", "基本指标权数", "基本指标得分", "修正指标", "综合修正系数", "修正后得分"};
}

EvaluationTable BuildScoreTotalsTable(EvaluationLookups& lookups, const FullMarks& full_marks) {
  EvaluationTable table{ScoreTotalsKeys(), {}};
  std::vector<std::vector<std::string>> subtotals;
  for (std::size_t a = 0; a < kAspects.size(); ++a) {
    const Aspect& aspect = kAspects[a];
    std::vector<std::vector<std::string>> block;
    // A block has one row per modifying indicator, and the basic indicators fill its first rows.
    // The slice of basic rows below relies on there being no more basic than modifying indicators.
    for (std::size_t k = 0; k < aspect.modifying.size(); ++k) {
      std::vector<std::string> row{k == 0 ? aspect.table_title : kFiller};
      if (k < aspect.basic.size()) {
        const Indicator& basic = aspect.basic[k];
        row.push_back(basic.title);
        row.push_back(lookups.IndicatorWeight(basic.stem, IndicatorKind::kBasic));
        row.push_back(BasicScore(lookups, basic.stem));
      } else {
        // Rows past the last basic indicator get three fillers, which keeps the coefficient at
        // column 5 in every row.
        row.insert(row.end(), {kFiller, kFiller, kFiller});
      }
      const Indicator& modifying = aspect.modifying[k];
      row.push_back(modifying.title);
      row.push_back(
          lookups.CompanyFigure(std::string(modifying.stem) + "_zhxs", kCoefficientPattern));
      row.push_back(kFiller);
      block.push_back(std::move(row));
    }
    // Only the block's first rows carry a basic indicator's score.
    const std::vector<std::vector<std::string>> basic_rows(block.begin(),
                                                           block.begin() + aspect.basic.size());
    std::vector<std::string> subtotal{"小计",
                                      kFiller,
                                      std::to_string(full_marks[a]),
                                      SumDisplayedColumn(basic_rows, kScoreColumn, kScorePattern),
                                      kFiller,
                                      SumDisplayedColumn(block, kCoefficientColumn, kCoefficientPattern),
                                      lookups.CompanyFigure(aspect.modified_score_field,
                                                            kScorePattern)};
    for (auto& row : block) table.rows.push_back(std::move(row));
    // The subtotal is copied into the table here and only then moved into subtotals. Reversing
    // these two lines would put an empty row into the table.
    table.rows.push_back(subtotal);
    subtotals.push_back(std::move(subtotal));
  }
  // Four large marks raise an overflow here instead of wrapping into a wrong total.
  const std::int16_t total_marks =
      FullMarksTotal(full_marks[0], full_marks[1], full_marks[2], full_marks[3]);
  table.rows.push_back({kTotalTitle, kFiller, std::to_string(total_marks),
                        SumDisplayedColumn(subtotals, kScoreColumn, kScorePattern), kFiller,
                        SumDisplayedColumn(subtotals, kCoefficientColumn, kCoefficientPattern),
                        lookups.CompanyFigure("ATotal", kScorePattern)});
  return table;
}

}  // namespace qvr
