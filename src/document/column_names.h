#ifndef QVR_DOCUMENT_COLUMN_NAMES_H_
#define QVR_DOCUMENT_COLUMN_NAMES_H_

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/xml_dom.h"

namespace qvr::document {

// The element names of a table's columns, for a writer that writes many
// rows of cells: each name is made and checked once, when it is first
// written (in the first row, so a table with a name the document refuses
// stops exactly where it stopped when every cell's name was checked), and
// the later rows reuse it.
class ColumnNames {
 public:
  // `name_of(k)` makes the name of column k, 1..count.
  ColumnNames(xml::Document& doc, int count, std::function<std::string(int)> name_of);
  ColumnNames(const ColumnNames&) = delete;
  ColumnNames& operator=(const ColumnNames&) = delete;

  xml::Name operator()(int column);

 private:
  xml::Document& doc_;
  std::function<std::string(int)> name_of_;
  // Sized once and never resized: each checked name points into its text.
  std::vector<std::string> texts_;
  std::vector<std::optional<xml::Name>> names_;
};

}  // namespace qvr::document

#endif  // QVR_DOCUMENT_COLUMN_NAMES_H_
