#include "business/structure/structure_values.h"

#include "business/core/display_helpers.h"
#include "business/core/statement_check_form.h"
#include "platform/text.h"

namespace qvr {

std::optional<double> SortKey(const Variant& value) {
  if (IsMissing(value)) return std::nullopt;
  return NumericValue(value).ToDouble();
}

void SelectClassRows(Recordset& rst, const std::string& record_class) {
  SelectRecordClassWithTrailingBlank(rst, "RecordClass", Trim(record_class));
}

void SelectComparisonRow(Recordset& rst, const std::string& name_field, const Variant& name,
                         const std::string& record_class) {
  rst.SetFilter("");
  rst.SetFilter(name_field + "=" + FilterLiteral(Trim(name.ToString())) +
                " and RecordClass=" + FilterLiteral(Trim(record_class)));
}

}  // namespace qvr
