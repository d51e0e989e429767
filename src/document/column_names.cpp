/*
 * Makes each column's element name on first use and returns the cached, checked name afterwards.
 */
#include "document/column_names.h"

#include <utility>

namespace qvr::document {

ColumnNames::ColumnNames(xml::Document& doc, int count, std::function<std::string(int)> name_of)
    : doc_(doc),
      name_of_(std::move(name_of)),
      texts_(static_cast<std::size_t>(count)),
      names_(static_cast<std::size_t>(count)) {}

xml::Name ColumnNames::operator()(int column) {
  // at() throws for a column outside 1..count.
  std::optional<xml::Name>& name = names_.at(static_cast<std::size_t>(column - 1));
  if (!name) {
    std::string& text = texts_[static_cast<std::size_t>(column - 1)];
    text = name_of_(column);
    // A refused name leaves the slot empty, so a later call tries again.
    name = doc_.CheckedName(text);
  }
  return *name;
}

}  // namespace qvr::document
