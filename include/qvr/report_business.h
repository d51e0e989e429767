#ifndef QVR_REPORT_BUSINESS_H_
#define QVR_REPORT_BUSINESS_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "qvr/cxml.h"
#include "qvr/recordset.h"

namespace qvr {

struct MethodCall;
class MethodBody;

// The business object: each analysis method fills one report section of the
// data document, and its presentation method (named with "XSL") fills the
// same section of the stylesheet document. The host hands it the builder of
// the document to write (setObjCxml) and, for user-defined standards, the
// self-defined standard recordset.
//
// docs/README.md is the reference for integrators: per method the fields
// it reads with their units, the record classes, what it writes and returns.
//
// Analysis methods trap every error and return false (what was written
// before the error stays); the methods documented as not trapping let the
// error reach the host. Filters set on the host's recordsets stay set.
//
// A section is complete or untouched: when the document refuses a text or a
// name of the section (one that is not UTF-8, holds a character XML cannot
// carry, or is too long), or memory runs out while the method runs, nothing
// of it stays written and the method fails. Memory that runs out fails
// every method, those that trap nothing by raising a qvr::Error of kind
// overflow (never std::bad_alloc), and its reason reaches the sink even
// when memory stays out ("AnalyseDebt T3: out of memory (overflow)").
// A method that would write fails before reading or writing anything while
// its builder holds no document it can write: none loaded, a stylesheet for
// an analysis, or for a presentation a data document or a stylesheet without
// the body the layout writes to. A call that writes nothing by design
// (isAnalyse false) takes any builder. Every failure sends its reason to the
// diagnostics sink: the method, the section id, the error and, for an error
// of a recordset, the parameter it was handed in ("AnalyseDebt T3: field
// zCURRTO not found in Rst (item not found)"). So does every other false but
// the fixed one of the statement-check presentations: an entry guard names
// the recordset that holds no row and its filter. The reason is sent once
// the method's writes are settled, so the sink may call the library, also
// on the same document (a call the sink makes reports to standard error:
// qvr/diagnostics.h). A document serves one call at a time: a method that
// finds its document in a call on another thread fails, saying so.
class CReportBusiness {
 public:
  // Property lobjCxml: reading creates an unloaded builder when none is held
  // (memory that runs out then raises a qvr::Error of kind overflow).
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

  // Performance evaluation. EffAssess and EffAssessXSL trap nothing: an
  // error in them reaches the host.
  bool EffAssess(const std::string& AnalyseID, Recordset& RstTotalScore, Recordset& RstStandard,
                 Recordset& RstQZ, Recordset& RstValue, const std::string& Period,
                 std::string& isHaveError, bool isAnalyse, std::int16_t zQZA, std::int16_t zQZB,
                 std::int16_t zQZC, std::int16_t zQZD, const std::string& Indcode,
                 const std::string& sCode);
  bool EffAssessXSL(const std::string& AnalyseID);
  bool EvaAssess(const std::string& AnalyseID, Recordset& Rst, const std::string& Period,
                 Recordset& RstToc, const std::string& PeriodToC,
                 const std::string& AnalyseStandard, const std::string& CompareStandard);
  bool EvaAssessXSL(const std::string& AnalyseID, const std::string& Period,
                    const std::string& PeriodToC, const std::string& AnalyseStandard,
                    const std::string& CompareStandard);

  // Group contribution analyses: sales, gross profit, operating profit, net profit.
  bool AnalyseGroupSale1(const std::string& AnalyseID, Recordset& RstRatio, Recordset& RstIS,
                         const std::string& Period, const std::string& AnalyseStandard);
  bool AnalyseGroupSale2(const std::string& AnalyseID, Recordset& RstRatio, Recordset& RstIS,
                         const std::string& Period, const std::string& AnalyseStandard);
  bool AnalyseGroupSale3(const std::string& AnalyseID, Recordset& RstRatio, Recordset& RstIS,
                         const std::string& Period, const std::string& AnalyseStandard);
  bool AnalyseGroupSale4(const std::string& AnalyseID, Recordset& RstRatio, Recordset& RstIS,
                         const std::string& Period, const std::string& AnalyseStandard);
  bool AnalyseGroupSaleXSL1(const std::string& AnalyseID);
  bool AnalyseGroupSaleXSL2(const std::string& AnalyseID);
  bool AnalyseGroupSaleXSL3(const std::string& AnalyseID);
  bool AnalyseGroupSaleXSL4(const std::string& AnalyseID);

  // Group ratio distribution analyses, one per aspect.
  bool AnalyseGroupRatio1(const std::string& AnalyseID, Recordset& RstRatio,
                          Recordset& RstRatioRank, Recordset& RstEF, Recordset& RstHbIndRank,
                          const std::string& Period, Recordset& RstStandard,
                          std::string& isHaveError, bool isAnalyse, std::int16_t zQZA,
                          std::int16_t zQZB, std::int16_t zQZC, std::int16_t zQZD,
                          const std::string& hbCode, const std::string& hbIndCode);
  bool AnalyseGroupRatio2(const std::string& AnalyseID, Recordset& RstRatio,
                          Recordset& RstRatioRank, Recordset& RstEF, Recordset& RstHbIndRank,
                          const std::string& Period, Recordset& RstStandard,
                          std::string& isHaveError, bool isAnalyse, std::int16_t zQZA,
                          std::int16_t zQZB, std::int16_t zQZC, std::int16_t zQZD,
                          const std::string& hbCode, const std::string& hbIndCode);
  bool AnalyseGroupRatio3(const std::string& AnalyseID, Recordset& RstRatio,
                          Recordset& RstRatioRank, Recordset& RstEF, Recordset& RstHbIndRank,
                          const std::string& Period, Recordset& RstStandard,
                          std::string& isHaveError, bool isAnalyse, std::int16_t zQZA,
                          std::int16_t zQZB, std::int16_t zQZC, std::int16_t zQZD,
                          const std::string& hbCode, const std::string& hbIndCode);
  bool AnalyseGroupRatio4(const std::string& AnalyseID, Recordset& RstRatio,
                          Recordset& RstRatioRank, Recordset& RstEF, Recordset& RstHbIndRank,
                          const std::string& Period, Recordset& RstStandard,
                          std::string& isHaveError, bool isAnalyse, std::int16_t zQZA,
                          std::int16_t zQZB, std::int16_t zQZC, std::int16_t zQZD,
                          const std::string& hbCode, const std::string& hbIndCode);
  bool AnalyseGroupRatioXSL1(const std::string& AnalyseID);
  bool AnalyseGroupRatioXSL2(const std::string& AnalyseID);
  bool AnalyseGroupRatioXSL3(const std::string& AnalyseID);
  bool AnalyseGroupRatioXSL4(const std::string& AnalyseID);

 private:
  // Runs the body of a public method at its boundary: the document check,
  // the section taken whole, the reason of a failure
  // (business/core/method_boundary.h).
  bool RunMethod(const MethodCall& call, const MethodBody& body);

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
