#ifndef QVR_SQLITE_RECORDSET_H_
#define QVR_SQLITE_RECORDSET_H_

#include <string>

#include "qvr/recordset.h"

struct sqlite3;

namespace qvr {

// A SQLite database from which a host loads the recordsets it hands to the
// component. A query's result becomes an open Recordset: the fields are named
// as the query names its columns, and every value keeps its own SQLite type
// (NULL as Null, INTEGER as a 64-bit integer, REAL as a double, TEXT as a
// UTF-8 text). A BLOB value raises a type mismatch: a recordset holds no
// binary data.
//
// Failures raise qvr::Error: a database that cannot be opened or read
// (missing file, not a database, corrupt) is a kFileError; an SQL statement
// that SQLite rejects (syntax, unknown table or column) is a
// kInvalidArgument. Each description carries SQLite's own message.
class SqliteDatabase {
 public:
  // Opens an existing database file read-only, so loading from it can never
  // change it, and checks at once that the file is a readable database.
  static SqliteDatabase OpenReadOnly(const std::string& path);
  // A new, empty database in memory, filled with Execute.
  static SqliteDatabase OpenInMemory();

  SqliteDatabase(SqliteDatabase&& other) noexcept;
  SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;
  ~SqliteDatabase();

  // Runs every statement of an SQL script, in order; stops at the first
  // statement that fails.
  void Execute(const std::string& sql);

  // Runs one query and returns all its rows. Text after the statement other
  // than blanks and comments raises, so a script is never half run.
  Recordset Load(const std::string& query);

 private:
  explicit SqliteDatabase(sqlite3* db) : db_(db) {}

  sqlite3* db_;
};

}  // namespace qvr

#endif  // QVR_SQLITE_RECORDSET_H_
