// An equality filter should cost time in proportion to the rows it selects,
// not to the table: a group report filters a recordset of every member
// company once per member. Each filter benchmark here runs next to a full
// scan of the same 100,000-row table that makes the same comparison row by
// row, for selections from 1 to 10,000 rows.

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/recordset_index.h"
#include "platform/text.h"
#include "qvr/recordset.h"

namespace qvr {
namespace {

constexpr int kTableRows = 100000;

std::string GroupOfSize(long rows) { return Concat({"S", std::to_string(rows)}); }

// Every row has a code and a record class ("B" or "C", alternating). The
// groups S1, S10, ... S10000 hold that many rows each, scattered over the
// table in a fixed random order; all other rows are in group R.
Recordset MakeTable() {
  std::vector<std::string> groups;
  for (long size = 1; size <= 10000; size *= 10) groups.insert(groups.end(), size, GroupOfSize(size));
  groups.resize(kTableRows, "R");
  std::shuffle(groups.begin(), groups.end(), std::mt19937(20240601));

  std::vector<std::vector<Variant>> rows;
  rows.reserve(kTableRows);
  for (int i = 0; i < kTableRows; ++i) {
    rows.push_back({std::to_string(600000 + i), i % 2 == 0 ? "B" : "C", groups[i], i * 0.5});
  }
  return Recordset({"code", "RecordClass", "industry_class", "zValue"}, std::move(rows));
}

const Recordset& Table() {
  static const Recordset table = MakeTable();
  return table;
}

// What a caller does with a selection: read every selected row.
long ReadSelection(Recordset& rs) {
  long read = 0;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    benchmark::DoNotOptimize(rs.Field("zValue"));
    ++read;
  }
  return read;
}

void BM_EqualityFilter(benchmark::State& state) {
  Recordset rs = Table().Clone();
  const std::string filter = "industry_class=" + FilterLiteral(GroupOfSize(state.range(0)));
  rs.SetFilter(filter);  // the index is built once, on first use; not timed here
  long selected = 0;
  for (auto _ : state) {
    rs.SetFilter(filter);
    selected = ReadSelection(rs);
  }
  state.counters["selected"] = static_cast<double>(selected);
  state.SetComplexityN(selected);
}
BENCHMARK(BM_EqualityFilter)->RangeMultiplier(10)->Range(1, 10000)->Complexity(benchmark::oN);

// Two terms: walked from the shorter candidate list (the group), so the
// half of the table in record class "B" does not show in the time.
void BM_TwoTermFilter(benchmark::State& state) {
  Recordset rs = Table().Clone();
  const std::string filter =
      "RecordClass='B' and industry_class=" + FilterLiteral(GroupOfSize(state.range(0)));
  rs.SetFilter(filter);
  long selected = 0;
  for (auto _ : state) {
    rs.SetFilter(filter);
    selected = ReadSelection(rs);
  }
  state.counters["selected"] = static_cast<double>(selected);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TwoTermFilter)->RangeMultiplier(10)->Range(1, 10000)->Complexity(benchmark::oN);

// The same selection found without the index: every row's value compared
// with the literal the way the filter compares them.
void BM_FullScan(benchmark::State& state) {
  Recordset rs = Table().Clone();
  const std::string key = MatchKey(GroupOfSize(state.range(0)));
  long selected = 0;
  for (auto _ : state) {
    selected = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
      if (FieldMatchKey(rs.Field("industry_class")) == key) {
        benchmark::DoNotOptimize(rs.Field("zValue"));
        ++selected;
      }
    }
  }
  state.counters["selected"] = static_cast<double>(selected);
  state.SetComplexityN(selected);
}
BENCHMARK(BM_FullScan)->RangeMultiplier(10)->Range(1, 10000)->Complexity(benchmark::o1);

// The one-off price of the first filter on a field: building its index over
// the whole table. Later filters on that field, in this recordset or its
// clones and copies, reuse it.
void BM_FirstFilterBuildsIndex(benchmark::State& state) {
  std::optional<Recordset> rs;
  for (auto _ : state) {
    state.PauseTiming();
    rs = MakeTable();  // also frees the previous table, outside the timing
    state.ResumeTiming();
    rs->SetFilter("industry_class='S1'");
    benchmark::DoNotOptimize(rs->RecordCount());
  }
}
BENCHMARK(BM_FirstFilterBuildsIndex)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qvr
