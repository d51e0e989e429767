#ifndef QVR_BUSINESS_GROUP_INDUSTRY_TIERS_H_
#define QVR_BUSINESS_GROUP_INDUSTRY_TIERS_H_

#include <string>

// The industry standard recordset holds five tier rows, "C1" to "C5", for
// each industry; both group analyses count its industries from its rows.
namespace qvr {

inline constexpr long kTierRowsPerIndustry = 5;

// The number of industries of `tier_rows` rows, rounded to the nearest whole
// number: a remainder of 1 or 2 rows rounds down, 3 or 4 rounds up.
inline long IndustryCount(long tier_rows) {
  return (tier_rows + kTierRowsPerIndustry / 2) / kTierRowsPerIndustry;
}

// The reason both analyses give when the rows of RstRatio do not make five
// tier rows for each industry its "C3" rows name: the two counts a host
// compares to find the rows to mend.
inline std::string TierRowsMisfit(long tier_rows, long industries) {
  return "RstRatio has " + std::to_string(tier_rows) +
         " rows, not five tier rows (C1 to C5) for each of the " + std::to_string(industries) +
         " industries its C3 rows name";
}

}  // namespace qvr

#endif  // QVR_BUSINESS_GROUP_INDUSTRY_TIERS_H_
