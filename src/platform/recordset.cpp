#include "qvr/recordset.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/filter_parser.h"
#include "platform/recordset_error.h"
#include "platform/recordset_index.h"
#include "platform/text.h"
#include "qvr/error.h"

namespace qvr {

// The rows and everything derived from them. Copies and clones share one
// Table, so an index built for one of them serves all. Copies may be used
// from several threads at once: the rows never change, and each field's
// index is built exactly once, by whichever copy filters on it first, and
// never changes after.
struct Recordset::Table {
  Table(std::vector<std::string> names, std::vector<std::vector<Variant>> values)
      : field_names(std::move(names)), rows(std::move(values)), indexes(field_names.size()) {
    for (std::size_t column = 0; column < field_names.size(); ++column) {
      // With two fields of the same name, the first one answers, as lookups
      // by name always find the first.
      column_by_name.emplace(UCase(field_names[column]), column);
    }
  }

  // The index of one field, built on its first filter; a field never
  // filtered costs nothing. Once published, an index never changes.
  struct IndexSlot {
    std::mutex building;
    std::unique_ptr<const FieldIndex> owned;  // written only under `building`
    std::atomic<const FieldIndex*> ready{nullptr};
  };

  const std::vector<std::string> field_names;
  const std::vector<std::vector<Variant>> rows;
  std::unordered_map<std::string, std::size_t> column_by_name;  // upper-cased name
  std::vector<IndexSlot> indexes;                               // per column

  std::optional<std::size_t> ColumnOf(const std::string& name) const {
    auto found = column_by_name.find(UCase(name));
    if (found == column_by_name.end()) return std::nullopt;
    return found->second;
  }

  const FieldIndex& IndexOf(std::size_t column) {
    IndexSlot& slot = indexes[column];
    if (const FieldIndex* index = slot.ready.load(std::memory_order_acquire)) return *index;
    // Threads that filter on the same new field at once wait for the one
    // that builds its index.
    std::lock_guard<std::mutex> lock(slot.building);
    if (!slot.owned) {
      slot.owned = std::make_unique<const FieldIndex>(rows, column);
      slot.ready.store(slot.owned.get(), std::memory_order_release);
    }
    return *slot.owned;
  }

  // The rows each term selects, one list per term, shortest first. The lists
  // live in the indexes and stay valid as long as the table does.
  std::vector<const std::vector<std::size_t>*> Candidates(const std::vector<FilterTerm>& terms,
                                                           const std::string& filter) {
    std::vector<const std::vector<std::size_t>*> lists;
    for (const FilterTerm& term : terms) {
      std::optional<std::size_t> column = ColumnOf(term.field);
      if (!column) {
        throw RecordsetError(
            ErrorKind::kBadFilter, this,
            "bad filter \"" + filter + "\": field " + term.field + " not found in ", "");
      }
      lists.push_back(&IndexOf(*column).Rows(MatchKey(term.literal)));
    }
    std::stable_sort(lists.begin(), lists.end(),
                     [](const auto* a, const auto* b) { return a->size() < b->size(); });
    return lists;
  }
};

namespace {

// The first position at or after `first` whose row is not below `row`.
// Probing 1, 2, 4, ... places ahead before the binary search keeps each step
// short when successive rows lie close together in the list, as they do when
// a short list is walked against a long one.
std::vector<std::size_t>::const_iterator GallopTo(std::vector<std::size_t>::const_iterator first,
                                                  std::vector<std::size_t>::const_iterator last,
                                                  std::size_t row) {
  std::ptrdiff_t step = 1;
  while (last - first > step && first[step] < row) {
    first += step;
    step *= 2;
  }
  return std::lower_bound(first, first + std::min(step + 1, last - first), row);
}

// Rows present in every list. Walking the shortest list and probing the
// others in step keeps the cost bound to the smallest candidate list, not
// the table.
std::vector<std::size_t> Intersect(const std::vector<const std::vector<std::size_t>*>& shortest_first) {
  std::vector<std::size_t> rows = *shortest_first.front();
  for (auto list = shortest_first.begin() + 1; list != shortest_first.end() && !rows.empty(); ++list) {
    std::vector<std::size_t> kept;
    auto cursor = (*list)->begin();
    for (std::size_t row : rows) {
      cursor = GallopTo(cursor, (*list)->end(), row);
      if (cursor == (*list)->end()) break;
      if (*cursor == row) kept.push_back(row);
    }
    rows = std::move(kept);
  }
  return rows;
}

}  // namespace

Recordset::Recordset() = default;

Recordset::Recordset(std::vector<std::string> field_names, std::vector<std::vector<Variant>> rows) {
  for (const std::vector<Variant>& row : rows) {
    if (row.size() != field_names.size()) {
      throw Error(ErrorKind::kInvalidArgument,
                  "recordset row has " + std::to_string(row.size()) + " values for " +
                      std::to_string(field_names.size()) + " fields");
    }
  }
  table_ = std::make_shared<Table>(std::move(field_names), std::move(rows));
}

int Recordset::State() const { return table_ ? kStateOpen : kStateClosed; }

void Recordset::CheckOpen() const {
  if (!table_) {
    throw RecordsetError(ErrorKind::kRecordsetClosed, this,
                         "operation is not allowed: ", " is closed");
  }
}

void Recordset::SetFilter(const std::string& filter) {
  CheckOpen();
  // The rows never change, so a filter selects what it selected before:
  // selecting one record class again, or two classes in turn (a section's
  // own figures and its standard's), costs a comparison of the texts, not a
  // parse and a lookup of a long code each time.
  if (filter == filter_) {
    position_ = 0;
    return;
  }
  if (filter == previous_filter_) {
    std::swap(filter_, previous_filter_);
    std::swap(selected_, previous_selected_);
    position_ = 0;
    return;
  }
  // Work out the whole selection before touching any member, so a filter
  // that raises leaves the previous filter and position as they were.
  std::shared_ptr<const std::vector<std::size_t>> selected;
  if (!filter.empty()) {
    auto lists = table_->Candidates(ParseFilter(filter), filter);
    if (lists.size() == 1) {
      // One term: the index's own list is the selection, shared, not copied.
      selected = std::shared_ptr<const std::vector<std::size_t>>(table_, lists.front());
    } else {
      selected = std::make_shared<const std::vector<std::size_t>>(Intersect(lists));
    }
  }
  previous_filter_ = std::move(filter_);
  previous_selected_ = std::move(selected_);
  filter_ = filter;
  selected_ = std::move(selected);
  position_ = 0;
}

const std::string& Recordset::Filter() const {
  CheckOpen();
  return filter_;
}

std::size_t Recordset::SelectedCount() const { return selected_ ? selected_->size() : table_->rows.size(); }

std::size_t Recordset::CurrentRow() const { return selected_ ? (*selected_)[position_] : position_; }

long Recordset::RecordCount() const {
  CheckOpen();
  return static_cast<long>(SelectedCount());
}

bool Recordset::Eof() const {
  CheckOpen();
  return position_ >= SelectedCount();
}

void Recordset::MoveFirst() {
  CheckOpen();
  position_ = 0;
}

void Recordset::MoveNext() {
  if (Eof()) {
    throw RecordsetError(ErrorKind::kNoCurrentRecord, table_.get(), "MoveNext past the end of ",
                         "");
  }
  ++position_;
}

const Variant& Recordset::Field(const std::string& name) const {
  CheckOpen();
  std::optional<std::size_t> column = table_->ColumnOf(name);
  if (!column) {
    throw RecordsetError(ErrorKind::kItemNotFound, table_.get(), "field " + name + " not found in ",
                         "");
  }
  if (Eof()) {
    throw RecordsetError(ErrorKind::kNoCurrentRecord, table_.get(),
                         "no current record for field " + name + " in ", "");
  }
  return table_->rows[CurrentRow()][*column];
}

bool Recordset::HasField(const std::string& name) const {
  CheckOpen();
  return table_->ColumnOf(name).has_value();
}

const std::vector<std::string>& Recordset::FieldNames() const {
  CheckOpen();
  return table_->field_names;
}

Recordset Recordset::Clone() const {
  CheckOpen();
  // Like a fresh view of the same rows: unfiltered, on the first row.
  Recordset clone;
  clone.table_ = table_;
  return clone;
}

const void* RecordsetSource(const Recordset& recordset) {
  if (!recordset.table_) return &recordset;
  return recordset.table_.get();
}

std::string FilterLiteral(const std::string& value) {
  std::string literal;
  literal.reserve(value.size() + 2);
  literal += '\'';
  for (char c : value) {
    literal += c;
    if (c == '\'') literal += c;
  }
  literal += '\'';
  return literal;
}

}  // namespace qvr
