#include "sample_database.h"

#include <fstream>
#include <sstream>

#include "qvr/error.h"

namespace qvr::sample {

namespace {

namespace fs = std::filesystem;

// Applied in this order: the tables, then the figures.
const char* const kSampleScripts[] = {"schema.sql", "figures.sql"};

std::string ReadScript(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error(ErrorKind::kFileError, "cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Text(const Recordset& rs, const char* field) { return CatText(rs.Field(field)); }

}  // namespace

SqliteDatabase OpenReportDatabase(const std::optional<std::string>& db_path,
                                  const fs::path& sample_dir) {
  if (db_path) return SqliteDatabase::OpenReadOnly(*db_path);
  SqliteDatabase db = SqliteDatabase::OpenInMemory();
  for (const char* script : kSampleScripts) db.Execute(ReadScript(sample_dir / script));
  return db;
}

ReportHeader ReadReportHeader(SqliteDatabase& db) {
  Recordset rs = db.Load("SELECT company, period, compare_period, template FROM report_header");
  if (rs.Eof()) throw Error(ErrorKind::kInvalidArgument, "the table report_header holds no row");
  return {Text(rs, "company"), Text(rs, "period"), Text(rs, "compare_period"),
          Text(rs, "template")};
}

Recordset LoadFigures(SqliteDatabase& db, const std::vector<std::string>& columns, Period period) {
  std::string query = "SELECT RecordClass";
  for (const std::string& column : columns) query += ", " + column;
  // The period comes from the header row itself, so no value is pasted into the SQL.
  query += " FROM analysis_data WHERE period = (SELECT ";
  query += period == Period::kAnalysed ? "period" : "compare_period";
  query += " FROM report_header)";
  return db.Load(query);
}

}  // namespace qvr::sample
