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

std::string SegmentPeriodKey(const std::string& kind_word, const std::string& period,
                             int position) {
  return ColumnKey(kind_word + period + std::to_string(position));
}

std::string SegmentTableTitle(std::int16_t ywOrdq) {
  return "分部报表--" + SegmentKindWord(ywOrdq) + "分部";
}

}  // namespace qvr
