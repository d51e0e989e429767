#ifndef QVR_BUSINESS_STRUCTURE_STRUCTURE_VALUES_H_
#define QVR_BUSINESS_STRUCTURE_STRUCTURE_VALUES_H_

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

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
// name. Two names are the same item when they are equal once U+0020 blanks
// are trimmed from both ends of both, ignoring ASCII case: a ledger that
// indents its sub-items (" 广告费") indents them in both periods. Ledgers
// repeat names (其他 under several account codes), so the k-th item of a
// name is paired with the k-th comparison row of that name, in recordset
// order.
//
// The rows of the class are read once, from a clone, when the pairing is
// made: the host's recordset is not touched until LeaveLastItemFilter, so
// one recordset may hold both periods, and each item costs a lookup, not a
// walk over the rows of its name before it.
class ComparisonRows {
 public:
  // Pairs with the rows of `compare_class` in `rst_toc`, named by the field
  // `name_field`.
  ComparisonRows(Recordset& rst_toc, std::string name_field, std::string compare_class);

  // The row paired with the next item called `name`, standing on it; null
  // when the comparison period holds no further row of that name. A Null
  // name raises: it names no item.
  const Recordset* Find(const Variant& name);

  // Calls `visit(row)` for every row of the class that no item was paired
  // with, in recordset order, with `row` standing on it; rows without a
  // name are among them.
  template <typename Visit>
  void ForEachUnpaired(Visit visit) const {
    for (std::size_t i = 0; i < class_rows_.size(); ++i) {
      if (!paired_[i]) visit(class_rows_[i]);
    }
  }

  // Sets on the host's recordset the filter that looks up the last item
  // by its name (name_field='name' and RecordClass='code', the name
  // trimmed, each literal quoted), as hosts have found it after the call.
  // When one recordset was passed for both periods, this is the filter it
  // keeps: the last the call sets.
  void LeaveLastItemFilter();

 private:
  Recordset& rst_toc_;
  std::string name_field_;
  std::string compare_class_;
  // One copy of the recordset standing on each row of the class, in order.
  std::vector<Recordset> class_rows_;
  std::vector<bool> paired_;
  // By name: the positions of its rows in class_rows_, and how many items
  // of that name were looked up.
  std::unordered_map<std::string, std::vector<std::size_t>> rows_by_name_;
  std::unordered_map<std::string, std::size_t> items_by_name_;
  std::optional<std::string> last_name_;  // trimmed
};

}  // namespace qvr

#endif  // QVR_BUSINESS_STRUCTURE_STRUCTURE_VALUES_H_
