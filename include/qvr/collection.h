#ifndef QVR_COLLECTION_H_
#define QVR_COLLECTION_H_

#include <initializer_list>
#include <vector>

#include "qvr/variant.h"

namespace qvr {

// An ordered list of values numbered from 1, as column keys, captions, titles
// and table rows cross the component's interface.
class Collection {
 public:
  Collection() = default;
  Collection(std::initializer_list<Variant> items) : items_(items) {}

  void Add(Variant item) { items_.push_back(std::move(item)); }
  int Count() const { return static_cast<int>(items_.size()); }

  // Items 1..Count; any other index raises subscript out of range.
  const Variant& Item(int index) const;
  Variant& Item(int index);

 private:
  std::vector<Variant> items_;
};

}  // namespace qvr

#endif  // QVR_COLLECTION_H_
