// The whole sample report in one process, as the sample host writes it (the
// templates loaded, the sections laid out, every analysis and presentation
// run on the figures it reads from the sample database, both documents
// saved; the page is not rendered), against the floor: libxml2 alone parsing
// the finished report.xml and report.xsl and saving them again, byte for
// byte the same files.
//
// The recordsets the sections read are loaded from the sample database once,
// in a first report before the timed ones, and every timed report is handed
// fresh recordsets of the same rows, made before it starts: loading them is
// the host's work, as preparing any input is, while the report's own use of
// them (filters, their lookup indexes, reading fields) is timed.
//
// The library and the floor take turns in every iteration, so a busy machine
// slows them alike; the counters give the ratios, which is what to compare
// between runs:
//   safe_ratio   the library's report / libxml2 saving safely (temporary
//                file, flush, rename, as the library saves); goal at most 1.5
//   plain_ratio  the library's report / libxml2 writing straight over the files
// in elapsed time, and the same two in processor time (safe_cpu_ratio,
// plain_cpu_ratio), which a busy disk does not sway. The time column is the
// library's report alone. The steadiest measure is in instructions, which
// bench/instruction_ratios.sh counts with callgrind over this program
// (WriteReport against ParseAndSave; goal at most 1.40).

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "libxml_floor.h"
#include "qvr/clock.h"
#include "sample_database.h"
#include "sample_report.h"

namespace {

namespace fs = std::filesystem;
using qvr::bench::CopyTemplates;
using qvr::bench::DocumentPair;
using qvr::bench::ParseAndSave;
using qvr::bench::SaveMode;
using qvr::bench::WriteReport;
using Clock = std::chrono::steady_clock;

// Seconds of elapsed and of processor time. The flush to disk makes the
// elapsed time of a save vary widely on a shared machine; the processor time
// leaves the waiting out and is the steadier ratio of the work itself.
struct Seconds {
  double elapsed = 0;
  double processor = 0;
  Seconds& operator+=(const Seconds& other) {
    elapsed += other.elapsed;
    processor += other.processor;
    return *this;
  }
};

double ProcessorSeconds() {
  timespec now;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

Seconds SecondsOf(const std::function<void()>& work) {
  const Clock::time_point start = Clock::now();
  const double processor_start = ProcessorSeconds();
  work();
  return {std::chrono::duration<double>(Clock::now() - start).count(),
          ProcessorSeconds() - processor_start};
}

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool SameBytes(const DocumentPair& a, const DocumentPair& b) {
  return FileBytes(a.data) == FileBytes(b.data) && FileBytes(a.style) == FileBytes(b.style);
}

void BM_WholeReportAgainstLibxml(benchmark::State& state) {
  // A fixed clock keeps the generation time, and so the document, the same
  // in every iteration.
  qvr::SetClock([] { return qvr::DateTime{2024, 1, 2, 3, 4, 5}; });
  qvr::SqliteDatabase db = qvr::sample::OpenReportDatabase(std::nullopt, QVR_SAMPLE_DIR,
                                                               qvr::sample::kCompanyScripts);
  const qvr::sample::ReportHeader header = qvr::sample::ReadReportHeader(db);
  const fs::path out = QVR_BENCH_OUT_DIR;
  fs::create_directories(out);
  const DocumentPair report{out / "report.xml", out / "report.xsl"};
  const DocumentPair plain{out / "plain.xml", out / "plain.xsl"};
  const DocumentPair safe{out / "safe.xml", out / "safe.xsl"};
  const auto floor = [&report](const DocumentPair& copy, SaveMode mode) {
    ParseAndSave(report.data, copy.data, mode);
    ParseAndSave(report.style, copy.style, mode);
  };

  qvr::sample::PreloadedTables tables;
  CopyTemplates(report);
  WriteReport(db, header, report);  // loads and keeps every section's recordsets

  Seconds library, plain_floor, safe_floor;
  for (auto _ : state) {
    CopyTemplates(report);
    tables.Prepare();
    std::size_t failed = 0;
    const Seconds seconds = SecondsOf([&] { failed = WriteReport(db, header, report); });
    if (failed != 0) {
      state.SkipWithError("a section of the sample report failed");
      break;
    }
    library += seconds;
    plain_floor += SecondsOf([&] { floor(plain, SaveMode::kPlain); });
    safe_floor += SecondsOf([&] { floor(safe, SaveMode::kSafe); });
    state.SetIterationTime(seconds.elapsed);
  }
  if (!SameBytes(report, plain) || !SameBytes(report, safe)) {
    state.SkipWithError("libxml2's copies differ from the library's documents");
  }
  qvr::SetClock(nullptr);

  using benchmark::Counter;
  const auto per_iteration_ms = [](double seconds) {
    return Counter(seconds * 1e3, Counter::kAvgIterations);
  };
  const auto ratio = [](double part, double whole) { return whole > 0 ? part / whole : 0; };
  state.counters["library_ms"] = per_iteration_ms(library.elapsed);
  state.counters["plain_floor_ms"] = per_iteration_ms(plain_floor.elapsed);
  state.counters["safe_floor_ms"] = per_iteration_ms(safe_floor.elapsed);
  state.counters["plain_ratio"] = ratio(library.elapsed, plain_floor.elapsed);
  state.counters["safe_ratio"] = ratio(library.elapsed, safe_floor.elapsed);
  state.counters["plain_cpu_ratio"] = ratio(library.processor, plain_floor.processor);
  state.counters["safe_cpu_ratio"] = ratio(library.processor, safe_floor.processor);
  state.counters["report_xml_KiB"] = static_cast<double>(fs::file_size(report.data)) / 1024;
}
BENCHMARK(BM_WholeReportAgainstLibxml)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
