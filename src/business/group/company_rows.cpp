/*
 * Indexes a recordset's rows by company code in a single pass. Find then turns a code into a
 * pointer to the field values of that code's first row.
 */
#include "business/group/company_rows.h"

#include <optional>

#include "business/core/display_helpers.h"
#include "platform/recordset_index.h"

namespace qvr {

CompanyRows::CompanyRows(Recordset& rows, const std::vector<const char*>& fields) {
  const auto row_count = static_cast<std::size_t>(rows.RecordCount());
  // RecordCount serves only as an upper bound for the reserves. Skipped rows leave some capacity
  // unused.
  first_by_code_.reserve(row_count);
  values_.reserve(row_count * fields.size());
  for (; !rows.Eof(); rows.MoveNext()) {
    std::optional<std::string> code = FieldMatchKey(rows.Field("code"));
    // Only the first row of each code is kept. A row whose code gives no match key is skipped.
    if (!code || first_by_code_.count(*code) != 0) continue;
    first_by_code_.emplace(std::move(*code), values_.size());
    for (const char* field : fields) {
      const Variant& value = rows.Field(field);
      RequireNumberValue(rows, field, value);
      values_.push_back(IsMissing(value) ? &missing_value_ : &value);
    }
  }
}

const Variant* const* CompanyRows::Find(std::string_view code) const {
  auto found = first_by_code_.find(MatchKey(code));
  // The pointer indexes fields.size() consecutive entries, starting at the offset stored for the
  // code.
  return found == first_by_code_.end() ? nullptr : values_.data() + found->second;
}

}  // namespace qvr
