/*
 * Classifies net-profit-margin factors by words in their names, then derives each factor's arrow,
 * change and rank. IsCostItem flips the direction in both GetEffectArrow and SignedEffect, so an
 * arrow and a signed effect agree for the same factor. MakeFactorEffect keeps the change exactly
 * as its difference cell shows it.
 */
#include "business/comparison/factor_effects.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "business/core/display_helpers.h"
#include "platform/exact_decimal.h"
#include "platform/number_text.h"
#include "platform/text.h"

namespace qvr {

namespace {

bool ContainsAny(const std::string& text, std::initializer_list<const char*> words) {
  for (const char* word : words) {
    // A positive position means the word occurs anywhere in the name, for example "税" in "所得税",
    // which makes that item a cost item.
    if (InStr(text, word) > 0) return true;
  }
  return false;
}

}  // namespace

bool IsCostItem(const std::string& item_name) {
  return ContainsAny(item_name, {"少数", "损失", "支出", "税", "费用"});
}

bool IsNonOperatingItem(const std::string& item_name) {
  return ContainsAny(item_name, {"补贴收入", "投资收益", "营业外"});
}

std::string GetEffectArrow(const Variant& current, const Variant& previous,
                           const std::string& item_name) {
  if (IsMissing(current) || IsMissing(previous)) return kMissingMark;
  const int order = CompareAsRead(NumericValue(current), NumericValue(previous));
  const bool cost = IsCostItem(item_name);
  // A cost item that rose lowered the margin: order > 0 with cost gives "↓".
  if (order > 0) return cost ? "↓" : "↑";
  if (order == 0) return "→";
  return cost ? "↑" : "↓";
}

FactorEffect MakeFactorEffect(const Variant& current, const Variant& previous,
                              const std::string& item_name) {
  // Null change and 0 abs_change are returned as they are when the difference shows the missing
  // mark.
  FactorEffect effect{Variant::Null(), 0, item_name};
  const std::string difference = FormatDifference(current, previous, "#,###,#0.0000");
  if (difference == kMissingMark) return effect;
  // The formatted difference is parsed back instead of subtracting again, so the change carries
  // the four-decimal rounding the difference cell shows.
  const double change = ParseNumber(difference);
  effect.change = Variant(change);
  effect.abs_change = std::fabs(change);
  return effect;
}

double SignedEffect(const FactorEffect& effect) {
  const double change = effect.change.ToDouble();
  return IsCostItem(effect.item_name) ? -change : change;
}

void SortEffectsDescending(std::span<FactorEffect> effects) {
  // Written as i + 1 < size so that an empty span, whose unsigned size minus one would wrap, skips
  // the loop.
  for (std::size_t i = 0; i + 1 < effects.size(); ++i) {
    for (std::size_t j = i + 1; j < effects.size(); ++j) {
      // Strict less-than: the element at position i is replaced only by a strictly larger later
      // one, never by an equal one.
      if (effects[i].abs_change < effects[j].abs_change) std::swap(effects[i], effects[j]);
    }
  }
}

}  // namespace qvr
