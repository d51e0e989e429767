// Every section of the sample company and group reports run with one long
// text: its section id, or the periods it is handed, or (company sections)
// the codes of the record class and of the standard it is handed. The
// figures are the sample's; only the text grows. The time per byte (the
// bytes_per_second counter) stays flat from 256 kB to 4 MB when the
// section's work is linear in the length of its texts.
//
// A section with a long id finds no section of that name in the document and
// fails; one with a long period writes it into the documents; one with long
// codes finds no figures of its record class, and names a standard it does
// not know as the user-defined one. Either way the time is the section's
// analysis and presentation alone: the templates are loaded and laid out,
// and its figures read, outside the timed part.
//
// Texts of a megabyte are held in memory of their own, which glibc takes
// fresh from the system unless an earlier, larger block was freed; where a
// first touch of a page is dear, that history moves a section's time several
// times over. A section run alone (--benchmark_filter) starts from glibc's
// defaults every time, so its figures compare from run to run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "group_entries.h"
#include "qvr/clock.h"
#include "qvr/diagnostics.h"
#include "report_entries.h"
#include "report_writer.h"
#include "sample_database.h"
#include "sample_report.h"

namespace {

namespace fs = std::filesystem;
using qvr::sample::ReportEntry;
using qvr::sample::Section;

enum class LongText { kId, kPeriods, kCodes };

// A text of `bytes` bytes made of a three-byte character, so every code
// point counted is one the texts are cut at.
std::string TextOfBytes(std::size_t bytes) {
  std::string text;
  text.reserve(bytes);
  while (text.size() + 3 <= bytes) text += "长";
  return text;
}

struct Report {
  const std::vector<ReportEntry>& entries;
  const qvr::sample::SampleScripts& scripts;
};

std::shared_ptr<qvr::CXml> LoadBuilder(const std::string& path) {
  auto builder = std::make_shared<qvr::CXml>();
  if (!builder->LoadXml(path)) throw std::runtime_error("cannot load " + path);
  return builder;
}

void BM_LongText(benchmark::State& state, Report report, std::size_t entry, std::size_t index,
                 LongText kind) {
  qvr::SetClock([] { return qvr::DateTime{2024, 1, 2, 3, 4, 5}; });
  // The sections that fail report why; the reasons are not what is measured.
  qvr::DiagnosticsSink previous = qvr::SetDiagnosticsSink([](const std::string&) {});
  qvr::SqliteDatabase db =
      qvr::sample::OpenReportDatabase(std::nullopt, QVR_SAMPLE_DIR, report.scripts);
  const qvr::sample::ReportHeader header = qvr::sample::ReadReportHeader(db);
  const fs::path out = QVR_BENCH_OUT_DIR;
  fs::create_directories(out);
  const qvr::bench::DocumentPair files{out / "report.xml", out / "report.xsl"};

  const std::size_t bytes = static_cast<std::size_t>(state.range(0));
  const ReportEntry& owner = report.entries[entry];
  const Section& section = owner.sections[index];
  const std::string id = owner.kind + std::to_string(entry + 1) + section.part;
  qvr::sample::ReportHeader long_header = header;
  if (kind == LongText::kPeriods) {
    long_header.period = TextOfBytes(bytes);
    long_header.compare_period = TextOfBytes(bytes);
  }
  for (auto _ : state) {
    qvr::bench::CopyTemplates(files);
    std::shared_ptr<qvr::CXml> data = LoadBuilder(files.data);
    std::shared_ptr<qvr::CXml> style = LoadBuilder(files.style);
    qvr::sample::LayOutReport(report.entries, header, *data, *style);
    qvr::CReportBusiness business;
    qvr::sample::SectionCall call{kind == LongText::kId ? TextOfBytes(bytes) : id,
                                  long_header,
                                  db,
                                  business,
                                  data,
                                  style,
                                  qvr::Recordset(),
                                  qvr::Recordset(),
                                  section.chart ? (out / "chart.svg").string() : ""};
    if (kind == LongText::kCodes) {
      call.record_class = TextOfBytes(bytes);
      call.standard = TextOfBytes(bytes);
    }
    if (section.figures) {
      call.figures = section.figures(db, qvr::sample::Period::kAnalysed);
      call.compare_figures = section.figures(db, qvr::sample::Period::kCompared);
    }
    const auto start = std::chrono::steady_clock::now();
    try {
      section.run(call);
    } catch (const std::exception&) {
      // A failed section is still timed: its refusal must be quick too.
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  qvr::SetDiagnosticsSink(std::move(previous));
  qvr::SetClock(nullptr);
}

// The group sections read their codes from the database, not from the call.
void RegisterReport(const char* report_name, Report report, std::vector<LongText> kinds) {
  for (std::size_t entry = 0; entry < report.entries.size(); ++entry) {
    const ReportEntry& owner = report.entries[entry];
    for (std::size_t index = 0; index < owner.sections.size(); ++index) {
      const std::string section = std::string(report_name) + "/" + std::to_string(entry + 1) +
                                  owner.sections[index].part + "_" + owner.sections[index].name;
      for (LongText kind : kinds) {
        const std::string name = section + (kind == LongText::kId        ? "/long_id"
                                            : kind == LongText::kPeriods ? "/long_periods"
                                                                         : "/long_codes");
        benchmark::RegisterBenchmark(name.c_str(), BM_LongText, report, entry, index, kind)
            ->RangeMultiplier(4)
            ->Range(256 << 10, 4 << 20)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
}

// Registered before benchmark_main's main runs.
const bool kRegistered = [] {
  RegisterReport("company", {qvr::sample::SampleReportEntries(), qvr::sample::kCompanyScripts},
                 {LongText::kId, LongText::kPeriods, LongText::kCodes});
  RegisterReport("group", {qvr::sample::GroupReportEntries(), qvr::sample::kGroupScripts},
                 {LongText::kId, LongText::kPeriods});
  return true;
}();

}  // namespace
