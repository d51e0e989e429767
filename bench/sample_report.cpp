/*
 * Runs the library's sample report for the benchmarks. CopyTemplates resets both files from the
 * sample templates, and WriteReport loads them as builders, lays out the sample entries, fills
 * every section from the database and saves both in place. Because WriteReport edits the files it
 * loads, CopyTemplates must run before each report.
 */
#include "sample_report.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "qvr/cxml.h"
#include "report_entries.h"
#include "report_writer.h"

namespace qvr::bench {

namespace {

namespace fs = std::filesystem;

std::shared_ptr<CXml> LoadBuilder(const std::string& path) {
  auto builder = std::make_shared<CXml>();
  if (!builder->LoadXml(path)) throw std::runtime_error("cannot load " + path);
  return builder;
}

}  // namespace

void CopyTemplates(const DocumentPair& files) {
  const fs::path sample_dir = QVR_SAMPLE_DIR;
  fs::copy_file(sample_dir / "report_template.xml", files.data,
                fs::copy_options::overwrite_existing);
  fs::copy_file(sample_dir / "report_template.xsl", files.style,
                fs::copy_options::overwrite_existing);
}

std::size_t WriteReport(SqliteDatabase& db, const sample::ReportHeader& header,
                        const DocumentPair& files) {
  std::shared_ptr<CXml> data = LoadBuilder(files.data);
  std::shared_ptr<CXml> style = LoadBuilder(files.style);
  const auto& entries = sample::SampleReportEntries();
  sample::LayOutReport(entries, header, *data, *style);
  // Only the count of failed sections is kept and returned, while a save failure raises instead.
  const std::size_t failed = sample::FillSections(entries, db, header, data, style).size();
  if (!data->SaveXml() || !style->SaveXml()) throw std::runtime_error("cannot save the report");
  return failed;
}

}  // namespace qvr::bench
