/*
 * Divides only by a base whose cell does not show zero, building shares and change rates on it.
 * Otherwise it returns the missing mark.
 */
#include "business/core/shown_base.h"

#include "business/core/display_helpers.h"
#include "document/number_pattern.h"
#include "platform/exact_decimal.h"

namespace qvr {

Variant BaseAsShown(const Variant& base, const std::string& cell_pattern) {
  if (ShowsAsZero(base, cell_pattern)) return Variant(kMissingMark);
  return base;
}

std::string FormatShareOfShownBase(const Variant& value, const Variant& base,
                                   const std::string& cell_pattern, const std::string& pattern) {
  // Either operand missing gives the mark before the base is tested.
  if (IsMissing(value) || IsMissing(base)) return kMissingMark;
  return FormatRatio(value, BaseAsShown(base, cell_pattern), pattern);
}

std::string FormatChangeRateOfShownBase(const Variant& value, const Variant& base,
                                        const std::string& cell_pattern,
                                        const std::string& pattern) {
  // Base -200 with value -150 gives (-150 + 200) ÷ 200 = 0.25, a rise of 25%.
  if (IsMissing(value) || IsMissing(base) || ShowsAsZero(base, cell_pattern)) return kMissingMark;
  const ExactDecimal read_base = ExactDecimal::Of(base);
  return FormatByPattern(
      Variant(ExactDecimal::Quotient(ExactDecimal::Of(value) - read_base, read_base.Abs())),
      pattern);
}

}  // namespace qvr
