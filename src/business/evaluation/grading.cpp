#include "business/evaluation/grading.h"

namespace qvr {

namespace {

// A score reaches a threshold when it is at least the whole-number value; the
// unrounded score is compared so that 84.99 stays below 85.
bool Reaches(const Variant& score, std::int16_t threshold) {
  return score >= Variant(static_cast<int>(threshold));
}

}  // namespace

std::string GradeScore(const Variant& score, std::int16_t excellent, std::int16_t good,
                       std::int16_t average, std::int16_t low) {
  if (score.IsNull()) return "-";
  if (Reaches(score, excellent)) return "优秀";
  // Each band lies between its own threshold and the one above it, so with
  // thresholds that do not descend a band may be empty and is skipped.
  if (Reaches(score, good) && !Reaches(score, excellent)) return "良好";
  if (Reaches(score, average) && !Reaches(score, good)) return "中等";
  if (Reaches(score, low) && !Reaches(score, average)) return "偏低";
  return "较差";
}

}  // namespace qvr
