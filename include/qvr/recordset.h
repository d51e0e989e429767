#ifndef QVR_RECORDSET_H_
#define QVR_RECORDSET_H_

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "qvr/variant.h"

namespace qvr {

// A read-only table of named fields, as the host hands its query results to
// the component. The rows never change; a recordset only selects rows through
// its filter and walks them with a current position.
//
// States: a default-constructed recordset is closed, and everything but
// State() raises on it. An open one starts unfiltered on its first row.
//
// Filter grammar (strict): terms `field = 'literal'` joined by `and` (the
// keyword in any case), with `''` inside a literal standing for one
// apostrophe. Anything else raises a bad-filter error. Field names match
// ignoring ASCII case. A term matches a row when the field's text equals the
// literal ignoring ASCII case and trailing blanks on both sides (leading
// blanks count); a Null field never matches; a number is compared through its
// text. Setting a filter makes the first selected row current; "" clears it.
//
// Copies and clones share the rows and the lookup index but keep their own
// filter and position. Copies and clones of one recordset may be used from
// any number of threads at once, each thread with its own copy: the shared
// index of a field is built once, by the first filter on that field. One
// Recordset object is not to be used by two threads at once.
class Recordset {
 public:
  static constexpr int kStateClosed = 0;
  static constexpr int kStateOpen = 1;

  Recordset();  // closed
  Recordset(std::vector<std::string> field_names, std::vector<std::vector<Variant>> rows);

  int State() const;

  void SetFilter(const std::string& filter);
  const std::string& Filter() const;

  // Rows selected by the filter (all rows without one).
  long RecordCount() const;
  bool Eof() const;
  void MoveFirst();  // no-op on an empty selection
  void MoveNext();   // raises at end-of-file

  // The value of the named field in the current row; raises for an unknown
  // field and at end-of-file.
  const Variant& Field(const std::string& name) const;
  bool HasField(const std::string& name) const;
  const std::vector<std::string>& FieldNames() const;

  Recordset Clone() const;

 private:
  struct Table;
  // Names the rows an error came from (platform/recordset_error.h).
  friend const void* RecordsetSource(const Recordset& recordset);
  void CheckOpen() const;
  std::size_t SelectedCount() const;
  std::size_t CurrentRow() const;  // only when not at end-of-file

  std::shared_ptr<Table> table_;
  std::string filter_;
  std::shared_ptr<const std::vector<std::size_t>> selected_;  // null: all rows
  // The filter before the current one and its selection, kept for callers
  // that switch between two filters.
  std::string previous_filter_;
  std::shared_ptr<const std::vector<std::size_t>> previous_selected_;
  std::size_t position_ = 0;  // index into the selection
};

// The filter literal of a value: the value between apostrophes with every
// apostrophe doubled. Every filter built from a value uses it, so a code
// holding an apostrophe selects exactly its own rows; for ordinary codes the
// filter text is the same as plain concatenation.
std::string FilterLiteral(const std::string& value);

}  // namespace qvr

#endif  // QVR_RECORDSET_H_
