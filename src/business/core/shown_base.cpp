#include "business/core/shown_base.h"

#include "document/number_pattern.h"
#include "platform/exact_decimal.h"

namespace qvr {

namespace {

bool NoUsableBase(const Variant& value, const Variant& base, const std::string& base_pattern) {
  return IsMissing(value) || IsMissing(base) || ShowsAsZero(base, base_pattern);
}

}  // namespace

std::string FormatShareOfShownBase(const Variant& value, const Variant& base,
                                   const std::string& base_pattern, const std::string& pattern) {
  if (NoUsableBase(value, base, base_pattern)) return kMissingMark;
  return FormatByPattern(Variant(QuotientAsRead(value, base)), pattern);
}

std::string FormatChangeRateOfShownBase(const Variant& value, const Variant& base,
                                        const std::string& base_pattern,
                                        const std::string& pattern) {
  if (NoUsableBase(value, base, base_pattern)) return kMissingMark;
  const ExactDecimal read_base = ExactDecimal::Of(base);
  return FormatByPattern(
      Variant(ExactDecimal::Quotient(ExactDecimal::Of(value) - read_base, read_base.Abs())),
      pattern);
}

}  // namespace qvr
