#ifndef QVR_BUSINESS_GROUP_GROUP_CONTRIBUTION_H_
#define QVR_BUSINESS_GROUP_GROUP_CONTRIBUTION_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "business/core/section_table.h"
#include "qvr/cxml.h"
#include "qvr/recordset.h"
#include "qvr/variant.h"

// How the industries and member companies of a group contribute to one group
// amount (sales, gross profit, operating profit or net profit). The four
// analyses run one algorithm; they differ only in the amount field and the
// texts, which each side (analysis, presentation) keeps in its own table.
namespace qvr {

enum class GroupAmount { kSales, kGrossProfit, kOperatingProfit, kNetProfit };

// A name with an amount in units of 10000 yuan; Null when missing.
struct ContributionItem {
  std::string Name;
  Variant Amount;
};

// The order in which an exchange sort ranks the items (see
// ExchangeSortOrder), descending by amount as read, missing amounts last:
// position p holds the index of the item ranked p. Its tie order is part of
// the report: amounts that read alike are never exchanged with each other,
// but an exchange with a third item can carry one past the other.
std::vector<std::size_t> RankDescending(const std::vector<ContributionItem>& items);

// "零" when the value is missing or shows as zero in `pattern` (a total the
// members' amounts cancel out to leaves a residue that shows 0.00), else the
// value formatted.
std::string FormatOrZero(const Variant& value, const std::string& pattern);

// The four column keys of the contribution table, shared by the analysis
// and its presentation.
std::vector<std::string> GroupContributionKeys();

// Computes the section from the industry standard recordset (`industries`,
// its "C3" rows) and the member income recordset (`members`): hands the rows
// of the contribution table to `rows` as they are made and returns the
// narrative. Ends the method with ReturnFalse, before any row, when either
// recordset has no rows. Raises on data it cannot use, possibly after some
// rows: an industry count of 0, more "C3" rows than the count, an industry
// code in two "C3" rows that members have, a member of an industry no "C3"
// row lists. The filters it sets stay on the host's recordsets.
std::string AnalyseGroupContribution(GroupAmount amount, Recordset& industries, Recordset& members,
                                     TableRowSink& rows);

// Lays out the section's table in the stylesheet.
void PresentGroupContribution(CXml& builder, const std::string& section_id, GroupAmount amount);

}  // namespace qvr

#endif  // QVR_BUSINESS_GROUP_GROUP_CONTRIBUTION_H_
