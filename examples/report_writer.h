#ifndef QVR_EXAMPLES_REPORT_WRITER_H_
#define QVR_EXAMPLES_REPORT_WRITER_H_

#include <memory>
#include <string>
#include <vector>

#include "qvr/cxml.h"
#include "qvr/sqlite_recordset.h"
#include "report_entries.h"
#include "sample_database.h"

namespace qvr::sample {

// Writes the header texts and the empty sections of both loaded documents
// from the entries' display order. Raises qvr::Error when a builder refuses,
// which means its template lacks the shape the layout needs.
void LayOutReport(const std::vector<ReportEntry>& entries, const ReportHeader& header, CXml& data,
                  CXml& style);

// A section that was not written, or not completely, and why.
struct SectionFailure {
  std::string id;
  std::string name;
  std::string reason;
};

// Fills every section of the laid-out documents: loads the figures the
// section reads from `db`, runs its analysis and its presentation. A section
// that fails is noted and the next one goes on.
std::vector<SectionFailure> FillSections(const std::vector<ReportEntry>& entries,
                                         SqliteDatabase& db, const ReportHeader& header,
                                         const std::shared_ptr<CXml>& data,
                                         const std::shared_ptr<CXml>& style);

}  // namespace qvr::sample

#endif  // QVR_EXAMPLES_REPORT_WRITER_H_
