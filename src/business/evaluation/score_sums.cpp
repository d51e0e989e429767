/*
 * Adds up the figures of the evaluation tables: pairs of figures that may be missing, table cells
 * read back from their displayed text, and four 16-bit full marks. A missing input is passed over
 * rather than counted as zero, so a sum shows "-" only when nothing was present. CheckedInt16 is
 * the range check behind both 16-bit results.
 */
#include "business/evaluation/score_sums.h"

#include <cstdint>
#include <limits>

#include "business/core/display_helpers.h"
#include "document/number_pattern.h"
#include "platform/number_text.h"
#include "qvr/error.h"

namespace qvr {

namespace {

// Checks in 64 bits, where the sum of two 16-bit values cannot itself overflow: 30000 + 3000 =
// 33000 fails the check and raises.
std::int16_t CheckedInt16(std::int64_t value) {
  if (value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max()) {
    throw Error(ErrorKind::kOverflow, "Overflow");
  }
  return static_cast<std::int16_t>(value);
}

}  // namespace

std::string FormatSum(const Variant& first, const Variant& second, const std::string& pattern) {
  if (IsMissing(first) && IsMissing(second)) return kMissingMark;
  if (IsMissing(first)) return FormatByPattern(second, pattern);
  if (IsMissing(second)) return FormatByPattern(first, pattern);
  return FormatByPattern(first.ToDouble() + second.ToDouble(), pattern);
}

std::string SumDisplayedCells(const std::vector<std::string>& cells, const std::string& pattern) {
  Variant sum = Variant::Null();
  for (const std::string& cell : cells) {
    if (cell == kMissingMark) continue;
    const double value = ParseNumber(cell);
    // The first number replaces Null instead of being added to 0, so when every cell is "-" the
    // sum stays Null and FormatOrDash shows "-".
    sum = sum.IsNull() ? Variant(value) : Variant(sum.ToDouble() + value);
  }
  return FormatOrDash(sum, pattern);
}

std::string SumDisplayedColumn(const std::vector<std::vector<std::string>>& rows,
                               std::size_t column, const std::string& pattern) {
  std::vector<std::string> cells;
  for (const auto& row : rows) cells.push_back(row.at(column));
  return SumDisplayedCells(cells, pattern);
}

// The checks run step by step, so marks of 20000, 20000, -30000 and 0 raise at the first addition
// even though the total of 10000 would fit.
std::int16_t FullMarksTotal(std::int16_t a, std::int16_t b, std::int16_t c, std::int16_t d) {
  // Each partial sum must stay in range, as it would in 16-bit arithmetic.
  std::int16_t total = CheckedInt16(std::int64_t{a} + b);
  total = CheckedInt16(std::int64_t{total} + c);
  return CheckedInt16(std::int64_t{total} + d);
}

std::int16_t ToInt16(const Variant& value) { return CheckedInt16(value.ToInteger()); }

}  // namespace qvr
