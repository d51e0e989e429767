#ifndef QVR_TESTS_BUSINESS_COMPARISON_COMPARISON_ROWS_H_
#define QVR_TESTS_BUSINESS_COMPARISON_COMPARISON_ROWS_H_

#include <string>
#include <utility>
#include <vector>

namespace qvr::test_support {

using Cells = std::vector<std::pair<std::string, std::string>>;

// The cells of one comparison-table row, keyed by the eight column keys in
// order: title, the two values, difference, change rate, multiple and the
// two relation words.
inline Cells Row(const std::vector<std::string>& texts) {
  static const char* kKeys[] = {"指标名称",     "值1",  "值2",      "差值",
                                "变化百分比值", "倍数", "差值关系", "倍数关系"};
  Cells cells;
  for (std::size_t i = 0; i < texts.size(); ++i) cells.emplace_back(kKeys[i], texts[i]);
  return cells;
}

}  // namespace qvr::test_support

#endif  // QVR_TESTS_BUSINESS_COMPARISON_COMPARISON_ROWS_H_
