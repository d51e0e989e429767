// A section's table as the analyses write it, on the real document builder:
// a table of several writer blocks, and rows of uneven width.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "business/core/statement_check_form.h"
#include "support/report_session.h"

namespace qvr {
namespace {

using test_support::ReportSession;
using test_support::RowElement;
using test_support::SectionElement;

using Rows = std::vector<std::vector<std::string>>;

const std::vector<std::string> kKeys = {"指标名称", "值1", "值2"};

// The section's rows as the saved document holds them.
std::vector<SectionElement> Written(const Rows& rows) {
  ReportSession session({{"A", "分析", "分析"}});
  WriteSectionTable(session.data(), "A1", 1, kKeys, rows);
  session.Save();
  return session.SavedSection("A1");
}

SectionElement Row(const std::vector<std::string>& cells) {
  std::vector<std::pair<std::string, std::string>> named;
  for (std::size_t j = 0; j < cells.size(); ++j) named.emplace_back(kKeys[j], cells[j]);
  return RowElement("A11", named);
}

TEST(SectionTableTest, EveryRowInOrderHoweverLong) {
  Rows rows;
  std::vector<SectionElement> expected;
  for (int i = 0; i < 1000; ++i) {
    rows.push_back({"公司" + std::to_string(i), std::to_string(i), i % 2 == 0 ? "" : "-"});
    expected.push_back(Row(rows.back()));
  }
  EXPECT_EQ(Written(rows), expected);
}

// The first row's width is every row's: a longer row is cut to it, and a
// shorter one stops the table where it stands.
TEST(SectionTableTest, TheFirstRowDecidesTheWidth) {
  Rows rows(600, {"甲", "1", "2"});
  rows[0] = {"乙", "1"};
  rows[400] = {"丙"};
  std::vector<SectionElement> written = Written(rows);
  ASSERT_EQ(written.size(), 401u);
  EXPECT_EQ(written[0], Row({"乙", "1"}));
  EXPECT_EQ(written[399], Row({"甲", "1"}));
  EXPECT_EQ(written[400], Row({"丙"}));
}

}  // namespace
}  // namespace qvr
