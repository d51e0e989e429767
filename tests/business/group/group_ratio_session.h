#ifndef QVR_TESTS_BUSINESS_GROUP_GROUP_RATIO_SESSION_H_
#define QVR_TESTS_BUSINESS_GROUP_GROUP_RATIO_SESSION_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "qvr/report_business.h"
#include "support/report_session.h"

// Runs a group ratio distribution method on report section A1 of a real
// report and reads back what it wrote.
namespace qvr::test_support {

using Cells = std::vector<std::string>;

using GroupRatioMethod = bool (CReportBusiness::*)(const std::string&, Recordset&, Recordset&,
                                                   Recordset&, Recordset&, const std::string&,
                                                   Recordset&, std::string&, bool, std::int16_t,
                                                   std::int16_t, std::int16_t, std::int16_t,
                                                   const std::string&, const std::string&);

inline const char kGroupSection[] = "A1";

// What the host hands one call.
struct GroupRatioInput {
  Recordset standards;        // tier rows C1..C5 per industry
  Recordset members;          // a "b" and a "C" row per company
  Recordset scores;           // aspect scores
  Recordset group_standards;  // tiers of the consolidated company's industry; closed for none
  Recordset parameters;       // grade percentages
  std::string hb_code;
};

// A report laid out with section A1 only, its data builder in hand.
inline ReportSession GroupReport() { return ReportSession({{"A", "集团分析", "集团比率分布"}}); }

// The same full marks for every aspect; the method reads its own.
inline bool RunGroupRatio(ReportSession& session, GroupRatioMethod method, GroupRatioInput& in,
                          std::int16_t weight = 25) {
  std::string error = "untouched";
  bool result = (session.business().*method)(kGroupSection, in.standards, in.members, in.scores,
                                             in.group_standards, "2004", in.parameters, error,
                                             false, weight, weight, weight, weight, in.hb_code, "");
  EXPECT_EQ(error, "untouched");
  return result;
}

inline std::vector<SectionElement> SavedGroupSection(ReportSession& session) {
  session.Save();
  return session.SavedSection(kGroupSection);
}

// The saved rows as lists of cell texts, after checking their table id, keys
// and width.
inline std::vector<Cells> SavedGroupRows(ReportSession& session, std::size_t columns = 7) {
  static const char* const kKeys[] = {"指标名称", "值1", "评价2", "值3", "评价4", "值5", "评价6"};
  std::vector<Cells> rows;
  for (const SectionElement& element : SavedGroupSection(session)) {
    if (element.name != "SECONDOFREPORT") continue;
    EXPECT_EQ(element.tab_id, "A11");
    Cells cells;
    for (std::size_t j = 0; j < element.cells.size() && j < 7; ++j) {
      EXPECT_EQ(element.cells[j].first, kKeys[j]);
      cells.push_back(element.cells[j].second);
    }
    EXPECT_EQ(element.cells.size(), columns);
    rows.push_back(cells);
  }
  return rows;
}

// The last narrative written; "" when the section holds nothing.
inline std::string SavedGroupNarrative(ReportSession& session) {
  std::vector<SectionElement> section = SavedGroupSection(session);
  return section.empty() ? "" : section.back().text;
}

}  // namespace qvr::test_support

#endif  // QVR_TESTS_BUSINESS_GROUP_GROUP_RATIO_SESSION_H_
