/*
 * Gives one-based access to a collection's items and raises a subscript-out-of-range error for any
 * index outside 1 to Count.
 */
#include "qvr/collection.h"

#include "qvr/error.h"

namespace qvr {

namespace {
[[noreturn]] void RaiseOutOfRange(int index) {
  throw Error(ErrorKind::kSubscriptOutOfRange,
              "Subscript out of range: collection item " + std::to_string(index));
}
}  // namespace

const Variant& Collection::Item(int index) const {
  // Index 1 reads items_[0]; index 0, a negative index or Count() + 1 raises.
  if (index < 1 || index > Count()) RaiseOutOfRange(index);
  return items_[static_cast<std::size_t>(index - 1)];
}

Variant& Collection::Item(int index) {
  if (index < 1 || index > Count()) RaiseOutOfRange(index);
  return items_[static_cast<std::size_t>(index - 1)];
}

}  // namespace qvr
