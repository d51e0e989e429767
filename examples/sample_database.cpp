/*
 * Builds SQL over the report's sample tables and loads each result through LoadTable, which checks
 * every text field before any section reads it. Period filters read the period from report_header
 * by subquery, and kinds and segment names are quoted, so no period value is pasted in and no
 * quote breaks the SQL. Pivots turn the two periods into fields with MAX(CASE ...) grouped by
 * RecordClass. While a PreloadedTables object lives, LoadTable records each query's rows and load
 * count in it and serves later loads from the recordsets Prepare builds. Prepare must run between
 * reports for Take to find any.
 */
#include "sample_database.h"

#include <algorithm>
#include <limits>

#include "host_input.h"
#include "qvr/error.h"
#include "qvr/xml_text.h"

namespace qvr::sample {

namespace {

namespace fs = std::filesystem;

std::string Text(const Recordset& rs, const char* field) { return CatText(rs.Field(field)); }

// The condition on the period column that picks `period`. The period comes
// from the header row itself, so no value is pasted into the SQL.
std::string PeriodCondition(Period period) {
  // For example, Period::kCompared gives "period = (SELECT compare_period FROM report_header)";
  // SQLite's scalar subquery uses the first header row.
  return std::string("period = (SELECT ") +
         (period == Period::kAnalysed ? "period" : "compare_period") + " FROM report_header)";
}

// A kind is one of the program's own words; quoting keeps the SQL whole
// whatever it holds.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  // Each apostrophe is doubled, as SQL string literals need: O'Brien becomes 'O''Brien'.
  for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}

// A figure of one period, for a pivot that turns periods into fields.
std::string PeriodFigure(const std::string& figure, Period period, const std::string& field) {
  // MAX ignores the NULLs the CASE yields for the other period's rows, so each RecordClass group
  // keeps its one matching figure. If several rows of a group match, the largest wins.
  return ", MAX(CASE WHEN " + PeriodCondition(period) + " THEN " + figure + " END) AS \"" + field +
         "\"";
}

// Both periods' figures as the fields item_BQ and item_SQ.
std::string BothPeriods(const std::string& figure, const std::string& item) {
  return PeriodFigure(figure, Period::kAnalysed, item + "_" + kAnalysedKey) +
         PeriodFigure(figure, Period::kCompared, item + "_" + kComparedKey);
}

}  // namespace

const char kAnalysedKey[] = "BQ";
const char kComparedKey[] = "SQ";

namespace {
// The innermost live PreloadedTables of this thread, or null; each thread has its own, so one
// thread's preloading never answers another's queries.
thread_local PreloadedTables* active_tables = nullptr;
}  // namespace

// Objects form a stack: each remembers the one active before it and restores it when it ends. They
// must end in the reverse order of their construction.
PreloadedTables::PreloadedTables() : previous_(active_tables) { active_tables = this; }

PreloadedTables::~PreloadedTables() { active_tables = previous_; }

PreloadedTables* PreloadedTables::Active() { return active_tables; }

void PreloadedTables::Prepare() {
  // Example: a report that loaded a query twice leaves loads 2, so most_loads becomes 2 and the
  // query gets two fresh recordsets. Leftovers of a report that loaded fewer count toward the two,
  // so only the difference is rebuilt.
  for (auto& [query, rows] : kept_) {
    rows.most_loads = std::max(rows.most_loads, rows.loads);
    rows.loads = 0;
    std::vector<Recordset>& fresh = prepared_[query];
    while (fresh.size() < rows.most_loads) fresh.emplace_back(rows.fields, rows.values);
  }
}

// Returns nullopt when nothing is prepared for the query, so LoadTable falls back to the database.
// A taken recordset still counts as a load, so Prepare rebuilds it for the next report.
std::optional<Recordset> PreloadedTables::Take(const std::string& query) {
  const auto found = prepared_.find(query);
  if (found == prepared_.end() || found->second.empty()) return std::nullopt;
  Recordset rs = std::move(found->second.back());
  found->second.pop_back();
  ++kept_[query].loads;
  return rs;
}

// Every load is counted, but rows are stored only the first time. `loaded` is const and is handed
// back to the caller, so its rows are read from a clone.
void PreloadedTables::Keep(const std::string& query, const Recordset& loaded) {
  Rows& rows = kept_[query];
  ++rows.loads;
  if (!rows.fields.empty()) return;
  rows.fields = loaded.FieldNames();
  for (Recordset rs = loaded.Clone(); !rs.Eof(); rs.MoveNext()) {
    std::vector<Variant>& values = rows.values.emplace_back();
    for (const std::string& field : rows.fields) values.push_back(rs.Field(field));
  }
}

// A recordset from Take is not checked again. Only rows that passed the check below were ever
// kept.
Recordset LoadTable(SqliteDatabase& db, const std::string& query, const char* table) {
  PreloadedTables* preloaded = PreloadedTables::Active();
  if (preloaded) {
    if (std::optional<Recordset> rs = preloaded->Take(query)) return *std::move(rs);
  }
  Recordset rs = db.Load(query);
  long row = 1;
  for (; !rs.Eof(); rs.MoveNext(), ++row) {
    for (const std::string& field : rs.FieldNames()) {
      const Variant& value = rs.Field(field);
      // Rows are counted from 1 in read order: a bad text in the third row read is reported as row
      // 3.
      if (value.IsString() && !IsValidXmlText(value.Text())) {
        throw Error(ErrorKind::kInvalidArgument,
                    std::string("table ") + table + ", field " + field + ", row " +
                        std::to_string(row) +
                        ": the text is not UTF-8 or holds a character a report cannot carry");
      }
    }
  }
  // Rewinds after the check loop so the caller starts at the first row. Keep runs only after every
  // row passed, so a query that raises is neither kept nor counted.
  rs.MoveFirst();
  if (preloaded) preloaded->Keep(query, rs);
  return rs;
}

// Returns the recordset positioned on its first row. Further rows, if any, are left for the
// caller.
Recordset LoadRow(SqliteDatabase& db, const std::string& query, const char* table) {
  Recordset rs = LoadTable(db, query, table);
  if (rs.Eof()) {
    throw Error(ErrorKind::kInvalidArgument, std::string("the table ") + table + " holds no row");
  }
  return rs;
}

std::array<std::int16_t, 4> ReadFullMarks(const Recordset& row) {
  std::array<std::int16_t, 4> marks;
  const char* const fields[] = {"full_marks_a", "full_marks_b", "full_marks_c", "full_marks_d"};
  for (std::size_t i = 0; i < marks.size(); ++i) {
    // ToInt gives an int, so anything outside -32768..32767 raises rather than wrapping: 40000 is
    // refused.
    const int value = row.Field(fields[i]).ToInt();
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max()) {
      throw Error(ErrorKind::kInvalidArgument, std::string(fields[i]) + " is out of range");
    }
    marks[i] = static_cast<std::int16_t>(value);
  }
  return marks;
}

SqliteDatabase OpenReportDatabase(const std::optional<std::string>& db_path,
                                  const fs::path& sample_dir, const SampleScripts& scripts) {
  // With a named file, the scripts are not run. Otherwise the schema runs before the figures,
  // because the figures fill the tables the schema makes.
  if (db_path) return SqliteDatabase::OpenReadOnly(*db_path);
  SqliteDatabase db = SqliteDatabase::OpenInMemory();
  for (const char* script : {scripts.schema, scripts.figures}) {
    db.Execute(ReadWholeFile(sample_dir / script));
  }
  return db;
}

ReportHeader ReadReportHeader(SqliteDatabase& db) {
  Recordset rs = LoadTable(
      db, "SELECT company, period, compare_period, template FROM report_header", "report_header");
  // Only the first header row is read; the others are ignored.
  if (rs.Eof()) throw Error(ErrorKind::kInvalidArgument, "the table report_header holds no row");
  return {Text(rs, "company"), Text(rs, "period"), Text(rs, "compare_period"),
          Text(rs, "template")};
}

// Columns {"a", "b"} give "SELECT RecordClass, a, b FROM analysis_data WHERE period = (...)". The
// column names go in as given.
Recordset LoadFigures(SqliteDatabase& db, const std::vector<std::string>& columns, Period period) {
  std::string query = "SELECT RecordClass";
  for (const std::string& column : columns) query += ", " + column;
  return LoadTable(db, query + " FROM analysis_data WHERE " + PeriodCondition(period),
                   "analysis_data");
}

// ORDER BY rowid returns the items in the order the rows were inserted.
Recordset LoadExpenseItems(SqliteDatabase& db, const std::string& kind, Period period) {
  return LoadTable(db,
                   "SELECT RecordClass, fyname, fymx, ntsl FROM expense_detail WHERE kind = " +
                       Quoted(kind) + " AND " + PeriodCondition(period) + " ORDER BY rowid",
                   "expense_detail");
}

Recordset LoadSegments(SqliteDatabase& db, const std::string& kind, Period period) {
  return LoadTable(
      db,
      "SELECT RecordClass, fbname, ZFBYYWSR, ZFBDWYYSR, ZFBJYYSR, ZFBXSCBHJ, ZFBDWXSCB, ZFBJXSCB, "
      "ZFBQJFYHJ, ZFBYYLRHJ, ZFBZCZE, ZFBFZZE FROM segment_data WHERE kind = " +
          Quoted(kind) + " AND " + PeriodCondition(period) + " ORDER BY rowid",
      "segment_data");
}

CompanyCodes ReadCompanyCodes(SqliteDatabase& db) {
  Recordset rs = LoadRow(db, "SELECT company_code, industry_code FROM evaluation_setup",
                         "evaluation_setup");
  return {Text(rs, "company_code"), Text(rs, "industry_code")};
}

// Rows of class 'G' carry the industry code, all others the company code. GROUP BY leaves one row
// per RecordClass, and the pivot adds item_BQ and item_SQ to it.
Recordset LoadPeriodFigures(SqliteDatabase& db, const std::vector<std::string>& items) {
  std::string query =
      "SELECT RecordClass, CASE RecordClass WHEN 'G' THEN (SELECT industry_code FROM "
      "evaluation_setup) ELSE (SELECT company_code FROM evaluation_setup) END AS code";
  for (const std::string& item : items) query += BothPeriods(item, item);
  return LoadTable(db, query + " FROM analysis_data GROUP BY RecordClass", "analysis_data");
}

// NULLIF turns "-" into NULL, and SQLite sorts NULL below every value, so in DESC order missing
// revenues come last.
std::vector<std::string> LoadSegmentNames(SqliteDatabase& db, const std::string& kind) {
  Recordset rs = LoadTable(db,
                           "SELECT fbname FROM segment_data WHERE kind = " + Quoted(kind) +
                               " AND RecordClass = 'B' AND " + PeriodCondition(Period::kAnalysed) +
                               " ORDER BY NULLIF(ZFBYYWSR, '-') DESC",
                           "segment_data");
  std::vector<std::string> names;
  for (; !rs.Eof(); rs.MoveNext()) names.push_back(Text(rs, "fbname"));
  return names;
}

Recordset LoadSegmentRevenues(SqliteDatabase& db, const std::string& kind,
                              const std::vector<std::string>& names) {
  std::string query = "SELECT RecordClass AS recordclass";
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The CASE keeps only this segment's revenue, so MAX over the class's rows picks it. Names
    // {"East", "West"} give S1_BQ, S1_SQ, S2_BQ and S2_SQ.
    const std::string revenue = "CASE WHEN fbname = " + Quoted(names[i]) + " THEN ZFBYYWSR END";
    query += BothPeriods(revenue, SegmentKey(i + 1));
  }
  return LoadTable(db, query + " FROM segment_data WHERE kind = " + Quoted(kind) +
                           " GROUP BY RecordClass",
                   "segment_data");
}

std::string SegmentKey(std::size_t i) {
  // Appended rather than `"S" + ...`, whose copy GCC 12 at -O3 takes for an
  // overlapping one (-Wrestrict).
  std::string key = "S";
  // For example, SegmentKey(3) is "S3".
  key += std::to_string(i);
  return key;
}

EvaluationInput LoadEvaluation(SqliteDatabase& db) {
  // Every setup field is read. A braced list is evaluated left to right, so the setup is checked
  // before the four tables load, and any of them can raise.
  Recordset setup = LoadRow(db, "SELECT * FROM evaluation_setup", "evaluation_setup");
  return {Text(setup, "company_code"),
          Text(setup, "industry_code"),
          ReadFullMarks(setup),
          LoadTable(db, "SELECT ATotal, ATotala, ATotalb, ATotalc, ATotald FROM total_score",
                    "total_score"),
          LoadTable(db, "SELECT parm_name, parm_val FROM evaluation_parameter ORDER BY rowid",
                    "evaluation_parameter"),
          LoadTable(db, "SELECT fld_name, ind_class, ind_qz FROM indicator_weight ORDER BY rowid",
                    "indicator_weight"),
          LoadTable(db, "SELECT * FROM evaluation_value ORDER BY rowid", "evaluation_value")};
}

}  // namespace qvr::sample
