#ifndef QVR_EXAMPLES_WHOLE_REPORT_H_
#define QVR_EXAMPLES_WHOLE_REPORT_H_

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "report_writer.h"
#include "sample_database.h"

namespace qvr::sample {

// The files of a report in its output directory.
struct ReportFiles {
  std::filesystem::path data;   // report.xml
  std::filesystem::path style;  // report.xsl
  std::filesystem::path page;   // report.html
};

// A report the sample host wrote, as its summary tells it.
struct WrittenReport {
  ReportHeader header;
  ReportFiles files;
  std::vector<SectionFailure> failures = {};
  std::size_t section_count = 0;
};

// Writes the whole report as the sample host does, into `out_dir`: the
// database (`db_path`, or the sample SQL in `sample_dir`), fresh copies of
// the templates in `sample_dir`, the layout, every section, both documents
// saved, the charts drawn and the page rendered. A section that fails is
// noted and the next one goes on; anything else that fails raises
// qvr::Error (of kind overflow where memory ran out) or std::bad_alloc.
WrittenReport WriteWholeReport(const std::optional<std::string>& db_path, bool group,
                               const std::filesystem::path& sample_dir,
                               const std::filesystem::path& out_dir);

}  // namespace qvr::sample

#endif  // QVR_EXAMPLES_WHOLE_REPORT_H_
