#include "report_entries.h"

namespace qvr::sample {

namespace {

// Record classes the report compares: the company's actual figures in both
// periods, and the industry average as the standard.
const std::string kActual = "B";
const std::string kIndustryAverage = "G";

// The host's own text at the top of the report.
SectionRun FreeText() {
  return [](SectionCall& call) {
    const ReportHeader& h = call.header;
    std::string text = "本报告依据" + h.company + h.period +
                       "的财务报表数据，检查报表中的异常情况，并与" + h.compare_period +
                       "的数据及行业平均标准值相比较，分析公司的偿债能力、成长性和投资报酬。";
    call.UseData();
    bool written = call.business.BrowsPs(call.id, text);
    call.UseStyle();
    return call.business.BrowsPstoXsl(call.id) && written;
  };
}

// A statement check on the actual figures of the analysis period. Its
// presentation method returns false whatever it did, so only its errors
// (which it lets through) tell a failure.
template <typename Check, typename Present>
SectionRun StatementCheck(Check check, Present present) {
  return [check, present](SectionCall& call) {
    std::string anomaly;
    call.UseData();
    bool analysed =
        (call.business.*check)(call.id, call.figures, call.header.period, kActual, anomaly, true);
    call.UseStyle();
    (call.business.*present)(call.id);
    return analysed;
  };
}

// The other-receivables check also reads the comparison period, and its
// presentation names both periods.
SectionRun ElseAccountCheck() {
  return [](SectionCall& call) {
    std::string anomaly;
    call.UseData();
    bool analysed = call.business.BrowseElseAccount(call.id, call.figures, call.compare_figures,
                                                    call.header.period, kActual, anomaly, true);
    call.UseStyle();
    call.business.BrowseElseAccountXSL(call.id, call.header.period, call.header.compare_period,
                                       kActual);
    return analysed;
  };
}

// A comparison analysis: the actual figures of the analysis period against
// those of the comparison period and against the industry average.
template <typename Analyse, typename Present>
SectionRun Comparison(Analyse analyse, Present present) {
  return [analyse, present](SectionCall& call) {
    const ReportHeader& h = call.header;
    std::string standard = kIndustryAverage;  // the analysis may cut a user-defined code
    call.UseData();
    bool analysed = (call.business.*analyse)(call.id, call.figures, h.period, call.compare_figures,
                                             h.compare_period, kActual, kActual, standard);
    call.UseStyle();
    bool presented =
        (call.business.*present)(call.id, h.period, h.compare_period, kActual, kActual, standard);
    return analysed && presented;
  };
}

using B = CReportBusiness;

}  // namespace

const char kStandardName[] = "行业平均标准值";

const std::vector<ReportEntry>& SampleReportEntries() {
  // clang-format off
  static const std::vector<ReportEntry> entries = {
      {"T", "分析说明", "", {
          {"", "BrowsPs", {}, FreeText()}}},
      {"A", "财务报表检查", "异常财务情况分析", {
          {"A", "BrowseProfit", {"zPFPOA", "zOPPF", "zINATX"},
           StatementCheck(&B::BrowseProfit, &B::BrowseProfitXSL)},
          {"B", "BrowseDurProfit", {"zNPADNOI", "zINATX"},
           StatementCheck(&B::BrowseDurProfit, &B::BrowseDurProfitXSL)},
          {"C", "BrowseCashFlow", {"zNCFFOA", "zOP"},
           StatementCheck(&B::BrowseCashFlow, &B::BrowseCashFlowXSL)},
          {"D", "BrowseCash", {"zODOC", "zCIFFS"},
           StatementCheck(&B::BrowseCash, &B::BrowseCashXSL)},
          {"E", "BrowseElseAccount", {"zor", "zTCA"},
           ElseAccountCheck()},
          {"F", "BrowseErrorItem", {"zNLCAT", "zNLFATD", "zPRYEX", "zDFFA", "zSFPY"},
           StatementCheck(&B::BrowseErrorItem, &B::BrowseErrorItemXSL)}}},
      {"A", "财务比率分析", "偿债能力分析", {
          {"", "AnalyseDebt", {"zCURRTO", "zQKRTO2", "zCFRTCL", "zTDR", "zTMIEN"},
           Comparison(&B::AnalyseDebt, &B::AnalyseDebtXSL)}}},
      {"A", "财务比率分析", "成长性分析", {
          {"", "AnalyseGrowth", {"Zntsl", "Zpfpoa", "Zinatx", "zaeps", "zTLASS",
                                 "zsga1", "zsga3", "zgpga1", "zgpga3", "znetinga1", "znetinga3",
                                 "zwaepsga1", "zwaepsga3", "zTAGWA1", "zEGA3"},
           Comparison(&B::AnalyseGrowth, &B::AnalyseGrowthXSL)}}},
      {"A", "财务比率分析", "投资报酬分析", {
          {"", "AnalyseRose", {"zrose", "znpm", "ztat", "zfnlr"},
           Comparison(&B::AnalyseRose, &B::AnalyseRoseXSL)}}},
  };
  // clang-format on
  return entries;
}

}  // namespace qvr::sample
