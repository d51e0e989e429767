#ifndef QVR_BUSINESS_CORE_SHOWN_BASE_H_
#define QVR_BUSINESS_CORE_SHOWN_BASE_H_

#include <string>

#include "qvr/variant.h"

// Shares and change rates of a base taken as its own cell shows it. A host
// that sums in doubles leaves a residue where a figure breaks even (100.1 -
// 100.0 - 0.1 = -5.7e-15); divided by, it gives a rate of quadrillions of
// percent beside a cell that shows 0.00. A base whose cell shows zero is
// zero, so no share or rate is taken of it; a base whose cell shows
// anything else (0.005 shows 0.01) keeps its figures.
//
// The quotient is taken on the two values as read, by exact decimal
// arithmetic, so a table and a sentence that show the same figure show the
// same digits, and a figure on an exact half of its last digit is rounded
// as the half it is, not as the binary noise below it.
namespace qvr {

// value ÷ base formatted with `pattern`; "-" when either is missing (Null
// or "-") or `base` shows as zero in a cell of `base_pattern`.
std::string FormatShareOfShownBase(const Variant& value, const Variant& base,
                                   const std::string& base_pattern, const std::string& pattern);

// (value − base) ÷ |base| formatted with `pattern`; "-" when either is
// missing or `base` shows as zero in a cell of `base_pattern`. Dividing by
// the size of the base keeps the direction of the change: -100 to -50 is a
// rise.
std::string FormatChangeRateOfShownBase(const Variant& value, const Variant& base,
                                        const std::string& base_pattern,
                                        const std::string& pattern);

}  // namespace qvr

#endif  // QVR_BUSINESS_CORE_SHOWN_BASE_H_
