#ifndef QVR_BUSINESS_STRUCTURE_SEGMENT_FIGURES_H_
#define QVR_BUSINESS_STRUCTURE_SEGMENT_FIGURES_H_

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "qvr/recordset.h"
#include "qvr/variant.h"

// The figures of one segment in one period, as the segment report shows
// them: twelve figures in the order of the segment table's rows, each a
// number, a displayed text (the gross profits) or the missing mark "-".
namespace qvr {

inline constexpr int kSegmentFigureCount = 12;
inline constexpr int kRevenueFigure = 0;
inline constexpr int kOperatingProfitFigure = 9;

struct SegmentFigures {
  std::array<Variant, kSegmentFigureCount> figures;
  std::string SegmentName;

  const Variant& Revenue() const { return figures[kRevenueFigure]; }
  const Variant& OperatingProfit() const { return figures[kOperatingProfitFigure]; }
};

// The figures of the current row. The gross profits are the differences of
// revenue and cost shown to two decimals, and count as shown everywhere.
SegmentFigures ReadSegmentFigures(const Recordset& row);
// The figures of a segment that has no row: all "-".
SegmentFigures MissingSegmentFigures();

// Sums of each figure over the segments, figures that are "-" left out,
// added in their order to `totals`.
std::array<double, kSegmentFigureCount> SegmentTotals(
    const std::vector<SegmentFigures>& segments,
    std::array<double, kSegmentFigureCount> totals = {});

// The positions of the segments as an exchange sort descending by figure
// `figure` (revenue or operating profit), segments without it last, leaves
// them when it starts from the order `order` (positions of `segments`). The
// narrative sorts one list twice, by revenue and then by operating profit,
// so where tied profits stand depends on the order the revenue sort left.
std::vector<std::size_t> RankSegments(const std::vector<SegmentFigures>& segments,
                                      const std::vector<std::size_t>& order, int figure);

}  // namespace qvr

#endif  // QVR_BUSINESS_STRUCTURE_SEGMENT_FIGURES_H_
