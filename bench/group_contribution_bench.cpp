// The group contribution (sales) against the number of member companies,
// each spread of their amounts (Spread in group_inputs.h): 0 distinct, 1 all
// tied, 2 ten amounts, 3 distinct but one tie, 4 distinct with 2% of the
// amounts missing, 5 ascending with ties. Beside it, the floor: libxml2
// alone appending the same table. The lines and their counters:
// group_shapes.h.

#include <string>
#include <vector>

#include "business/group/group_contribution.h"
#include "group_shapes.h"

namespace {

// One call of the sales contribution on a group of the shape and size given.
class GroupContributionCall {
 public:
  GroupContributionCall(qvr::bench::Spread spread, int members)
      : group_(qvr::bench::MakeContributionGroup(members / qvr::bench::kMembersPerIndustry,
                                                 spread)) {}

  bool operator()(qvr::CReportBusiness& business) {
    return business.AnalyseGroupSale1("A1", group_.standards, group_.income, "2004", "");
  }

  std::vector<std::string> Keys() const { return qvr::GroupContributionKeys(); }

  std::vector<std::vector<std::string>> Rows() {
    qvr::bench::CollectedRows rows;
    qvr::AnalyseGroupContribution(qvr::GroupAmount::kSales, group_.standards, group_.income,
                                  rows);
    return std::move(rows.rows);
  }

 private:
  qvr::bench::ContributionInputs group_;
};

}  // namespace

int main(int argc, char** argv) {
  return qvr::bench::GroupBenchmarkMain<GroupContributionCall>(argc, argv,
                                                               "BM_GroupContribution");
}
