// The exchange-sort order, taken against the exchange sort itself written
// out literally: every short list over a few keys, and random lists of every
// shape a ranking meets, from all distinct to all tied, with missing, NaN and
// minus-infinity keys among them.
#include "business/core/exchange_sort.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace qvr {
namespace {

using Keys = std::vector<std::optional<double>>;

constexpr double kMinusInfinity = -std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The exchange sort as the reports have always run it, moving whole records:
// j is exchanged with i when j has a key and i has none or a smaller one. A
// NaN key counts as none.
std::vector<std::size_t> LiteralExchangeSort(const Keys& keys) {
  std::vector<std::pair<std::optional<double>, std::size_t>> records;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const bool nan = keys[i] && std::isnan(*keys[i]);
    records.emplace_back(nan ? std::nullopt : keys[i], i);
  }
  for (std::size_t i = 0; i + 1 < records.size(); ++i) {
    for (std::size_t j = i + 1; j < records.size(); ++j) {
      if (!records[j].first) continue;
      if (!records[i].first || *records[j].first > *records[i].first) {
        std::swap(records[i], records[j]);
      }
    }
  }
  std::vector<std::size_t> order;
  for (const auto& record : records) order.push_back(record.second);
  return order;
}

std::string Describe(const Keys& keys) {
  std::string text;
  for (const std::optional<double>& key : keys) text += key ? std::to_string(*key) + " " : "- ";
  return text;
}

TEST(ExchangeSortOrderTest, WorkedOrders) {
  // Keys 3, 5, 3, 5 on a, b, c, d end as b, d, c, a.
  EXPECT_EQ(ExchangeSortOrder({3.0, 5.0, 3.0, 5.0}), (std::vector<std::size_t>{1, 3, 2, 0}));
  // 1 (A), 1 (B), 2 (C) end as C, B, A.
  EXPECT_EQ(ExchangeSortOrder({1.0, 1.0, 2.0}), (std::vector<std::size_t>{2, 1, 0}));
  // Missing keys end last, in the exchanges' order: A -, B -1, C -, D 3 give D, B, C, A.
  EXPECT_EQ(ExchangeSortOrder({std::nullopt, -1.0, std::nullopt, 3.0}),
            (std::vector<std::size_t>{3, 1, 2, 0}));
  // Minus infinity is a key: it ranks before a missing one, wherever each stands.
  EXPECT_EQ(ExchangeSortOrder({std::nullopt, kMinusInfinity}), (std::vector<std::size_t>{1, 0}));
  EXPECT_EQ(ExchangeSortOrder({kMinusInfinity, std::nullopt}), (std::vector<std::size_t>{0, 1}));
  // A NaN key ranks as a missing one, not stuck where it stood.
  EXPECT_EQ(ExchangeSortOrder({kNaN, 1.0, std::nullopt, 2.0}),
            (std::vector<std::size_t>{3, 1, 2, 0}));
  EXPECT_EQ(ExchangeSortOrder({1.0, kNaN, 2.0}), (std::vector<std::size_t>{2, 0, 1}));
  EXPECT_EQ(ExchangeSortOrder({}), (std::vector<std::size_t>{}));
  EXPECT_EQ(ExchangeSortOrder({std::nullopt}), (std::vector<std::size_t>{0}));
}

// Every list of up to `longest` keys drawn from `classes`.
void ExpectEveryListMatches(const Keys& classes, std::size_t longest) {
  for (std::size_t size = 0; size <= longest; ++size) {
    std::vector<std::size_t> digits(size, 0);
    Keys keys(size);
    for (bool more = true; more;) {
      for (std::size_t i = 0; i < size; ++i) keys[i] = classes[digits[i]];
      ASSERT_EQ(ExchangeSortOrder(keys), LiteralExchangeSort(keys)) << Describe(keys);
      std::size_t i = 0;
      while (i < size && ++digits[i] == classes.size()) digits[i++] = 0;
      more = i < size;
    }
  }
}

TEST(ExchangeSortOrderTest, EveryShortListMatchesTheLiteralExchangeSort) {
  ExpectEveryListMatches({std::nullopt, kMinusInfinity, 0.0, 1.0}, 8);
  // Zero and minus zero are equal keys; NaN is no key.
  ExpectEveryListMatches({std::nullopt, kNaN, kMinusInfinity, -0.0, 0.0, 1.0}, 6);
}

// A random list of `size` keys of one shape.
using Shape = std::function<Keys(std::size_t size, std::mt19937& random)>;

Keys Generate(std::size_t size, const std::function<std::optional<double>(std::size_t)>& key_at) {
  Keys keys(size);
  for (std::size_t i = 0; i < size; ++i) keys[i] = key_at(i);
  return keys;
}

// Keys drawn from `distinct` values, a share of them missing.
Keys Drawn(std::size_t size, std::mt19937& random, int distinct, double missing_share) {
  std::uniform_int_distribution<int> value(0, distinct - 1);
  std::bernoulli_distribution missing(missing_share);
  return Generate(size, [&](std::size_t) -> std::optional<double> {
    if (missing(random)) return std::nullopt;
    return value(random) * 0.5;
  });
}

// Distinct keys in a random order with one of them repeated somewhere else.
Keys OneTie(std::size_t size, std::mt19937& random) {
  Keys keys = Drawn(size, random, 1 << 30, 0);
  if (size >= 2) {
    std::uniform_int_distribution<std::size_t> at(0, size - 1);
    keys[at(random)] = keys[at(random)];
  }
  return keys;
}

// `keys` with each key, at random, replaced by `replacement`.
Keys Sprinkled(Keys keys, std::mt19937& random, std::optional<double> replacement) {
  std::bernoulli_distribution replace(0.1);
  for (std::optional<double>& key : keys) {
    if (replace(random)) key = replacement;
  }
  return keys;
}

TEST(ExchangeSortOrderTest, RandomListsOfEveryShapeMatchTheLiteralExchangeSort) {
  const std::vector<std::pair<const char*, Shape>> shapes = {
      {"distinct", [](std::size_t n, std::mt19937& r) { return Drawn(n, r, 1 << 30, 0); }},
      {"one tie", OneTie},
      {"many ties", [](std::size_t n, std::mt19937& r) { return Drawn(n, r, 6, 0); }},
      {"all tied", [](std::size_t n, std::mt19937& r) { return Drawn(n, r, 1, 0); }},
      {"ascending",
       [](std::size_t n, std::mt19937&) {
         return Generate(n, [](std::size_t i) { return std::optional<double>(i); });
       }},
      {"descending",
       [](std::size_t n, std::mt19937&) {
         return Generate(n, [n](std::size_t i) { return std::optional<double>(n - i); });
       }},
      {"ascending with ties",
       [](std::size_t n, std::mt19937&) {
         return Generate(n, [](std::size_t i) { return std::optional<double>(i / 3); });
       }},
      {"missing keys", [](std::size_t n, std::mt19937& r) { return Drawn(n, r, 1 << 30, 0.02); }},
      {"many ties, missing keys",
       [](std::size_t n, std::mt19937& r) { return Drawn(n, r, 6, 0.3); }},
      {"minus infinity",
       [](std::size_t n, std::mt19937& r) {
         return Sprinkled(Drawn(n, r, 6, 0.2), r, kMinusInfinity);
       }},
      {"NaN",
       [](std::size_t n, std::mt19937& r) { return Sprinkled(Drawn(n, r, 6, 0.2), r, kNaN); }},
  };
  std::mt19937 random(20240614);
  for (const auto& [name, shape] : shapes) {
    SCOPED_TRACE(name);
    for (int round = 0; round < 532; ++round) {
      const std::size_t longest = round < 500 ? 40 : round < 530 ? 400 : 3000;
      const std::size_t size = std::uniform_int_distribution<std::size_t>(0, longest)(random);
      const Keys keys = shape(size, random);
      ASSERT_EQ(ExchangeSortOrder(keys), LiteralExchangeSort(keys)) << Describe(keys);
    }
  }
}

TEST(ExchangeSortOrderTest, SortsRecordsByTheirKeys) {
  std::vector<std::string> records = {"a", "b", "c", "d"};
  const std::vector<double> keys = {3, 5, 3, 5};
  ExchangeSortDescending(records, [&](const std::string& record) {
    return std::optional<double>(keys[static_cast<std::size_t>(record[0] - 'a')]);
  });
  EXPECT_EQ(records, (std::vector<std::string>{"b", "d", "c", "a"}));
}

}  // namespace
}  // namespace qvr
