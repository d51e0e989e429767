// How the group ratio distribution scales with the number of member
// companies: every lookup is a hashed selection, so the time should grow in
// proportion to the members, not with their square. Every member has its own
// score and ratios, as in a real group; members tied on the highest or lowest
// value are listed by a substring test that grows with the list.

#include <benchmark/benchmark.h>

#include "group_inputs.h"

namespace {

using qvr::bench::AnalyseGroupRatio;
using qvr::bench::GroupInputs;
using qvr::bench::kMembersPerIndustry;
using qvr::bench::MakeGroup;

// The analysis alone: the business object holds no loaded builder, so the
// final writes are skipped.
void BM_GroupRatioAnalysis(benchmark::State& state) {
  GroupInputs group = MakeGroup(static_cast<int>(state.range(0)));
  qvr::CReportBusiness business;
  for (auto _ : state) {
    benchmark::DoNotOptimize(AnalyseGroupRatio(business, group, "A1"));
  }
  state.SetComplexityN(state.range(0) * kMembersPerIndustry);
}
BENCHMARK(BM_GroupRatioAnalysis)->RangeMultiplier(2)->Range(25, 400)->Complexity();

}  // namespace
