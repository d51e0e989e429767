#ifndef QVR_BENCH_SAMPLE_REPORT_H_
#define QVR_BENCH_SAMPLE_REPORT_H_

#include <cstddef>
#include <string>

#include "qvr/sqlite_recordset.h"
#include "sample_database.h"

// The library's part of the sample host, for the benchmarks that write the
// whole sample report: the templates loaded, the sections laid out, every
// analysis and presentation run on the figures it reads from the database,
// both documents saved. The page is not rendered.
namespace qvr::bench {

// The report's two documents.
struct DocumentPair {
  std::string data;
  std::string style;
};

// Fresh copies of the sample's template documents at `files`.
void CopyTemplates(const DocumentPair& files);

// Writes the report into the documents at `files` (copies of the templates)
// and returns how many sections failed. Raises when a document cannot be
// loaded, laid out or saved.
std::size_t WriteReport(SqliteDatabase& db, const sample::ReportHeader& header,
                        const DocumentPair& files);

}  // namespace qvr::bench

#endif  // QVR_BENCH_SAMPLE_REPORT_H_
