#ifndef QVR_ARRAY_H_
#define QVR_ARRAY_H_

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "qvr/error.h"

namespace qvr {

// An array of one or two dimensions with explicit lower and upper bounds in
// each, like the arrays a host passes in. Every access is bounds-checked and
// raises subscript out of range; an access with the wrong number of indices
// raises too. A default-constructed array has no dimensions, and asking it
// for a bound raises.
template <typename T>
class Array {
 public:
  Array() = default;
  Array(int lower, int upper) : dims_(1), lower1_(lower), upper1_(upper) {
    Allocate();
  }
  Array(int lower1, int upper1, int lower2, int upper2)
      : dims_(2), lower1_(lower1), upper1_(upper1), lower2_(lower2), upper2_(upper2) {
    Allocate();
  }

  int Dimensions() const { return dims_; }

  int LBound(int dimension = 1) const {
    CheckDimension(dimension);
    return dimension == 1 ? lower1_ : lower2_;
  }
  int UBound(int dimension = 1) const {
    CheckDimension(dimension);
    return dimension == 1 ? upper1_ : upper2_;
  }

  const T& operator()(int i) const { return cells_[Offset(i)]; }
  T& operator()(int i) { return cells_[Offset(i)]; }
  const T& operator()(int i, int j) const { return cells_[Offset(i, j)]; }
  T& operator()(int i, int j) { return cells_[Offset(i, j)]; }

 private:
  // Cells from `lower` to `upper`, computed wide: the difference of two
  // ints need not fit in one.
  static std::int64_t Extent(int lower, int upper) {
    return upper >= lower ? std::int64_t{upper} - lower + 1 : 0;
  }

  void Allocate() {
    if (std::int64_t{upper1_} < std::int64_t{lower1_} - 1 ||
        (dims_ == 2 && std::int64_t{upper2_} < std::int64_t{lower2_} - 1)) {
      throw Error(ErrorKind::kSubscriptOutOfRange, "Subscript out of range");
    }
    // Each extent and the number of cells must fit in an int, the type
    // bounds and counts are given in; both extents fit in 32 bits, so their
    // product fits in 64.
    std::int64_t size = Extent(lower1_, upper1_);
    if (dims_ == 2) size *= Extent(lower2_, upper2_);
    if (size > INT_MAX || Extent(lower1_, upper1_) > INT_MAX ||
        (dims_ == 2 && Extent(lower2_, upper2_) > INT_MAX)) {
      throw Error(ErrorKind::kOverflow, "Overflow: the array bounds give too many cells");
    }
    cells_.resize(static_cast<std::size_t>(size));
  }
  void CheckDimension(int dimension) const {
    if (dimension < 1 || dimension > dims_) {
      throw Error(ErrorKind::kSubscriptOutOfRange, "Subscript out of range");
    }
  }
  std::size_t Offset(int i) const {
    if (dims_ != 1 || i < lower1_ || i > upper1_) {
      throw Error(ErrorKind::kSubscriptOutOfRange, "Subscript out of range");
    }
    return static_cast<std::size_t>(std::int64_t{i} - lower1_);
  }
  std::size_t Offset(int i, int j) const {
    if (dims_ != 2 || i < lower1_ || i > upper1_ || j < lower2_ || j > upper2_) {
      throw Error(ErrorKind::kSubscriptOutOfRange, "Subscript out of range");
    }
    return static_cast<std::size_t>((std::int64_t{i} - lower1_) * Extent(lower2_, upper2_) +
                                    (std::int64_t{j} - lower2_));
  }

  int dims_ = 0;
  int lower1_ = 0, upper1_ = -1, lower2_ = 0, upper2_ = -1;
  std::vector<T> cells_;
};

}  // namespace qvr

#endif  // QVR_ARRAY_H_
