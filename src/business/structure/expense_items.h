#ifndef QVR_BUSINESS_STRUCTURE_EXPENSE_ITEMS_H_
#define QVR_BUSINESS_STRUCTURE_EXPENSE_ITEMS_H_

#include <string>
#include <vector>

#include "qvr/recordset.h"
#include "qvr/variant.h"

// The expense items of a selling or administrative expense analysis: each
// item of the analysis period beside the same item of the comparison
// period, its share of the period total and its expense rate (amount
// against main business revenue). Fields hold a number, a displayed text or
// the missing mark "-".
namespace qvr {

struct ExpenseItem {
  Variant Amount;              // as the recordset gives it, or "-"
  Variant Share;               // fraction text with four decimals, or "-"
  Variant ExpenseRate;         // percent text, or "-"
  Variant CompareAmount;       // as the recordset gives it, or "-"
  Variant CompareShare;        // fraction text with four decimals, or "-"
  Variant CompareExpenseRate;  // percent text, or "-"
  Variant ChangeRate;          // percent text, or "-"
  Variant RateChange;          // percentage points as a number, or "-"
  std::string ItemName;
};

// What the analysis reads: the items in the order of the analysis-period
// rows, the items that only the comparison period holds, the two totals
// (amounts that are missing left out) and the revenues the total row
// divides by.
struct ExpenseReading {
  std::vector<ExpenseItem> items;
  // In the order of the comparison-period rows. They have no analysis side:
  // they are rows of the table, and the narrative does not name them.
  std::vector<ExpenseItem> compare_only;
  double total = 0;
  double compare_total = 0;  // of every comparison-period row of the class
  Variant revenue;          // of the last analysis-period row
  Variant compare_revenue;  // of the last item found in the comparison period; Empty: none
};

// Reads the items of `record_class` from `rst` and pairs each with its row
// of `compare_class` in `rst_toc` (ComparisonRows); the rows of the class
// that no item takes are the comparison-only items. Returns false, reading
// nothing, when `rst` holds no row of the class. Leaves `rst` filtered on the
// class past its last row and `rst_toc` filtered on the last item (one
// recordset passed as both keeps the latter). Errors
// raise; so does a comparison-period row without a name, which could not be
// shown.
bool ReadExpenseItems(Recordset& rst, Recordset& rst_toc, const std::string& record_class,
                      const std::string& compare_class, ExpenseReading& reading);

// Whether the comparison total's 合计 cell shows anything but zero: only
// then is the change of the total taken, and the opening sentence told. A
// residue of the host's sums counts as the zero it shows.
bool HasComparisonTotal(const ExpenseReading& reading);

// The change of the analysis total against the comparison total, formatted
// with `pattern`; "-" without a comparison total (HasComparisonTotal). The
// table and the opening sentence show it alike.
std::string TotalChangeRate(const ExpenseReading& reading, const std::string& pattern);

// The change of two displayed expense rates in percentage points, as a
// number; "-" when either is "-". The rates are compared as shown to four
// decimals, so 12.35% against 10.00% is 2.35; the difference is exact for
// rates of any size and read to 15 significant digits. Raises an overflow
// only for a change beyond the double range.
Variant RateChangePoints(const Variant& rate, const Variant& compare_rate);

// Sort keys: 0 the share, 1 the size of the change rate, 2 the signed rate
// change. Any other mode leaves the items as they are.
void SortExpenseItems(std::vector<ExpenseItem>& items, int mode);
inline constexpr int kSortByShare = 0;
inline constexpr int kSortByChangeRate = 1;
inline constexpr int kSortByRateChange = 2;

// The rows of the expense detail table in key order: one per item in the
// items' current order, then the comparison-only items, then the total row.
// The comparison-only items have no key for any sort, and an exchange sort
// never moves records without a key that stand behind all the others: their
// place after the sorted items is the one sorting them all would give.
std::vector<std::vector<std::string>> ExpenseTableRows(const ExpenseReading& reading);

}  // namespace qvr

#endif  // QVR_BUSINESS_STRUCTURE_EXPENSE_ITEMS_H_
