/*
 * Builds the benchmark inputs for a synthetic group and lays out the data document they are
 * written into. MakeGroup makes the ratio distribution's recordsets, and MakeContributionGroup
 * makes the contribution's. Both take each member's values from Step and SpreadValue, using the
 * member's running index across the whole group. AnalyseGroupRatio passes a MakeGroup result to
 * the business call. LaidOutGroupDocument prepares the document that a business object must be
 * given before that call.
 */
#include "group_inputs.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text.h"
#include "qvr/array.h"

namespace qvr::bench {

namespace {

// A value for member number `member`: 0 for every member when all tie, one
// of ten in turn, or a step of its own; none for a missing one.
std::optional<double> Step(Spread spread, int member) {
  // Cases that break fall through to the member's own index. For example, under kTwoPercentMissing
  // member 48 steps by 48, while members 49 and 99 get nothing.
  switch (spread) {
    case Spread::kAllTied:
      return 0;
    case Spread::kTenValues:
      return member % 10;
    case Spread::kOneTie:
      // Member 1 takes member 0's step, so the two tie and every other member stays distinct.
      return member == 1 ? 0 : member;
    case Spread::kTwoPercentMissing:
      if (member % 50 == 49) return std::nullopt;
      break;
    case Spread::kAscendingTies:
      // Integer division groups four in a row: members 0 to 3 step by 0, and 4 to 7 step by 1.
      return member / 4;
    case Spread::kDistinct:
      break;
  }
  return member;
}

// `base` moved by `scale` times the member's step, or Null for a missing one.
Variant SpreadValue(Spread spread, int member, double base, double scale) {
  std::optional<double> step = Step(spread, member);
  // Example: kDistinct, member 3, base 0.1 and scale 1e-6 give 0.100003.
  return step ? Variant(base + scale * *step) : Variant::Null();
}

std::vector<Variant> TierRow(int tier, const std::string& industry, double value) {
  return {Concat({"C", std::to_string(tier)}), industry, "行业" + industry, value, value};
}

}  // namespace

GroupInputs MakeGroup(int industries, Spread spread) {
  std::vector<std::vector<Variant>> standard_rows, member_rows, score_rows;
  for (int i = 0; i < industries; ++i) {
    const std::string industry = Concat({"I", std::to_string(i)});
    for (int tier = 1; tier <= 5; ++tier) {
      // Tier values fall from 0.25 at C1 to 0.05 at C5.
      standard_rows.push_back(TierRow(tier, industry, 0.3 - 0.05 * tier));
    }
    for (int m = 0; m < kMembersPerIndustry; ++m) {
      const std::string code = industry + "-" + std::to_string(m);
      // The index is the number of members made so far, so spreads run over the whole group and do
      // not restart in each industry.
      const int member = static_cast<int>(score_rows.size());
      member_rows.push_back({"b", code, "公司" + code, industry,
                             SpreadValue(spread, member, 0.1, 1e-6),
                             SpreadValue(spread, member, 0.1, -1e-6)});
      member_rows.push_back({"C", code, "公司" + code, industry, 0.6, 0.6});
      score_rows.push_back({code, industry, SpreadValue(spread, member, 15, 1e-6)});
    }
  }
  // group_standards is left empty.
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
  // The error text is dropped and only the call's success comes back.
  return business.AnalyseGroupRatio1(section_id, group.standards, group.members, group.scores,
                                     group.group_standards, "2004", group.parameters, error,
                                     false, 25, 25, 25, 25, "", "");
}

ContributionInputs MakeContributionGroup(int industries, Spread spread) {
  std::vector<std::vector<Variant>> standard_rows, income_rows;
  for (int i = 0; i < industries; ++i) {
    const std::string industry = Concat({"I", std::to_string(i)});
    for (int tier = 1; tier <= 5; ++tier) standard_rows.push_back(TierRow(tier, industry, 0));
    for (int m = 0; m < kMembersPerIndustry; ++m) {
      const std::string code = industry + "-" + std::to_string(m);
      const int member = static_cast<int>(income_rows.size());
      income_rows.push_back({"公司" + code, industry, SpreadValue(spread, member, 1e6, 100)});
    }
  }
  return {Recordset({"recordclass", "code", "class_name", "rose", "oppm3"}, standard_rows),
          Recordset({"stock_abbr", "industry_class", "ntsl"}, income_rows)};
}

std::unique_ptr<CXml> LaidOutGroupDocument(const std::string& path) {
  // Overwrites whatever is at `path`, so each call starts from the plain template.
  std::filesystem::copy_file(std::filesystem::path(QVR_SAMPLE_DIR) / "report_template.xml", path,
                             std::filesystem::copy_options::overwrite_existing);
  auto builder = std::make_unique<CXml>();
  Array<std::string> order(1, 4, 1, 1);
  // Assigned as a std::string: GCC 12 at -O3 takes the copy that assigning
  // the bare one-letter literal inlines for an overlapping one (-Wrestrict).
  order(1, 1) = std::string("A");
  order(3, 1) = "集团分析";
  order(4, 1) = "集团比率分布";
  // Throws rather than hand back a builder that failed to load or lay out.
  if (!builder->LoadXml(path) || !builder->AnalyseOrgBlankDataToXml(order, "集团")) {
    throw std::runtime_error("cannot lay out " + path);
  }
  return builder;
}

}  // namespace qvr::bench
