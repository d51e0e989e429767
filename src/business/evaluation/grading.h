#ifndef QVR_BUSINESS_EVALUATION_GRADING_H_
#define QVR_BUSINESS_EVALUATION_GRADING_H_

#include <cstdint>
#include <functional>
#include <string>

#include "qvr/variant.h"

namespace qvr {

// The grade word of a score against four descending thresholds: "优秀",
// "良好", "中等", "偏低" or "较差"; "-" for a Null score. Traps nothing.
std::string GradeScore(const Variant& score, std::int16_t excellent, std::int16_t good,
                       std::int16_t average, std::int16_t low);

// The same bands for a value that `reaches` tells, threshold by threshold,
// whether it is at least that threshold.
std::string GradeByThresholds(const std::function<bool(std::int16_t)>& reaches,
                              std::int16_t excellent, std::int16_t good, std::int16_t average,
                              std::int16_t low);

}  // namespace qvr

#endif  // QVR_BUSINESS_EVALUATION_GRADING_H_
