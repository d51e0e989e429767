/*
 * Writes the verdict on what moved total asset turnover by reading back, as their cells show them,
 * the total in row 1 and the three sub-turnovers in rows 2 to 4 of the period table. A missing
 * mark in any of those cells ends it with a fixed request for a complete report. Otherwise the
 * sub-turnovers are sorted into rising, falling and unchanged lists, and the direction of the
 * total picks one of three descriptions, which take their subject and period words from Wording.
 */
#include "business/comparison/turnover_contribution.h"

#include "business/comparison/metric_narrative.h"
#include "business/core/display_helpers.h"
#include "business/core/sentence_helpers.h"
#include "platform/number_text.h"

namespace qvr {

namespace {

constexpr char kMissingTotal[] =
    "由于总资产周转率为空，所以无法进行资产管理效率的深入分析，请确保报表的完整。";
// The doubled "的的" is the system's own text.
constexpr char kMissingSubTurnover[] =
    "无法进行总资产周转率和相关指标的的互动分析，请确保报表的完整。";
constexpr char kNoInfluence[] = "对总资产周转率的变化无影响。";

constexpr int kTotalRow = 1;
constexpr int kFirstSubTurnoverRow = 2;
constexpr int kLastSubTurnoverRow = 4;

bool HasMissingValue(const ComparisonTable& table, int row) {
  return table.CellText(row, kCurrentValueColumn) == kMissingMark ||
         table.CellText(row, kPreviousValueColumn) == kMissingMark;
}

// The displayed change of a row: analysis period less comparison period.
double DisplayedChange(const ComparisonTable& table, int row) {
  // Working from the shown text keeps the verdict in line with the table: two values that differ
  // only past the shown decimals count as unchanged.
  return ParseNumber(table.CellText(row, kCurrentValueColumn)) -
         ParseNumber(table.CellText(row, kPreviousValueColumn));
}

// The sub-turnovers by the direction of their displayed change.
struct SubTurnoverLists {
  std::string rising;
  std::string falling;
  std::string unchanged;
};

SubTurnoverLists SortSubTurnovers(const ComparisonTable& table) {
  SubTurnoverLists lists;
  for (int row = kFirstSubTurnoverRow; row <= kLastSubTurnoverRow; ++row) {
    const double change = DisplayedChange(table, row);
    // Only a parsed change of exactly zero goes to the unchanged list.
    std::string& list = change > 0 ? lists.rising : change < 0 ? lists.falling : lists.unchanged;
    AppendListItem(list, table.CellText(row, kTitleColumn));
  }
  return lists;
}

class Wording {
 public:
  // When Period is the same-period marker, the subject is "本期" and the movement words say "同期";
  // otherwise the Period text itself is the subject.
  Wording(const std::string& Period, const std::string& PeriodToC)
      : same_period_(IsSamePeriod(Period)),
        subject_(same_period_ ? "本期" : Period),
        period_to_c_(PeriodToC) {}

  const std::string& subject() const { return subject_; }

  // How the total moved against the comparison period.
  std::string TotalMoved(bool rose) const {
    // Example: same period and rising gives "使得本期总资产周转率较" + PeriodToC + "同期上升。".
    const char* movement = same_period_ ? (rose ? "同期上升。" : "同期下降。")
                                        : (rose ? "增长。" : "下降。");
    return "使得" + subject_ + "总资产周转率较" + period_to_c_ + movement;
  }

  // "而 ... 对总资产周转率的变化无影响。" for the unchanged sub-turnovers.
  std::string WithoutInfluence(const std::string& unchanged) const {
    if (unchanged.empty()) return "";
    return "而" + subject_ + unchanged + kNoInfluence;
  }

 private:
  bool same_period_;
  std::string subject_;
  std::string period_to_c_;
};

std::string DescribeRise(const SubTurnoverLists& lists, const Wording& wording) {
  // Returns empty when no sub-turnover rose, even though the total did.
  if (lists.rising.empty()) return "";
  std::string text = wording.subject() + lists.rising + "对总资产周转率变化的正面贡献";
  if (!lists.falling.empty()) text += "抵消了" + lists.falling + "的负面影响，";
  text += wording.TotalMoved(true);
  return text + wording.WithoutInfluence(lists.unchanged);
}

std::string DescribeNoChange(const SubTurnoverLists& lists, const Wording& wording) {
  if (lists.unchanged.empty()) return "";
  std::string text = wording.subject() + lists.unchanged + kNoInfluence;
  // The offset clause is added only when both a rise and a fall exist to cancel each other.
  if (!lists.rising.empty() && !lists.falling.empty()) {
    text += "而" + wording.subject() + lists.rising + "对总资产周转率变化的正面贡献正好抵消了" +
            lists.falling + "的负面影响，使得总资产周转率无变化。";
  }
  return text;
}

// The fall speaks of "本期" and, when something rose, of "前期" whatever the
// periods are: hosts have always shown it so.
std::string DescribeFall(const SubTurnoverLists& lists, const Wording& wording) {
  if (lists.falling.empty()) return "";
  std::string text = "本期" + lists.falling + "对总资产周转率变化的负面影响";
  if (!lists.rising.empty()) {
    text += "抵消了" + lists.rising + "的正面贡献，使得本期总资产周转率较前期下降。";
  } else {
    text += wording.TotalMoved(false);
  }
  return text + wording.WithoutInfluence(lists.unchanged);
}

}  // namespace

std::string DescribeTurnoverContributions(const ComparisonTable& period_table,
                                          const std::string& Period,
                                          const std::string& PeriodToC) {
  // The total is checked first, so its message wins over a missing sub-turnover; the first missing
  // sub-turnover ends the loop.
  if (HasMissingValue(period_table, kTotalRow)) return kMissingTotal;
  for (int row = kFirstSubTurnoverRow; row <= kLastSubTurnoverRow; ++row) {
    if (HasMissingValue(period_table, row)) return kMissingSubTurnover;
  }
  const SubTurnoverLists lists = SortSubTurnovers(period_table);
  const Wording wording(Period, PeriodToC);
  const double current = ParseNumber(period_table.CellText(kTotalRow, kCurrentValueColumn));
  const double previous = ParseNumber(period_table.CellText(kTotalRow, kPreviousValueColumn));
  // Both sides are parsed from the shown cells, so equal texts compare equal.
  if (current > previous) return DescribeRise(lists, wording);
  if (current == previous) return DescribeNoChange(lists, wording);
  return DescribeFall(lists, wording);
}

}  // namespace qvr
