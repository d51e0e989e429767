// The selling expense analysis against the number of its items, 1,000 to
// 32,000 in each period. Each item is paired with its comparison row by
// name, the k-th item of a name with the k-th row of that name: a ledger
// whose items all share one name (其他 under every account code) is the
// shape where finding the k-th row by stepping over the k-1 before it costs
// time growing with the square of the items. Beside it, the same ledger
// with a name of its own for every item. Both lines should grow alike, in
// proportion to the items.
//
// A call is made as a host makes it (TimeHostCall in group_shapes.h): a
// freshly laid-out document (the group benchmarks' one section, "A1", which
// the expense section fills as any section would), the call (timed), the
// save. Counters:
//   time (ms)        the mean call; median_ms its median
//   first_ms         the first call on recordsets just built, which also
//                    builds their lookup indexes
//   us_per_item      the median call per item of the analysis period

#include <string>
#include <vector>

#include "group_shapes.h"
#include "qvr/recordset.h"
#include "qvr/report_business.h"

namespace {

enum class Names { kOne, kDistinct };

// `items` expense items of class B, named as `names` says, with amounts
// and revenue that give every item a share, a change and a rate change.
qvr::Recordset ExpenseLedger(Names names, int items, int amount_step) {
  std::vector<std::vector<qvr::Variant>> rows;
  rows.reserve(static_cast<std::size_t>(items));
  for (int i = 0; i < items; ++i) {
    std::string name = names == Names::kOne ? "其他" : "费用" + std::to_string(i);
    rows.push_back({"B", std::move(name), 100 + (i * amount_step) % 997, 1000000});
  }
  return qvr::Recordset({"RecordClass", "fyname", "fymx", "ntsl"}, std::move(rows));
}

struct ExpenseCall {
  ExpenseCall(Names names, int items)
      : rst(ExpenseLedger(names, items, 7)), rst_toc(ExpenseLedger(names, items, 13)) {}

  bool operator()(qvr::CReportBusiness& business) {
    return business.AnalyseSale("A1", rst, "2004年", rst_toc, "2003年", "B", "B");
  }

  qvr::Recordset rst, rst_toc;
};

void BM_ExpensePairing(benchmark::State& state, Names names) {
  const int items = static_cast<int>(state.range(0));
  const std::string path = qvr::bench::BenchDocumentPath();
  qvr::CReportBusiness business;
  std::vector<double> calls;
  double first_seconds = 0;
  ExpenseCall call(names, items);
  for (auto _ : state) {
    try {
      const qvr::bench::CallCost cost = qvr::bench::TimeHostCall(business, path, call);
      state.SetIterationTime(cost.call_seconds);
      if (calls.empty()) first_seconds = cost.call_seconds;
      calls.push_back(cost.call_seconds);
    } catch (const std::exception& error) {
      state.SkipWithError(error.what());
      break;
    }
  }
  const double median = qvr::bench::Median(calls);
  state.counters["median_ms"] = median * 1000;
  state.counters["first_ms"] = first_seconds * 1000;
  state.counters["us_per_item"] = median * 1e6 / items;
}

void ItemCounts(benchmark::internal::Benchmark* b) {
  for (int items : {1000, 2000, 4000, 8000, 16000, 32000}) b->Arg(items);
  b->ArgName("items")->Unit(benchmark::kMillisecond)->UseManualTime();
}

BENCHMARK_CAPTURE(BM_ExpensePairing, OneName, Names::kOne)->Apply(ItemCounts);
BENCHMARK_CAPTURE(BM_ExpensePairing, DistinctNames, Names::kDistinct)->Apply(ItemCounts);

}  // namespace
