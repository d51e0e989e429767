#ifndef QVR_EXAMPLES_GROUP_DATABASE_H_
#define QVR_EXAMPLES_GROUP_DATABASE_H_

#include <array>
#include <cstdint>
#include <string>

#include "qvr/recordset.h"
#include "qvr/sqlite_recordset.h"

namespace qvr::sample {

// What the group analyses read from the group database
// (examples/sample/group_schema.sql), each recordset in the order of its
// table. A table or column the database lacks raises with SQLite's message.
struct GroupSetup {
  std::string consolidated_code;
  std::string consolidated_industry;
  std::array<std::int16_t, 4> full_marks;
};
GroupSetup ReadGroupSetup(SqliteDatabase& db);

// The five tiers of every industry: recordclass, code, class_name, ratios.
Recordset LoadIndustryStandards(SqliteDatabase& db);
// The tiers of the consolidated company's industry alone; a closed
// recordset when that industry has none.
Recordset LoadConsolidatedIndustryStandards(SqliteDatabase& db);
// Every company's ratios ('b') and tier coefficients ('C').
Recordset LoadMemberRatios(SqliteDatabase& db);
// Every company's four aspect scores.
Recordset LoadAspectScores(SqliteDatabase& db);
// The grade percentages: parm_name, parm_val.
Recordset LoadGroupParameters(SqliteDatabase& db);
// Every member's income statement amounts.
Recordset LoadMemberIncome(SqliteDatabase& db);

}  // namespace qvr::sample

#endif  // QVR_EXAMPLES_GROUP_DATABASE_H_
