#ifndef QVR_BENCH_GROUP_SHAPES_H_
#define QVR_BENCH_GROUP_SHAPES_H_

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "group_inputs.h"
#include "qvr/report_business.h"

// One call of a group analysis on 1,000 to 32,000 members, writing its
// section into a freshly laid-out data document (the layout is not timed).
// Goal: under 0.1 s at 10,000 members, and each doubling of the members at
// most 2.2 times the time.
namespace qvr::bench {

// Arguments: the spread (as an int) and the number of members.
inline void GroupShapeArguments(benchmark::internal::Benchmark* b) {
  for (Spread spread : {Spread::kDistinct, Spread::kAllTied, Spread::kTenValues}) {
    for (int members : {1000, 2000, 4000, 8000, 10000, 16000, 32000}) {
      b->Args({static_cast<int>(spread), members});
    }
  }
  b->ArgNames({"spread", "members"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Runs `call(business)` once per iteration on a business object that holds a
// newly laid-out document.
template <typename Call>
void TimeWritingCalls(benchmark::State& state, Call call) {
  std::filesystem::create_directories(QVR_BENCH_OUT_DIR);
  const std::string path = (std::filesystem::path(QVR_BENCH_OUT_DIR) / "report.xml").string();
  CReportBusiness business;
  for (auto _ : state) {
    state.PauseTiming();
    business.setObjCxml(std::shared_ptr<CXml>(LaidOutGroupDocument(path)));
    state.ResumeTiming();
    if (!call(business)) state.SkipWithError("the analysis refused its data");
  }
}

inline Spread SpreadOf(const benchmark::State& state) { return static_cast<Spread>(state.range(0)); }
inline int IndustriesOf(const benchmark::State& state) {
  return static_cast<int>(state.range(1)) / kMembersPerIndustry;
}

}  // namespace qvr::bench

#endif  // QVR_BENCH_GROUP_SHAPES_H_
