/*
 * Reads one segment's twelve figures from a recordset row, taking ten fields as they are and
 * deriving the two gross profits as revenue minus cost shown to two decimals. It also builds an
 * all-"-" segment for a missing row, sums each figure over segments with "-" left out, and ranks
 * segment positions by one figure through an exchange sort. The ranking starts from a given order,
 * so a second sort continues from the order the first one left.
 */
#include "business/structure/segment_figures.h"

#include <optional>
#include <vector>

#include "business/core/display_helpers.h"
#include "business/core/exchange_sort.h"
#include "business/structure/structure_values.h"

namespace qvr {

namespace {

constexpr char kGrossProfitPattern[] = "#,###0.00";

// The field of each figure read as it is; the gross profits are derived.
constexpr const char* kFigureFields[kSegmentFigureCount] = {
    "ZFBYYWSR", "ZFBDWYYSR", "ZFBJYYSR", "ZFBXSCBHJ", "ZFBDWXSCB", "ZFBJXSCB",
    nullptr,    nullptr,     "ZFBQJFYHJ", "ZFBYYLRHJ", "ZFBZCZE",   "ZFBFZZE"};
constexpr int kExternalGrossProfitFigure = 6;
constexpr int kInterSegmentGrossProfitFigure = 7;

}  // namespace

SegmentFigures ReadSegmentFigures(const Recordset& row) {
  SegmentFigures segment;
  // Null field names mark the gross profits; they are skipped here and set after the loop.
  for (int k = 0; k < kSegmentFigureCount; ++k) {
    if (kFigureFields[k] != nullptr)
      segment.figures[k] = NullToDash(NumberField(row, kFigureFields[k]));
  }
  segment.figures[kExternalGrossProfitFigure] = FormatDifference(
      NumberField(row, "ZFBDWYYSR"), NumberField(row, "ZFBDWXSCB"), kGrossProfitPattern);
  segment.figures[kInterSegmentGrossProfitFigure] = FormatDifference(
      NumberField(row, "ZFBJYYSR"), NumberField(row, "ZFBJXSCB"), kGrossProfitPattern);
  return segment;
}

SegmentFigures MissingSegmentFigures() {
  SegmentFigures segment;
  segment.figures.fill(Variant(kMissingMark));
  return segment;
}

std::array<double, kSegmentFigureCount> SegmentTotals(
    const std::vector<SegmentFigures>& segments, std::array<double, kSegmentFigureCount> totals) {
  for (const SegmentFigures& segment : segments) {
    for (int k = 0; k < kSegmentFigureCount; ++k) {
      if (!IsMissing(segment.figures[k])) totals[k] += NumericValue(segment.figures[k]).ToDouble();
    }
  }
  return totals;
}

std::vector<std::size_t> RankSegments(const std::vector<SegmentFigures>& segments,
                                      const std::vector<std::size_t>& order, int figure) {
  std::vector<std::optional<double>> keys;
  keys.reserve(order.size());
  // Keys follow `order`, so the sort yields indices into `order`, which the next loop maps back to
  // segment positions. For example, order {2,0,1} with sort result {1,0,2} gives {0,2,1}.
  for (std::size_t position : order) keys.push_back(SortKey(segments[position].figures[figure]));
  std::vector<std::size_t> ranking = ExchangeSortOrder(keys);
  for (std::size_t& place : ranking) place = order[place];
  return ranking;
}

}  // namespace qvr
