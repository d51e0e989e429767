#ifndef QVR_BUSINESS_GROUP_GROUP_RATIO_TABLE_H_
#define QVR_BUSINESS_GROUP_GROUP_RATIO_TABLE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "business/core/section_table.h"
#include "business/group/group_ratio_family.h"
#include "qvr/array.h"
#include "qvr/recordset.h"
#include "qvr/variant.h"

// The distribution table of one aspect across a group: for every industry a
// header row, its member companies, its average and its middle-tier
// standard; then the consolidated statement, the group average and the
// group's standard. The lists it fills are what the narratives read.
namespace qvr {

// One member company or industry as the narratives see it. Values stay as
// read (Null when missing); grades are grade words, "-", "" or Null.
struct RatioItem {
  Variant name;
  Variant industry_code;
  Variant score;
  Variant score_grade;
  Variant ratio[2];
  Variant ratio_grade[2];
};

// An industry's middle-tier standard of each ratio, as read.
struct IndustryStandard {
  Variant name;
  Variant ratio[2];
};

// What the host hands over for one aspect.
struct GroupRatioInputs {
  Recordset& standards;        // tier rows C1..C5 per industry
  Recordset& members;          // per member a "b" row of ratios, a "C" row of coefficients
  Recordset& scores;           // aspect scores per company
  Recordset& group_standards;  // tier rows of the consolidated company's industry; used when open
  Recordset& parameters;       // evaluation parameters (grade percentages)
  std::int16_t weight;         // the aspect's full marks
  const std::string& hb_code;  // the consolidated company; "" for none
};

struct GroupRatioTable {
  // The table's last two rows, cells in key order, as the ratio narratives
  // read them: the group average and the group standard.
  std::vector<std::string> group_average;
  std::vector<std::string> group_standard;
  // Entries from position 1; position 0 is never shown.
  Array<RatioItem> members;
  Array<RatioItem> industries;
  Array<IndustryStandard> industry_standards;
  // The overall verdict on the group's average score, "" when no member has
  // a score: the narrative's opening sentence.
  std::string verdict;
};

// Builds the table, handing its rows to `rows` as they are made. Ends the
// method with ReturnFalse, before any row, when the host handed no industry
// or no member. Errors raise, possibly after some rows; input whose
// industries, tier rows and members do not fit together, or a company
// without its score row or "C" row (see WalkIndustries, CheckMembers and
// CheckCompanyRows in the source), raises before any row.
GroupRatioTable BuildGroupRatioTable(const GroupRatioFamily& family, GroupRatioInputs& inputs,
                                     TableRowSink& rows);

}  // namespace qvr

#endif  // QVR_BUSINESS_GROUP_GROUP_RATIO_TABLE_H_
