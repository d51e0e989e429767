#ifndef QVR_BUSINESS_GROUP_GROUP_RATIO_NARRATIVE_H_
#define QVR_BUSINESS_GROUP_GROUP_RATIO_NARRATIVE_H_

#include <string>

#include "business/group/group_ratio_family.h"
#include "business/group/group_ratio_table.h"

// The narrative of a group ratio distribution: how the grades of the aspect
// score and of each ratio spread over the group's industries and members.
// Each appends clauses ending in "，" to `narrative`.
namespace qvr {

// Industries per score grade, the highest and lowest scoring members, and
// the members' count and share per grade; nothing at all when no industry
// is graded and no member scored. A run-time failure (a score that is no
// number) ends the sentences where they stand and is not passed on.
void DescribeAspectScore(const GroupRatioTable& table, const std::string& aspect,
                         std::string& narrative);

// Ratio `index` (0 the first, 1 the second) of the family: the group average
// against the group's standard, the highest and lowest industry against
// their own standard, the industries per grade, the highest and lowest
// member, and the members per grade. An industry standard that is missing
// (Null or "-") is compared with nothing. A run-time failure (a value or
// standard that is no number) ends the first ratio's sentences where they
// stand and is not passed on; the second ratio's failure is raised.
void DescribeRatio(const GroupRatioTable& table, const GroupRatioFamily& family, int index,
                   std::string& narrative);

// Replaces a final "，" by `mark`; any other ending stays.
void CloseClauses(std::string& narrative, const char* mark);

}  // namespace qvr

#endif  // QVR_BUSINESS_GROUP_GROUP_RATIO_NARRATIVE_H_
