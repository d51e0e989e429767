// Peak memory of one group ratio distribution call on a group of 16,000
// members (the call writing into a laid-out data document, then the save),
// beside libxml2's own peak for parsing and saving the document that call
// wrote. Each is measured in a child process of its own from the same
// starting point, as the growth of the resident set above it.
//
// Counters, in MiB:
//   library_peak   the call and the save, with the input recordsets
//   inputs         the input recordsets alone
//   libxml_peak    libxml2 parsing the finished document and saving it safely
//   ratio          (library_peak - inputs) / libxml_peak; goal at most 1.5

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "group_inputs.h"
#include "libxml_floor.h"
#include "qvr/cxml.h"
#include "qvr/report_business.h"

namespace {

namespace fs = std::filesystem;

constexpr int kIndustries = 800;  // 20 members each
constexpr double kMiB = 1024.0 * 1024.0;

// A field of /proc/self/status, in bytes.
double StatusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) * 1024;
  }
  throw std::runtime_error("no " + field + " in /proc/self/status");
}

// Lowers the peak resident set to the present one, so that the peak read
// later is that of the work done after this call.
void ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

double HeapInUse() { return static_cast<double>(mallinfo2().uordblks); }

// What a child measured: its peak growth and the part of it that the input
// recordsets hold.
struct Growth {
  double peak = 0;
  double inputs = 0;
};

// Runs `work` in a child process started from this one's state, with the
// peak reset to the child's present resident set, and returns what it
// measured. `work` takes the baseline: the resident set it started from.
Growth InChildProcess(const std::function<Growth(double)>& work) {
  int channel[2];
  if (pipe(channel) != 0) throw std::runtime_error("cannot create a pipe");
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("cannot fork");
  if (child == 0) {
    close(channel[0]);
    Growth growth{-1, -1};
    try {
      ResetPeak();
      growth = work(StatusBytes("VmRSS"));
    } catch (...) {
    }
    const bool sent = write(channel[1], &growth, sizeof growth) == sizeof growth;
    _exit(sent ? 0 : 1);
  }
  close(channel[1]);
  Growth growth{-1, -1};
  const bool received = read(channel[0], &growth, sizeof growth) == sizeof growth;
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!received || growth.peak < 0) throw std::runtime_error("the measuring process failed");
  return growth;
}

Growth LibraryGrowth(double baseline, const std::string& path) {
  const double heap_before = HeapInUse();
  qvr::bench::GroupInputs group = qvr::bench::MakeGroup(kIndustries);
  const double inputs = HeapInUse() - heap_before;
  std::shared_ptr<qvr::CXml> builder = qvr::bench::LaidOutGroupDocument(path);
  qvr::CReportBusiness business;
  business.setObjCxml(builder);
  if (!qvr::bench::AnalyseGroupRatio(business, group, "A1") || !builder->SaveXml()) {
    throw std::runtime_error("the group ratio call failed");
  }
  return {StatusBytes("VmHWM") - baseline, inputs};
}

Growth LibxmlGrowth(double baseline, const std::string& path) {
  qvr::bench::ParseAndSave(path, path + ".copy", qvr::bench::SaveMode::kSafe);
  return {StatusBytes("VmHWM") - baseline, 0};
}

void BM_GroupRatioPeakMemory(benchmark::State& state) {
  fs::create_directories(QVR_BENCH_OUT_DIR);
  const std::string path = (fs::path(QVR_BENCH_OUT_DIR) / "report.xml").string();
  Growth library, libxml;
  for (auto _ : state) {
    library = InChildProcess([&](double baseline) { return LibraryGrowth(baseline, path); });
    libxml = InChildProcess([&](double baseline) { return LibxmlGrowth(baseline, path); });
  }
  state.counters["library_peak_MiB"] = library.peak / kMiB;
  state.counters["inputs_MiB"] = library.inputs / kMiB;
  state.counters["libxml_peak_MiB"] = libxml.peak / kMiB;
  state.counters["ratio"] = (library.peak - library.inputs) / libxml.peak;
  state.counters["document_MiB"] = static_cast<double>(fs::file_size(path)) / kMiB;
}
BENCHMARK(BM_GroupRatioPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
