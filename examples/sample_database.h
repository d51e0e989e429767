#ifndef QVR_EXAMPLES_SAMPLE_DATABASE_H_
#define QVR_EXAMPLES_SAMPLE_DATABASE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "qvr/recordset.h"
#include "qvr/sqlite_recordset.h"

namespace qvr::sample {

// The sample SQL files of a report, applied in this order.
struct SampleScripts {
  const char* schema;
  const char* figures;
};
inline constexpr SampleScripts kCompanyScripts = {"schema.sql", "figures.sql"};
inline constexpr SampleScripts kGroupScripts = {"group_schema.sql", "group_figures.sql"};

// The database the report is made from: the file the user named, opened
// read-only, or, when none was named, a new database in memory built from
// the sample SQL files in `sample_dir`. Raises qvr::Error when the file
// cannot be read or the SQL fails, of kind overflow where memory ran out (a
// script is read whole or not at all).
SqliteDatabase OpenReportDatabase(const std::optional<std::string>& db_path,
                                  const std::filesystem::path& sample_dir,
                                  const SampleScripts& scripts);

// The rows of a query on `table`, after checking that every text they hold
// is UTF-8 a report can carry (the library's own check): a text that is not
// raises, naming the table, field and row (counted from 1 in the order the
// query reads them), so the section that reads it fails with that reason.
Recordset LoadTable(SqliteDatabase& db, const std::string& query, const char* table);

// The recordsets of LoadTable's queries, loaded ahead of the report, for a
// program that writes the same report many times and measures the report
// alone (the benchmarks): the database is a host's, not the report's work.
// While one lives, LoadTable on its thread answers a query from it when it
// holds a prepared recordset of that query, and otherwise loads it from the
// database and keeps its rows. Prepare then makes a fresh recordset of the
// kept rows for every time a query was loaded: fresh, so that every report
// builds its own lookup indexes and starts with no filter set, as one that
// loads from the database does.
class PreloadedTables {
 public:
  PreloadedTables();
  ~PreloadedTables();
  PreloadedTables(const PreloadedTables&) = delete;
  PreloadedTables& operator=(const PreloadedTables&) = delete;

  // Fresh recordsets for the next report, as many of each query as one
  // report so far has loaded at most.
  void Prepare();

 private:
  friend Recordset LoadTable(SqliteDatabase& db, const std::string& query, const char* table);
  struct Rows {
    std::vector<std::string> fields;
    std::vector<std::vector<Variant>> values;
    std::size_t loads = 0;       // in the report being written
    std::size_t most_loads = 0;  // in any one report so far
  };
  static PreloadedTables* Active();
  std::optional<Recordset> Take(const std::string& query);
  void Keep(const std::string& query, const Recordset& loaded);

  std::map<std::string, Rows> kept_;
  std::map<std::string, std::vector<Recordset>> prepared_;
  PreloadedTables* previous_;
};

// The first row of a query that must have one; raises naming `table` when
// the query selects none.
Recordset LoadRow(SqliteDatabase& db, const std::string& query, const char* table);

// The full marks of the four aspects of the performance evaluation, from the
// fields full_marks_a to full_marks_d of the current row, as the 16-bit
// whole numbers the analyses take.
std::array<std::int16_t, 4> ReadFullMarks(const Recordset& row);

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

// One period's expense items of one kind ("销售" selling, "管理"
// administrative), every record class: RecordClass, fyname, fymx, ntsl.
Recordset LoadExpenseItems(SqliteDatabase& db, const std::string& kind, Period period);

// One period's segments of one kind ("业务" business, "地区" regional), every
// record class: RecordClass, fbname and the segment amounts.
Recordset LoadSegments(SqliteDatabase& db, const std::string& kind, Period period);

// The codes the figures are kept under: the company's, and its industry's
// (whose figures are the industry average).
struct CompanyCodes {
  std::string company;
  std::string industry;
};
CompanyCodes ReadCompanyCodes(SqliteDatabase& db);

// The field of an item's figure in a recordset of both periods: the item
// followed by "_BQ" (analysis period) or "_SQ" (comparison period).
extern const char kAnalysedKey[];
extern const char kComparedKey[];

// The given analysis_data columns of both periods, one row per record class,
// with the fields RecordClass, code (the company's code, the industry's for
// the industry average) and item_BQ and item_SQ for every item: the
// recordset the report-form and series-chart writers read.
Recordset LoadPeriodFigures(SqliteDatabase& db, const std::vector<std::string>& items);

// The names of the segments of one kind, largest operating revenue of the
// analysis period first; a missing revenue (Null or "-") last.
std::vector<std::string> LoadSegmentNames(SqliteDatabase& db, const std::string& kind);

// The operating revenue of the named segments in both periods, one row per
// record class: recordclass and, for segment i (from 1, in the order given),
// the fields Si_BQ and Si_SQ. The recordset the pie-chart writer reads.
Recordset LoadSegmentRevenues(SqliteDatabase& db, const std::string& kind,
                              const std::vector<std::string>& names);

// "Si": the key of segment i (from 1) in LoadSegmentRevenues's fields.
std::string SegmentKey(std::size_t i);

// What the performance evaluation reads: the codes of the company and its
// industry, the full marks of the four aspects, and its four recordsets.
struct EvaluationInput {
  std::string company_code;
  std::string industry_code;
  std::array<std::int16_t, 4> full_marks;
  Recordset total_score;
  Recordset parameters;
  Recordset weights;
  Recordset values;
};
EvaluationInput LoadEvaluation(SqliteDatabase& db);

}  // namespace qvr::sample

#endif  // QVR_EXAMPLES_SAMPLE_DATABASE_H_
