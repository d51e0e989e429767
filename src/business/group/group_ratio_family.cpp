/*
 * Defines the four ratio families as constants: each holds its aspect, the field of its aspect
 * score, one or two ratios (field, narrative name, column caption, display pattern, grading
 * direction) and an introduction, which only the financial benefit family fills. GroupRatioKeys
 * cuts one fixed key list to the family's column count.
 */
#include "business/group/group_ratio_family.h"

namespace qvr {

namespace {

// The percentage pattern shared by every ratio but total asset turnover, which shows as a plain
// number.
constexpr char kPercent[] = "#,###0.00%";

constexpr GroupRatio kFinancialBenefitRatios[] = {
    {"rose", "净资产收益率", "净资产收益率", kPercent, RatioGrading::kHigherBetter},
    {"oppm3", "营业利润率", "营业利润率", kPercent, RatioGrading::kHigherBetter},
};
constexpr GroupRatio kAssetOperationRatios[] = {
    {"tat", "总资产周转率", "总资产周转率(次)", "#,###0.00", RatioGrading::kHigherBetter},
};
constexpr GroupRatio kSolvencyRatios[] = {
    {"tdr", "资产负债率", "资产负债率", kPercent, RatioGrading::kLowerBetter},
    {"cfrtcl", "现金流动负债比率", "现金流动负债比率", kPercent, RatioGrading::kHigherBetter},
};
constexpr GroupRatio kDevelopmentRatios[] = {
    {"sga1", "营业增长率", "营业增长率", kPercent, RatioGrading::kHigherBetter},
    {"PgA3", "三个期间利润平均增长率", "三个期间利润平均增长率", kPercent,
     RatioGrading::kHigherBetter},
};

}  // namespace

constexpr GroupRatioFamily kFinancialBenefitFamily = {
    "财务效益状况",
    "total_a",
    kFinancialBenefitRatios,
    "对集团各成员公司和其行业的财务比率和增长率等进行分析，以对整个集团的经济效益的分布做进一步的解剖。",
};

constexpr GroupRatioFamily kAssetOperationFamily = {
    "资产营运状况",
    "total_b",
    kAssetOperationRatios,
    "",
};

constexpr GroupRatioFamily kSolvencyFamily = {
    "偿债能力状况",
    "total_c",
    kSolvencyRatios,
    "",
};

constexpr GroupRatioFamily kDevelopmentFamily = {
    "发展能力状况",
    "total_d",
    kDevelopmentRatios,
    "",
};

std::vector<std::string> GroupRatioKeys(const GroupRatioFamily& family) {
  // Seven keys fit the widest table, a family with two ratios: 3 + 2 × 2. A one-ratio family, such
  // as asset operation, gets the first five.
  static const char* const kKeys[] = {"指标名称", "值1", "评价2", "值3", "评价4", "值5", "评价6"};
  return std::vector<std::string>(kKeys, kKeys + GroupRatioColumnCount(family));
}

}  // namespace qvr
