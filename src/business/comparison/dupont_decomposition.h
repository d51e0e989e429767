#ifndef QVR_BUSINESS_COMPARISON_DUPONT_DECOMPOSITION_H_
#define QVR_BUSINESS_COMPARISON_DUPONT_DECOMPOSITION_H_

#include <string>

// The second part of the return-on-equity narrative: the change of return on
// equity split by chain substitution into the contributions of its three
// factors, net profit margin, total asset turnover and equity multiplier.
// It works on the values as table 1 shows them, so that its sentences agree
// with the table a reader has in front of them.
namespace qvr {

// One metric of table 1: its title and its two displayed values, each a cell
// text ("12.00%", "1,234.00") or the missing mark "-".
struct DupontMetricCells {
  std::string title;
  std::string current;   // analysis period ("值1")
  std::string previous;  // comparison period ("值2")
};

struct DupontCells {
  DupontMetricCells return_on_equity;
  DupontMetricCells net_profit_margin;
  DupontMetricCells asset_turnover;
  DupontMetricCells equity_multiplier;
};

// The decomposition's text, to be appended to the narrative. A missing
// return on equity or factor gives a fixed sentence instead. With Period the
// same-period marker (any case) the sentences speak of "本期" and of the
// same period of PeriodToC.
std::string DescribeDupontDecomposition(const DupontCells& cells, const std::string& Period,
                                        const std::string& PeriodToC);

}  // namespace qvr

#endif  // QVR_BUSINESS_COMPARISON_DUPONT_DECOMPOSITION_H_
