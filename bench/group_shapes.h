#ifndef QVR_BENCH_GROUP_SHAPES_H_
#define QVR_BENCH_GROUP_SHAPES_H_

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "business/core/section_table.h"
#include "group_inputs.h"
#include "libxml_floor.h"
#include "platform/text.h"
#include "qvr/report_business.h"

// One call of a group analysis on 1,000 to 32,000 members, as a host makes
// it: the previous report's document let go, a freshly laid-out data
// document loaded (neither is timed), the call, then the save of the
// finished document. Goal: under 0.1 s at 10,000 members, and each doubling
// of the members at most 2.2 times the time.
//
// The headline runs with the C library's allocator as a host has it unless
// it tunes it. Each library line reports
//   time (ms)                 the mean call; median_ms its median
//   first_ms                  the first call in a fresh process (the median
//                             of three processes): lookups and pages that
//                             later calls find ready
//   save_ms                   the median save of the finished document
//   floor_ratio               the median call against the median of
//                             libxml2 alone appending the same table
//                             (TimeFloorCall), the two taken in turns in
//                             every iteration so a busy machine slows both
//   faults_per_member         pages the call touched for the first time,
//                             per member (first_faults_per_member: the
//                             fresh process's)
// and each floor line (libxml2 alone appending the same rows to the same
// laid-out document, then saving it as safely as the library does) the
// same. The lines named KeptMemory run last, after the process kept
// its freed memory (KeepFreedMemory): what a host that tunes malloc so gets.
namespace qvr::bench {

// Arguments: the spread (as an int) and the number of members.
inline void GroupShapeArguments(benchmark::internal::Benchmark* b) {
  for (Spread spread : {Spread::kDistinct, Spread::kAllTied, Spread::kTenValues, Spread::kOneTie,
                        Spread::kTwoPercentMissing, Spread::kAscendingTies}) {
    for (int members : {1000, 2000, 4000, 8000, 10000, 16000, 32000}) {
      b->Args({static_cast<int>(spread), members});
    }
  }
  b->ArgNames({"spread", "members"})->Unit(benchmark::kMillisecond)->UseManualTime();
}

inline Spread SpreadOf(const benchmark::State& state) { return static_cast<Spread>(state.range(0)); }
inline int MembersOf(const benchmark::State& state) { return static_cast<int>(state.range(1)); }

// Minor page faults of this process so far: pages it touched for the first
// time. On a virtual machine each can cost tens of microseconds, enough to
// dominate a call that builds a large document, so the counters show them.
inline double MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_minflt);
}

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Whether this process keeps the memory it frees.
inline bool& FreedMemoryKept() {
  static bool kept = false;
  return kept;
}

// Keeps the memory the process frees inside it, as a long-running host
// writing report after report may choose to (the setting is the whole
// process's, so the library never makes it, and it cannot be undone: glibc
// then stops adapting its thresholds). By default glibc hands a freed heap
// top back to the system, and a call that then needs the pages again
// touches them afresh.
inline void KeepFreedMemory() {
  if (FreedMemoryKept()) return;
  constexpr int kOneGiB = 1 << 30;
  FreedMemoryKept() =
      mallopt(M_TRIM_THRESHOLD, kOneGiB) == 1 && mallopt(M_MMAP_THRESHOLD, kOneGiB / 32) == 1;
}

enum class Heap { kDefaults, kKept };

// Sets the process up for `heap`; false (the benchmark skipped) for the
// allocator's defaults once a kept-memory benchmark ran in this process.
inline bool UseHeap(benchmark::State& state, Heap heap) {
  if (heap == Heap::kKept) {
    KeepFreedMemory();
    return true;
  }
  if (!FreedMemoryKept()) return true;
  state.SkipWithError("freed memory is kept: run the KeptMemory lines after the others");
  return false;
}

inline std::string BenchDocumentPath(const std::string& name = "report.xml") {
  std::filesystem::create_directories(QVR_BENCH_OUT_DIR);
  return (std::filesystem::path(QVR_BENCH_OUT_DIR) / name).string();
}

// What one call cost: its time, the pages it touched first, the save.
struct CallCost {
  double call_seconds = 0;
  double faults = 0;
  double save_seconds = 0;
};

// One host call: `business` is handed a newly laid-out document at `path`
// (the previous one let go first), `call(business)` runs, and the finished
// document is saved. Raises when the call or the save fails.
template <typename Call>
CallCost TimeHostCall(CReportBusiness& business, const std::string& path, Call& call) {
  business.setObjCxml(nullptr);
  std::shared_ptr<CXml> document = LaidOutGroupDocument(path);
  business.setObjCxml(document);
  CallCost cost;
  const double faults = MinorFaults();
  const auto start = std::chrono::steady_clock::now();
  const bool analysed = call(business);
  cost.call_seconds = SecondsSince(start);
  cost.faults = MinorFaults() - faults;
  if (!analysed) throw std::runtime_error("the analysis refused its data");
  const auto save_start = std::chrono::steady_clock::now();
  const bool saved = document->SaveXml();
  cost.save_seconds = SecondsSince(save_start);
  if (!saved) throw std::runtime_error("the document was not saved");
  return cost;
}

// The costs of the timed calls of one benchmark.
class Costs {
 public:
  void Add(const CallCost& cost) {
    calls_.push_back(cost.call_seconds);
    saves_.push_back(cost.save_seconds);
    faults_ += cost.faults;
  }
  void Report(benchmark::State& state) const {
    constexpr double kMs = 1000;
    state.counters["median_ms"] = Median(calls_) * kMs;
    state.counters["save_ms"] = Median(saves_) * kMs;
    state.counters["faults_per_member"] =
        calls_.empty() ? 0 : faults_ / static_cast<double>(calls_.size()) / MembersOf(state);
  }
  double MedianCall() const { return Median(calls_); }

 private:
  std::vector<double> calls_;
  std::vector<double> saves_;
  double faults_ = 0;
};

// The program's own path, to run itself again in a fresh process.
inline std::string ThisProgram() {
  return std::filesystem::read_symlink("/proc/self/exe").string();
}

inline constexpr char kFirstCallFlag[] = "--first-call";

// Which line a fresh process times: the library's call or libxml2's floor.
enum class Line { kLibrary, kFloor };

// The first call of `line` in a fresh process: this program run again with
// kFirstCallFlag, three times; the medians go to first_ms and
// first_faults_per_member. Google Benchmark runs a benchmark function more
// than once to settle its iteration count: the processes run once per
// line, shape and size.
inline void ReportFirstCall(benchmark::State& state, Line line) {
  struct FirstCall {
    double milliseconds;
    double faults_per_member;
  };
  using Key = std::tuple<Line, std::int64_t, std::int64_t>;
  static std::map<Key, FirstCall> measured;
  const Key key{line, state.range(0), state.range(1)};
  auto found = measured.find(key);
  if (found == measured.end()) {
    std::vector<double> seconds, faults;
    for (int run = 0; run < 3; ++run) {
      const std::string command =
          Concat({"'", ThisProgram(), "' ", kFirstCallFlag, " ", std::to_string(state.range(0)),
                  " ", std::to_string(MembersOf(state)), line == Line::kFloor ? " floor" : ""});
      FILE* child = popen(command.c_str(), "r");
      CallCost cost;
      const bool read = child != nullptr && std::fscanf(child, "%lf %lf %lf", &cost.call_seconds,
                                                        &cost.faults, &cost.save_seconds) == 3;
      if (child == nullptr || pclose(child) != 0 || !read) {
        state.SkipWithError("the first call in a fresh process failed");
        return;
      }
      seconds.push_back(cost.call_seconds);
      faults.push_back(cost.faults);
    }
    found = measured
                .insert({key, {Median(seconds) * 1000, Median(faults) / MembersOf(state)}})
                .first;
  }
  state.counters["first_ms"] = found->second.milliseconds;
  state.counters["first_faults_per_member"] = found->second.faults_per_member;
}

// The rows of a group table as the analysis makes them, kept for the floor.
struct CollectedRows final : TableRowSink {
  std::vector<std::vector<std::string>> rows;
  void Add(std::vector<std::string> row) override { rows.push_back(std::move(row)); }
};

// The floor of one call: libxml2 alone appending the table that the call
// writes (`rows`, under `keys`) to a fresh copy of the laid-out document at
// `path`, which it then saves to `saved` as safely as the library does. The
// previous floor document, in `table`, is let go first.
inline CallCost TimeFloorCall(std::unique_ptr<LibxmlTable>& table, const std::string& path,
                              const std::string& saved, const std::vector<std::string>& keys,
                              const std::vector<std::vector<std::string>>& rows) {
  table.reset();
  table = std::make_unique<LibxmlTable>(path);
  CallCost cost;
  const double faults = MinorFaults();
  const auto start = std::chrono::steady_clock::now();
  table->Append("SECONDOFREPORT", "A11", keys, rows);
  cost.call_seconds = SecondsSince(start);
  cost.faults = MinorFaults() - faults;
  const auto save_start = std::chrono::steady_clock::now();
  table->Save(saved);
  cost.save_seconds = SecondsSince(save_start);
  return cost;
}

// The floor of the same calls (TimeFloorCall), once per iteration.
template <typename Call>
void TimeLibxmlTable(benchmark::State& state, Heap heap) {
  if (!UseHeap(state, heap)) return;
  if (heap == Heap::kDefaults) ReportFirstCall(state, Line::kFloor);
  Call call(SpreadOf(state), MembersOf(state));
  const std::vector<std::string> keys = call.Keys();
  const std::vector<std::vector<std::string>> rows = call.Rows();
  const std::string path = BenchDocumentPath();
  const std::string saved = BenchDocumentPath("floor.xml");
  LaidOutGroupDocument(path);  // leaves the laid-out copy at `path`
  std::unique_ptr<LibxmlTable> table;
  Costs costs;
  for (auto _ : state) {
    const CallCost cost = TimeFloorCall(table, path, saved, keys, rows);
    state.SetIterationTime(cost.call_seconds);
    costs.Add(cost);
  }
  costs.Report(state);
}

// Times the call a `Call` object makes (constructed from the spread and the
// number of members, which builds the host's recordsets) once per
// iteration, as a host makes it (TimeHostCall), and in turn libxml2's
// floor of it (TimeFloorCall) for floor_ratio.
template <typename Call>
void TimeWritingCalls(benchmark::State& state, Heap heap) {
  if (!UseHeap(state, heap)) return;
  if (heap == Heap::kDefaults) ReportFirstCall(state, Line::kLibrary);
  Call call(SpreadOf(state), MembersOf(state));
  const std::string path = BenchDocumentPath();
  const std::vector<std::string> keys = call.Keys();
  const std::vector<std::vector<std::string>> rows = call.Rows();
  const std::string floor_path = BenchDocumentPath("turn-floor.xml");
  LaidOutGroupDocument(floor_path);  // leaves the laid-out copy at `floor_path`
  std::unique_ptr<LibxmlTable> table;
  CReportBusiness business;
  Costs costs, floor_costs;
  for (auto _ : state) {
    try {
      CallCost cost = TimeHostCall(business, path, call);
      state.SetIterationTime(cost.call_seconds);
      costs.Add(cost);
      floor_costs.Add(TimeFloorCall(table, floor_path, BenchDocumentPath("turn-floor-saved.xml"),
                                    keys, rows));
    } catch (const std::exception& error) {
      state.SkipWithError(error.what());
      break;
    }
  }
  costs.Report(state);
  const double floor = floor_costs.MedianCall();
  state.counters["floor_ratio"] = floor > 0 ? costs.MedianCall() / floor : 0;
}

// The four lines of one group analysis, `name` (BM_GroupRatio, say) and
// its floor with the allocator's defaults, then both again with freed
// memory kept. `Call` is built from the spread and the number of members
// (building the host's recordsets), makes the call on a business object,
// and gives the floor its table's keys and rows.
template <typename Call>
void RegisterGroupBenchmarks(const std::string& name) {
  benchmark::RegisterBenchmark(name.c_str(), [](benchmark::State& state) {
    TimeWritingCalls<Call>(state, Heap::kDefaults);
  })->Apply(GroupShapeArguments);
  benchmark::RegisterBenchmark((name + "LibxmlTable").c_str(), [](benchmark::State& state) {
    TimeLibxmlTable<Call>(state, Heap::kDefaults);
  })->Apply(GroupShapeArguments);
  benchmark::RegisterBenchmark((name + "KeptMemory").c_str(), [](benchmark::State& state) {
    TimeWritingCalls<Call>(state, Heap::kKept);
  })->Apply(GroupShapeArguments);
  benchmark::RegisterBenchmark((name + "LibxmlTableKeptMemory").c_str(),
                               [](benchmark::State& state) {
                                 TimeLibxmlTable<Call>(state, Heap::kKept);
                               })
      ->Apply(GroupShapeArguments);
}

// The main of a group benchmark program: the four lines of `name`
// (RegisterGroupBenchmarks). Run with kFirstCallFlag, the spread and the
// number of members (and "floor" for libxml2's floor), it makes one call as
// TimeHostCall (or TimeFloorCall) does in this fresh process and prints its
// seconds, page faults and save seconds.
template <typename Call>
int GroupBenchmarkMain(int argc, char** argv, const std::string& name) {
  if ((argc == 4 || argc == 5) && std::string(argv[1]) == kFirstCallFlag) {
    try {
      Call call(static_cast<Spread>(std::stoi(argv[2])), std::stoi(argv[3]));
      CallCost cost;
      if (argc == 5 && std::string(argv[4]) == "floor") {
        const std::vector<std::string> keys = call.Keys();
        const std::vector<std::vector<std::string>> rows = call.Rows();
        const std::string path = BenchDocumentPath("first-floor.xml");
        LaidOutGroupDocument(path);
        std::unique_ptr<LibxmlTable> table;
        cost = TimeFloorCall(table, path, BenchDocumentPath("first-floor-saved.xml"), keys, rows);
      } else {
        CReportBusiness business;
        cost = TimeHostCall(business, BenchDocumentPath("first-call.xml"), call);
      }
      std::printf("%.9f %.0f %.9f\n", cost.call_seconds, cost.faults, cost.save_seconds);
      return 0;
    } catch (const std::exception& error) {
      std::fprintf(stderr, "%s\n", error.what());
      return 1;
    }
  }
  RegisterGroupBenchmarks<Call>(name);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace qvr::bench

#endif  // QVR_BENCH_GROUP_SHAPES_H_
