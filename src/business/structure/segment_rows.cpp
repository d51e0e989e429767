#include "business/structure/segment_rows.h"

#include "business/core/column_key.h"
#include "platform/text.h"
#include "qvr/error.h"

namespace qvr {

namespace {

// Sets the comparison-period column apart from the analysis-period column
// when the two period texts make the same key.
constexpr char kComparisonKeyMark[] = "比较期";

}  // namespace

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

SegmentGroupKeys::SegmentGroupKeys(const std::string& kind_word, const std::string& period,
                                   const std::string& compare_period)
    : analysis_stem_(ColumnKey(Concat({kind_word, period}))),
      comparison_stem_(ColumnKey(Concat({kind_word, compare_period}))) {
  // Equal period texts (actuals against the budget of the same year) would
  // give both columns one key, and every value would show twice.
  // The mark's ideographs are name characters that no byte before them can
  // absorb, so they follow the stem as they are.
  if (comparison_stem_ == analysis_stem_) comparison_stem_ += kComparisonKeyMark;
}

void SegmentGroupKeys::Append(std::vector<std::string>& keys, int position,
                              const std::string& third_key) const {
  const std::string number = std::to_string(position);
  keys.push_back(Concat({analysis_stem_, number}));
  keys.push_back(Concat({comparison_stem_, number}));
  keys.push_back(Concat({third_key, number}));
}

std::string SegmentTableTitle(std::int16_t ywOrdq) {
  return "分部报表--" + SegmentKindWord(ywOrdq) + "分部";
}

}  // namespace qvr
