#include "business/structure/expense_items.h"

#include <cmath>
#include <optional>

#include "business/core/display_helpers.h"
#include "business/core/exchange_sort.h"
#include "business/structure/structure_values.h"
#include "document/number_pattern.h"
#include "platform/number_text.h"
#include "platform/recordset_error.h"
#include "platform/text.h"

namespace qvr {

namespace {

constexpr char kSharePattern[] = "#,###,#0.0000";
constexpr char kRatePattern[] = "#,###0.00%";
constexpr char kChangeRatePattern[] = "#,###,#0.00%";
constexpr char kRateReadBackPattern[] = "#,###0.0000";
constexpr char kTotalPattern[] = "#,###0.00";
constexpr char kWholeShare[] = "100.00%";

double AddUnlessMissing(double sum, const Variant& value) {
  return IsMissing(value) ? sum : sum + NumericValue(value).ToDouble();
}

// The comparison expense rate, the change rate and the rate change of an
// item whose amounts are read; `compare_revenue` is that of its comparison
// row ("-" without one).
void CompareItem(ExpenseItem& item, const Variant& compare_revenue) {
  item.CompareExpenseRate = FormatRatio(item.CompareAmount, compare_revenue, kRatePattern);
  // Divided by the size of the comparison amount, like the total row, so a
  // rise from a negative amount shows as a rise.
  item.ChangeRate = FormatChangeRate(item.Amount, item.CompareAmount, kChangeRatePattern);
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
    item.ExpenseRate = FormatRatio(item.Amount, reading.revenue, kRatePattern);
    const Variant& name = rst.Field("fyname");
    item.ItemName = NullToDash(name).ToString();

    Variant compare_revenue = kMissingMark;
    item.CompareAmount = kMissingMark;
    if (comparison.Find(name)) {
      item.CompareAmount = NullToDash(NumberField(rst_toc, "fymx"));
      compare_revenue = NullToDash(NumberField(rst_toc, "ntsl"));
      reading.compare_revenue = compare_revenue;
    }
    CompareItem(item, compare_revenue);
    reading.items.push_back(std::move(item));
    rst.MoveNext();
  }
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
    item.Share = FormatRatio(item.Amount, reading.total, kSharePattern);
    item.CompareShare = FormatRatio(item.CompareAmount, reading.compare_total, kSharePattern);
  }
  for (ExpenseItem& item : reading.compare_only) {
    item.CompareShare = FormatRatio(item.CompareAmount, reading.compare_total, kSharePattern);
  }
  return true;
}

Variant RateChangePoints(const Variant& rate, const Variant& compare_rate) {
  if (IsMissing(rate) || IsMissing(compare_rate)) return kMissingMark;
  // Both rates are read as shown to four decimals and subtracted in whole
  // ten-thousandths, so the cell shows 0.62 rather than binary noise such
  // as 0.620000000000001.
  long long shown = std::llround(ParseNumber(FormatByPattern(rate, kRateReadBackPattern)) * 10000);
  long long compare_shown =
      std::llround(ParseNumber(FormatByPattern(compare_rate, kRateReadBackPattern)) * 10000);
  return static_cast<double>(shown - compare_shown) / 100;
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
  Variant total_rate = FormatRatio(reading.total, reading.revenue, kRatePattern);
  Variant compare_total_rate =
      FormatRatio(reading.compare_total, reading.compare_revenue, kRatePattern);
  rows.push_back({
      "合计",
      FormatOrDash(reading.total, kTotalPattern),
      kWholeShare,
      FormatOrDash(reading.compare_total, kTotalPattern),
      kWholeShare,
      FormatChangeRate(reading.total, reading.compare_total, kRatePattern),
      total_rate.ToString(),
      compare_total_rate.ToString(),
      RateChangePoints(total_rate, compare_total_rate).ToString(),
  });
  return rows;
}

}  // namespace qvr
