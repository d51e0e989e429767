#include "business/structure/segment_rows.h"

#include "business/core/column_key.h"
#include "qvr/error.h"

namespace qvr {

std::string SegmentKindWord(std::int16_t ywOrdq) {
  switch (ywOrdq) {
    case 0:
      return "地区";
    case 1:
      return "业务";
    default:
      throw Error(ErrorKind::kInvalidArgument,
                  "Unknown kind of segments: " + std::to_string(ywOrdq));
  }
}

void AppendSegmentGroupKeys(std::vector<std::string>& keys, const std::string& kind_word,
                            const std::string& period, const std::string& compare_period,
                            int position, const std::string& third_key) {
  std::string number = std::to_string(position);
  keys.push_back(ColumnKey(kind_word + period + number));
  keys.push_back(ColumnKey(kind_word + compare_period + number));
  keys.push_back(third_key + number);
}

std::string SegmentTableTitle(std::int16_t ywOrdq) {
  return "分部报表--" + SegmentKindWord(ywOrdq) + "分部";
}

}  // namespace qvr
