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
namespace qvr {

// `base` as a divisor: the missing mark when it shows as zero in a cell of
// `cell_pattern`, so that every share or rate taken of it shows "-" as of a
// missing base; otherwise `base` itself. Found once for a base that many
// shares divide by.
Variant BaseAsShown(const Variant& base, const std::string& cell_pattern);

// value ÷ base formatted with `pattern`; "-" when either is missing or
// `base` shows as zero in a cell of `cell_pattern`.
std::string FormatShareOfShownBase(const Variant& value, const Variant& base,
                                   const std::string& cell_pattern, const std::string& pattern);

// (value − base) ÷ |base| formatted with `pattern`; "-" when either is
// missing or `base` shows as zero in a cell of `cell_pattern`. Dividing by
// the size of the base keeps the direction of the change: -100 to -50 is a
// rise. The rate is taken on the two values as read, by exact decimal
// arithmetic, so a table and a sentence that show it show the same digits,
// and a rate on an exact half of its last digit (9.375%) rounds as the half
// it is, not as the binary noise below it.
std::string FormatChangeRateOfShownBase(const Variant& value, const Variant& base,
                                        const std::string& cell_pattern,
                                        const std::string& pattern);

}  // namespace qvr

#endif  // QVR_BUSINESS_CORE_SHOWN_BASE_H_
