/*
 * Selects record-class rows and pairs analysis items with comparison rows by normalised name.
 * ComparisonRows reads the class's rows once, from a clone, in its constructor. Each Find takes
 * the next unused row of a name and marks it paired. LeaveLastItemFilter, called after the last
 * Find, alone sets the host's filter.
 */
#include "business/structure/structure_values.h"

#include <utility>

#include "business/core/display_helpers.h"
#include "business/core/statement_check_form.h"
#include "platform/exact_decimal.h"
#include "platform/recordset_index.h"
#include "platform/text.h"

namespace qvr {

std::optional<double> SortKey(const Variant& value) {
  if (IsMissing(value)) return std::nullopt;
  return ValueAsRead(value);
}

void SelectClassRows(Recordset& rst, const std::string& record_class) {
  SelectRecordClassWithTrailingBlank(rst, "RecordClass", Trim(record_class));
}

namespace {

// The form in which two names are compared: trimmed of U+0020 blanks at
// both ends (tabs and U+3000 stay), ASCII case folded.
std::string NameKey(const std::string& name) { return MatchKey(TrimmedView(name)); }

}  // namespace

ComparisonRows::ComparisonRows(Recordset& rst_toc, std::string name_field,
                               std::string compare_class)
    : rst_toc_(rst_toc), name_field_(std::move(name_field)), compare_class_(std::move(compare_class)) {
  // A clone, so filtering and walking here leave the host's position and filter as they were.
  Recordset rows = rst_toc_.Clone();
  SelectClassRows(rows, compare_class_);
  for (; !rows.Eof(); rows.MoveNext()) {
    const Variant& name = rows.Field(name_field_);
    // A row without a name pairs with no item.
    if (!name.IsNull()) rows_by_name_[NameKey(name.ToString())].push_back(class_rows_.size());
    class_rows_.push_back(rows);
  }
  paired_.assign(class_rows_.size(), false);
}

const Recordset* ComparisonRows::Find(const Variant& name) {
  const std::string text = name.ToString();
  const std::string key = NameKey(text);
  last_name_ = Trim(text);
  // Post-increment: the first lookup of a name takes its row 0; with two rows named 其他, the third
  // lookup gets 2 and finds none.
  const std::size_t earlier = items_by_name_[key]++;
  auto rows = rows_by_name_.find(key);
  if (rows == rows_by_name_.end() || rows->second.size() <= earlier) return nullptr;
  const std::size_t row = rows->second[earlier];
  paired_[row] = true;
  return &class_rows_[row];
}

void ComparisonRows::LeaveLastItemFilter() {
  // Without any Find, the host's recordset keeps its filter.
  if (!last_name_) return;
  rst_toc_.SetFilter(name_field_ + "=" + FilterLiteral(*last_name_) +
                     " and RecordClass=" + FilterLiteral(Trim(compare_class_)));
}

}  // namespace qvr
