#ifndef QVR_TESTS_SUPPORT_TEXT_TABLE_H_
#define QVR_TESTS_SUPPORT_TEXT_TABLE_H_

#include <stdexcept>
#include <string>
#include <vector>

#include "qvr/array.h"

// A two-dimensional text array as a host passes column, row and axis tables,
// written out by its first index:
//
//   TextTable({{"", "2003", "2004"},      // entries (0, 0), (0, 1), (0, 2)
//              {"项目", "本年", "上年"}})  // entries (1, 0), (1, 1), (1, 2)
//
// Both indexes start at 0; every line must have the same length.
namespace qvr::test_support {

inline Array<std::string> TextTable(const std::vector<std::vector<std::string>>& lines) {
  if (lines.empty()) throw std::invalid_argument("TextTable: no lines");
  const std::size_t width = lines.front().size();
  Array<std::string> table(0, static_cast<int>(lines.size()) - 1, 0, static_cast<int>(width) - 1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].size() != width) throw std::invalid_argument("TextTable: lines differ in length");
    for (std::size_t j = 0; j < width; ++j) {
      table(static_cast<int>(i), static_cast<int>(j)) = lines[i][j];
    }
  }
  return table;
}

}  // namespace qvr::test_support

#endif  // QVR_TESTS_SUPPORT_TEXT_TABLE_H_
