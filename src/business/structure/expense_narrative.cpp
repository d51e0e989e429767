#include "business/structure/expense_narrative.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "business/core/display_helpers.h"
#include "document/number_pattern.h"
#include "platform/number_text.h"
#include "platform/text.h"

namespace qvr {

namespace {

constexpr char kListSeparator[] = "、";
constexpr char kChangeRatePattern[] = "#,###,#0.00%";
// The narrative names at most this many items as the main or fastest ones.
constexpr std::size_t kListedItems = 3;

std::string TotalSentence(const ExpenseReading& reading, const ExpenseWording& wording,
                          const ExpensePeriods& periods) {
  std::string rate = FormatChangeRate(reading.total, reading.compare_total, kChangeRatePattern);
  if (rate == kMissingMark) return "";
  std::string direction = ParseNumber(rate) < 0 ? ")减少了" + Mid(rate, 2) : ")增加了" + rate;
  return Concat({periods.period, wording.total_opening, periods.label, ")总额为",
                 GeneralNumberText(reading.total), "元，比", periods.compare_period,
                 wording.total_opening, periods.compare_label, direction, "。"});
}

std::string MainItemsSentence(const std::vector<ExpenseItem>& items) {
  if (IsMissing(items.front().Share)) return "";
  std::size_t taken = std::min(items.size(), kListedItems);
  std::vector<std::string> names, shares, amounts;
  for (std::size_t i = 0; i < taken; ++i) {
    names.push_back(items[i].ItemName);
    shares.push_back(IsMissing(items[i].Share)
                         ? std::string(kMissingMark)
                         : FormatByPattern(items[i].Share, kChangeRatePattern));
    amounts.push_back(items[i].Amount.ToString() + "元");
  }
  return "其中," + Join(names, kListSeparator) + std::to_string(taken) +
         "个费用项目所占比重最大，分别占" + Join(shares, kListSeparator) + "，金额为" +
         Join(amounts, kListSeparator) + "。";
}

// The names of the leading items that have a value in `field`.
std::vector<std::string> LeadingNames(const std::vector<ExpenseItem>& items,
                                      Variant ExpenseItem::*field) {
  std::vector<std::string> names;
  std::size_t taken = std::min(items.size(), kListedItems);
  for (std::size_t i = 0; i < taken; ++i) {
    if (!IsMissing(items[i].*field)) names.push_back(items[i].ItemName);
  }
  return names;
}

bool ListsSlowest(const std::vector<ExpenseItem>& items) { return items.size() > kListedItems; }

std::string AmountChangeSentence(const std::vector<ExpenseItem>& items,
                                 const ExpensePeriods& periods) {
  std::vector<std::string> names = LeadingNames(items, &ExpenseItem::ChangeRate);
  if (names.empty()) return "";
  std::string sentence =
      Concat({periods.period, "与", periods.compare_period, "相比，各费用中变化最快的"});
  std::string count = std::to_string(names.size());
  if (ListsSlowest(items)) {
    AppendAll(sentence, {"前", count, "项分别为", Join(names, kListSeparator), "，最慢的为",
                         items.back().ItemName, "。"});
  } else {
    AppendAll(sentence, {count, "项分别为", Join(names, kListSeparator), "。"});
  }
  return sentence;
}

std::string RateChangeSentence(const std::vector<ExpenseItem>& items,
                               const ExpenseWording& wording, const ExpensePeriods& periods) {
  std::vector<std::string> names = LeadingNames(items, &ExpenseItem::RateChange);
  if (names.empty()) return "";
  std::string count = std::to_string(names.size());
  if (ListsSlowest(items)) {
    return Concat({periods.period, wording.rate_change_top, count, "项为",
                   Join(names, kListSeparator), "，最慢的项目为", items.back().ItemName, "。"});
  }
  return Concat(
      {periods.period, wording.rate_change_few, count, "项为", Join(names, kListSeparator), "。"});
}

}  // namespace

std::string ExpenseNarrative(ExpenseReading& reading, const ExpenseWording& wording,
                             const ExpensePeriods& periods) {
  std::vector<ExpenseItem>& items = reading.items;
  std::string narrative = TotalSentence(reading, wording, periods);
  SortExpenseItems(items, kSortByShare);
  narrative += MainItemsSentence(items);
  SortExpenseItems(items, kSortByChangeRate);
  narrative += AmountChangeSentence(items, periods);
  SortExpenseItems(items, kSortByRateChange);
  narrative += RateChangeSentence(items, wording, periods);
  SortExpenseItems(items, kSortByChangeRate);
  return narrative;
}

}  // namespace qvr
