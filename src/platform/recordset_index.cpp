/*
 * Computes the keys that filter equality compares by, and groups the rows of one column under
 * those keys. FieldMatchKey reduces a value to its key through MatchKey. The FieldIndex
 * constructor scans all rows once to build the map, and Rows only looks a key up in it.
 */
#include "platform/recordset_index.h"

#include "platform/text.h"

namespace qvr {

std::string MatchKey(std::string_view text) {
  // Empty or all-blank text gives npos, which makes an empty key, so "" and "   " both become "".
  std::size_t end = text.find_last_not_of(' ');
  return UCase(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

std::optional<std::string> FieldMatchKey(const Variant& value) {
  if (value.IsNull()) return std::nullopt;
  if (value.IsString()) return MatchKey(value.Text());
  return MatchKey(value.ToString());
}

FieldIndex::FieldIndex(const std::vector<std::vector<Variant>>& rows, std::size_t column) {
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (std::optional<std::string> key = FieldMatchKey(rows[row][column])) {
      // Rows are pushed in scan order, so each list ascends. Every row must have an entry at
      // `column`.
      rows_by_key_[*key].push_back(row);
    }
  }
}

const std::vector<std::size_t>& FieldIndex::Rows(const std::string& key) const {
  auto found = rows_by_key_.find(key);
  return found == rows_by_key_.end() ? no_rows_ : found->second;
}

}  // namespace qvr
