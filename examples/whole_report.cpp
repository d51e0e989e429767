/*
 * Writes a whole report into an output directory. The database is opened, the XML and XSL
 * templates are copied in, and both are loaded into builders. The layout is laid out, every
 * section is filled, and both documents are saved. Charts are then drawn from the saved data file,
 * and the HTML page is rendered from both saved files. Failures from filling and charting are
 * gathered into the report.
 */
#include "whole_report.h"

#include <memory>
#include <utility>

#include "group_entries.h"
#include "html_page.h"
#include "qvr/cxml.h"
#include "qvr/sqlite_recordset.h"
#include "report_entries.h"

namespace qvr::sample {

namespace {

namespace fs = std::filesystem;

// Fresh copies of the template documents, named as the report's files.
ReportFiles CopyTemplates(const fs::path& sample_dir, const fs::path& out_dir) {
  ReportFiles files{out_dir / "report.xml", out_dir / "report.xsl", out_dir / "report.html"};
  // The directory must exist before the copies; overwriting lets a rerun into the same directory
  // start from fresh templates.
  fs::create_directories(out_dir);
  fs::copy_file(sample_dir / "report_template.xml", files.data,
                fs::copy_options::overwrite_existing);
  fs::copy_file(sample_dir / "report_template.xsl", files.style,
                fs::copy_options::overwrite_existing);
  return files;
}

std::shared_ptr<CXml> LoadBuilder(const fs::path& file) {
  auto builder = std::make_shared<CXml>();
  RequireCall([&] { return builder->LoadXml(file.string()); }, "cannot load " + file.string());
  return builder;
}

void SaveBuilder(CXml& builder, const fs::path& file) {
  RequireCall([&] { return builder.SaveXml(); }, "cannot save " + file.string());
}

}  // namespace

WrittenReport WriteWholeReport(const std::optional<std::string>& db_path, bool group,
                               const fs::path& sample_dir, const fs::path& out_dir) {
  SqliteDatabase db =
      OpenReportDatabase(db_path, sample_dir, group ? kGroupScripts : kCompanyScripts);
  WrittenReport report{ReadReportHeader(db), CopyTemplates(sample_dir, out_dir)};
  const ReportFiles& files = report.files;
  std::shared_ptr<CXml> data = LoadBuilder(files.data);
  std::shared_ptr<CXml> style = LoadBuilder(files.style);

  const std::vector<ReportEntry>& entries = group ? GroupReportEntries() : SampleReportEntries();
  LayOutReport(entries, report.header, *data, *style);
  report.failures = FillSections(entries, db, report.header, data, style);
  // Both saves must come before DrawCharts and RenderHtmlPage, which read the files from disk, not
  // the builders.
  SaveBuilder(*data, files.data);
  SaveBuilder(*style, files.style);
  for (SectionFailure& failure : DrawCharts(entries, files.data, out_dir)) {
    report.failures.push_back(std::move(failure));
  }
  RenderHtmlPage(files.data.string(), files.style.string(), files.page.string());
  // Counts every section of every entry, failed or not, for the summary's total.
  for (const ReportEntry& entry : entries) report.section_count += entry.sections.size();
  return report;
}

}  // namespace qvr::sample
