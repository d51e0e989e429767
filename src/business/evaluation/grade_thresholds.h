#ifndef QVR_BUSINESS_EVALUATION_GRADE_THRESHOLDS_H_
#define QVR_BUSINESS_EVALUATION_GRADE_THRESHOLDS_H_

#include <cstdint>
#include <string>

#include "qvr/recordset.h"
#include "qvr/variant.h"

namespace qvr {

// The four thresholds of "优秀", "良好", "中等" and "偏低", best first.
struct GradeThresholds {
  std::int16_t excellent = 0;
  std::int16_t good = 0;
  std::int16_t average = 0;
  std::int16_t low = 0;
};

// Reads the thresholds from the evaluation parameters, from the current row
// to the end, where the recordset is left: rows named "effassessa" to
// "effassessd" (trimmed, any case) set them; the later of two rows counts; a
// Null value sets 0; a fraction rounds half to even. Others are passed over.
GradeThresholds ReadGradeThresholds(Recordset& parameters);

// An aspect's thresholds: full marks / 100 × each threshold, rounded half to
// even. Raises an overflow outside the 16-bit range.
GradeThresholds AspectThresholds(std::int16_t full_marks, const GradeThresholds& thresholds);

// GradeScore against `thresholds`.
std::string Grade(const Variant& score, const GradeThresholds& thresholds);

}  // namespace qvr

#endif  // QVR_BUSINESS_EVALUATION_GRADE_THRESHOLDS_H_
