// The group contribution (sales) against the number of member companies,
// each spread of their amounts (Spread in group_inputs.h): 0 distinct, 1 all
// tied, 2 ten amounts, 3 distinct but one tie, 4 distinct with 2% of the
// amounts missing, 5 ascending with ties. Beside it, the floor: libxml2 alone
// appending the same table.

#include "business/group/group_contribution.h"
#include "group_shapes.h"

namespace {

void BM_GroupContribution(benchmark::State& state) {
  qvr::bench::ContributionInputs group = qvr::bench::MakeContributionGroup(
      qvr::bench::IndustriesOf(state), qvr::bench::SpreadOf(state));
  qvr::bench::TimeWritingCalls(state, [&group](qvr::CReportBusiness& business) {
    return business.AnalyseGroupSale1("A1", group.standards, group.income, "2004", "");
  });
}
BENCHMARK(BM_GroupContribution)->Apply(qvr::bench::GroupShapeArguments);

void BM_GroupContributionLibxmlTable(benchmark::State& state) {
  qvr::bench::ContributionInputs group = qvr::bench::MakeContributionGroup(
      qvr::bench::IndustriesOf(state), qvr::bench::SpreadOf(state));
  qvr::bench::CollectedRows rows;
  qvr::AnalyseGroupContribution(qvr::GroupAmount::kSales, group.standards, group.income, rows);
  qvr::bench::TimeLibxmlTable(state, qvr::GroupContributionKeys(), rows.rows);
}
BENCHMARK(BM_GroupContributionLibxmlTable)->Apply(qvr::bench::GroupShapeArguments);

}  // namespace
