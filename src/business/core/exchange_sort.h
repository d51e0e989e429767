#ifndef QVR_BUSINESS_CORE_EXCHANGE_SORT_H_
#define QVR_BUSINESS_CORE_EXCHANGE_SORT_H_

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace qvr {

// The reports rank their items descending by key the way an exchange sort
// does: every record i is compared with every later record j and the two are
// exchanged when j's key is strictly greater, or when i has no key and j has
// one. Records without a key (the missing mark) end behind all others, behind
// a key of minus infinity too. Equal keys are never exchanged, but other
// exchanges move them, so the order of ties is part of the report text: keys
// 3, 5, 3, 5 on records a, b, c, d end as b, d, c, a. A general-purpose sort
// would order ties differently.
//
// ExchangeSortOrder gives that order in O(n log n) for any keys, where the
// exchange sort costs O(n^2): position p of the result holds the index (into
// `keys`) of the record that the exchange sort leaves at p. A NaN key counts
// as no key.
std::vector<std::size_t> ExchangeSortOrder(const std::vector<std::optional<double>>& keys);

// The same order for `records`, left where they are: `key_of(record)` gives
// the key, or nothing (or NaN) for a missing one. Each key is taken once.
template <typename Record, typename KeyOf>
std::vector<std::size_t> ExchangeSortOrderOf(const std::vector<Record>& records, KeyOf key_of) {
  std::vector<std::optional<double>> keys;
  keys.reserve(records.size());
  for (const Record& record : records) keys.push_back(key_of(record));
  return ExchangeSortOrder(keys);
}

// Orders `records` in place as above (ExchangeSortOrderOf).
template <typename Record, typename KeyOf>
void ExchangeSortDescending(std::vector<Record>& records, KeyOf key_of) {
  std::vector<Record> sorted;
  sorted.reserve(records.size());
  for (std::size_t index : ExchangeSortOrderOf(records, key_of)) {
    sorted.push_back(std::move(records[index]));
  }
  records = std::move(sorted);
}

}  // namespace qvr

#endif  // QVR_BUSINESS_CORE_EXCHANGE_SORT_H_
