#ifndef QVR_PLATFORM_RECORDSET_INDEX_H_
#define QVR_PLATFORM_RECORDSET_INDEX_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "qvr/variant.h"

namespace qvr {

// The form in which filter equality compares texts: ASCII letters upper-cased
// and trailing U+0020 blanks removed. Leading blanks stay significant.
std::string MatchKey(std::string_view text);

// The match key of a field value: its text (a number through its general
// number text, Empty as ""), or nothing for Null, which no filter selects.
std::optional<std::string> FieldMatchKey(const Variant& value);

// The rows of one field grouped by match key, so that an equality filter
// reaches exactly its rows without looking at the others.
class FieldIndex {
 public:
  FieldIndex(const std::vector<std::vector<Variant>>& rows, std::size_t column);

  // Row numbers, ascending, whose value has this match key.
  const std::vector<std::size_t>& Rows(const std::string& key) const;

 private:
  std::unordered_map<std::string, std::vector<std::size_t>> rows_by_key_;
  // The rows of a key no value has: the index's own, so that no static
  // object needs building before a call or destroying after one.
  const std::vector<std::size_t> no_rows_;
};

}  // namespace qvr

#endif  // QVR_PLATFORM_RECORDSET_INDEX_H_
