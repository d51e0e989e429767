// The group ratio distribution (its first aspect) against the number of
// member companies, each spread of their scores and ratios (Spread in
// group_inputs.h): 0 distinct, 1 all tied, 2 ten values, 3 distinct but one
// tie, 4 distinct with 2% of the members lacking both, 5 ascending with ties.
// Beside it, the floor: libxml2 alone appending the same table. The lines
// and their counters: group_shapes.h.

#include <string>
#include <vector>

#include "business/group/group_ratio_family.h"
#include "business/group/group_ratio_table.h"
#include "group_shapes.h"

namespace {

// One call of the first aspect on a group of the shape and size given.
class GroupRatioCall {
 public:
  GroupRatioCall(qvr::bench::Spread spread, int members)
      : group_(qvr::bench::MakeGroup(members / qvr::bench::kMembersPerIndustry, spread)) {}

  bool operator()(qvr::CReportBusiness& business) {
    return qvr::bench::AnalyseGroupRatio(business, group_, "A1");
  }

  std::vector<std::string> Keys() const { return qvr::GroupRatioKeys(qvr::kFinancialBenefitFamily); }

  std::vector<std::vector<std::string>> Rows() {
    const std::string no_consolidated;
    qvr::GroupRatioInputs inputs{group_.standards,       group_.members,    group_.scores,
                                 group_.group_standards, group_.parameters, 25,
                                 no_consolidated};
    qvr::bench::CollectedRows rows;
    qvr::BuildGroupRatioTable(qvr::kFinancialBenefitFamily, inputs, rows);
    return std::move(rows.rows);
  }

 private:
  qvr::bench::GroupInputs group_;
};

}  // namespace

int main(int argc, char** argv) {
  return qvr::bench::GroupBenchmarkMain<GroupRatioCall>(argc, argv, "BM_GroupRatio");
}
