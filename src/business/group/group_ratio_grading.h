#ifndef QVR_BUSINESS_GROUP_GROUP_RATIO_GRADING_H_
#define QVR_BUSINESS_GROUP_GROUP_RATIO_GRADING_H_

#include <cstdint>
#include <functional>
#include <string>

#include "business/evaluation/grade_thresholds.h"
#include "qvr/recordset.h"
#include "qvr/variant.h"

// How the group ratio distribution turns numbers into grade words and finds
// the standard value of a tier. None of these traps errors.
namespace qvr {

// The grade words, best first, one per standard tier.
inline constexpr const char* kGradeWords[5] = {"优秀", "良好", "中等", "偏低", "较差"};

// The five standard values of a ratio, tier C1 (best) to C5 (worst).
struct TierValues {
  double c1 = 0, c2 = 0, c3 = 0, c4 = 0, c5 = 0;
};

// How a graded value stands against a tier or threshold value: the sign of
// value − tier (1 above, 0 equal, -1 below).
using AgainstTier = std::function<int(double tier)>;

// A value graded against tiers that descend from C1: "优秀" at or above C1,
// "良好" at or above C2, "中等" at or above C3, "偏低" at or above C4,
// "较差" below. C5 decides nothing.
std::string GradeHigherBetter(const AgainstTier& against, const TierValues& tiers);
// The mirror image for tiers that ascend from C1 (lower is better).
std::string GradeLowerBetter(const AgainstTier& against, const TierValues& tiers);
// The same for a value as read (15 significant digits); "-" for Null.
std::string GradeHigherBetter(const Variant& value, const TierValues& tiers);
std::string GradeLowerBetter(const Variant& value, const TierValues& tiers);

// The grade word of a tier coefficient: 1 "优秀", 0.8 "良好", 0.6 "中等",
// 0.4 "偏低", 0.2 and 0 "较差", "-" for Null and "" for any other value.
std::string GradeWordOfScore(const Variant& coefficient);
// The tier number of a coefficient: 1 to 5, 254 for Null, 0 for a value
// that names no tier.
std::int16_t GradeClassOfScore(const Variant& coefficient);

// The standard value of `field` for the tier that `coefficient` names in the
// industry `industry_code` (trimmed), the middle tier C3 for a Null
// coefficient; Null when no such row exists or its value is missing. Leaves
// `standards` filtered to that tier and industry.
Variant LookupStandardByScore(Recordset& standards, const Variant& coefficient,
                              const std::string& industry_code, const std::string& field);

// The grade percentages of the evaluation parameters (the share of an
// aspect's full marks, in whole percent, a score needs for each grade), read
// from every row under the filter the host left, whatever row is current.
// Leaves the recordset past its last row.
GradeThresholds ReadGradePercentages(Recordset& parameters);

// The grade word of an aspect score: its thresholds are the full marks
// `weight` / 100 × each percentage, rounded half to even.
std::string GradeAspectScore(const Variant& score, std::int16_t weight,
                             const GradeThresholds& percentages);
// The same for a score that `against` compares with each threshold.
std::string GradeAspectScore(const AgainstTier& against, std::int16_t weight,
                             const GradeThresholds& percentages);

}  // namespace qvr

#endif  // QVR_BUSINESS_GROUP_GROUP_RATIO_GRADING_H_
