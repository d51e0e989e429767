#ifndef QVR_BUSINESS_COMPARISON_FACTOR_EFFECTS_H_
#define QVR_BUSINESS_COMPARISON_FACTOR_EFFECTS_H_

#include <span>
#include <string>

#include "qvr/variant.h"

// The factors of the net profit margin: which way each one moved the margin
// and how they rank by the size of their change.
namespace qvr {

// Key and caption of the column of table 1 that shows a factor's arrow; the
// analysis and its presentation must spell it alike.
inline constexpr char kMarginEffectColumn[] = "对销售净利润率的影响";

// One factor of the margin, as the narrative ranks it.
struct FactorEffect {
  // Analysis-period ratio less comparison-period ratio, rounded to four
  // decimals as the difference shows; Null when either ratio is missing.
  Variant change;
  // |change|, and 0 for a missing change, so that it ranks with the
  // factors that did not move.
  double abs_change = 0;
  std::string item_name;
};

// A factor whose rise lowers the margin: an expense, a loss, a tax or the
// minority interest. "损益" is no "损失", so the profit-and-loss adjustment
// and the margin after non-recurring items are not cost items.
bool IsCostItem(const std::string& item_name);

// Investment income, subsidies and non-operating income and expense.
bool IsNonOperatingItem(const std::string& item_name);

// The arrow of a factor's effect on the margin: "↑" raised, "→" unchanged,
// "↓" lowered, reversed for a cost item; "-" when either value is missing.
std::string GetEffectArrow(const Variant& current, const Variant& previous,
                           const std::string& item_name);

// The record of a factor from its two ratios.
FactorEffect MakeFactorEffect(const Variant& current, const Variant& previous,
                              const std::string& item_name);

// The change as it moved the margin: a cost item's change with its sign
// turned. Only for a factor whose change is present.
double SignedEffect(const FactorEffect& effect);

// Largest abs_change first, by exchanges on a strict comparison only. The
// order it leaves equal keys in is part of the report, so it is written as
// this exchange sort and no other.
void SortEffectsDescending(std::span<FactorEffect> effects);

}  // namespace qvr

#endif  // QVR_BUSINESS_COMPARISON_FACTOR_EFFECTS_H_
