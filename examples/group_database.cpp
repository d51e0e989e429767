#include "group_database.h"

#include "qvr/variant.h"
#include "sample_database.h"

namespace qvr::sample {

GroupSetup ReadGroupSetup(SqliteDatabase& db) {
  Recordset setup = LoadRow(db, "SELECT * FROM group_setup", "group_setup");
  return {CatText(setup.Field("consolidated_code")), CatText(setup.Field("consolidated_industry")),
          ReadFullMarks(setup)};
}

Recordset LoadIndustryStandards(SqliteDatabase& db) {
  return db.Load("SELECT * FROM industry_standard ORDER BY rowid");
}

Recordset LoadConsolidatedIndustryStandards(SqliteDatabase& db) {
  return db.Load(
      "SELECT * FROM industry_standard WHERE code = (SELECT consolidated_industry FROM "
      "group_setup) ORDER BY rowid");
}

Recordset LoadMemberRatios(SqliteDatabase& db) {
  return db.Load("SELECT * FROM member_ratio ORDER BY rowid");
}

Recordset LoadAspectScores(SqliteDatabase& db) {
  return db.Load("SELECT * FROM aspect_score ORDER BY rowid");
}

Recordset LoadGroupParameters(SqliteDatabase& db) {
  return db.Load("SELECT parm_name, parm_val FROM evaluation_parameter ORDER BY rowid");
}

Recordset LoadMemberIncome(SqliteDatabase& db) {
  return db.Load("SELECT * FROM member_income ORDER BY rowid");
}

}  // namespace qvr::sample
