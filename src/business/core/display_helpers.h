#ifndef QVR_BUSINESS_CORE_DISPLAY_HELPERS_H_
#define QVR_BUSINESS_CORE_DISPLAY_HELPERS_H_

#include <optional>
#include <string>
#include <string_view>

#include "document/number_pattern.h"
#include "platform/exact_decimal.h"
#include "platform/number_field.h"
#include "qvr/recordset.h"
#include "qvr/variant.h"

// Display helpers shared by every analysis: how a value, a difference, a
// ratio or a comparison shows in a table cell. "Missing" is Null or the
// missing mark "-". None traps errors: a value they cannot handle raises
// into the calling analysis, which then fails as a whole.
namespace qvr {

// "-" for a missing value (Null or "-"), else the value formatted.
std::string FormatOrDash(const Variant& value, std::string_view pattern);
// "-" for Null, else the value itself, unchanged in kind.
Variant NullToDash(const Variant& value);
// Differences and quotients are taken of the two values as read (their
// 15-digit decimal forms) by exact decimal arithmetic, then rounded by the
// pattern, so a figure shows the same digits in a table and in a sentence.
// A divisor is zero as IsZeroBase says: 0, or shown as zero in its cell, so
// no multiple is taken of a figure the reader sees as 0.00.

// "-" when a or b is missing, else a - b formatted.
std::string FormatDifference(const Variant& a, const Variant& b, std::string_view pattern);
// "-" when a or b is missing or b is zero, else a / b formatted.
std::string FormatRatio(const Variant& a, const Variant& b, std::string_view pattern,
                        const BaseCell& cell);
// "-" when a or b is missing, else "大于", "等于" or "小于".
std::string CompareWord(const Variant& a, const Variant& b);
// "-" when a or b is missing, b is zero or either is negative, else ">1",
// "=1" or "<1" for a / b.
std::string RatioVersusOne(const Variant& a, const Variant& b, const BaseCell& cell);

// A base read once for the many shares taken of it (every member of an
// industry, of a group): FormatRatio of each part without reading the base
// and testing it for zero again.
class ShareBase {
 public:
  // Raises as FormatRatio does for a base that is no number.
  ShareBase(const Variant& base, const BaseCell& cell);
  // FormatRatio(part, base, pattern, cell).
  std::string Format(const Variant& part, std::string_view pattern) const;

 private:
  std::optional<ExactDecimal> base_;  // nothing when missing or zero
};

// Selecting rows by record class: sets the filter `field`='code' (the code
// quoted, so a code holding an apostrophe selects only its own rows) and
// leaves it set on the host's recordset.
void SelectRecordClass(Recordset& rst, const std::string& field, const std::string& code);
// The filter text SelectRecordClass sets, for a caller that selects the same
// class again and again.
std::string RecordClassFilter(const std::string& field, const std::string& code);
// The number field `field` of the current row as the analyses take it: Null
// for a missing value (Null or the missing mark "-"), so that every rule the
// analyses have for Null holds for "-" alike; any other value unchanged. A
// text that is no number raises a type mismatch naming the field and the
// recordset (RequireNumberValue, which the analyses also call on values they
// read otherwise).
Variant NumberField(const Recordset& rst, const std::string& field);
// The number field `field` of the first selected row (NumberField), or Null
// when the selection is empty.
Variant FieldOrNull(const Recordset& rst, const std::string& field);

// The number an operand stands for: a number unchanged, a text read as its
// displayed value ("1,234.50", "12.34%"). Null raises invalid use of Null and
// a text that is not a number raises a type mismatch; callers test for
// missing operands first.
Variant NumericValue(const Variant& value);

}  // namespace qvr

#endif  // QVR_BUSINESS_CORE_DISPLAY_HELPERS_H_
