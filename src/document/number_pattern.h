#ifndef QVR_DOCUMENT_NUMBER_PATTERN_H_
#define QVR_DOCUMENT_NUMBER_PATTERN_H_

#include <string>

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
std::string FormatByPattern(const Variant& value, const std::string& pattern);

// Whether `value` shows as zero in a cell of `pattern` ("0.00", "0.00%",
// never "-0.00"): a residue a host's sums leave where a figure breaks even
// (-5.7e-15) shows so and is zero to the reader, so no rate, multiple or
// share may be taken of it. False for a missing value (Null or "-").
bool ShowsAsZero(const Variant& value, const std::string& pattern);

// The date pattern "yyyy-mm-dd hh:mm:ss".
std::string FormatDateTime(const DateTime& time, const std::string& pattern);

// "-" when a or b is missing (Null or "-") or b is 0; else (a - b) / |b|
// formatted. Numeric texts are taken as their displayed values.
std::string FormatChangeRate(const Variant& a, const Variant& b, const std::string& pattern);

// "-" when a or b is missing or b is 0; else a / |b| formatted.
std::string FormatRatioToAbs(const Variant& a, const Variant& b, const std::string& pattern);

}  // namespace qvr

#endif  // QVR_DOCUMENT_NUMBER_PATTERN_H_
