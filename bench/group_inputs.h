#ifndef QVR_BENCH_GROUP_INPUTS_H_
#define QVR_BENCH_GROUP_INPUTS_H_

#include <string>

#include "qvr/recordset.h"
#include "qvr/report_business.h"

// The recordsets of a large group for the group ratio distribution: twenty
// members in each industry, each member with its own score and ratios, as in
// a real group, so that members tied on the highest or lowest value are few.
namespace qvr::bench {

inline constexpr int kMembersPerIndustry = 20;

struct GroupInputs {
  Recordset standards, members, scores, group_standards, parameters;
};

GroupInputs MakeGroup(int industries);

// The first section of the distribution (the returns on equity) of `group`
// for section `section_id`, every aspect at full marks 25.
bool AnalyseGroupRatio(CReportBusiness& business, GroupInputs& group,
                       const std::string& section_id);

}  // namespace qvr::bench

#endif  // QVR_BENCH_GROUP_INPUTS_H_
