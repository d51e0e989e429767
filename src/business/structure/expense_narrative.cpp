#include "business/structure/expense_narrative.h"

#include <algorithm>
#include <cstddef>
#include <optional>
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
  std::string rate = TotalChangeRate(reading, kChangeRatePattern);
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

// The fastest and the slowest items by a change, the items being sorted by
// it. Only items that have the change take part, so an item with nothing to
// compare is never named the slowest.
struct ChangeRanking {
  std::string fastest;  // the names of the first three, joined
  std::string count;    // how many those are
  bool names_slowest;   // more than three take part
  std::string slowest;  // the last that takes part
};

bool HasChange(const std::vector<ExpenseItem>& items, Variant ExpenseItem::*change) {
  return std::ranges::any_of(items,
                             [&](const ExpenseItem& item) { return !IsMissing(item.*change); });
}

// Nothing when no item has the change.
std::optional<ChangeRanking> RankChanges(const std::vector<ExpenseItem>& items,
                                         Variant ExpenseItem::*change) {
  if (!HasChange(items, change)) return std::nullopt;
  std::vector<std::string> fastest;
  const ExpenseItem* slowest = nullptr;
  std::size_t ranked = 0;
  for (const ExpenseItem& item : items) {
    if (IsMissing(item.*change)) continue;
    if (fastest.size() < kListedItems) fastest.push_back(item.ItemName);
    slowest = &item;
    ++ranked;
  }
  return ChangeRanking{Join(fastest, kListSeparator), std::to_string(fastest.size()),
                       ranked > kListedItems, slowest->ItemName};
}

std::string AmountChangeSentence(const std::vector<ExpenseItem>& items,
                                 const ExpensePeriods& periods) {
  std::optional<ChangeRanking> ranking = RankChanges(items, &ExpenseItem::ChangeRate);
  if (!ranking) return "";
  std::string sentence =
      Concat({periods.period, "与", periods.compare_period, "相比，各费用中变化最快的"});
  if (ranking->names_slowest) {
    AppendAll(sentence, {"前", ranking->count, "项分别为", ranking->fastest, "，最慢的为",
                         ranking->slowest, "。"});
  } else {
    AppendAll(sentence, {ranking->count, "项分别为", ranking->fastest, "。"});
  }
  return sentence;
}

std::string RateChangeSentence(const std::vector<ExpenseItem>& items, const ExpenseWording& wording,
                               const ExpensePeriods& periods) {
  std::optional<ChangeRanking> ranking = RankChanges(items, &ExpenseItem::RateChange);
  if (!ranking) return "";
  if (ranking->names_slowest) {
    return Concat({periods.period, wording.rate_change_top, ranking->count, "项为",
                   ranking->fastest, "，最慢的项目为", ranking->slowest, "。"});
  }
  return Concat(
      {periods.period, wording.rate_change_few, ranking->count, "项为", ranking->fastest, "。"});
}

}  // namespace

PrintedPeriods ExpensePeriodsPrinted(const ExpenseReading& reading) {
  // The total sentence and the amount-change sentence name both periods,
  // the rate-change sentence the analysis period alone.
  const bool both = TotalChangeRate(reading, kChangeRatePattern) != kMissingMark ||
                    HasChange(reading.items, &ExpenseItem::ChangeRate);
  return {both || HasChange(reading.items, &ExpenseItem::RateChange), both};
}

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
