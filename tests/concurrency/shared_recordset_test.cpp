// Copies and clones of one recordset used from several threads at once, as a
// host hands every report thread its own copy of a shared table. Each round
// starts from a fresh recordset, so the threads' first filters race to build
// the same indexes; every selection must equal the one a single thread makes.

#include <gtest/gtest.h>

#include <cstdint>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "qvr/recordset.h"
#include "support/recordset_builder.h"

namespace qvr {
namespace {

using test_support::kNull;
using test_support::RecordsetBuilder;

constexpr int kThreads = 8;
constexpr int kRounds = 300;
constexpr int kRows = 600;

// Member rows of a group: many codes over a few industries and record
// classes, with a Null and padded texts as real tables hold them.
Recordset Members() {
  RecordsetBuilder members({"id", "code", "industry_class", "RecordClass"});
  const char* const kClasses[] = {"B", "c ", "G"};
  for (int row = 0; row < kRows; ++row) {
    members.Row({row, "M" + std::to_string(row % 150),
                 row % 61 == 0 ? kNull : Variant("I" + std::to_string(row % 7)),
                 kClasses[row % 3]});
  }
  return members.Build();
}

// One- and two-term filters, several on the same fields.
const std::vector<std::string> kFilters = {
    "industry_class = 'I2' and recordclass = 'C'",
    "code = 'M17'",
    "RecordClass = 'b'",
    "code = 'M40' AND industry_class = 'I5'",
    "industry_class = 'I3'",
    "recordclass = 'G' and code = 'M7'",
    "code = 'M149' and industry_class = 'I6'",
    "industry_class = 'I9'",
};

// The ids of the rows a filter selects, in order, walked through the
// recordset's own position.
using Selection = std::vector<std::int64_t>;

Selection Select(Recordset& rs, const std::string& filter) {
  rs.SetFilter(filter);
  Selection ids;
  for (; !rs.Eof(); rs.MoveNext()) ids.push_back(rs.Field("id").ToInt());
  ids.push_back(-rs.RecordCount());  // the count must agree with the walk
  return ids;
}

std::vector<Selection> SelectAlone() {
  Recordset rs = Members();
  std::vector<Selection> selections;
  for (const std::string& filter : kFilters) selections.push_back(Select(rs, filter));
  return selections;
}

TEST(SharedRecordsetTest, CopiesAndClonesFilterFromManyThreadsAtOnce) {
  const std::vector<Selection> expected = SelectAlone();
  for (int round = 0; round < kRounds; ++round) {
    const Recordset shared = Members();  // no index built yet
    std::vector<std::vector<Selection>> selected(kThreads, std::vector<Selection>(kFilters.size()));
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        Recordset mine = t % 2 == 0 ? shared : shared.Clone();
        start.arrive_and_wait();
        // Most threads begin with the same filter, the others elsewhere, so
        // both one index and several are built by threads at once.
        const std::size_t first = t < kThreads / 2 ? 0 : t;
        for (std::size_t i = 0; i < kFilters.size(); ++i) {
          const std::size_t f = (first + i) % kFilters.size();
          selected[t][f] = Select(mine, kFilters[f]);
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) {
      for (std::size_t f = 0; f < kFilters.size(); ++f) {
        ASSERT_EQ(selected[t][f], expected[f])
            << "round " << round << ", thread " << t << ", filter \"" << kFilters[f] << "\"";
      }
    }
  }
}

}  // namespace
}  // namespace qvr
