#include "group_inputs.h"

#include <string>
#include <vector>

namespace qvr::bench {

GroupInputs MakeGroup(int industries) {
  std::vector<std::vector<Variant>> standard_rows, member_rows, score_rows;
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
  return {Recordset({"recordclass", "code", "class_name", "rose", "oppm3"}, standard_rows),
          Recordset({"recordclass", "code", "stock_abbr", "industry_class", "rose", "oppm3"},
                    member_rows),
          Recordset({"code", "industry_class", "total_a"}, score_rows),
          Recordset(),
          Recordset({"parm_name", "parm_val"}, {{"effassessa", 85},
                                                {"effassessb", 70},
                                                {"effassessc", 50},
                                                {"effassessd", 40}})};
}

bool AnalyseGroupRatio(CReportBusiness& business, GroupInputs& group,
                       const std::string& section_id) {
  std::string error;
  return business.AnalyseGroupRatio1(section_id, group.standards, group.members, group.scores,
                                     group.group_standards, "2004", group.parameters, error,
                                     false, 25, 25, 25, 25, "", "");
}

}  // namespace qvr::bench
