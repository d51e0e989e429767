#include "business/evaluation/grading.h"

#include "platform/exact_decimal.h"

namespace qvr {

namespace {

// A score reaches a threshold when it is at least the whole-number value; the
// unrounded score is compared so that 84.99 stays below 85, but as read, so
// that a score the host summed to 84.99999999999999 reaches 85.
bool Reaches(const Variant& score, std::int16_t threshold) {
  return CompareAsRead(score, Variant(static_cast<int>(threshold))) >= 0;
}

}  // namespace

std::string GradeScore(const Variant& score, std::int16_t excellent, std::int16_t good,
                       std::int16_t average, std::int16_t low) {
  if (score.IsNull()) return "-";
  return GradeByThresholds([&score](std::int16_t threshold) { return Reaches(score, threshold); },
                           excellent, good, average, low);
}

std::string GradeByThresholds(const std::function<bool(std::int16_t)>& reaches,
                              std::int16_t excellent, std::int16_t good, std::int16_t average,
                              std::int16_t low) {
  if (reaches(excellent)) return "优秀";
  // Each band lies between its own threshold and the one above it, so with
  // thresholds that do not descend a band may be empty and is skipped.
  if (reaches(good) && !reaches(excellent)) return "良好";
  if (reaches(average) && !reaches(good)) return "中等";
  if (reaches(low) && !reaches(average)) return "偏低";
  return "较差";
}

}  // namespace qvr
