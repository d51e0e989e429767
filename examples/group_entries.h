#ifndef QVR_EXAMPLES_GROUP_ENTRIES_H_
#define QVR_EXAMPLES_GROUP_ENTRIES_H_

#include <vector>

#include "report_entries.h"

namespace qvr::sample {

// The sample group report, in display order: the contribution of industries
// and members to the group's sales and profits, and the distribution of the
// four evaluation aspects across the group.
const std::vector<ReportEntry>& GroupReportEntries();

}  // namespace qvr::sample

#endif  // QVR_EXAMPLES_GROUP_ENTRIES_H_
