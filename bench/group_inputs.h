#ifndef QVR_BENCH_GROUP_INPUTS_H_
#define QVR_BENCH_GROUP_INPUTS_H_

#include <memory>
#include <string>

#include "qvr/cxml.h"
#include "qvr/recordset.h"
#include "qvr/report_business.h"

// The recordsets of a large group, twenty members in each industry, for the
// group ratio distribution and the group contribution, and a data document
// laid out for their section.
namespace qvr::bench {

inline constexpr int kMembersPerIndustry = 20;

// How the members' scores, ratios and amounts spread. Each member's own
// value rises with its place in the recordset.
enum class Spread {
  kDistinct,           // each member its own, as in a real group: few ties
  kAllTied,            // every member the same
  kTenValues,          // ten values shared out in turn
  kOneTie,             // each its own but the second member, which repeats the first's
  kTwoPercentMissing,  // each its own, but every fiftieth member has none (Null)
  kAscendingTies,      // rising, four members in a row sharing each value
};

struct GroupInputs {
  Recordset standards, members, scores, group_standards, parameters;
};

GroupInputs MakeGroup(int industries, Spread spread = Spread::kDistinct);

// The first section of the distribution (the returns on equity) of `group`
// for section `section_id`, every aspect at full marks 25.
bool AnalyseGroupRatio(CReportBusiness& business, GroupInputs& group,
                       const std::string& section_id);

struct ContributionInputs {
  Recordset standards, income;
};

ContributionInputs MakeContributionGroup(int industries, Spread spread);

// A copy of the sample report template at `path`, laid out with the one
// group section "A1" and loaded in a builder.
std::unique_ptr<CXml> LaidOutGroupDocument(const std::string& path);

}  // namespace qvr::bench

#endif  // QVR_BENCH_GROUP_INPUTS_H_
