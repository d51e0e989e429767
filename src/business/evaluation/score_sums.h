#ifndef QVR_BUSINESS_EVALUATION_SCORE_SUMS_H_
#define QVR_BUSINESS_EVALUATION_SCORE_SUMS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "qvr/variant.h"

namespace qvr {

// The sum of two figures that may be missing (Null or "-"): "-" when both
// are, the one present when the other is, else their sum; formatted with
// `pattern`. A text that is no number raises.
std::string FormatSum(const Variant& first, const Variant& second, const std::string& pattern);

// The sum of table cells as they are displayed: "-" cells are skipped, the
// others read back from their text (so values enter rounded as shown), and
// the result is "-" when no cell was added.
std::string SumDisplayedCells(const std::vector<std::string>& cells, const std::string& pattern);
// The same over one column of `rows`.
std::string SumDisplayedColumn(const std::vector<std::vector<std::string>>& rows,
                               std::size_t column, const std::string& pattern);

// The four aspects' full marks added as 16-bit whole numbers; a total
// outside that range raises an overflow.
std::int16_t FullMarksTotal(std::int16_t a, std::int16_t b, std::int16_t c, std::int16_t d);

// A value converted to a 16-bit whole number, halves to the even one; a
// value outside the range raises an overflow.
std::int16_t ToInt16(const Variant& value);

}  // namespace qvr

#endif  // QVR_BUSINESS_EVALUATION_SCORE_SUMS_H_
