#ifndef QVR_BENCH_GROUP_SHAPES_H_
#define QVR_BENCH_GROUP_SHAPES_H_

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <cstdlib>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "business/core/section_table.h"
#include "group_inputs.h"
#include "libxml_floor.h"
#include "qvr/report_business.h"

// One call of a group analysis on 1,000 to 32,000 members, writing its
// section into a freshly laid-out data document (the layout is not timed).
// Goal: under 0.1 s at 10,000 members, and each doubling of the members at
// most 2.2 times the time.
namespace qvr::bench {

// Arguments: the spread (as an int) and the number of members.
inline void GroupShapeArguments(benchmark::internal::Benchmark* b) {
  for (Spread spread : {Spread::kDistinct, Spread::kAllTied, Spread::kTenValues, Spread::kOneTie,
                        Spread::kTwoPercentMissing, Spread::kAscendingTies}) {
    for (int members : {1000, 2000, 4000, 8000, 10000, 16000, 32000}) {
      b->Args({static_cast<int>(spread), members});
    }
  }
  b->ArgNames({"spread", "members"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Minor page faults of this process so far: pages it touched for the first
// time. On a virtual machine each can cost tens of microseconds, enough to
// dominate a call that builds a large document, so the counter shows it.
inline double MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_minflt);
}

// Keeps the memory a call frees inside the process, as a long-running host
// writing report after report may choose to (the setting is the whole
// process's, so the library never makes it). By default glibc hands a freed
// heap top back to the system and the next call touches fresh pages, or not,
// depending on where the previous document's nodes lay; on a virtual machine
// where a first touch costs tens of microseconds that luck moves a call by a
// factor of five, for the library and its floor alike. Kept memory leaves
// the library's own work to be measured. QVR_BENCH_COLD_HEAP=1 in the
// environment keeps glibc's defaults, to see the other case; the
// faults_per_member counter tells which one a run met.
inline void KeepFreedMemory() {
  static const bool kept = [] {
    const char* cold = std::getenv("QVR_BENCH_COLD_HEAP");
    if (cold != nullptr && std::string(cold) == "1") return false;
    constexpr int kOneGiB = 1 << 30;
    return mallopt(M_TRIM_THRESHOLD, kOneGiB) == 1 && mallopt(M_MMAP_THRESHOLD, kOneGiB / 32) == 1;
  }();
  (void)kept;
}

// The page faults of the timed calls, reported per member and call.
class FaultCount {
 public:
  void Start() { before_ = MinorFaults(); }
  void Stop() { faults_ += MinorFaults() - before_; }
  void Report(benchmark::State& state) const {
    state.counters["faults_per_member"] = benchmark::Counter(
        faults_ / static_cast<double>(state.range(1)), benchmark::Counter::kAvgIterations);
  }

 private:
  double before_ = 0;
  double faults_ = 0;
};

inline std::string BenchDocumentPath() {
  std::filesystem::create_directories(QVR_BENCH_OUT_DIR);
  return (std::filesystem::path(QVR_BENCH_OUT_DIR) / "report.xml").string();
}

// Both measurements below free the previous iteration's document before they
// load the next one, as a host does between reports. The order decides what
// the timed call finds in the heap: memory freed just before it is reused
// without touching fresh pages, memory handed back to the system is not. The
// same order in both keeps the library and its floor on the same footing.

// Runs `call(business)` once per iteration on a business object that holds a
// newly laid-out document. Counter faults_per_member: see FaultCount.
template <typename Call>
void TimeWritingCalls(benchmark::State& state, Call call) {
  KeepFreedMemory();
  const std::string path = BenchDocumentPath();
  CReportBusiness business;
  FaultCount faults;
  for (auto _ : state) {
    state.PauseTiming();
    business.setObjCxml(nullptr);
    business.setObjCxml(std::shared_ptr<CXml>(LaidOutGroupDocument(path)));
    faults.Start();
    state.ResumeTiming();
    if (!call(business)) state.SkipWithError("the analysis refused its data");
    state.PauseTiming();
    faults.Stop();
    state.ResumeTiming();
  }
  faults.Report(state);
}

// The floor of the same calls: libxml2 alone appending the table that the
// call writes (`rows`, under the key names) to the same laid-out document.
inline void TimeLibxmlTable(benchmark::State& state, const std::vector<std::string>& keys,
                            const std::vector<std::vector<std::string>>& rows) {
  KeepFreedMemory();
  const std::string path = BenchDocumentPath();
  LaidOutGroupDocument(path);  // leaves the laid-out copy at `path`
  std::unique_ptr<LibxmlTable> table;
  FaultCount faults;
  for (auto _ : state) {
    state.PauseTiming();
    table.reset();
    table = std::make_unique<LibxmlTable>(path);
    faults.Start();
    state.ResumeTiming();
    table->Append("SECONDOFREPORT", "A11", keys, rows);
    state.PauseTiming();
    faults.Stop();
    state.ResumeTiming();
  }
  faults.Report(state);
}

// The rows of a group table as the analysis makes them, kept for the floor.
struct CollectedRows final : TableRowSink {
  std::vector<std::vector<std::string>> rows;
  void Add(std::vector<std::string> row) override { rows.push_back(std::move(row)); }
};

inline Spread SpreadOf(const benchmark::State& state) { return static_cast<Spread>(state.range(0)); }
inline int IndustriesOf(const benchmark::State& state) {
  return static_cast<int>(state.range(1)) / kMembersPerIndustry;
}

}  // namespace qvr::bench

#endif  // QVR_BENCH_GROUP_SHAPES_H_
