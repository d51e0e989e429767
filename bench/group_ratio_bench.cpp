// The group ratio distribution (its first aspect) against the number of
// member companies, each spread of their scores and ratios (Spread in
// group_inputs.h): 0 distinct, 1 all tied, 2 ten values, 3 distinct but one
// tie, 4 distinct with 2% of the members lacking both, 5 ascending with ties.
// Beside it, the floor: libxml2 alone appending the same table.

#include <string>

#include "business/group/group_ratio_family.h"
#include "business/group/group_ratio_table.h"
#include "group_shapes.h"

namespace {

void BM_GroupRatio(benchmark::State& state) {
  qvr::bench::GroupInputs group =
      qvr::bench::MakeGroup(qvr::bench::IndustriesOf(state), qvr::bench::SpreadOf(state));
  qvr::bench::TimeWritingCalls(state, [&group](qvr::CReportBusiness& business) {
    return qvr::bench::AnalyseGroupRatio(business, group, "A1");
  });
}
BENCHMARK(BM_GroupRatio)->Apply(qvr::bench::GroupShapeArguments);

void BM_GroupRatioLibxmlTable(benchmark::State& state) {
  qvr::bench::GroupInputs group =
      qvr::bench::MakeGroup(qvr::bench::IndustriesOf(state), qvr::bench::SpreadOf(state));
  const std::string no_consolidated;
  qvr::GroupRatioInputs inputs{group.standards, group.members,    group.scores,
                               group.group_standards, group.parameters, 25,
                               no_consolidated};
  qvr::bench::CollectedRows rows;
  qvr::BuildGroupRatioTable(qvr::kFinancialBenefitFamily, inputs, rows);
  qvr::bench::TimeLibxmlTable(state, qvr::GroupRatioKeys(qvr::kFinancialBenefitFamily), rows.rows);
}
BENCHMARK(BM_GroupRatioLibxmlTable)->Apply(qvr::bench::GroupShapeArguments);

}  // namespace
