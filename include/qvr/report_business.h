#ifndef QVR_REPORT_BUSINESS_H_
#define QVR_REPORT_BUSINESS_H_

#include <cstdint>
#include <memory>
#include <string>

#include "qvr/cxml.h"
#include "qvr/recordset.h"

namespace qvr {

// The business object: each analysis method fills one report section of the
// data document, and its presentation method (named with "XSL") fills the
// same section of the stylesheet document. The host hands it the builder of
// the document to write (setObjCxml) and, for user-defined standards, the
// self-defined standard recordset.
//
// Analysis methods trap every error and return false (what was written
// before the error stays); the methods documented as not trapping let the
// error reach the host. Filters set on the host's recordsets stay set.
class CReportBusiness {
 public:
  // Property lobjCxml: reading creates an unloaded builder when none is held.
  std::shared_ptr<CXml> lobjCxml();
  void lobjCxml(std::shared_ptr<CXml> builder);
  // Write-only properties; they trap nothing. An empty pointer empties the
  // member, so the next use creates a new empty object.
  void setObjCxml(std::shared_ptr<CXml> builder);
  void RstRecordclassForSelfStand(std::shared_ptr<Recordset> recordset);

  // Free-text section.
  bool BrowsPs(const std::string& AnalyseID, const std::string& Str);
  bool BrowsPstoXsl(const std::string& AnalyseID);

  // Statement checks. Their presentation methods trap nothing and always
  // return false.
  bool BrowseProfit(const std::string& AnalyseID, Recordset& Rst, std::string strSelPeriod,
                    const std::string& AnalyseStandard, std::string& isHaveError, bool isAnalyse);
  bool BrowseProfitXSL(const std::string& AnalyseID);
  bool BrowseDurProfit(const std::string& AnalyseID, Recordset& Rst, std::string strSelPeriod,
                       const std::string& AnalyseStandard, std::string& isHaveError,
                       bool isAnalyse);
  bool BrowseDurProfitXSL(const std::string& AnalyseID);
  bool BrowseCashFlow(const std::string& AnalyseID, Recordset& Rst, std::string strSelPeriod,
                      const std::string& AnalyseStandard, std::string& isHaveError,
                      bool isAnalyse);
  bool BrowseCashFlowXSL(const std::string& AnalyseID);
  bool BrowseCash(const std::string& AnalyseID, Recordset& Rst, const std::string& strSelPeriod,
                  const std::string& AnalyseStandard, std::string& isHaveError, bool isAnalyse);
  bool BrowseCashXSL(const std::string& AnalyseID);
  bool BrowseElseAccount(const std::string& AnalyseID, Recordset& Rst, Recordset& RstToc,
                         std::string strSelPeriod, const std::string& AnalyseStandard,
                         std::string& isHaveError, bool isAnalyse);
  bool BrowseElseAccountXSL(const std::string& AnalyseID, const std::string& Period,
                            const std::string& PeriodToC, const std::string& AnalyseStandard);
  bool BrowseErrorItem(const std::string& AnalyseID, Recordset& Rst, std::string strSelPeriod,
                       const std::string& AnalyseStandard, std::string& isHaveError,
                       bool isAnalyse);
  bool BrowseErrorItemXSL(const std::string& AnalyseID);

  // Comparison analyses. A user-defined standard code ("U...") is cut to
  // "U" in the caller's IndusStandard.
  bool AnalyseGrowth(const std::string& AnalyseID, Recordset& Rst, const std::string& Period,
                     Recordset& RstToc, const std::string& PeriodToC,
                     const std::string& AnalyseStandard, const std::string& CompareStandard,
                     std::string& IndusStandard);
  bool AnalyseDebt(const std::string& AnalyseID, Recordset& Rst, const std::string& Period,
                   Recordset& RstToc, const std::string& PeriodToC,
                   const std::string& AnalyseStandard, const std::string& CompareStandard,
                   std::string& IndusStandard);
  bool AnalyseRose(const std::string& AnalyseID, Recordset& Rst, const std::string& Period,
                   Recordset& RstToc, const std::string& PeriodToC,
                   const std::string& AnalyseStandard, const std::string& CompareStandard,
                   std::string& IndusStandard);
  bool AnalyseGrowthXSL(const std::string& AnalyseID, const std::string& Period,
                        const std::string& PeriodToC, const std::string& AnalyseStandard,
                        const std::string& CompareStandard, const std::string& IndusStandard);
  bool AnalyseDebtXSL(const std::string& AnalyseID, const std::string& Period,
                      const std::string& PeriodToC, const std::string& AnalyseStandard,
                      const std::string& CompareStandard, const std::string& IndusStandard);
  bool AnalyseRoseXSL(const std::string& AnalyseID, const std::string& Period,
                      const std::string& PeriodToC, const std::string& AnalyseStandard,
                      const std::string& CompareStandard, const std::string& IndusStandard);
  bool AnalyseGraphXSL(const std::string& AnalyseID, const std::string& vPicType);

  // Turnover and margin analyses (comparison analyses too).
  bool AnalyseTat(const std::string& AnalyseID, Recordset& Rst, const std::string& Period,
                  Recordset& RstToc, const std::string& PeriodToC,
                  const std::string& AnalyseStandard, const std::string& CompareStandard,
                  std::string& IndusStandard);
  bool AnalyseNpm(const std::string& AnalyseID, Recordset& Rst, const std::string& Period,
                  Recordset& RstToc, const std::string& PeriodToC,
                  const std::string& AnalyseStandard, const std::string& CompareStandard,
                  std::string& IndusStandard);
  bool AnalyseTatXSL(const std::string& AnalyseID, const std::string& Period,
                     const std::string& PeriodToC, const std::string& AnalyseStandard,
                     const std::string& CompareStandard, const std::string& IndusStandard);
  bool AnalyseNpmXSL(const std::string& AnalyseID, const std::string& Period,
                     const std::string& PeriodToC, const std::string& AnalyseStandard,
                     const std::string& CompareStandard, const std::string& IndusStandard);

  // Expense and segment analyses. `ywOrdq` chooses regional (0) or business
  // (1) segments.
  bool AnalyseSale(const std::string& AnalyseID, Recordset& Rst, const std::string& Period,
                   Recordset& RstToc, const std::string& PeriodToC,
                   const std::string& AnalyseStandard, const std::string& CompareStandard);
  bool AnalyseManager(const std::string& AnalyseID, Recordset& Rst, const std::string& Period,
                      Recordset& RstToc, const std::string& PeriodToC,
                      const std::string& AnalyseStandard, const std::string& CompareStandard);
  bool AnalyseSaleXSL(const std::string& AnalyseID, const std::string& Period,
                      const std::string& PeriodToC, const std::string& AnalyseStandard,
                      const std::string& CompareStandard);
  bool AnalyseManagerXSL(const std::string& AnalyseID, const std::string& Period,
                         const std::string& PeriodToC, const std::string& AnalyseStandard,
                         const std::string& CompareStandard);
  bool AnalyseFb(const std::string& AnalyseID, Recordset& Rst, const std::string& Period,
                 Recordset& RstToc, const std::string& PeriodToC,
                 const std::string& AnalyseStandard, const std::string& CompareStandard,
                 std::int16_t ywOrdq);
  bool AnalyseFbRatio(const std::string& AnalyseID, Recordset& Rst, const std::string& Period,
                      Recordset& RstToc, const std::string& PeriodToC,
                      const std::string& AnalyseStandard, const std::string& CompareStandard,
                      std::int16_t ywOrdq);
  bool AnalyseFbXSL(const std::string& AnalyseID, const std::string& Period,
                    const std::string& PeriodToC, const std::string& AnalyseStandard,
                    const std::string& CompareStandard, Recordset& Rst, std::int16_t ywOrdq);
  bool AnalyseFbRatioXSL(const std::string& AnalyseID, const std::string& Period,
                         const std::string& PeriodToC, const std::string& AnalyseStandard,
                         const std::string& CompareStandard, Recordset& Rst,
                         std::int16_t ywOrdq);

 private:
  // The members, created empty on first use when the host handed none.
  CXml& Cxml();
  Recordset& SelfStand();

  std::shared_ptr<CXml> lobjCxml_;
  std::shared_ptr<Recordset> lrstSelfStand_;
};

// A creatable class with no members, kept for hosts that create it.
class cDbAccessControl {};

}  // namespace qvr

#endif  // QVR_REPORT_BUSINESS_H_
