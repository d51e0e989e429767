#ifndef QVR_EXAMPLES_REPORT_WRITER_H_
#define QVR_EXAMPLES_REPORT_WRITER_H_

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qvr/cxml.h"
#include "qvr/sqlite_recordset.h"
#include "report_entries.h"
#include "sample_database.h"

namespace qvr::sample {

// Runs `call`, a library call that reports why it failed on the diagnostics
// sink. Where it returns false, raises qvr::Error with `failure` and those
// reasons in one line ("cannot save out/report.xml: SaveXml: out of memory
// while saving ... (overflow)"), of kind overflow where memory ran out, else
// of kind file error, so memory that ran out is not taken for a bad file.
void RequireCall(const std::function<bool()>& call, const std::string& failure);

// Writes the header texts and the empty sections of both loaded documents
// from the entries' display order. Raises as RequireCall does when a builder
// refuses: its template lacks the shape the layout needs, or memory ran out.
void LayOutReport(const std::vector<ReportEntry>& entries, const ReportHeader& header, CXml& data,
                  CXml& style);

// A section that was not written, or not completely, and why: the host's
// reason, and the reasons the library sent to the diagnostics sink while the
// section was filled.
struct SectionFailure {
  std::string id;
  std::string name;
  std::string reason;
  std::vector<std::string> library_reasons = {};
};

// Fills every section of the laid-out documents: loads the figures the
// section reads from `db`, runs its analysis and its presentation (a chart
// section's picture is referenced relative to the page). A section that
// fails is noted and the next one goes on.
std::vector<SectionFailure> FillSections(const std::vector<ReportEntry>& entries,
                                         SqliteDatabase& db, const ReportHeader& header,
                                         const std::shared_ptr<CXml>& data,
                                         const std::shared_ptr<CXml>& style);

// Draws the picture of every chart section into `out_dir`, beside the page,
// from the saved data document. A picture that cannot be drawn fails its
// section.
std::vector<SectionFailure> DrawCharts(const std::vector<ReportEntry>& entries,
                                       const std::filesystem::path& data_path,
                                       const std::filesystem::path& out_dir);

}  // namespace qvr::sample

#endif  // QVR_EXAMPLES_REPORT_WRITER_H_
