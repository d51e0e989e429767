#ifndef QVR_DOCUMENT_NUMBER_PATTERN_H_
#define QVR_DOCUMENT_NUMBER_PATTERN_H_

#include <optional>
#include <string>
#include <string_view>

#include "qvr/clock.h"
#include "qvr/variant.h"
#include "platform/number_text.h"

namespace qvr {

// The one way a number becomes display text. `value` is a number, a text that
// reads as a number (taken as its displayed value), or Null (gives "").
// Patterns: "0" digit always shown, "#" digit shown when significant, ","
// groups the integer part by thousands, "." the point (always shown), "%"
// multiplies by 100 first. The value's decimal form to 15 significant digits
// is rounded at the pattern's last decimal, halves away from zero; a value
// that rounds to zero shows no minus sign. An empty pattern gives the general
// number text.
std::string FormatByPattern(const Variant& value, std::string_view pattern);

// Whether `value` shows as zero in a cell of `pattern` ("0.00", "0.00%",
// never "-0.00"): a residue a host's sums leave where a figure breaks even
// (-5.7e-15) shows so and is zero to the reader, so no rate, multiple or
// share may be taken of it. False for a missing value (Null or "-").
bool ShowsAsZero(const Variant& value, std::string_view pattern);

// Where the base of a rate, a multiple or a share stands: in a table cell
// of `pattern`, where a base that shows as zero is zero to the reader, or in
// no cell at all (kNoBaseCell). It views its pattern: a cell lives no longer
// than the pattern it was made of.
struct BaseCell {
  std::string_view pattern;  // empty for no cell
};
inline constexpr BaseCell kNoBaseCell{};

// Whether `base` counts as zero: 0 in any form ("0.0000" too) or a base
// that shows as zero in its cell (ShowsAsZero). Numbers and numeric texts
// only.
bool IsZeroBase(const Variant& base, const BaseCell& cell);

// The date pattern "yyyy-mm-dd hh:mm:ss".
std::string FormatDateTime(const DateTime& time, const std::string& pattern);

// The change rate (a - b) / |b| of two figures as read (their 15-digit
// decimal forms), by exact decimal arithmetic and read in turn to 15
// significant digits, so that a table cell and a sentence that show it show
// the same digits and binary noise never pushes an exact half (9.375%) below
// it. Dividing by |b| keeps the direction of the change when the base is
// negative: -100 to -50 is a rise. Nothing when a or b is missing (Null or
// "-") or the base b in `cell` is zero (IsZeroBase). Numeric texts are taken
// as their displayed values.
std::optional<double> ChangeRate(const Variant& a, const Variant& b, const BaseCell& cell);

// "-" when ChangeRate gives nothing; else the change rate formatted.
std::string FormatChangeRate(const Variant& a, const Variant& b, std::string_view pattern,
                             const BaseCell& cell);

// "-" when a or b is missing or b is 0; else a / |b| formatted, computed as
// ChangeRate computes.
std::string FormatRatioToAbs(const Variant& a, const Variant& b, std::string_view pattern);

}  // namespace qvr

#endif  // QVR_DOCUMENT_NUMBER_PATTERN_H_
