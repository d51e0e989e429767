#ifndef QVR_BUSINESS_STRUCTURE_SEGMENT_ROWS_H_
#define QVR_BUSINESS_STRUCTURE_SEGMENT_ROWS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "business/core/display_helpers.h"
#include "business/structure/structure_values.h"
#include "qvr/recordset.h"

// How the segment analyses read their segments and name their columns.
namespace qvr {

// "地区" for regional segments (0), "业务" for business segments (1). Any
// other kind raises: its columns would have no keys, and a table written
// without them is cut off in its first row.
std::string SegmentKindWord(std::int16_t ywOrdq);

// The keys of the segments' column groups. The analyses and their
// presentations append the same keys for the same rows.
class SegmentGroupKeys {
 public:
  // The period texts are made element names here, once: a long period then
  // costs its length once, not once per segment.
  SegmentGroupKeys(const std::string& kind_word, const std::string& period,
                   const std::string& compare_period);

  // Appends the keys of the column group of the segment at `position` (from
  // 1): its analysis-period and comparison-period columns (kind word, period
  // text and position, made a valid element name; when both come out the
  // same, the comparison-period key gets "比较期" before the position), then
  // `third_key` numbered by the position.
  void Append(std::vector<std::string>& keys, int position, const std::string& third_key) const;

 private:
  // The keys without the position. The position's digits are name
  // characters that no byte before them can absorb, so the key of the whole
  // text is the stem's key followed by the digits.
  std::string analysis_stem_;
  std::string comparison_stem_;
};

// The title of the segment tables in the presentation.
std::string SegmentTableTitle(std::int16_t ywOrdq);

// Reads every segment of `record_class` in `rst`, in the recordset's order,
// and beside it its segment of `compare_class` in `rst_toc`, paired by name
// (ComparisonRows). `read` makes a record of the current row; `missing` the
// record of a segment without a comparison row. Both records get the
// segment name of the `rst` row. When `unpaired` is given, it receives the
// records of the comparison rows of the class that no segment was paired
// with, in recordset order. Returns false, reading nothing and leaving
// `rst_toc` alone, when `rst` has no row of the class. Leaves `rst` filtered
// past its last row and `rst_toc` filtered on the last segment; one
// recordset passed as both keeps the latter.
template <typename Record, typename Read, typename Missing>
bool ReadSegmentPairs(Recordset& rst, Recordset& rst_toc, const std::string& record_class,
                      const std::string& compare_class, Read read, Missing missing,
                      std::vector<Record>& analysis, std::vector<Record>& comparison,
                      std::vector<Record>* unpaired = nullptr) {
  SelectClassRows(rst, record_class);
  if (rst.Eof()) return false;
  ComparisonRows comparison_rows(rst_toc, "FbNAME", compare_class);
  long count = rst.RecordCount();
  for (long i = 0; i < count; ++i) {
    const Variant& name = rst.Field("fbname");
    Record current = read(rst);
    current.SegmentName = NullToDash(name).ToString();
    const Recordset* row = comparison_rows.Find(name);
    Record previous = row != nullptr ? read(*row) : missing();
    previous.SegmentName = current.SegmentName;
    analysis.push_back(std::move(current));
    comparison.push_back(std::move(previous));
    rst.MoveNext();
  }
  comparison_rows.LeaveLastItemFilter();
  if (unpaired != nullptr) {
    comparison_rows.ForEachUnpaired([&](const Recordset& row) { unpaired->push_back(read(row)); });
  }
  return true;
}

}  // namespace qvr

#endif  // QVR_BUSINESS_STRUCTURE_SEGMENT_ROWS_H_
