// The group ratio distribution sections, one per aspect of the performance
// evaluation, and their presentations.

#include <string>
#include <vector>

#include "business/core/method_boundary.h"
#include "business/core/statement_check_form.h"
#include "business/group/group_ratio_family.h"
#include "business/group/group_ratio_narrative.h"
#include "business/group/group_ratio_table.h"
#include "business/group/group_section.h"
#include "qvr/report_business.h"

namespace qvr {

namespace {

// Writes the section as it computes it (GroupSection). Ends the method with
// ReturnFalse, writing nothing, when the host handed no industry or no member.
void AnalyseGroupRatio(CXml& builder, const GroupRatioFamily& family, const std::string& section_id,
                       GroupRatioInputs inputs) {
  // The section is opened before the table is built, because building writes each row into it as
  // it is made.
  GroupSection section(builder, section_id, family.introduction, GroupRatioKeys(family));
  // A host with no industry or no member ends the method here with ReturnFalse, so no narrative is
  // written.
  GroupRatioTable table = BuildGroupRatioTable(family, inputs, section);
  // The narrative is appended in a fixed order: the table's overall verdict, the aspect score,
  // then one passage per ratio.
  std::string narrative = table.verdict;
  DescribeAspectScore(table, family.aspect, narrative);
  // k follows the family's ratio order, one or two passages, the same order as the value and grade
  // column pairs.
  for (int k = 0; k < static_cast<int>(family.ratios.size()); ++k) {
    DescribeRatio(table, family, k, narrative);
  }
  // The full stop is added only after every ratio passage has been appended.
  CloseClauses(narrative, "。");
  // Finish comes last: the narrative is complete only once every row and passage is in.
  section.Finish(narrative);
}

// The method's boundary: the recordsets every group ratio method is handed,
// by their parameter names; it writes its section as it computes it.
MethodCall GroupRatioCall(const char* method, const std::string& section_id,
                          const Recordset& RstRatio, const Recordset& RstRatioRank,
                          const Recordset& RstEF, const Recordset& RstHbIndRank,
                          const Recordset& RstStandard) {
  // The five recordsets are listed in the order of the host methods' parameters; a failure makes
  // the method return false, and the section counts as written while it is computed.
  return {method,
          section_id,
          {{"RstRatio", &RstRatio},
           {"RstRatioRank", &RstRatioRank},
           {"RstEF", &RstEF},
           {"RstHbIndRank", &RstHbIndRank},
           {"RstStandard", &RstStandard}},
          OnFailure::kFalse,
          /*writes=*/true,
          /*writes_as_it_computes=*/true};
}

// The captions must match the keys one for one: three fixed ones, then a value and a grade caption
// per ratio. Financial benefit, with two ratios, gets 7 keys and 3 + 2 × 2 captions.
void PresentGroupRatio(CXml& builder, const GroupRatioFamily& family,
                       const std::string& section_id) {
  // The score caption and the title are built from the family's aspect text.
  TablePresentation table{GroupRatioKeys(family),
                          {"公司/行业", std::string(family.aspect) + "得分", "评级"},
                          std::string("从") + family.aspect + "方面分析集团情况"};
  // Each ratio adds its own caption, then the shared grade caption, the same pairing as
  // GroupRatioKeys.
  for (const GroupRatio& ratio : family.ratios) {
    table.captions.push_back(ratio.caption);
    table.captions.push_back("评价");
  }
  PresentSectionTables(builder, section_id, {table});
}

}  // namespace

// The four methods share one parameter list; each reads only its own
// aspect's full marks. Period, isHaveError, isAnalyse and hbIndCode play no
// part: the section is always computed and written.

bool CReportBusiness::AnalyseGroupRatio1(const std::string& AnalyseID, Recordset& RstRatio,
                                         Recordset& RstRatioRank, Recordset& RstEF,
                                         Recordset& RstHbIndRank, const std::string& /*Period*/,
                                         Recordset& RstStandard, std::string& /*isHaveError*/,
                                         bool /*isAnalyse*/, std::int16_t zQZA,
                                         std::int16_t /*zQZB*/, std::int16_t /*zQZC*/,
                                         std::int16_t /*zQZD*/, const std::string& hbCode,
                                         const std::string& /*hbIndCode*/) {
  // Financial benefit: its two ratios give a seven-column table, graded against zQZA.
  return RunMethod(GroupRatioCall("AnalyseGroupRatio1", AnalyseID, RstRatio, RstRatioRank, RstEF,
                                  RstHbIndRank, RstStandard),
                   [&] {
                     AnalyseGroupRatio(
                         Cxml(), kFinancialBenefitFamily, AnalyseID,
                         {RstRatio, RstRatioRank, RstEF, RstHbIndRank, RstStandard, zQZA, hbCode});
                     // Reached only when building did not end the method early.
                     return true;
                   });
}

bool CReportBusiness::AnalyseGroupRatio2(const std::string& AnalyseID, Recordset& RstRatio,
                                         Recordset& RstRatioRank, Recordset& RstEF,
                                         Recordset& RstHbIndRank, const std::string& /*Period*/,
                                         Recordset& RstStandard, std::string& /*isHaveError*/,
                                         bool /*isAnalyse*/, std::int16_t /*zQZA*/,
                                         std::int16_t zQZB, std::int16_t /*zQZC*/,
                                         std::int16_t /*zQZD*/, const std::string& hbCode,
                                         const std::string& /*hbIndCode*/) {
  // Asset operation: one ratio, five columns, graded against zQZB.
  return RunMethod(GroupRatioCall("AnalyseGroupRatio2", AnalyseID, RstRatio, RstRatioRank, RstEF,
                                  RstHbIndRank, RstStandard),
                   [&] {
                     AnalyseGroupRatio(
                         Cxml(), kAssetOperationFamily, AnalyseID,
                         {RstRatio, RstRatioRank, RstEF, RstHbIndRank, RstStandard, zQZB, hbCode});
                     return true;
                   });
}

bool CReportBusiness::AnalyseGroupRatio3(const std::string& AnalyseID, Recordset& RstRatio,
                                         Recordset& RstRatioRank, Recordset& RstEF,
                                         Recordset& RstHbIndRank, const std::string& /*Period*/,
                                         Recordset& RstStandard, std::string& /*isHaveError*/,
                                         bool /*isAnalyse*/, std::int16_t /*zQZA*/,
                                         std::int16_t /*zQZB*/, std::int16_t zQZC,
                                         std::int16_t /*zQZD*/, const std::string& hbCode,
                                         const std::string& /*hbIndCode*/) {
  // Solvency: its debt ratio is graded lower-better, the cash ratio higher-better, against zQZC.
  return RunMethod(GroupRatioCall("AnalyseGroupRatio3", AnalyseID, RstRatio, RstRatioRank, RstEF,
                                  RstHbIndRank, RstStandard),
                   [&] {
                     AnalyseGroupRatio(
                         Cxml(), kSolvencyFamily, AnalyseID,
                         {RstRatio, RstRatioRank, RstEF, RstHbIndRank, RstStandard, zQZC, hbCode});
                     return true;
                   });
}

bool CReportBusiness::AnalyseGroupRatio4(const std::string& AnalyseID, Recordset& RstRatio,
                                         Recordset& RstRatioRank, Recordset& RstEF,
                                         Recordset& RstHbIndRank, const std::string& /*Period*/,
                                         Recordset& RstStandard, std::string& /*isHaveError*/,
                                         bool /*isAnalyse*/, std::int16_t /*zQZA*/,
                                         std::int16_t /*zQZB*/, std::int16_t /*zQZC*/,
                                         std::int16_t zQZD, const std::string& hbCode,
                                         const std::string& /*hbIndCode*/) {
  // Development: two growth ratios, both graded higher-better, against zQZD.
  return RunMethod(GroupRatioCall("AnalyseGroupRatio4", AnalyseID, RstRatio, RstRatioRank, RstEF,
                                  RstHbIndRank, RstStandard),
                   [&] {
                     AnalyseGroupRatio(
                         Cxml(), kDevelopmentFamily, AnalyseID,
                         {RstRatio, RstRatioRank, RstEF, RstHbIndRank, RstStandard, zQZD, hbCode});
                     return true;
                   });
}

// The builder's own result is not examined: a section it cannot find stays
// unwritten and the presentation still succeeds.
bool CReportBusiness::AnalyseGroupRatioXSL1(const std::string& AnalyseID) {
  // The layout for AnalyseGroupRatio1, with the same family and so the same keys.
  return RunMethod({"AnalyseGroupRatioXSL1", AnalyseID}, [&] {
    PresentGroupRatio(Cxml(), kFinancialBenefitFamily, AnalyseID);
    return true;
  });
}

bool CReportBusiness::AnalyseGroupRatioXSL2(const std::string& AnalyseID) {
  // The layout for AnalyseGroupRatio2: five columns.
  return RunMethod({"AnalyseGroupRatioXSL2", AnalyseID}, [&] {
    PresentGroupRatio(Cxml(), kAssetOperationFamily, AnalyseID);
    return true;
  });
}

bool CReportBusiness::AnalyseGroupRatioXSL3(const std::string& AnalyseID) {
  // The layout for AnalyseGroupRatio3.
  return RunMethod({"AnalyseGroupRatioXSL3", AnalyseID}, [&] {
    PresentGroupRatio(Cxml(), kSolvencyFamily, AnalyseID);
    return true;
  });
}

bool CReportBusiness::AnalyseGroupRatioXSL4(const std::string& AnalyseID) {
  // The layout for AnalyseGroupRatio4.
  return RunMethod({"AnalyseGroupRatioXSL4", AnalyseID}, [&] {
    PresentGroupRatio(Cxml(), kDevelopmentFamily, AnalyseID);
    return true;
  });
}

}  // namespace qvr
