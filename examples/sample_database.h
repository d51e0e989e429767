#ifndef QVR_EXAMPLES_SAMPLE_DATABASE_H_
#define QVR_EXAMPLES_SAMPLE_DATABASE_H_

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "qvr/recordset.h"
#include "qvr/sqlite_recordset.h"

namespace qvr::sample {

// The database the report is made from: the file the user named, opened
// read-only, or, when none was named, a new database in memory built from
// the sample SQL files in `sample_dir`. Raises qvr::Error when the file
// cannot be read or the SQL fails.
SqliteDatabase OpenReportDatabase(const std::optional<std::string>& db_path,
                                  const std::filesystem::path& sample_dir);

// The header row of the report: whom it analyses and which periods.
struct ReportHeader {
  std::string company;
  std::string period;          // analysis period, as the report shows it
  std::string compare_period;  // the period it is compared with
  std::string template_name;
};
ReportHeader ReadReportHeader(SqliteDatabase& db);

enum class Period { kAnalysed, kCompared };

// One period's rows of analysis_data, every record class, with the record
// class and the given metric columns: the recordset a section hands to its
// analysis. A table or column the database lacks raises with SQLite's message.
Recordset LoadFigures(SqliteDatabase& db, const std::vector<std::string>& columns, Period period);

}  // namespace qvr::sample

#endif  // QVR_EXAMPLES_SAMPLE_DATABASE_H_
