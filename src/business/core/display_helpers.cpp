/*
 * Implements the shared display helpers. Each formatter first returns the missing mark when an
 * operand is Null or "-". Only then does it turn text operands into numbers through NumericValue
 * and compare, subtract or divide them as read before formatting by the pattern. ShareBase holds a
 * base already tested for missing and zero, so many parts divide by it without repeating that
 * work. FormatRatio builds a one-off ShareBase. The recordset helpers set a quoted class filter
 * and read number fields, with missing values turned into Null.
 */
#include "business/core/display_helpers.h"

#include "document/number_pattern.h"
#include "platform/exact_decimal.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "qvr/error.h"

namespace qvr {

Variant NumericValue(const Variant& value) {
  if (value.IsNull()) throw Error(ErrorKind::kInvalidUseOfNull, "Invalid use of Null");
  // A text such as "12.34%" becomes the number it shows, 0.1234; a number passes through
  // unchanged.
  if (value.IsString()) return Variant(ParseNumber(value.Text()));
  return value;
}

std::string FormatOrDash(const Variant& value, std::string_view pattern) {
  // A value the host already shows as missing keeps its mark, as Null does.
  if (IsMissing(value)) return kMissingMark;
  return FormatByPattern(value, pattern);
}

Variant NullToDash(const Variant& value) {
  if (value.IsNull()) return Variant(kMissingMark);
  return value;
}

std::string FormatDifference(const Variant& a, const Variant& b, std::string_view pattern) {
  if (IsMissing(a) || IsMissing(b)) return kMissingMark;
  return FormatByPattern(Variant(DifferenceAsRead(NumericValue(a), NumericValue(b))), pattern);
}

std::string FormatRatio(const Variant& a, const Variant& b, std::string_view pattern,
                        const BaseCell& cell) {
  if (IsMissing(a) || IsMissing(b)) return kMissingMark;
  // Going through a one-off ShareBase keeps the zero test and the exact division identical for
  // single ratios and for repeated shares.
  return ShareBase(b, cell).Format(a, pattern);
}

ShareBase::ShareBase(const Variant& base, const BaseCell& cell) {
  if (IsMissing(base)) return;
  const Variant divisor = NumericValue(base);
  // base_ stays empty for a missing or zero base, so Format then yields "-" for every part.
  if (!IsZeroBase(divisor, cell)) base_ = ExactDecimal::Of(divisor);
}

std::string ShareBase::Format(const Variant& part, std::string_view pattern) const {
  if (IsMissing(part) || !base_) return kMissingMark;
  return FormatByPattern(
      Variant(ExactDecimal::Quotient(ExactDecimal::Of(NumericValue(part)), *base_)), pattern);
}

std::string CompareWord(const Variant& a, const Variant& b) {
  if (IsMissing(a) || IsMissing(b)) return kMissingMark;
  const int order = CompareAsRead(NumericValue(a), NumericValue(b));
  if (order > 0) return "大于";
  if (order == 0) return "等于";
  return "小于";
}

std::string RatioVersusOne(const Variant& a, const Variant& b, const BaseCell& cell) {
  if (IsMissing(a) || IsMissing(b)) return kMissingMark;
  Variant dividend = NumericValue(a);
  Variant divisor = NumericValue(b);
  // Negative operands give "-" because comparing them as read would misstate the quotient: -2 / -4
  // is 0.5, yet -2 stands above -4.
  if (IsZeroBase(divisor, cell) || dividend < Variant(0) || divisor < Variant(0)) {
    return kMissingMark;
  }
  // With a positive divisor the quotient stands against 1 as the dividend
  // stands against the divisor, as read, so no division's noise decides.
  const int order = CompareAsRead(dividend, divisor);
  if (order > 0) return ">1";
  if (order == 0) return "=1";
  return "<1";
}

void SelectRecordClass(Recordset& rst, const std::string& field, const std::string& code) {
  rst.SetFilter(RecordClassFilter(field, code));
}

std::string RecordClassFilter(const std::string& field, const std::string& code) {
  return Concat({field, "=", FilterLiteral(code)});
}

Variant NumberField(const Recordset& rst, const std::string& field) {
  const Variant& value = rst.Field(field);
  // The mark "-" turns into Null before the number check, so it never raises a type mismatch.
  if (IsMissing(value)) return Variant::Null();
  RequireNumberValue(rst, field, value);
  return value;
}

Variant FieldOrNull(const Recordset& rst, const std::string& field) {
  // An empty selection gives Null without reading any field.
  if (rst.RecordCount() < 1) return Variant::Null();
  return NumberField(rst, field);
}

}  // namespace qvr
