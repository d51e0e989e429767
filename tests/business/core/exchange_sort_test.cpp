// The exchange-sort order, taken against the exchange sort itself written
// out literally, on many random key lists full of ties and missing keys.
#include "business/core/exchange_sort.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace qvr {
namespace {

using Keys = std::vector<std::optional<double>>;

// The exchange sort as the reports have always run it, moving whole records.
std::vector<std::size_t> LiteralExchangeSort(const Keys& keys) {
  std::vector<std::pair<std::optional<double>, std::size_t>> records;
  for (std::size_t i = 0; i < keys.size(); ++i) records.emplace_back(keys[i], i);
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
  EXPECT_EQ(ExchangeSortOrder({}), (std::vector<std::size_t>{}));
  EXPECT_EQ(ExchangeSortOrder({std::nullopt}), (std::vector<std::size_t>{0}));
}

// Lists drawn from a few values (many ties), with missing keys among them,
// from no ties at all to every key equal.
TEST(ExchangeSortOrderTest, MatchesTheLiteralExchangeSort) {
  std::mt19937 random(20240614);
  for (int round = 0; round < 3000; ++round) {
    const std::size_t longest = round < 2500 ? 40 : 400;
    const std::size_t size = std::uniform_int_distribution<std::size_t>(0, longest)(random);
    const int values = round % 10 == 0 ? 1000000 : 8;
    const int distinct = std::uniform_int_distribution<int>(1, values)(random);
    const double missing_share = std::uniform_real_distribution<double>(0, 0.5)(random);
    Keys keys;
    for (std::size_t i = 0; i < size; ++i) {
      if (std::bernoulli_distribution(missing_share)(random)) {
        keys.push_back(std::nullopt);
      } else {
        int value = std::uniform_int_distribution<int>(-distinct / 2, distinct / 2)(random);
        keys.push_back(value * 0.5);
      }
    }
    ASSERT_EQ(ExchangeSortOrder(keys), LiteralExchangeSort(keys)) << Describe(keys);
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
