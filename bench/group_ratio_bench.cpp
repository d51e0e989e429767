// How the group ratio distribution scales with the number of member
// companies: every lookup is a hashed selection, so the time should grow in
// proportion to the members, not with their square. Every member has its own
// score and ratios, as in a real group; members tied on the highest or lowest
// value are listed by a substring test that grows with the list.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "qvr/report_business.h"

namespace {

constexpr int kMembersPerIndustry = 20;

struct GroupInputs {
  qvr::Recordset standards, members, scores, group_standards, parameters;
};

GroupInputs MakeGroup(int industries) {
  std::vector<std::vector<qvr::Variant>> standard_rows, member_rows, score_rows;
  for (int i = 0; i < industries; ++i) {
    const std::string industry = "I" + std::to_string(i);
    for (int tier = 1; tier <= 5; ++tier) {
      const double value = 0.3 - 0.05 * tier;
      standard_rows.push_back({"C" + std::to_string(tier), industry, "行业" + std::to_string(i),
                               value, value});
    }
    for (int m = 0; m < kMembersPerIndustry; ++m) {
      const std::string code = industry + "-" + std::to_string(m);
      const double spread = 1e-6 * static_cast<double>(score_rows.size());
      member_rows.push_back({"b", code, "公司" + code, industry, 0.1 + spread, 0.1 - spread});
      member_rows.push_back({"C", code, "公司" + code, industry, 0.6, 0.6});
      score_rows.push_back({code, industry, 15 + spread});
    }
  }
  return {qvr::Recordset({"recordclass", "code", "class_name", "rose", "oppm3"}, standard_rows),
          qvr::Recordset({"recordclass", "code", "stock_abbr", "industry_class", "rose", "oppm3"},
                         member_rows),
          qvr::Recordset({"code", "industry_class", "total_a"}, score_rows),
          qvr::Recordset(),
          qvr::Recordset({"parm_name", "parm_val"}, {{"effassessa", 85},
                                                     {"effassessb", 70},
                                                     {"effassessc", 50},
                                                     {"effassessd", 40}})};
}

// The analysis alone: the business object holds no loaded builder, so the
// final writes are skipped.
void BM_GroupRatioAnalysis(benchmark::State& state) {
  GroupInputs group = MakeGroup(static_cast<int>(state.range(0)));
  qvr::CReportBusiness business;
  for (auto _ : state) {
    std::string error;
    bool ok = business.AnalyseGroupRatio1("A1", group.standards, group.members, group.scores,
                                          group.group_standards, "2004", group.parameters, error,
                                          false, 25, 25, 25, 25, "", "");
    benchmark::DoNotOptimize(ok);
  }
  state.SetComplexityN(state.range(0) * kMembersPerIndustry);
}
BENCHMARK(BM_GroupRatioAnalysis)->RangeMultiplier(2)->Range(25, 400)->Complexity();

}  // namespace
