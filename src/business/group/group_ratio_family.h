#ifndef QVR_BUSINESS_GROUP_GROUP_RATIO_FAMILY_H_
#define QVR_BUSINESS_GROUP_GROUP_RATIO_FAMILY_H_

#include <span>
#include <string>
#include <vector>

// What sets the four group ratio distribution analyses apart: one per aspect
// of the performance evaluation, each with its score field and its basic
// ratios. Everything else of the algorithm is shared.
namespace qvr {

// How a ratio's averages are graded against its tiers, and which member
// the narrative puts first.
enum class RatioGrading {
  kHigherBetter,
  kLowerBetter,  // the debt ratio: its tiers ascend from C1
};

struct GroupRatio {
  const char* field;
  const char* name;     // in the narrative
  const char* caption;  // over its column in the presentation
  const char* pattern;  // of its values in the table
  RatioGrading grading;
};

// The families are constants, their ratios in constant arrays: nothing to
// build before a host's first call nor to destroy before its last.
struct GroupRatioFamily {
  const char* aspect;       // "财务效益状况", ...
  const char* score_field;  // of the aspect score recordset
  std::span<const GroupRatio> ratios;  // one or two
  const char* introduction;
};

extern const GroupRatioFamily kFinancialBenefitFamily;  // AnalyseGroupRatio1
extern const GroupRatioFamily kAssetOperationFamily;    // AnalyseGroupRatio2
extern const GroupRatioFamily kSolvencyFamily;          // AnalyseGroupRatio3
extern const GroupRatioFamily kDevelopmentFamily;       // AnalyseGroupRatio4

// The column keys of the distribution table: a name column, the score and
// its grade, then a value and a grade per ratio.
std::vector<std::string> GroupRatioKeys(const GroupRatioFamily& family);

// The number of a table's columns: keys and cells of every row.
inline int GroupRatioColumnCount(const GroupRatioFamily& family) {
  return 3 + 2 * static_cast<int>(family.ratios.size());
}

}  // namespace qvr

#endif  // QVR_BUSINESS_GROUP_GROUP_RATIO_FAMILY_H_
