#ifndef QVR_BUSINESS_COMPARISON_FACTOR_NARRATIVE_H_
#define QVR_BUSINESS_COMPARISON_FACTOR_NARRATIVE_H_

#include <string>
#include <vector>

#include "business/comparison/factor_effects.h"

// The second part of the net-profit-margin narrative: the factors that moved
// the margin most, the rest taken together, the non-operating factors that
// weighed heavily and the share of non-recurring business. It works on the
// margins as table 1 shows them.
namespace qvr {

// The margin and the margin after non-recurring items as table 1 shows
// them ("12.34%" or the missing mark), analysis period and comparison period.
struct MarginCells {
  std::string margin;
  std::string previous_margin;
  std::string recurring_margin;
  std::string previous_recurring_margin;
};

// The text to append to the narrative; "" when the analysis-period margin
// is missing. With Period the same-period marker (any case) the
// non-recurring sentence speaks of "本期".
std::string DescribeFactorEffects(std::vector<FactorEffect> effects, const MarginCells& margins,
                                  const std::string& Period);

}  // namespace qvr

#endif  // QVR_BUSINESS_COMPARISON_FACTOR_NARRATIVE_H_
