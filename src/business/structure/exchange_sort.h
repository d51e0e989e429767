#ifndef QVR_BUSINESS_STRUCTURE_EXCHANGE_SORT_H_
#define QVR_BUSINESS_STRUCTURE_EXCHANGE_SORT_H_

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace qvr {

// Orders records descending by key, in place, the way the reports have
// always ranked their items: every record i is compared with every later
// record j and the two are exchanged when j's key is strictly greater, or
// when i has no key and j has one. Records without a key (the missing mark)
// end behind all others. Equal keys are never exchanged, but other exchanges
// move them, so the order of ties is part of the report text: keys 3, 5, 3, 5
// on records a, b, c, d end as b, d, c, a. A general-purpose sort would
// order ties differently.
//
// `key_of(record)` gives the key, or nothing for a missing one.
template <typename Record, typename KeyOf>
void ExchangeSortDescending(std::vector<Record>& records, KeyOf key_of) {
  for (std::size_t i = 0; i + 1 < records.size(); ++i) {
    for (std::size_t j = i + 1; j < records.size(); ++j) {
      std::optional<double> later = key_of(records[j]);
      if (!later) continue;
      std::optional<double> earlier = key_of(records[i]);
      if (!earlier || *earlier < *later) std::swap(records[i], records[j]);
    }
  }
}

}  // namespace qvr

#endif  // QVR_BUSINESS_STRUCTURE_EXCHANGE_SORT_H_
