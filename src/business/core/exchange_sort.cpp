#include "business/core/exchange_sort.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace qvr {

namespace {

// A missing key loses to every key and never wins: the lowest of all.
constexpr double kNoKey = -std::numeric_limits<double>::infinity();
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The keys standing at each position, with the first position after a given
// one whose key exceeds a value found in logarithmic time.
class KeyTree {
 public:
  explicit KeyTree(const std::vector<double>& keys) {
    while (leaves_ < keys.size()) leaves_ *= 2;
    nodes_.assign(2 * leaves_, kNoKey);
    std::copy(keys.begin(), keys.end(), nodes_.begin() + static_cast<std::ptrdiff_t>(leaves_));
    for (std::size_t node = leaves_ - 1; node >= 1; --node) Update(node);
  }

  void Set(std::size_t position, double key) {
    std::size_t node = leaves_ + position;
    nodes_[node] = key;
    for (node /= 2; node >= 1; node /= 2) Update(node);
  }

  // The first position at or after `from` whose key is strictly greater
  // than `key`; kNone when there is none.
  std::size_t FirstAbove(std::size_t from, double key) const {
    return FirstAbove(1, 0, leaves_, from, key);
  }

 private:
  void Update(std::size_t node) { nodes_[node] = std::max(nodes_[2 * node], nodes_[2 * node + 1]); }

  std::size_t FirstAbove(std::size_t node, std::size_t begin, std::size_t end, std::size_t from,
                         double key) const {
    if (end <= from || !(nodes_[node] > key)) return kNone;
    if (end - begin == 1) return begin;
    std::size_t middle = begin + (end - begin) / 2;
    std::size_t found = FirstAbove(2 * node, begin, middle, from, key);
    return found != kNone ? found : FirstAbove(2 * node + 1, middle, end, from, key);
  }

  std::size_t leaves_ = 1;
  std::vector<double> nodes_;  // node 1 is the root; leaves from leaves_ on
};

}  // namespace

std::vector<std::size_t> ExchangeSortOrder(const std::vector<std::optional<double>>& keys) {
  const std::size_t n = keys.size();
  std::vector<double> key(n);
  for (std::size_t i = 0; i < n; ++i) key[i] = keys[i].value_or(kNoKey);
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  if (n < 2) return order;

  // Without two equal keys (two missing ones are equal) the exchanges leave
  // the records simply descending.
  std::vector<double> ascending = key;
  std::sort(ascending.begin(), ascending.end());
  if (std::adjacent_find(ascending.begin(), ascending.end()) == ascending.end()) {
    std::sort(order.begin(), order.end(),
              [&key](std::size_t a, std::size_t b) { return key[a] > key[b]; });
    return order;
  }

  // With ties, follow the exchanges. In pass i the record at i is exchanged
  // only with the records that beat every record met before them in the
  // pass, the leaders: each leader moves to the next leader's position and
  // the last one, the pass's greatest, to i. So a pass costs a step per
  // leader, and leaders have strictly rising keys: at most as many as there
  // are distinct keys, however many records tie.
  KeyTree tree(key);
  std::vector<std::size_t> leaders;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    leaders.assign(1, i);
    double leading = key[order[i]];
    for (std::size_t p = tree.FirstAbove(i + 1, leading); p != kNone;
         p = tree.FirstAbove(p + 1, leading)) {
      leaders.push_back(p);
      leading = key[order[p]];
    }
    const std::size_t greatest = order[leaders.back()];
    for (std::size_t t = leaders.size() - 1; t > 0; --t) {
      order[leaders[t]] = order[leaders[t - 1]];
      tree.Set(leaders[t], key[order[leaders[t]]]);
    }
    order[i] = greatest;
    tree.Set(i, key[greatest]);
  }
  return order;
}

}  // namespace qvr
