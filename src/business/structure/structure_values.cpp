#include "business/structure/structure_values.h"

#include <utility>

#include "business/core/display_helpers.h"
#include "business/core/statement_check_form.h"
#include "platform/exact_decimal.h"
#include "platform/text.h"

namespace qvr {

std::optional<double> SortKey(const Variant& value) {
  if (IsMissing(value)) return std::nullopt;
  return ValueAsRead(value);
}

void SelectClassRows(Recordset& rst, const std::string& record_class) {
  SelectRecordClassWithTrailingBlank(rst, "RecordClass", Trim(record_class));
}

ComparisonRows::ComparisonRows(Recordset& rst_toc, std::string name_field,
                               std::string compare_class)
    : rst_toc_(rst_toc), name_field_(std::move(name_field)), compare_class_(std::move(compare_class)) {}

bool ComparisonRows::Find(const Variant& name) {
  const std::string trimmed = Trim(name.ToString());
  rst_toc_.SetFilter("");
  rst_toc_.SetFilter(name_field_ + "=" + FilterLiteral(trimmed) +
                     " and RecordClass=" + FilterLiteral(Trim(compare_class_)));
  // The filter selects the rows whose match key is the trimmed name's.
  const long earlier = items_by_key_[MatchKey(trimmed)]++;
  if (rst_toc_.RecordCount() <= earlier) return false;
  for (long i = 0; i < earlier; ++i) rst_toc_.MoveNext();
  return true;
}

long ComparisonRows::Paired(const std::string& key) const {
  auto found = items_by_key_.find(key);
  return found == items_by_key_.end() ? 0 : found->second;
}

}  // namespace qvr
