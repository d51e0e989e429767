#ifndef QVR_BUSINESS_STRUCTURE_SEGMENT_CONCENTRATION_H_
#define QVR_BUSINESS_STRUCTURE_SEGMENT_CONCENTRATION_H_

#include <array>
#include <string>
#include <vector>

#include "business/structure/segment_figures.h"

namespace qvr {

// The note on transfer prices that closes both segment narratives.
inline constexpr char kTransferPriceNote[] =
    "  注意：如果分部间存在内部交易，分部间的产品或服务的转移价格的不同将会导致有关分部业绩的不同，"
    "从而影响我们的分析结果。";

// What the segment report's narrative is told from.
struct SegmentPeriods {
  // One segment per analysis-period row, in the host's order; position i of
  // `comparison` is the comparison period's segment paired with position i
  // of `analysis` (all "-" when there is none).
  std::vector<SegmentFigures> analysis;
  std::vector<SegmentFigures> comparison;
  // The totals of each period: of every row of its class, so the
  // comparison totals also count the segments no analysis-period segment
  // is paired with.
  std::array<double, kSegmentFigureCount> totals;
  std::array<double, kSegmentFigureCount> compare_totals;
};

// The narrative of the segment report: the fewest leading segments that
// make up 80% of revenue, then of operating profit, each beside the same
// segments' figures in the comparison period, and the transfer-price note.
std::string SegmentConcentrationNarrative(const SegmentPeriods& segments, const std::string& period,
                                          const std::string& compare_period);

}  // namespace qvr

#endif  // QVR_BUSINESS_STRUCTURE_SEGMENT_CONCENTRATION_H_
