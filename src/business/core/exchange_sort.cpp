#include "business/core/exchange_sort.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace qvr {

namespace {

// A set of positions 0 .. size-1 (a binary indexed tree of counts): marks,
// counts of marks over a range and the n-th mark, each in logarithmic time.
class PositionSet {
 public:
  // An empty set, or with `full` every position marked.
  void Reset(std::size_t size, bool full) {
    counts_.assign(size + 1, 0);
    if (!full) return;
    // A node covers the positions below it down to its lowest set bit.
    for (std::size_t node = 1; node <= size; ++node) counts_[node] = LowestBit(node);
  }

  void Mark(std::size_t position) { Count(position, true); }
  void Unmark(std::size_t position) { Count(position, false); }

  // Marked positions in [begin, end).
  std::size_t CountIn(std::size_t begin, std::size_t end) const {
    return CountBefore(end) - CountBefore(begin);
  }

  // The position of the mark that has `n` marks before it; there must be one.
  std::size_t NthMark(std::size_t n) const {
    std::size_t node = 0;
    std::size_t step = 1;
    while (step * 2 < counts_.size()) step *= 2;
    for (; step > 0; step /= 2) {
      if (node + step < counts_.size() && counts_[node + step] <= n) {
        node += step;
        n -= counts_[node];
      }
    }
    return node;  // n marks stand before position `node`, and it is marked
  }

 private:
  static std::size_t LowestBit(std::size_t node) { return node & (~node + 1); }

  // Adds `position` to the counts of the nodes that cover it, or takes it off.
  void Count(std::size_t position, bool marked) {
    for (std::size_t node = position + 1; node < counts_.size(); node += LowestBit(node)) {
      if (marked) {
        ++counts_[node];
      } else {
        --counts_[node];
      }
    }
  }

  std::size_t CountBefore(std::size_t end) const {
    std::size_t count = 0;
    for (std::size_t node = end; node > 0; node -= LowestBit(node)) count += counts_[node];
    return count;
  }

  // Node i (from 1) counts the marks at positions i - LowestBit(i) .. i - 1.
  std::vector<std::size_t> counts_;
};

// Whether key `a` wins over key `b` in an exchange: it is greater, or `b` is
// missing (NaN) and `a` is not. Minus infinity is a key like any other.
bool Beats(double a, double b) { return a > b || (std::isnan(b) && !std::isnan(a)); }

// Working lists that OrderEqualKeys reuses from one block to the next.
struct BlockScratch {
  std::vector<std::size_t> joined_at;  // per item, its place in the list as stored on joining
  PositionSet free_places;
  std::vector<std::size_t> stored;
};

// Orders one block of equal keys: `block` holds the positions in the input
// of its `count` items, ascending; `greater` marks the positions of every
// greater key; `size` is the input's length. How the exchanges leave equal
// keys depends only on how many greater keys stand between each two of them
// and after the last, whatever the greater keys' own moves: keeping a
// running list, each item after the first rotates the list left by the
// greater keys since the previous item, then joins at its end; after the
// last item the list rotates by the greater keys after it, and is the
// block's order. The list is kept as stored with the place of its first
// item (`head`): a rotation moves `head` and an item joins just before it,
// so each item's place on joining is known without the list, which is made
// once at the end.
void OrderEqualKeys(std::vector<std::size_t>::iterator block, std::size_t count,
                    const PositionSet& greater, std::size_t size, BlockScratch& scratch) {
  if (count < 2) return;
  std::vector<std::size_t>& joined_at = scratch.joined_at;
  joined_at.assign(count, 0);
  std::size_t head = 0;
  for (std::size_t k = 1; k < count; ++k) {
    head = (head + greater.CountIn(block[k - 1] + 1, block[k])) % k;
    joined_at[k] = head++;
  }
  head = (head + greater.CountIn(block[count - 1] + 1, size)) % count;

  // An item's final place is the place it joined at, counted among the
  // places that the items joining after it did not take.
  scratch.free_places.Reset(count, true);
  scratch.stored.assign(count, 0);
  for (std::size_t k = count; k-- > 0;) {
    const std::size_t place = scratch.free_places.NthMark(joined_at[k]);
    scratch.free_places.Unmark(place);
    scratch.stored[place] = block[k];
  }
  std::rotate_copy(scratch.stored.begin(),
                   scratch.stored.begin() + static_cast<std::ptrdiff_t>(head), scratch.stored.end(),
                   block);
}

}  // namespace

std::vector<std::size_t> ExchangeSortOrder(const std::vector<std::optional<double>>& keys) {
  const std::size_t size = keys.size();
  // A missing key is held as NaN. A NaN key given is neither greater nor
  // smaller than any other, so the exchanges would leave it wherever it
  // stood, splitting the ranking around it; it ranks as a missing key instead.
  std::vector<double> key(size);
  for (std::size_t i = 0; i < size; ++i) {
    key[i] = keys[i].value_or(std::numeric_limits<double>::quiet_NaN());
  }
  auto equal_keys = [&key](std::size_t a, std::size_t b) {
    return !Beats(key[a], key[b]) && !Beats(key[b], key[a]);
  };
  // Descending by key, missing keys last, equal keys in input order.
  std::vector<std::size_t> order(size);
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&key](std::size_t a, std::size_t b) {
    if (Beats(key[a], key[b])) return true;
    return !Beats(key[b], key[a]) && a < b;
  });

  // Each block of equal keys in turn, from the greatest down; `greater`
  // holds the positions of the blocks done.
  PositionSet greater;
  greater.Reset(size, false);
  BlockScratch scratch;
  for (std::size_t begin = 0; begin < size;) {
    std::size_t end = begin + 1;
    while (end < size && equal_keys(order[begin], order[end])) ++end;
    OrderEqualKeys(order.begin() + static_cast<std::ptrdiff_t>(begin), end - begin, greater, size,
                   scratch);
    for (std::size_t k = begin; k < end; ++k) greater.Mark(order[k]);
    begin = end;
  }
  return order;
}

}  // namespace qvr
