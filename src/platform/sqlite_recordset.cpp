/*
 * Opens SQLite databases (a file read-only, or a new one in memory), runs SQL text, and loads the
 * result of one query into a Recordset. SqliteDatabase is a move-only owner of the handle and
 * closes it on destruction. Every public entry calls xml::PrepareThread before touching SQLite.
 * Load prepares exactly one statement, copies the column names, then steps through the rows,
 * converting each cell with ColumnValue. Any SQLite failure goes through Raise, which picks the
 * ErrorKind with KindOf.
 */
#include "qvr/sqlite_recordset.h"

#include <sqlite3.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/libxml_setup.h"
#include "qvr/error.h"

namespace qvr {

namespace {

// Finalizes a prepared statement on every way out, including when ColumnValue throws in the middle
// of a load.
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Failures of the file itself are file errors, and memory that ran out is
// overflow, as everywhere in the library; everything else SQLite refuses is
// a fault of the SQL text the caller passed.
ErrorKind KindOf(int code) {
  // Masking keeps the primary result code of an extended one, so for example SQLITE_IOERR_READ is
  // treated as SQLITE_IOERR.
  switch (code & 0xff) {
    case SQLITE_NOMEM:
      return ErrorKind::kOverflow;
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_IOERR:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_FULL:
      return ErrorKind::kFileError;
    default:
      return ErrorKind::kInvalidArgument;
  }
}

[[noreturn]] void Raise(sqlite3* db, int code, const std::string& context) {
  // sqlite3_errmsg reports the latest failure on `db`, so Raise must come before any other call on
  // that handle.
  throw Error(KindOf(code), context + ": " + sqlite3_errmsg(db));
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// True when the text left after a statement holds nothing SQLite would run.
bool NothingMoreToRun(sqlite3* db, const char* tail, const char* end) {
  sqlite3_stmt* next = nullptr;
  // A tail holding only blanks or comments prepares successfully to a null statement. "SELECT 1;
  // -- x" passes, while "SELECT 1; SELECT 2" yields a statement and fails. A tail that does not
  // parse also counts as more to run.
  int rc = sqlite3_prepare_v2(db, tail, static_cast<int>(end - tail), &next, nullptr);
  sqlite3_finalize(next);
  return rc == SQLITE_OK && next == nullptr;
}

std::string ColumnLabel(sqlite3_stmt* statement, int column) {
  return "column " + Quoted(sqlite3_column_name(statement, column));
}

Variant ColumnValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
      return Variant::Null();
    case SQLITE_INTEGER:
      // SQLite stores integers in 64 bits, and all of them fit in a long long.
      return Variant(static_cast<long long>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT: {
      double value = sqlite3_column_double(statement, column);
      // Infinities and NaN are refused as overflow rather than stored in the recordset.
      if (!std::isfinite(value)) {
        throw Error(ErrorKind::kOverflow,
                    ColumnLabel(statement, column) + " holds a number out of range");
      }
      return Variant(value);
    }
    case SQLITE_TEXT: {
      // The byte count is read after the text pointer, so the length is that of the UTF-8 form,
      // and embedded NUL bytes are kept.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      return Variant(
          std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))));
    }
    // Only SQLITE_BLOB is left to reach this case.
    default:
      throw Error(
          ErrorKind::kTypeMismatch,
          ColumnLabel(statement, column) + " holds binary data, which a recordset cannot hold");
  }
}

}  // namespace

SqliteDatabase SqliteDatabase::OpenReadOnly(const std::string& path) {
  xml::PrepareThread();
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  // sqlite3_open_v2 can hand back a handle even when it fails. Wrapping it first means it is
  // closed when Raise throws, and Raise can still read its message.
  SqliteDatabase database(db);  // owns the handle even when the open failed
  if (rc != SQLITE_OK) Raise(db, rc, "cannot open database " + Quoted(path));
  // SQLite reads the file only when it first needs to; reading the schema now
  // makes a file that is not a database fail here rather than in some query.
  rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) Raise(db, rc, "cannot read database " + Quoted(path));
  return database;
}

SqliteDatabase SqliteDatabase::OpenInMemory() {
  xml::PrepareThread();
  sqlite3* db = nullptr;
  // The name ":memory:" makes SQLite create a private database that lives only as long as this
  // handle.
  int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  SqliteDatabase database(db);
  if (rc != SQLITE_OK) Raise(db, rc, "cannot create a database in memory");
  return database;
}

SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)) {}

// Without the self check, moving into itself would close the handle and then take back the closed
// pointer.
SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept {
  if (this != &other) {
    // A moved-from object holds null, and SQLite treats closing null as a no-op.
    sqlite3_close(db_);
    db_ = std::exchange(other.db_, nullptr);
  }
  return *this;
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close(db_); }

void SqliteDatabase::Execute(const std::string& sql) {
  xml::PrepareThread();
  // sqlite3_exec runs every statement in the text in order and stops at the first failure.
  // Statements that ran before it stay applied.
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) Raise(db_, rc, "SQL error");
}

Recordset SqliteDatabase::Load(const std::string& query) {
  xml::PrepareThread();
  const char* end = query.data() + query.size();
  const char* tail = nullptr;
  sqlite3_stmt* prepared = nullptr;
  // Passing the size limits parsing to the query's own bytes; `tail` is left just past the first
  // statement.
  int rc = sqlite3_prepare_v2(db_, query.data(), static_cast<int>(query.size()), &prepared, &tail);
  Statement statement(prepared);
  if (rc != SQLITE_OK) Raise(db_, rc, "SQL error in " + Quoted(query));
  // No statement is prepared when the query is empty or holds only blanks and comments.
  if (!statement) throw Error(ErrorKind::kInvalidArgument, "no SQL statement in " + Quoted(query));
  if (!NothingMoreToRun(db_, tail, end)) {
    throw Error(ErrorKind::kInvalidArgument, "more than one SQL statement in " + Quoted(query));
  }

  // Column names are known right after preparing, so a query that returns no rows still gives a
  // recordset with its fields.
  const int column_count = sqlite3_column_count(prepared);
  std::vector<std::string> field_names;
  for (int column = 0; column < column_count; ++column) {
    field_names.emplace_back(sqlite3_column_name(prepared, column));
  }
  std::vector<std::vector<Variant>> rows;
  // If a cell cannot be converted, the throw discards the rows read so far, and the Statement
  // finalizes the query.
  while ((rc = sqlite3_step(prepared)) == SQLITE_ROW) {
    std::vector<Variant> row;
    row.reserve(column_count);
    for (int column = 0; column < column_count; ++column) {
      row.push_back(ColumnValue(prepared, column));
    }
    rows.push_back(std::move(row));
  }
  // Stepping ends with SQLITE_DONE only when every row was read; any other code, such as a busy or
  // I/O error, is raised.
  if (rc != SQLITE_DONE) Raise(db_, rc, "SQL error in " + Quoted(query));
  return Recordset(std::move(field_names), std::move(rows));
}

}  // namespace qvr
