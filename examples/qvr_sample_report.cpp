// qvr-sample-report: writes the financial analysis report of the sample
// company, or with --group that of the sample group, as a host does, from
// its database to a rendered page.
//
//   qvr-sample-report [--group] [--db FILE] OUTDIR
//
// Without --db the figures come from the sample SQL in examples/sample/;
// a database given with --db is only read. OUTDIR receives report.xml (the
// data document), report.xsl (the stylesheet), report.html (the page) and
// the pictures of its charts (chart-ID.svg).

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "host_input.h"
#include "whole_report.h"

namespace {

namespace fs = std::filesystem;
using namespace qvr::sample;

constexpr char kUsage[] = "usage: qvr-sample-report [--group] [--db FILE] OUTDIR\n";
constexpr int kFailed = 1;
constexpr int kBadArgument = 2;

struct Options {
  bool group = false;  // the group report instead of the company report
  std::optional<std::string> db_path;
  fs::path out_dir;
};

// The options, or nullopt after printing what is wrong with the arguments.
std::optional<Options> ParseArguments(const std::vector<std::string>& args) {
  Options options;
  std::optional<fs::path> out_dir;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string problem;
    if (args[i] == "--db") {
      if (i + 1 == args.size()) {
        problem = "--db needs a database file";
      } else if (options.db_path) {
        problem = "--db given twice";
      } else {
        options.db_path = args[++i];
      }
    } else if (args[i] == "--group") {
      if (options.group) problem = "--group given twice";
      options.group = true;
    } else if (args[i].empty() || args[i][0] == '-') {
      problem = "unknown option \"" + args[i] + "\"";
    } else if (out_dir) {
      problem = "more than one output directory";
    } else {
      out_dir = args[i];
    }
    if (!problem.empty()) {
      std::cerr << "qvr-sample-report: " << problem << "\n" << kUsage;
      return std::nullopt;
    }
  }
  if (!out_dir) {
    std::cerr << "qvr-sample-report: no output directory\n" << kUsage;
    return std::nullopt;
  }
  options.out_dir = *out_dir;
  return options;
}

void PrintSummary(const WrittenReport& report) {
  const ReportHeader& header = report.header;
  std::cout << "Report of " << header.company << ", " << header.period << " against "
            << header.compare_period << ":\n"
            << "  data document  " << report.files.data.string() << "\n"
            << "  stylesheet     " << report.files.style.string() << "\n"
            << "  page           " << report.files.page.string() << "\n";
  if (report.failures.empty()) {
    std::cout << "All " << report.section_count << " sections written.\n";
    return;
  }
  std::cout << report.failures.size() << " of " << report.section_count << " sections failed:\n";
  for (const SectionFailure& failure : report.failures) {
    std::cout << "  " << failure.id << " " << failure.name << ": " << failure.reason << "\n";
    for (const std::string& reason : failure.library_reasons) std::cout << "      " << reason << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The C++ run-time raises std::bad_alloc in memory it sets aside when the
  // program starts (about 72 kB, taken as the C library grows its heap by
  // twice that); where memory was too short for it, the first raise ends
  // the program without a word. A block larger than that growth is had and
  // given back first, so where it cannot be had, memory is told short here.
  constexpr std::size_t kRoomToStart = 256 * 1024;
  void* const room = std::malloc(kRoomToStart);
  if (room == nullptr) {
    std::fputs("qvr-sample-report: out of memory\n", stderr);
    return kFailed;
  }
  std::free(room);
  // All the program does is inside, its first allocation included: memory
  // that runs out anywhere ends it with one line that says so.
  try {
    std::optional<Options> options =
        ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) return kBadArgument;
    // QVR_SAMPLE_DIR holds the sample SQL and the document templates.
    PrintSummary(
        WriteWholeReport(options->db_path, options->group, QVR_SAMPLE_DIR, options->out_dir));
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "qvr-sample-report: " << ReasonOf(error) << "\n";
    return kFailed;
  }
}
