/*
 * Builds the sample group report's table of entries: one introduction of free text, four
 * contribution sections and four ratio-distribution sections. Each section is a closure that
 * Contribution or RatioDistribution makes from two CReportBusiness member pointers, one that
 * analyses loaded recordsets and one that presents the result. Every closure loads its recordsets
 * from call.db, calls UseData before the analysis, then UseStyle before the presentation. The
 * table is built once and shared by reference.
 */
#include "group_entries.h"

#include <string>

#include "group_database.h"

namespace qvr::sample {

namespace {

using B = CReportBusiness;

// The introduction names the header's company and period, so both must be set before this text is
// made.
std::string GroupIntroduction(const ReportHeader& h) {
  return "本报告依据" + h.company + "各成员公司" + h.period +
         "的财务数据，分析各行业和成员公司对集团销售和利润的贡献，以及财务比率和增长率在集团内的分布。";
}

// A contribution section: the industries' tier rows (for the industry list)
// and the members' income statements.
template <typename Analyse, typename Present>
SectionRun Contribution(Analyse analyse, Present present) {
  return [analyse, present](SectionCall& call) {
    Recordset industries = LoadIndustryStandards(call.db);
    Recordset members = LoadMemberIncome(call.db);
    call.UseData();
    // The result is kept, not returned at once, so the presentation still runs after a failed
    // analysis.
    bool analysed = (call.business.*analyse)(call.id, industries, members, call.header.period,
                                             kStandardName);
    call.UseStyle();
    // The presentation is called first, so it runs whatever the analysis gave; the section
    // succeeds only when both do.
    return (call.business.*present)(call.id) && analysed;
  };
}

// A ratio distribution section of one evaluation aspect.
template <typename Analyse, typename Present>
SectionRun RatioDistribution(Analyse analyse, Present present) {
  return [analyse, present](SectionCall& call) {
    const GroupSetup setup = ReadGroupSetup(call.db);
    // full_marks must hold exactly four values; they are passed in this order as the analysis's
    // last marks.
    const auto& [a, b, c, d] = setup.full_marks;
    Recordset industries = LoadIndustryStandards(call.db);
    Recordset members = LoadMemberRatios(call.db);
    Recordset scores = LoadAspectScores(call.db);
    Recordset consolidated_industry = LoadConsolidatedIndustryStandards(call.db);
    Recordset parameters = LoadGroupParameters(call.db);
    std::string unused_error;  // the analyses neither read nor set it
    call.UseData();
    bool analysed = (call.business.*analyse)(
        call.id, industries, members, scores, consolidated_industry, call.header.period,
        parameters, unused_error, true, a, b, c, d, setup.consolidated_code,
        setup.consolidated_industry);
    call.UseStyle();
    return (call.business.*present)(call.id) && analysed;
  };
}

}  // namespace

// The function-local static is built on the first call only, and the returned reference stays
// valid for the rest of the program.
const std::vector<ReportEntry>& GroupReportEntries() {
  // clang-format off
  static const std::vector<ReportEntry> entries = {
      {"T", "分析说明", "", {
          {"", "BrowsPs", nullptr, FreeText(GroupIntroduction)}}},
      {"A", "集团分析", "集团销售和利润分布情况的分析", {
          {"G", "AnalyseGroupSale1", nullptr, Contribution(&B::AnalyseGroupSale1, &B::AnalyseGroupSaleXSL1)},
          {"H", "AnalyseGroupSale2", nullptr, Contribution(&B::AnalyseGroupSale2, &B::AnalyseGroupSaleXSL2)},
          {"I", "AnalyseGroupSale3", nullptr, Contribution(&B::AnalyseGroupSale3, &B::AnalyseGroupSaleXSL3)},
          {"J", "AnalyseGroupSale4", nullptr, Contribution(&B::AnalyseGroupSale4, &B::AnalyseGroupSaleXSL4)}}},
      {"A", "集团分析", "集团财务比率和增长率分布情况的分析", {
          {"K", "AnalyseGroupRatio1", nullptr, RatioDistribution(&B::AnalyseGroupRatio1, &B::AnalyseGroupRatioXSL1)},
          {"L", "AnalyseGroupRatio2", nullptr, RatioDistribution(&B::AnalyseGroupRatio2, &B::AnalyseGroupRatioXSL2)},
          {"M", "AnalyseGroupRatio3", nullptr, RatioDistribution(&B::AnalyseGroupRatio3, &B::AnalyseGroupRatioXSL3)},
          {"N", "AnalyseGroupRatio4", nullptr, RatioDistribution(&B::AnalyseGroupRatio4, &B::AnalyseGroupRatioXSL4)}}},
  };
  // clang-format on
  return entries;
}

}  // namespace qvr::sample
