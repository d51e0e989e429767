#ifndef QVR_BUSINESS_COMPARISON_TURNOVER_CONTRIBUTION_H_
#define QVR_BUSINESS_COMPARISON_TURNOVER_CONTRIBUTION_H_

#include <string>

#include "business/comparison/comparison_table.h"

// The verdict on total asset turnover: which of its three sub-turnovers
// (current assets, fixed assets, other long-term assets) pushed it up,
// pulled it down or left it as it was. It reads the values as table 1 shows
// them, so that it agrees with the table a reader has in front of them.
namespace qvr {

// The verdict's text, from rows 1 (total asset turnover) to 4 of table 1.
// A missing total or sub-turnover gives a fixed sentence instead; a case
// whose first list is empty gives "". With Period the same-period marker
// (any case) the sentences speak of "本期" and of the same period of
// PeriodToC.
std::string DescribeTurnoverContributions(const ComparisonTable& period_table,
                                          const std::string& Period,
                                          const std::string& PeriodToC);

}  // namespace qvr

#endif  // QVR_BUSINESS_COMPARISON_TURNOVER_CONTRIBUTION_H_
