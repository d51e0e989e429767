#ifndef QVR_BUSINESS_EVALUATION_STANDARD_TIER_H_
#define QVR_BUSINESS_EVALUATION_STANDARD_TIER_H_

#include "qvr/variant.h"

namespace qvr {

// A tier class number that names no industry standard row ("C255" is never
// stored), so a lookup with it finds nothing.
inline constexpr int kNoTierClass = 255;

// Where an indicator's tier coefficient places the company among the
// industry's five standard tiers. Tier numbers count from the worst tier (1)
// to the best (5); tier class numbers name the industry row "C" & n, "C1"
// the best. Texts and tier numbers are Null where there is no such tier.
struct StandardTier {
  Variant tier_number;
  Variant upper_tier_number;
  Variant coefficient_text;
  Variant upper_coefficient_text;
  int tier_class = 0;
  int upper_tier_class = 0;
};

// Resolves a tier coefficient (0, 0.2, 0.4, 0.6, 0.8 or 1, or Null) into
// `tier`. Any other value writes nothing, so `tier` keeps what the caller
// started it with. A text that does not read as a number raises.
void ResolveStandardTier(const Variant& coefficient, StandardTier& tier);

}  // namespace qvr

#endif  // QVR_BUSINESS_EVALUATION_STANDARD_TIER_H_
