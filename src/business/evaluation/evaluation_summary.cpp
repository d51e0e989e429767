/*
 * Builds the summary table's rows from the host's total-score recordset. The total row reads field
 * "ATotal" and is graded against the thresholds as read. Each aspect row reads its own field in
 * aspect order and is graded against those thresholds scaled to the aspect's full marks.
 */
#include "business/evaluation/evaluation_summary.h"

#include <array>

#include "business/core/display_helpers.h"
#include "business/evaluation/indicator_catalogue.h"

namespace qvr {

namespace {

constexpr char kScorePattern[] = "#,###0.00";
// Indexed by aspect position, so the order must match kAspects and FullMarks.
constexpr std::array<const char*, 4> kAspectScoreFields = {"ATotala", "ATotalb", "ATotalc",
                                                           "ATotald"};

}  // namespace

std::vector<std::string> SummaryKeys() { return {"指标名称", "分值", "评价"}; }

std::vector<std::string> TotalScoreRow(const Recordset& total_score,
                                       const GradeThresholds& thresholds) {
  const Variant score = NumberField(total_score, "ATotal");
  return {"总分", FormatOrDash(score, kScorePattern), Grade(score, thresholds)};
}

std::vector<std::vector<std::string>> AspectScoreRows(const Recordset& total_score,
                                                      const GradeThresholds& thresholds,
                                                      const FullMarks& full_marks) {
  std::vector<std::vector<std::string>> rows;
  for (std::size_t a = 0; a < kAspects.size(); ++a) {
    const Variant score = NumberField(total_score, kAspectScoreFields[a]);
    // Full marks of 0 would scale every threshold to 0, and then any score of at least 0 would
    // grade 优秀, so such an aspect shows "-" instead.
    const std::string grade =
        full_marks[a] == 0 ? std::string(kMissingMark)
                           : Grade(score, AspectThresholds(full_marks[a], thresholds));
    rows.push_back({kAspects[a].summary_title, FormatOrDash(score, kScorePattern), grade});
  }
  return rows;
}

}  // namespace qvr
