/*
 * Turns comparison sources into table rows. BuildTable reads each metric's analysis value and the
 * value it is set against, the comparison or the standard value. ComparisonCells formats the eight
 * cells of a row, and ComparisonTable keeps those rows under the eight keys. The keys and the
 * cells line up only by position. Rows are stored from 0 but read from 1.
 */
#include "business/comparison/comparison_table.h"

#include "business/core/display_helpers.h"
#include "document/number_pattern.h"
#include "qvr/error.h"

namespace qvr {

namespace {

// This order must match the order in which ComparisonCells adds its cells; a key added here
// without a cell, or moved, puts every later cell under the wrong column.
constexpr const char* kComparisonColumnKeys[] = {
    "指标名称", "值1", "值2", "差值", "变化百分比值", "倍数", "差值关系", "倍数关系"};

// The change rate always shows as a percentage, whatever the values' pattern.
constexpr char kChangeRatePattern[] = "#,###,#0.00%";

ComparisonTable BuildTable(const ComparisonSources& sources,
                           std::span<const ComparisonMetric> metrics, ValueSource against) {
  ComparisonTable table;
  for (const ComparisonMetric& metric : metrics) {
    // Each value is read once and shared by all eight cell formatters, so a row's cells always
    // agree with one another.
    Variant a = sources.Read(ValueSource::kAnalysis, metric.field);
    Variant b = sources.Read(against, metric.field);
    table.AddRow(
        ComparisonCells(metric.title, a, b, metric.value_pattern, metric.multiple_pattern));
  }
  return table;
}

}  // namespace

Collection ComparisonCells(std::string_view title, const Variant& a, const Variant& b,
                           std::string_view value_pattern, std::string_view multiple_pattern) {
  Collection cells;
  cells.Add(std::string(title));
  cells.Add(FormatOrDash(a, value_pattern));
  cells.Add(FormatOrDash(b, value_pattern));
  cells.Add(FormatDifference(a, b, value_pattern));
  // b shows in the row's pattern beside them: when its cell reads zero, so
  // does the base of the rate, the multiple and the ratio against one.
  cells.Add(FormatChangeRate(a, b, kChangeRatePattern, BaseCell{value_pattern}));
  cells.Add(FormatRatio(a, b, multiple_pattern, BaseCell{value_pattern}));
  // The last two cells fill the "差值关系" and "倍数关系" columns, in that order.
  cells.Add(CompareWord(a, b));
  cells.Add(RatioVersusOne(a, b, BaseCell{value_pattern}));
  return cells;
}

Collection ComparisonKeys() {
  Collection keys;
  for (const char* key : kComparisonColumnKeys) keys.Add(key);
  return keys;
}

ComparisonTable::ComparisonTable() : keys_(ComparisonKeys()) {}

// Only the key list grows: rows already added keep their cell count, so the caller adds the
// matching cell to each row itself.
void ComparisonTable::AddColumn(const std::string& key) { keys_.Add(key); }

void ComparisonTable::AddRow(Collection cells) { rows_.push_back(std::move(cells)); }

std::string ComparisonTable::CellText(int row, int column) const {
  // Only the row is checked here; row 0 or row_count()+1 throws kSubscriptOutOfRange, while the
  // column goes to Item unchecked.
  if (row < 1 || row > row_count()) {
    throw Error(ErrorKind::kSubscriptOutOfRange, "Subscript out of range");
  }
  return rows_[row - 1].Item(column).ToString();
}

Array<Collection> ComparisonTable::RowArray() const {
  Array<Collection> rows(1, row_count());
  // Shifts each row by one: rows_[0] becomes rows(1), the numbering the table writer reads.
  for (int i = 1; i <= row_count(); ++i) rows(i) = rows_[i - 1];
  return rows;
}

ComparisonTable BuildPeriodTable(const ComparisonSources& sources,
                                 std::span<const ComparisonMetric> metrics) {
  return BuildTable(sources, metrics, ValueSource::kComparison);
}

ComparisonTable BuildStandardTable(const ComparisonSources& sources,
                                   std::span<const ComparisonMetric> metrics) {
  return BuildTable(sources, metrics, ValueSource::kStandard);
}

}  // namespace qvr
