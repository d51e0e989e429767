// The presentation of the group contribution sections: one table whose
// title and value captions name the amount analysed.

#include <cstddef>

#include "business/core/method_boundary.h"
#include "business/core/statement_check_form.h"
#include "business/group/group_contribution.h"
#include "qvr/report_business.h"

namespace qvr {

namespace {

// Only these three texts change with the amount; the name column and the share-of-industry column
// keep the same captions for all four amounts.
struct AmountCaptions {
  const char* table_title;
  const char* amount;
  const char* group_share;
};

// Indexed by GroupAmount.
const AmountCaptions kAmountCaptions[] = {
    {"集团各行业和成员公司销售贡献一览表", "销售(万元)", "占集团销售比率"},
    {"集团各行业和成员公司毛利贡献一览表", "毛利(万元)", "占集团毛利比率"},
    {"集团各行业和成员公司经营利润贡献一览表", "经营利润(万元)", "占集团经营利润比率"},
    {"集团各行业和成员公司净利润贡献一览表", "净利润(万元)", "占集团净利润比率"},
};

}  // namespace

void PresentGroupContribution(CXml& builder, const std::string& section_id, GroupAmount amount) {
  // The enumerator's value indexes the array, so its rows must keep the order kSales,
  // kGrossProfit, kOperatingProfit, kNetProfit.
  const AmountCaptions& captions = kAmountCaptions[static_cast<std::size_t>(amount)];
  // One table: the shared keys paired with four captions, the amount's two placed second and
  // fourth among the fixed ones.
  PresentSectionTables(builder, section_id,
                       {{GroupContributionKeys(),
                         {"公司/行业", captions.amount, "占本行业比率", captions.group_share},
                         captions.table_title}});
}

// The four XSL methods differ only in the name given to RunMethod and the GroupAmount they lay
// out; each returns true once the layout call returns.
bool CReportBusiness::AnalyseGroupSaleXSL1(const std::string& AnalyseID) {
  return RunMethod({"AnalyseGroupSaleXSL1", AnalyseID}, [&] {
    PresentGroupContribution(Cxml(), AnalyseID, GroupAmount::kSales);
    return true;
  });
}

bool CReportBusiness::AnalyseGroupSaleXSL2(const std::string& AnalyseID) {
  return RunMethod({"AnalyseGroupSaleXSL2", AnalyseID}, [&] {
    PresentGroupContribution(Cxml(), AnalyseID, GroupAmount::kGrossProfit);
    return true;
  });
}

bool CReportBusiness::AnalyseGroupSaleXSL3(const std::string& AnalyseID) {
  return RunMethod({"AnalyseGroupSaleXSL3", AnalyseID}, [&] {
    PresentGroupContribution(Cxml(), AnalyseID, GroupAmount::kOperatingProfit);
    return true;
  });
}

bool CReportBusiness::AnalyseGroupSaleXSL4(const std::string& AnalyseID) {
  return RunMethod({"AnalyseGroupSaleXSL4", AnalyseID}, [&] {
    PresentGroupContribution(Cxml(), AnalyseID, GroupAmount::kNetProfit);
    return true;
  });
}

}  // namespace qvr
