#include "business/structure/expense_items.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "business/core/display_helpers.h"
#include "business/core/exchange_sort.h"
#include "business/structure/structure_values.h"
#include "document/number_pattern.h"
#include "platform/exact_decimal.h"
#include "platform/recordset_error.h"
#include "platform/text.h"

namespace qvr {

namespace {

constexpr char kSharePattern[] = "#,###,#0.0000";
constexpr char kRatePattern[] = "#,###0.00%";
constexpr char kChangeRatePattern[] = "#,###,#0.00%";
constexpr char kRateReadBackPattern[] = "#,###0.0000";
constexpr char kTotalPattern[] = "#,###0.00";
// The item cells show amounts as given, so an item's comparison amount and
// a revenue count as zero when they show zero to the cent, like the totals
// in their 合计 cells.
constexpr char kCentPattern[] = "#,###0.00";
constexpr char kWholeShare[] = "100.00%";
constexpr std::int64_t kPercent = 100;

double AddUnlessMissing(double sum, const Variant& value) {
  return IsMissing(value) ? sum : sum + NumericValue(value).ToDouble();
}

// An expense rate: the amount against a revenue that shows more than zero
// to the cent.
std::string ExpenseRateOf(const Variant& amount, const Variant& revenue) {
  return FormatRatio(amount, revenue, kRatePattern, BaseCell{kCentPattern});
}

// A share of a period total, as the 合计 cell shows the total.
std::string ShareOfTotal(const Variant& amount, double total) {
  return FormatRatio(amount, Variant(total), kSharePattern, BaseCell{kTotalPattern});
}

// The comparison expense rate, the change rate and the rate change of an
// item whose amounts are read; `compare_revenue` is that of its comparison
// row ("-" without one).
void CompareItem(ExpenseItem& item, const Variant& compare_revenue) {
  item.CompareExpenseRate = ExpenseRateOf(item.CompareAmount, compare_revenue);
  // Divided by the size of the comparison amount, like the total row, so a
  // rise from a negative amount shows as a rise.
  item.ChangeRate =
      FormatChangeRate(item.Amount, item.CompareAmount, kChangeRatePattern, BaseCell{kCentPattern});
  item.RateChange = RateChangePoints(item.ExpenseRate, item.CompareExpenseRate);
}

}  // namespace

bool ReadExpenseItems(Recordset& rst, Recordset& rst_toc, const std::string& record_class,
                      const std::string& compare_class, ExpenseReading& reading) {
  SelectClassRows(rst, record_class);
  if (rst.Eof()) return false;
  ComparisonRows comparison(rst_toc, "FYNAME", compare_class);
  long count = rst.RecordCount();
  for (long i = 0; i < count; ++i) {
    ExpenseItem item;
    item.Amount = NullToDash(NumberField(rst, "fymx"));
    reading.revenue = NullToDash(NumberField(rst, "ntsl"));
    item.ExpenseRate = ExpenseRateOf(item.Amount, reading.revenue);
    const Variant& name = rst.Field("fyname");
    item.ItemName = NullToDash(name).ToString();

    Variant compare_revenue = kMissingMark;
    item.CompareAmount = kMissingMark;
    if (const Recordset* row = comparison.Find(name)) {
      item.CompareAmount = NullToDash(NumberField(*row, "fymx"));
      compare_revenue = NullToDash(NumberField(*row, "ntsl"));
      reading.compare_revenue = compare_revenue;
    }
    CompareItem(item, compare_revenue);
    reading.items.push_back(std::move(item));
    rst.MoveNext();
  }
  comparison.LeaveLastItemFilter();
  // Their revenue is not the call's comparison revenue: ledgers without such
  // items keep their total row as it was.
  comparison.ForEachUnpaired([&](const Recordset& row) {
    const Variant& name = row.Field("fyname");
    if (name.IsNull()) {
      throw RecordsetError(ErrorKind::kInvalidUseOfNull, RecordsetSource(row),
                           "an item of class " + Trim(compare_class) + " without fyname in ", "");
    }
    ExpenseItem item;
    item.ItemName = name.ToString();
    item.Amount = item.Share = item.ExpenseRate = kMissingMark;
    item.CompareAmount = NullToDash(NumberField(row, "fymx"));
    CompareItem(item, NullToDash(NumberField(row, "ntsl")));
    reading.compare_only.push_back(std::move(item));
  });

  for (const ExpenseItem& item : reading.items) {
    reading.total = AddUnlessMissing(reading.total, item.Amount);
    reading.compare_total = AddUnlessMissing(reading.compare_total, item.CompareAmount);
  }
  for (const ExpenseItem& item : reading.compare_only) {
    reading.compare_total = AddUnlessMissing(reading.compare_total, item.CompareAmount);
  }
  for (ExpenseItem& item : reading.items) {
    item.Share = ShareOfTotal(item.Amount, reading.total);
    item.CompareShare = ShareOfTotal(item.CompareAmount, reading.compare_total);
  }
  for (ExpenseItem& item : reading.compare_only) {
    item.CompareShare = ShareOfTotal(item.CompareAmount, reading.compare_total);
  }
  return true;
}

bool HasComparisonTotal(const ExpenseReading& reading) {
  return !ShowsAsZero(reading.compare_total, kTotalPattern);
}

std::string TotalChangeRate(const ExpenseReading& reading, const std::string& pattern) {
  return FormatChangeRate(reading.total, reading.compare_total, pattern, BaseCell{kTotalPattern});
}

Variant RateChangePoints(const Variant& rate, const Variant& compare_rate) {
  if (IsMissing(rate) || IsMissing(compare_rate)) return kMissingMark;
  // Both rates are read as shown to four decimals and subtracted exactly,
  // so the cell shows 0.62 rather than binary noise such as
  // 0.620000000000001, and a rate of any size gives its true difference.
  auto shown = [](const Variant& value) {
    return ExactDecimal::Of(Variant(FormatByPattern(value, kRateReadBackPattern)));
  };
  const ExactDecimal points = (shown(rate) - shown(compare_rate)) * ExactDecimal::Of(kPercent);
  return points.ToDouble();
}

void SortExpenseItems(std::vector<ExpenseItem>& items, int mode) {
  switch (mode) {
    case kSortByShare:
      ExchangeSortDescending(items, [](const ExpenseItem& item) { return SortKey(item.Share); });
      break;
    case kSortByChangeRate:
      ExchangeSortDescending(items, [](const ExpenseItem& item) {
        std::optional<double> rate = SortKey(item.ChangeRate);
        if (rate) *rate = std::fabs(*rate);
        return rate;
      });
      break;
    case kSortByRateChange:
      ExchangeSortDescending(items,
                             [](const ExpenseItem& item) { return SortKey(item.RateChange); });
      break;
    default:
      break;
  }
}

std::vector<std::vector<std::string>> ExpenseTableRows(const ExpenseReading& reading) {
  std::vector<std::vector<std::string>> rows;
  auto append_row = [&rows](const ExpenseItem& item) {
    rows.push_back({
        item.ItemName,
        item.Amount.ToString(),
        FormatOrDash(item.Share, kRatePattern),
        item.CompareAmount.ToString(),
        FormatOrDash(item.CompareShare, kRatePattern),
        item.ChangeRate.ToString(),
        item.ExpenseRate.ToString(),
        item.CompareExpenseRate.ToString(),
        item.RateChange.ToString(),
    });
  };
  for (const ExpenseItem& item : reading.items) append_row(item);
  for (const ExpenseItem& item : reading.compare_only) append_row(item);
  Variant total_rate = ExpenseRateOf(reading.total, reading.revenue);
  Variant compare_total_rate = ExpenseRateOf(reading.compare_total, reading.compare_revenue);
  rows.push_back({
      "合计",
      FormatOrDash(reading.total, kTotalPattern),
      kWholeShare,
      FormatOrDash(reading.compare_total, kTotalPattern),
      kWholeShare,
      TotalChangeRate(reading, kRatePattern),
      total_rate.ToString(),
      compare_total_rate.ToString(),
      RateChangePoints(total_rate, compare_total_rate).ToString(),
  });
  return rows;
}

}  // namespace qvr
