#include "business/comparison/factor_narrative.h"

#include "business/comparison/metric_narrative.h"
#include "business/core/display_helpers.h"
#include "business/core/sentence_helpers.h"
#include "document/number_pattern.h"
#include "platform/exact_decimal.h"
#include "platform/number_text.h"

namespace qvr {

namespace {

constexpr int kRankedFactors = 3;
// A factor or a share below this part of the whole is not worth a sentence.
constexpr double kWeightyShare = 0.2;
constexpr char kPointsPattern[] = "#,###,#0.00";

// Decided exactly, so that a part of exactly a fifth is weighty.
bool IsWeightyShare(const ExactDecimal& part, const ExactDecimal& whole) {
  return CompareQuotient(part, whole, ExactDecimal::Of(kWeightyShare)) >= 0;
}

// Factor changes are fractions of revenue, told in percentage points.
std::string Points(double fraction) { return FormatByPattern(fraction * 100, kPointsPattern); }

bool ShowsZero(const std::string& text) { return ParseNumber(text) == 0; }

bool HasNoChange(const FactorEffect& effect) {
  return effect.change.IsNull() || effect.change == Variant(0);
}

// The three largest effects, each with its own sentence, and their total.
std::string DescribeRankedFactors(const std::vector<FactorEffect>& effects) {
  std::string text;
  int examined = 0;
  double sum = 0;
  for (int k = 0; k < kRankedFactors && k < static_cast<int>(effects.size()); ++k) {
    const FactorEffect& effect = effects[k];
    if (HasNoChange(effect)) break;
    ++examined;
    const std::string points = Points(effect.abs_change);
    if (ShowsZero(points)) continue;
    const double signed_effect = SignedEffect(effect);
    text += effect.item_name + "对销售净利润率产生了" + points +
            (signed_effect > 0 ? "个百分点的提升作用。" : "个百分点的下拉影响。");
    sum += signed_effect;
  }
  const std::string total = Points(sum);
  if (examined >= 2 && !ShowsZero(total)) {
    text += "以上" + std::to_string(examined) + "个因素对销售净利润率变化的合计影响为" + total +
            "个百分点。";
  }
  return text;
}

// The factors after the first three, taken together.
std::string DescribeOtherFactors(const std::vector<FactorEffect>& effects) {
  double sum = 0;
  for (std::size_t k = kRankedFactors; k < effects.size(); ++k) {
    if (HasNoChange(effects[k])) break;
    sum += SignedEffect(effects[k]);
  }
  const std::string total = Points(sum);
  if (sum == 0 || ShowsZero(total)) return "";
  return "而构成净利润的其余项目相对于销售的比率变化对本期销售净利润率的影响为" + total +
         "个百分点。";
}

// Non-operating factors that make up a weighty part of all the change. Their
// share is the exact quotient of the changes as read, so a share of exactly
// half a hundredth of a percent is rounded up, not decided by binary noise.
std::string DescribeNonOperatingFactors(const std::vector<FactorEffect>& effects) {
  ExactDecimal total;
  for (const FactorEffect& effect : effects) total = total + ExactDecimal::Of(effect.abs_change);
  if (total.Sign() == 0) return "";
  ExactDecimal weighty;
  std::string names;
  for (const FactorEffect& effect : effects) {
    const ExactDecimal change = ExactDecimal::Of(effect.abs_change);
    if (IsWeightyShare(change, total) && IsNonOperatingItem(effect.item_name)) {
      weighty = weighty + change;
      AppendListItem(names, effect.item_name);
    }
  }
  if (names.empty()) return "";
  const double share = ExactDecimal::Quotient(weighty, total);
  if (ShowsZero(FormatByPattern(share, "#,###,#0.0000"))) return "";
  return names + "等非经营因素本期的变化对本期销售净利润率的变化产生了重大影响，合计影响程度达到" +
         FormatByPattern(share, "#,###,#0.00%") + "。";
}

// How much of the margin's change came from non-recurring business: the
// change of the non-recurring part against the change of the recurring
// margin, decided and told exactly on the margins as shown.
std::string DescribeNonRecurringBusiness(const MarginCells& margins, const std::string& Period) {
  for (const std::string* cell : {&margins.margin, &margins.previous_margin,
                                  &margins.recurring_margin, &margins.previous_recurring_margin}) {
    if (*cell == kMissingMark) return "";
  }
  const ExactDecimal margin = ExactDecimal::Of(ParseNumber(margins.margin));
  const ExactDecimal previous_margin = ExactDecimal::Of(ParseNumber(margins.previous_margin));
  const ExactDecimal recurring = ExactDecimal::Of(ParseNumber(margins.recurring_margin));
  const ExactDecimal previous_recurring =
      ExactDecimal::Of(ParseNumber(margins.previous_recurring_margin));
  const ExactDecimal recurring_change = (recurring - previous_recurring).Abs();
  const ExactDecimal non_recurring_change =
      ((margin - recurring) - (previous_margin - previous_recurring)).Abs();
  const ExactDecimal whole = non_recurring_change + recurring_change;
  if (whole.Sign() == 0 || !IsWeightyShare(non_recurring_change, whole)) return "";
  const double share = ExactDecimal::Quotient(non_recurring_change, whole);
  const std::string period = IsSamePeriod(Period) ? "本期" : Period;
  return "另外，非经常性业务对销售净利润率" + period + "的变化影响重大，影响程度达到" +
         FormatByPattern(share, "#0.00%") + "，但是，这一因素对利润的影响不能持续。";
}

}  // namespace

std::string DescribeFactorEffects(std::vector<FactorEffect> effects, const MarginCells& margins,
                                  const std::string& Period) {
  SortEffectsDescending(effects);
  if (margins.margin == kMissingMark) return "";
  std::string text;
  if (ParseNumber(margins.margin) <= 0) text += "该公司的盈利能力很差！";
  if (effects.empty() || effects.front().abs_change <= 0) {
    return text + "没有任何因素对销售净利润率产生影响。";
  }
  text += DescribeRankedFactors(effects);
  text += DescribeOtherFactors(effects);
  text += DescribeNonOperatingFactors(effects);
  text += DescribeNonRecurringBusiness(margins, Period);
  return text;
}

}  // namespace qvr
