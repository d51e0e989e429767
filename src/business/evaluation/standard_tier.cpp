#include "business/evaluation/standard_tier.h"

#include <array>

#include "platform/exact_decimal.h"

namespace qvr {

namespace {

struct TierRule {
  double coefficient;
  int tier_number;
  const char* coefficient_text;
  const char* upper_coefficient_text;  // null: there is no better tier
  int tier_class;
  int upper_tier_class;
};

// Coefficient 0 lies below the worst standard tier: it has no standard row
// of its own and "C5" above it; 0 and 0.2 share tier number 1.
constexpr std::array<TierRule, 6> kTierRules = {{
    {0.0, 1, "0.0", "0.2", kNoTierClass, 5},
    {0.2, 1, "0.2", "0.4", 5, 4},
    {0.4, 2, "0.4", "0.6", 4, 3},
    {0.6, 3, "0.6", "0.8", 3, 2},
    {0.8, 4, "0.8", "1.0", 2, 1},
    {1.0, 5, "1.0", nullptr, 1, kNoTierClass},
}};

}  // namespace

void ResolveStandardTier(const Variant& coefficient, StandardTier& tier) {
  if (coefficient.IsNull()) {
    tier = StandardTier{Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(),
                        kNoTierClass, kNoTierClass};
    return;
  }
  // Matched as read: a coefficient the host computed (0.6000000000000001)
  // is its tier's; one that differs in its 15 digits resolves to nothing.
  for (const TierRule& rule : kTierRules) {
    if (CompareAsRead(coefficient, Variant(rule.coefficient)) != 0) continue;
    const bool has_upper = rule.upper_coefficient_text != nullptr;
    tier.tier_number = rule.tier_number;
    tier.upper_tier_number = has_upper ? Variant(rule.tier_number + 1) : Variant::Null();
    tier.coefficient_text = rule.coefficient_text;
    tier.upper_coefficient_text =
        has_upper ? Variant(rule.upper_coefficient_text) : Variant::Null();
    tier.tier_class = rule.tier_class;
    tier.upper_tier_class = rule.upper_tier_class;
    return;
  }
}

}  // namespace qvr
