/*
 * Checks DescribeTurnoverContributions directly on a hand-filled ComparisonTable, with no
 * recordsets involved. Each case sets only the two displayed values of the total row, the three
 * sub-turnover rows and one receivable row, then compares the verdict text. Rise, fall and level
 * are judged from the displayed strings, including thousands-grouped ones. The period "zxg", in
 * either case, switches the wording to "本期" and "同期". When no sub-turnover moved the same way as
 * the total the result is empty, and a missing total outranks a missing sub-turnover.
 */
#include "business/comparison/turnover_contribution.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "business/comparison/comparison_table.h"
#include "qvr/collection.h"

namespace qvr {
namespace {

// The displayed texts of one row: the analysis period value and the comparison period value, with
// "-" meaning empty.
struct Displayed {
  std::string current;
  std::string previous;
};

// Table 1 as far as the verdict reads it, rows 1 to 4 and one of the
// receivable-to-payable rows.
ComparisonTable PeriodTable(Displayed total, Displayed current_assets, Displayed fixed_assets,
                            Displayed other_assets, Displayed receivables = {"-", "-"}) {
  // Row positions matter: the total first, then the three sub-turnovers, then the receivable row.
  const std::pair<const char*, Displayed> rows[] = {
      {"总资产周转率", total},
      {"流动资产周转率", current_assets},
      {"固定资产周转率", fixed_assets},
      {"其他长期资产周转率", other_assets},
      {"应收帐款周转率", receivables}};
  ComparisonTable table;
  for (const auto& [title, values] : rows) {
    // Only cells 1 and 2 are filled; the difference, ratio and relation cells stay empty because
    // the verdict does not read them.
    table.AddRow(Collection{title, values.current, values.previous, "", "", "", "", ""});
  }
  return table;
}

struct ContributionCase {
  const char* name;
  std::string period;
  ComparisonTable table;
  std::string expected;
};

TEST(TurnoverContributionTest, TableOfCases) {
  // Each holds a shown current and previous value: up rises by 0.5, down falls by 0.5, and level
  // is unchanged.
  const Displayed up = {"2.5000", "2.0000"};
  const Displayed down = {"3.0000", "3.5000"};
  const Displayed level = {"5.0000", "5.0000"};
  // "grouped values read back": 1,234.5678 against 1,234.5677 is a rise of 0.0001 once the commas
  // are dropped, and current assets 1,000.0001 against 1,000.0000 rise too. An empty receivable
  // row does not stop the verdict, while an empty sub-turnover does.
  const ContributionCase cases[] = {
      {"rise", "2004年", PeriodTable({"1.2000", "1.0000"}, up, down, level),
       "2004年流动资产周转率对总资产周转率变化的正面贡献抵消了固定资产周转率的负面影响，"
       "使得2004年总资产周转率较2003年增长。而2004年其他长期资产周转率对总资产周转率的变化无影响。"},
      {"rise, same period in capitals", "ZXG", PeriodTable({"1.2000", "1.0000"}, up, down, level),
       "本期流动资产周转率对总资产周转率变化的正面贡献抵消了固定资产周转率的负面影响，"
       "使得本期总资产周转率较2003年同期上升。而本期其他长期资产周转率对总资产周转率的变化无影响。"},
      {"rise, nothing fell or stood", "2004年", PeriodTable({"1.2000", "1.0000"}, up, up, up),
       "2004年流动资产周转率、固定资产周转率、其他长期资产周转率对总资产周转率变化的正面贡献"
       "使得2004年总资产周转率较2003年增长。"},
      {"rise without a rising sub-turnover", "2004年",
       PeriodTable({"1.2000", "1.0000"}, down, level, down), ""},
      {"fall", "2004年", PeriodTable({"1.0000", "1.2000"}, down, down, level),
       "本期流动资产周转率、固定资产周转率对总资产周转率变化的负面影响"
       "使得2004年总资产周转率较2003年下降。而2004年其他长期资产周转率对总资产周转率的变化无影响。"},
      {"fall, same period", "zxg", PeriodTable({"1.0000", "1.2000"}, down, down, down),
       "本期流动资产周转率、固定资产周转率、其他长期资产周转率对总资产周转率变化的负面影响"
       "使得本期总资产周转率较2003年同期下降。"},
      {"fall against a rise", "2004年", PeriodTable({"1.0000", "1.2000"}, down, up, level),
       "本期流动资产周转率对总资产周转率变化的负面影响抵消了固定资产周转率的正面贡献，"
       "使得本期总资产周转率较前期下降。而2004年其他长期资产周转率对总资产周转率的变化无影响。"},
      {"fall without a falling sub-turnover", "2004年",
       PeriodTable({"1.0000", "1.2000"}, up, level, level), ""},
      {"level, rise against fall", "2004年", PeriodTable({"1.0000", "1.0000"}, up, down, level),
       "2004年其他长期资产周转率对总资产周转率的变化无影响。"
       "而2004年流动资产周转率对总资产周转率变化的正面贡献正好抵消了固定资产周转率的负面影响，"
       "使得总资产周转率无变化。"},
      {"level, same period", "zxg", PeriodTable({"1.0000", "1.0000"}, level, level, level),
       "本期流动资产周转率、固定资产周转率、其他长期资产周转率对总资产周转率的变化无影响。"},
      {"level without an unchanged sub-turnover", "2004年",
       PeriodTable({"1.0000", "1.0000"}, up, down, down), ""},
      {"grouped values read back", "2004年",
       PeriodTable({"1,234.5678", "1,234.5677"}, {"1,000.0001", "1,000.0000"}, level, level),
       "2004年流动资产周转率对总资产周转率变化的正面贡献使得2004年总资产周转率较2003年增长。"
       "而2004年固定资产周转率、其他长期资产周转率对总资产周转率的变化无影响。"},
      {"missing total", "2004年", PeriodTable({"1.2000", "-"}, up, down, level),
       "由于总资产周转率为空，所以无法进行资产管理效率的深入分析，请确保报表的完整。"},
      {"missing sub-turnover", "2004年", PeriodTable({"1.2000", "1.0000"}, up, {"-", "3.0000"}, level),
       "无法进行总资产周转率和相关指标的的互动分析，请确保报表的完整。"},
      {"missing total outranks missing sub-turnover", "2004年",
       PeriodTable({"-", "-"}, {"-", "-"}, down, level),
       "由于总资产周转率为空，所以无法进行资产管理效率的深入分析，请确保报表的完整。"},
      {"missing receivables do not stop it", "2004年",
       PeriodTable({"1.2000", "1.0000"}, up, up, up, {"-", "2.0000"}),
       "2004年流动资产周转率、固定资产周转率、其他长期资产周转率对总资产周转率变化的正面贡献"
       "使得2004年总资产周转率较2003年增长。"},
  };
  for (const ContributionCase& c : cases) {
    // Streams the case name so that a failure names its case.
    EXPECT_EQ(DescribeTurnoverContributions(c.table, c.period, "2003年"), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace qvr
