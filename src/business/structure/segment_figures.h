#ifndef QVR_BUSINESS_STRUCTURE_SEGMENT_FIGURES_H_
#define QVR_BUSINESS_STRUCTURE_SEGMENT_FIGURES_H_

#include <array>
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

// Sums of each figure over the segments, figures that are "-" left out.
std::array<double, kSegmentFigureCount> SegmentTotals(const std::vector<SegmentFigures>& segments);

// Orders the segments descending by revenue (mode 0) or operating profit
// (mode 1), segments without it last; any other mode changes nothing.
void SortSegments(std::vector<SegmentFigures>& segments, int mode);
inline constexpr int kSortByRevenue = 0;
inline constexpr int kSortByOperatingProfit = 1;

}  // namespace qvr

#endif  // QVR_BUSINESS_STRUCTURE_SEGMENT_FIGURES_H_
