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
  return LoadTable(db, "SELECT * FROM industry_standard ORDER BY rowid", "industry_standard");
}

Recordset LoadConsolidatedIndustryStandards(SqliteDatabase& db) {
  Recordset tiers = LoadTable(db,
                              "SELECT * FROM industry_standard WHERE code = (SELECT "
                              "consolidated_industry FROM group_setup) ORDER BY rowid",
                              "industry_standard");
  // The reference asks for a closed recordset when that industry has no
  // standards: the group then gets no standard and no grade. An open one
  // without rows would fail the analyses, which read its tiers.
  if (tiers.RecordCount() == 0) return Recordset();
  return tiers;
}

Recordset LoadMemberRatios(SqliteDatabase& db) {
  return LoadTable(db, "SELECT * FROM member_ratio ORDER BY rowid", "member_ratio");
}

Recordset LoadAspectScores(SqliteDatabase& db) {
  return LoadTable(db, "SELECT * FROM aspect_score ORDER BY rowid", "aspect_score");
}

Recordset LoadGroupParameters(SqliteDatabase& db) {
  return LoadTable(db, "SELECT parm_name, parm_val FROM evaluation_parameter ORDER BY rowid", "evaluation_parameter");
}

Recordset LoadMemberIncome(SqliteDatabase& db) {
  return LoadTable(db, "SELECT * FROM member_income ORDER BY rowid", "member_income");
}

}  // namespace qvr::sample
