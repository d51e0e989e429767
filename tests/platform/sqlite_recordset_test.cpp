/*
 * Tests SqliteDatabase, which opens an in-memory database or a file read-only, runs scripts with
 * Execute and turns one query into an open Recordset with Load. Loaded values keep their SQLite
 * storage class as Variants, and fields take the names the query gives its columns. Failures
 * surface as Error, carrying a kind and a description that holds SQLite's own message and, for
 * files, the path. The tests cover single-statement queries, binary and out-of-range values,
 * SQLite's heap limit, read-only opening and files that cannot be opened. ScratchFile gives each
 * file test its own path under the test temp directory.
 */
#include "qvr/sqlite_recordset.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "qvr/error.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;

// A file path of this test's own, removed before and after the test.
class ScratchFile {
 public:
  explicit ScratchFile(const std::string& name)
      : path_(fs::path(::testing::TempDir()) / ("sqlite_recordset_" + name)) {
    // Removing any file left over from an earlier run makes each test start with no file at that
    // path; fs::remove simply returns false when there is none.
    fs::remove(path_);
  }
  ~ScratchFile() { fs::remove(path_); }
  std::string path() const { return path_.string(); }

 private:
  fs::path path_;
};

// The figures of two record classes, with a Null and each storage class.
SqliteDatabase FiguresDatabase() {
  // Row B holds a value of each type, and row G holds Null in zINATX and note.
  SqliteDatabase db = SqliteDatabase::OpenInMemory();
  db.Execute(
      "CREATE TABLE figures (RecordClass TEXT, zINATX REAL, zCount INTEGER, note TEXT);"
      "INSERT INTO figures VALUES ('B', 12345678.9, 12, '决算');"
      "INSERT INTO figures VALUES ('G', NULL, 7, NULL);");
  return db;
}

TEST(SqliteRecordsetTest, ValuesKeepTheirSqliteType) {
  struct Case {
    const char* expression;
    Variant expected;
  };
  // Each expression is loaded as the single column v, and the result must keep both its type and
  // its value. This covers the smallest 64-bit integer, an empty text that is not Null, and blanks
  // that must not be trimmed.
  const Case cases[] = {
      {"NULL", Variant::Null()},
      {"42", Variant(42)},
      {"-9223372036854775808", Variant(static_cast<long long>(INT64_MIN))},
      {"0.25", Variant(0.25)},
      {"-1234567.89", Variant(-1234567.89)},
      {"'净利润'", Variant("净利润")},
      {"''", Variant("")},  // an empty text is not Null
      {"'-'", Variant("-")},
      {"'  B '", Variant("  B ")},  // blanks are the host's and stay
  };
  SqliteDatabase db = SqliteDatabase::OpenInMemory();
  for (const Case& c : cases) {
    Recordset rs = db.Load(std::string("SELECT ") + c.expression + " AS v");
    ASSERT_EQ(rs.RecordCount(), 1) << c.expression;
    // CatText puts the loaded value into the failure message.
    EXPECT_TRUE(SameValue(rs.Field("v"), c.expected))
        << c.expression << " loaded as " << CatText(rs.Field("v"));
  }
}

TEST(SqliteRecordsetTest, LoadsEveryRowInQueryOrder) {
  SqliteDatabase db = FiguresDatabase();
  // Descending order puts G first, showing that Load keeps the query's row order.
  Recordset rs = db.Load("SELECT * FROM figures ORDER BY RecordClass DESC");
  ASSERT_EQ(rs.RecordCount(), 2);
  EXPECT_EQ(rs.Field("RecordClass").Text(), "G");
  EXPECT_TRUE(rs.Field("zINATX").IsNull());
  EXPECT_TRUE(rs.Field("note").IsNull());
  rs.MoveNext();
  EXPECT_EQ(rs.Field("RecordClass").Text(), "B");
  EXPECT_TRUE(SameValue(rs.Field("zINATX"), Variant(12345678.9)));
  EXPECT_TRUE(SameValue(rs.Field("zCount"), Variant(12)));
  EXPECT_EQ(rs.Field("note").Text(), "决算");
  rs.MoveNext();
  EXPECT_TRUE(rs.Eof());
}

TEST(SqliteRecordsetTest, FieldsAreNamedAsTheQueryNamesThem) {
  SqliteDatabase db = FiguresDatabase();
  // Aliases become field names, non-ASCII ones included, and lookup by them still ignores case.
  Recordset rs =
      db.Load("SELECT RecordClass, zINATX AS 净利润, zCount * 2 AS doubled FROM figures");
  EXPECT_EQ(rs.FieldNames(), (std::vector<std::string>{"RecordClass", "净利润", "doubled"}));
  EXPECT_TRUE(SameValue(rs.Field("DOUBLED"), Variant(24)));
  // Once a column is aliased, its source name is no longer a field.
  EXPECT_FALSE(rs.HasField("zINATX"));
}

TEST(SqliteRecordsetTest, LoadedRecordsetFiltersByRecordClass) {
  SqliteDatabase db = FiguresDatabase();
  Recordset rs = db.Load("SELECT * FROM figures");
  // The usual filter rules apply to loaded rows: case and trailing blanks are ignored, so 'g '
  // finds G.
  rs.SetFilter("Recordclass='g '");
  ASSERT_EQ(rs.RecordCount(), 1);
  EXPECT_TRUE(SameValue(rs.Field("zCount"), Variant(7)));
}

TEST(SqliteRecordsetTest, EmptyResultKeepsItsFields) {
  SqliteDatabase db = FiguresDatabase();
  // A query that returns no rows still yields an open recordset that keeps its column names.
  Recordset rs = db.Load("SELECT RecordClass, zINATX FROM figures WHERE RecordClass = 'Z'");
  EXPECT_EQ(rs.State(), Recordset::kStateOpen);
  EXPECT_EQ(rs.RecordCount(), 0);
  EXPECT_TRUE(rs.Eof());
  EXPECT_EQ(rs.FieldNames(), (std::vector<std::string>{"RecordClass", "zINATX"}));
}

TEST(SqliteRecordsetTest, TrailingBlanksAndCommentsAreNoSecondStatement) {
  SqliteDatabase db = FiguresDatabase();
  // A trailing semicolon, blanks and a line comment are not taken for a second statement.
  EXPECT_EQ(db.Load("SELECT * FROM figures;  -- both classes\n").RecordCount(), 2);
}

TEST(SqliteRecordsetTest, BadQueriesRaiseWithSqliteMessage) {
  struct Case {
    const char* query;
    ErrorKind kind;
    const char* message_part;
  };
  // Empty or comment-only text gives "no SQL statement", and a second statement is refused. A blob
  // column raises kTypeMismatch, and a value the loader reports as out of range raises kOverflow,
  // with the alias quoted in the message.
  const Case cases[] = {
      {"SELECT * FROM balance_sheet", ErrorKind::kInvalidArgument, "no such table: balance_sheet"},
      {"SELECT zPFPOA FROM figures", ErrorKind::kInvalidArgument, "no such column: zPFPOA"},
      {"SELEC 1", ErrorKind::kInvalidArgument, "syntax error"},
      {"", ErrorKind::kInvalidArgument, "no SQL statement"},
      {"-- nothing but a comment", ErrorKind::kInvalidArgument, "no SQL statement"},
      {"SELECT 1; DELETE FROM figures", ErrorKind::kInvalidArgument, "more than one SQL statement"},
      {"SELECT x'00ff' AS picture", ErrorKind::kTypeMismatch, "\"picture\" holds binary data"},
      {"SELECT 1e999 AS huge", ErrorKind::kOverflow, "\"huge\" holds a number out of range"},
  };
  SqliteDatabase db = FiguresDatabase();
  for (const Case& c : cases) {
    try {
      db.Load(c.query);
      // ADD_FAILURE, not FAIL, so the remaining cases still run.
      ADD_FAILURE() << "no error for: " << c.query;
    } catch (const Error& error) {
      EXPECT_EQ(error.kind(), c.kind) << c.query;
      EXPECT_NE(error.description().find(c.message_part), std::string::npos)
          << c.query << " gave: " << error.description();
    }
  }
  // The refused second statement was not run.
  EXPECT_EQ(db.Load("SELECT * FROM figures").RecordCount(), 2);
}

// SQLite's own memory running out is overflow, as every memory failure of
// the library is, not a fault of the query.
TEST(SqliteRecordsetTest, SqliteMemoryRunningOutIsOverflow) {
  SqliteDatabase db = FiguresDatabase();
  // The limit is process-wide, so the previous value is saved and restored afterwards. The query
  // needs a hex text of 8,000,000 characters, far above the 1,048,576-byte limit.
  const sqlite3_int64 previous = sqlite3_hard_heap_limit64(1 << 20);
  try {
    db.Load("SELECT length(hex(randomblob(4000000))) AS n");
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.kind(), ErrorKind::kOverflow);
    EXPECT_NE(error.description().find("out of memory"), std::string::npos)
        << error.description();
  }
  sqlite3_hard_heap_limit64(previous);
}

TEST(SqliteRecordsetTest, ScriptErrorNamesTheFault) {
  SqliteDatabase db = SqliteDatabase::OpenInMemory();
  try {
    // The first statement runs; the second names a missing table, and the error carries SQLite's
    // message.
    db.Execute("CREATE TABLE t (a); INSERT INTO missing VALUES (1);");
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.kind(), ErrorKind::kInvalidArgument);
    EXPECT_NE(error.description().find("no such table: missing"), std::string::npos)
        << error.description();
  }
}

TEST(SqliteRecordsetTest, FileOpensReadOnly) {
  ScratchFile file("read_only.db");
  // VACUUM INTO writes the in-memory figures to the scratch path, which is spliced into a quoted
  // SQL literal.
  FiguresDatabase().Execute("VACUUM INTO '" + file.path() + "'");

  SqliteDatabase db = SqliteDatabase::OpenReadOnly(file.path());
  EXPECT_EQ(db.Load("SELECT * FROM figures").RecordCount(), 2);
  try {
    // A write on a read-only database raises kFileError, not kInvalidArgument, and SQLite's
    // message contains "readonly".
    db.Execute("DELETE FROM figures");
    FAIL() << "a read-only database accepted a change";
  } catch (const Error& error) {
    EXPECT_EQ(error.kind(), ErrorKind::kFileError);
    EXPECT_NE(error.description().find("readonly"), std::string::npos) << error.description();
  }
  // Reopening shows that both rows survived the refused DELETE.
  EXPECT_EQ(SqliteDatabase::OpenReadOnly(file.path()).Load("SELECT * FROM figures").RecordCount(),
            2);
}

TEST(SqliteRecordsetTest, UnreadableFilesFailAtOpen) {
  ScratchFile missing("missing.db");
  ScratchFile text("not_a_database.db");
  // The file holds plain text, not a database.
  std::ofstream(text.path()) << "RecordClass,zINATX\nB,100\n" << std::string(600, 'x');
  struct Case {
    std::string path;
    const char* message_part;
  };
  const Case cases[] = {
      {missing.path(), "unable to open database file"},
      {text.path(), "file is not a database"},
      {::testing::TempDir(), ""},  // a directory
  };
  for (const Case& c : cases) {
    try {
      SqliteDatabase::OpenReadOnly(c.path);
      ADD_FAILURE() << "opened: " << c.path;
    } catch (const Error& error) {
      EXPECT_EQ(error.kind(), ErrorKind::kFileError) << c.path;
      EXPECT_NE(error.description().find(c.path), std::string::npos) << error.description();
      EXPECT_NE(error.description().find(c.message_part), std::string::npos) << error.description();
    }
  }
  // A read-only open must fail on a missing file rather than create it.
  EXPECT_FALSE(fs::exists(missing.path())) << "opening must not create the file";
}

}  // namespace
}  // namespace qvr
