// The group ratio distribution (its first aspect) against the number of
// member companies, each spread of their scores and ratios: distinct, all
// tied, ten values. Spread 0 = distinct, 1 = all tied, 2 = ten values.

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

}  // namespace
