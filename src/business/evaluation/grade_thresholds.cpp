/*
 * Turns the host's evaluation parameter rows into four whole-number grade thresholds. It scales
 * them to an aspect's full marks and grades a score against them through GradeScore. A threshold
 * that no parameter row names stays 0.
 */
#include "business/evaluation/grade_thresholds.h"

#include "business/core/display_helpers.h"
#include "business/evaluation/grading.h"
#include "business/evaluation/score_sums.h"
#include "platform/text.h"

namespace qvr {

namespace {

// The caller has already trimmed and lowercased the name. An unknown name gives nullptr, and
// ReadGradeThresholds skips that row.
std::int16_t* ThresholdNamed(const std::string& name, GradeThresholds& thresholds) {
  if (name == "effassessa") return &thresholds.excellent;
  if (name == "effassessb") return &thresholds.good;
  if (name == "effassessc") return &thresholds.average;
  if (name == "effassessd") return &thresholds.low;
  return nullptr;
}

std::int16_t ScaledThreshold(std::int16_t full_marks, std::int16_t threshold) {
  // Full marks divided first, then multiplied: the rounding of halves
  // depends on it (25 / 100 × 50 = 12.5 gives 12).
  return ToInt16(Variant(full_marks / 100.0 * threshold));
}

}  // namespace

GradeThresholds ReadGradeThresholds(Recordset& parameters) {
  GradeThresholds thresholds;
  // With no rows all four thresholds stay 0, so any non-Null score of at least 0 grades 优秀.
  if (parameters.RecordCount() < 1) return thresholds;
  // Starts at the current row, not the first, and leaves the recordset at Eof.
  for (; !parameters.Eof(); parameters.MoveNext()) {
    const std::string name = LCase(Trim(CatText(parameters.Field("parm_name"))));
    std::int16_t* threshold = ThresholdNamed(name, thresholds);
    if (threshold == nullptr) continue;
    const Variant value = NumberField(parameters, "parm_val");
    *threshold = value.IsNull() ? 0 : ToInt16(value);
  }
  return thresholds;
}

GradeThresholds AspectThresholds(std::int16_t full_marks, const GradeThresholds& thresholds) {
  // With full marks 20 and thresholds 85, 70, 50 and 40, this gives 17, 14, 10 and 8.
  return {ScaledThreshold(full_marks, thresholds.excellent),
          ScaledThreshold(full_marks, thresholds.good),
          ScaledThreshold(full_marks, thresholds.average),
          ScaledThreshold(full_marks, thresholds.low)};
}

std::string Grade(const Variant& score, const GradeThresholds& thresholds) {
  return GradeScore(score, thresholds.excellent, thresholds.good, thresholds.average,
                    thresholds.low);
}

}  // namespace qvr
