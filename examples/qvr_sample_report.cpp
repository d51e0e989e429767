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

#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "html_page.h"
#include "qvr/cxml.h"
#include "qvr/sqlite_recordset.h"
#include "group_entries.h"
#include "host_input.h"
#include "report_entries.h"
#include "report_writer.h"
#include "sample_database.h"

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

struct ReportFiles {
  fs::path data;
  fs::path style;
  fs::path page;
};

// Fresh copies of the template documents, named as the report's files.
ReportFiles CopyTemplates(const fs::path& sample_dir, const fs::path& out_dir) {
  ReportFiles files{out_dir / "report.xml", out_dir / "report.xsl", out_dir / "report.html"};
  fs::create_directories(out_dir);
  fs::copy_file(sample_dir / "report_template.xml", files.data,
                fs::copy_options::overwrite_existing);
  fs::copy_file(sample_dir / "report_template.xsl", files.style,
                fs::copy_options::overwrite_existing);
  return files;
}

std::shared_ptr<qvr::CXml> LoadBuilder(const fs::path& file) {
  auto builder = std::make_shared<qvr::CXml>();
  RequireCall([&] { return builder->LoadXml(file.string()); }, "cannot load " + file.string());
  return builder;
}

void SaveBuilder(qvr::CXml& builder, const fs::path& file) {
  RequireCall([&] { return builder.SaveXml(); }, "cannot save " + file.string());
}

void PrintSummary(const ReportHeader& header, const ReportFiles& files,
                  const std::vector<SectionFailure>& failures, std::size_t section_count) {
  std::cout << "Report of " << header.company << ", " << header.period << " against "
            << header.compare_period << ":\n"
            << "  data document  " << files.data.string() << "\n"
            << "  stylesheet     " << files.style.string() << "\n"
            << "  page           " << files.page.string() << "\n";
  if (failures.empty()) {
    std::cout << "All " << section_count << " sections written.\n";
    return;
  }
  std::cout << failures.size() << " of " << section_count << " sections failed:\n";
  for (const SectionFailure& failure : failures) {
    std::cout << "  " << failure.id << " " << failure.name << ": " << failure.reason << "\n";
    for (const std::string& reason : failure.library_reasons) std::cout << "      " << reason << "\n";
  }
}

int Run(const Options& options) {
  const fs::path sample_dir = QVR_SAMPLE_DIR;  // the sample SQL and the document templates
  qvr::SqliteDatabase db = OpenReportDatabase(options.db_path, sample_dir,
                                              options.group ? kGroupScripts : kCompanyScripts);
  const ReportHeader header = ReadReportHeader(db);
  const ReportFiles files = CopyTemplates(sample_dir, options.out_dir);
  std::shared_ptr<qvr::CXml> data = LoadBuilder(files.data);
  std::shared_ptr<qvr::CXml> style = LoadBuilder(files.style);

  const std::vector<ReportEntry>& entries =
      options.group ? GroupReportEntries() : SampleReportEntries();
  LayOutReport(entries, header, *data, *style);
  std::vector<SectionFailure> failures = FillSections(entries, db, header, data, style);
  SaveBuilder(*data, files.data);
  SaveBuilder(*style, files.style);
  for (SectionFailure& failure : DrawCharts(entries, files.data, options.out_dir)) {
    failures.push_back(std::move(failure));
  }
  RenderHtmlPage(files.data.string(), files.style.string(), files.page.string());

  std::size_t section_count = 0;
  for (const ReportEntry& entry : entries) section_count += entry.sections.size();
  PrintSummary(header, files, failures, section_count);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Options> options = ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (!options) return kBadArgument;
  try {
    return Run(*options);
  } catch (const std::exception& error) {
    std::cerr << "qvr-sample-report: " << ReasonOf(error) << "\n";
    return kFailed;
  }
}
