#ifndef QVR_BUSINESS_STRUCTURE_STRUCTURE_VALUES_H_
#define QVR_BUSINESS_STRUCTURE_STRUCTURE_VALUES_H_

#include <optional>
#include <string>
#include <unordered_map>

#include "platform/recordset_index.h"
#include "qvr/recordset.h"
#include "qvr/variant.h"

// What the expense and segment analyses share beyond the core helpers: how
// they select their rows and rank their values. None traps errors.
namespace qvr {

// The key by which the exchange sorts rank a value: the number it shows, as
// read (ValueAsRead), so values that read alike are ties; nothing for the
// missing mark.
std::optional<double> SortKey(const Variant& value);

// Selects the rows of a record class: RecordClass='code ' with the code
// trimmed. Leaves the filter set, on the first selected row.
void SelectClassRows(Recordset& rst, const std::string& record_class);

// The comparison-period rows of the items of the analysis period, found by
// name. Ledgers repeat names (其他 under several account codes), so the k-th
// item of a name is paired with the k-th comparison row of that name, in
// recordset order; "the same name" is what the lookup's filter means by it
// (the item's name trimmed, compared ignoring ASCII case and trailing
// blanks).
class ComparisonRows {
 public:
  // Finds rows of `compare_class` in `rst_toc` by the field `name_field`.
  ComparisonRows(Recordset& rst_toc, std::string name_field, std::string compare_class);

  // Selects the rows named like the next item called `name` (filter
  // name_field='name' and RecordClass='code', each quoted so that an
  // apostrophe finds its own row; the filter stays set) and stands on the
  // one paired with it. False when the comparison period holds no further
  // row of that name. A Null name raises: the row cannot be looked up.
  bool Find(const Variant& name);

  // Calls `visit(row)` for every row of the class that no item was paired
  // with, in recordset order, with `row` standing on it; rows without a
  // name are among them. Reads a clone, so the filter of the host's
  // recordset stays the one of the last item.
  template <typename Visit>
  void ForEachUnpaired(Visit visit) const {
    Recordset rows = rst_toc_.Clone();
    SelectClassRows(rows, compare_class_);
    std::unordered_map<std::string, long> seen;
    for (; !rows.Eof(); rows.MoveNext()) {
      if (std::optional<std::string> key = FieldMatchKey(rows.Field(name_field_))) {
        if (seen[*key]++ < Paired(*key)) continue;
      }
      visit(static_cast<const Recordset&>(rows));
    }
  }

 private:
  // How many items of the match key `key` have been looked up.
  long Paired(const std::string& key) const;

  Recordset& rst_toc_;
  std::string name_field_;
  std::string compare_class_;
  std::unordered_map<std::string, long> items_by_key_;
};

}  // namespace qvr

#endif  // QVR_BUSINESS_STRUCTURE_STRUCTURE_VALUES_H_
