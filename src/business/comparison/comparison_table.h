#ifndef QVR_BUSINESS_COMPARISON_COMPARISON_TABLE_H_
#define QVR_BUSINESS_COMPARISON_COMPARISON_TABLE_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "business/comparison/comparison_frame.h"
#include "qvr/array.h"
#include "qvr/collection.h"
#include "qvr/variant.h"

// The two tables of a comparison analysis: table 1 sets each metric of the
// analysis period against the comparison period, table 2 against the
// standard. The presentation names its columns by the same keys, so a key
// spelt differently would leave a column empty in the rendered report.
namespace qvr {

// The eight column keys, in column order.
Collection ComparisonKeys();

// Positions of the cells that later steps read back, counted from 1.
inline constexpr int kTitleColumn = 1;
inline constexpr int kCurrentValueColumn = 2;   // "值1"
inline constexpr int kPreviousValueColumn = 3;  // "值2"

// The eight cells of a metric's row, a (the analysis value) against b. A b
// whose cell of `value_pattern` shows zero is zero: no change rate, multiple
// or ratio against one is taken of it.
Collection ComparisonCells(std::string_view title, const Variant& a, const Variant& b,
                           std::string_view value_pattern, std::string_view multiple_pattern);

// Column keys and rows of one table, in the form the table writer takes.
class ComparisonTable {
 public:
  ComparisonTable();  // the eight comparison keys, no row

  void AddColumn(const std::string& key);
  void AddRow(Collection cells);

  const Collection& keys() const { return keys_; }
  int row_count() const { return static_cast<int>(rows_.size()); }
  // The text of a cell, row and column counted from 1.
  std::string CellText(int row, int column) const;
  // Rows numbered from 1.
  Array<Collection> RowArray() const;

 private:
  Collection keys_;
  std::vector<Collection> rows_;
};

// Table 1: per metric, its analysis value against its comparison value.
ComparisonTable BuildPeriodTable(const ComparisonSources& sources,
                                 std::span<const ComparisonMetric> metrics);
// Table 2: per metric, its analysis value against its standard value.
ComparisonTable BuildStandardTable(const ComparisonSources& sources,
                                   std::span<const ComparisonMetric> metrics);

}  // namespace qvr

#endif  // QVR_BUSINESS_COMPARISON_COMPARISON_TABLE_H_
