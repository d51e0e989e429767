// The operating cash flow check and the current-account funds check.

#include <cstdint>
#include <cstdlib>

#include "business/core/displayed_amount.h"
#include "business/core/method_boundary.h"
#include "business/core/statement_check_form.h"
#include "qvr/report_business.h"

namespace qvr {

namespace {

// --- Operating cash flow: is the net operating cash flow adequate against
// the comparable profit (operating profit + financial expenses + subsidy
// income + depreciation + amortisation - income tax, computed by the host)?

constexpr CheckItem kCashFlowItems[] = {
    {"zNCFFOA", "经营活动产生的现金流量净额"},
    {"zOP", "同口径利润"},
};

constexpr char kCashFlowAnomaly[] = "经营活动产生的现金流量不足";

// Without a comparable profit only a cash flow that is not positive can be
// judged (it is poor whatever the profit).
bool CashFlowJudgeable(const CheckReading& reading) {
  if (reading.values[0].IsNull()) return false;
  return !reading.values[1].IsNull() || !(reading.shown[0] > Variant(0));
}

CheckVerdict CashFlowJudge(const CheckReading& reading) {
  const Variant& cash_flow = reading.shown[0];
  const Variant& profit = reading.shown[1];
  const Variant zero(0);
  if (!(cash_flow > zero)) {
    // This ending carries no comma of its own: it follows the item text's.
    return {false, "表明公司经营活动产生的现金流量严重贫乏。", kCashFlowAnomaly};
  }
  if (!(profit > zero)) {
    // The item text is repeated, so its closing "，" meets the ending's own.
    return {
        false,
        "由于" + reading.item_text +
            "，表明经营活动产生的现金流量与经营利润之间出现逆反，此时经营利润已经无法作为判断经营"
            "现金流量是否正常的尺度。",
        kCashFlowAnomaly};
  }
  std::string phrase;
  int direction =
      CompareWithShare(DisplayedHundredths(reading.cells[0]), "经营活动产生的现金流量净额",
                       DisplayedHundredths(reading.cells[1]), 3, "同口径利润的三分之一", phrase);
  if (direction > 0) {
    return {false,
            "由于" + phrase + "，表明公司经营活动产生的现金流量相对于其经营利润水平属于正常范围。",
            std::nullopt};
  }
  return {false, "由于" + phrase + "，表明公司经营活动产生的现金流量相对于其经营利润比较贫乏。",
          kCashFlowAnomaly};
}

constexpr StatementCheck kCashFlowCheck{
    "◇浏览经营活动现金流是否异常",
    "从经营活动产生的现金流量净额、同口径利润(营业利润+财务费用+补贴收入+固定资产折旧+无形资产摊"
    "销-所得税)来分析公司经营活动现金流是否异常。",
    kCashFlowItems,
    "，所以无法判断公司是否经营活动产生的现金流量不足，请确保报表的完整性。",
    "经营活动现金流量表",
    CashFlowJudgeable,
    CashFlowJudge,
};

// --- Current-account funds: does the change of other payables less other
// receivables weigh too heavily against the cash received from sales?

constexpr CheckItem kCashItems[] = {
    {"zODOC", "其他应付应收款的变动额"},
    {"zCIFFS", "销售商品提供劳务所收到的现金", "销售商品、提供劳务所收到的现金"},
};

bool CashJudgeable(const CheckReading& reading) {
  return !reading.values[0].IsNull() && !reading.values[1].IsNull();
}

constexpr char kCashNoMajorEffect[] = "，表明公司的往来资金对其当期现金流量还未产生重大影响。";

// The size of the change, whichever way it goes, against a quarter of the
// cash received, both as shown.
CheckVerdict CashJudge(const CheckReading& reading) {
  const std::int64_t change = std::llabs(DisplayedHundredths(reading.cells[0]));
  std::string phrase;
  int direction = CompareWithShare(change, "其他应付应收款的变动额",
                                   DisplayedHundredths(reading.cells[1]), 4,
                                   "销售商品、提供劳务所收到的现金的25%", phrase);
  if (direction < 0) return {false, "由于" + phrase + kCashNoMajorEffect, std::nullopt};
  // A change shown as 0.00 weighs nothing, even when no cash (or less) was
  // received and it reaches the quarter of that. The comparison would only
  // contradict the ending, so the ending follows the amounts themselves.
  if (change == 0) return {true, kCashNoMajorEffect, std::nullopt};
  return {
      false,
      "由于" + phrase +
          "，表明公司的往来资金对其当期现金流量的影响过大，而这些往来资金经常与公司的关联企业有关，"
          "并且与供、产、销活动无关。",
      "往来资金异常"};
}

constexpr StatementCheck kCashCheck{
    "◇浏览往来资金是否异常",
    "从其他应付应收款的变动额([期末其他应付款-期初其他应付款]-[期末其他应收款-期初其他应收款])、销"
    "售商品提供劳务所收到的现金来分析公司往来资金是否异常。",
    kCashItems,
    "，所以无法判断公司往来资金对现金流量的影响，请确保报表的完整性。",
    "往来资金表",
    CashJudgeable,
    CashJudge,
};

}  // namespace

bool CReportBusiness::BrowseCashFlow(const std::string& AnalyseID, Recordset& Rst,
                                     std::string strSelPeriod, const std::string& AnalyseStandard,
                                     std::string& isHaveError, bool isAnalyse) {
  return RunMethod({"BrowseCashFlow", AnalyseID, {{"Rst", &Rst}}, OnFailure::kFalse, isAnalyse},
                   [&] {
                     RunStatementCheck(kCashFlowCheck, AnalyseID, Rst, strSelPeriod,
                                       AnalyseStandard, isHaveError, isAnalyse ? &Cxml() : nullptr);
                     return true;
                   });
}

bool CReportBusiness::BrowseCashFlowXSL(const std::string& AnalyseID) {
  return RunMethod({"BrowseCashFlowXSL", AnalyseID, {}, OnFailure::kRaiseButFalseWithoutDocument},
                   [&] {
                     PresentStatementCheck(kCashFlowCheck, AnalyseID, Cxml());
                     return false;
                   });
}

bool CReportBusiness::BrowseCash(const std::string& AnalyseID, Recordset& Rst,
                                 const std::string& strSelPeriod,
                                 const std::string& AnalyseStandard, std::string& isHaveError,
                                 bool isAnalyse) {
  return RunMethod({"BrowseCash", AnalyseID, {{"Rst", &Rst}}, OnFailure::kFalse, isAnalyse}, [&] {
    RunStatementCheck(kCashCheck, AnalyseID, Rst, strSelPeriod, AnalyseStandard, isHaveError,
                      isAnalyse ? &Cxml() : nullptr);
    return true;
  });
}

bool CReportBusiness::BrowseCashXSL(const std::string& AnalyseID) {
  return RunMethod({"BrowseCashXSL", AnalyseID, {}, OnFailure::kRaiseButFalseWithoutDocument}, [&] {
    PresentStatementCheck(kCashCheck, AnalyseID, Cxml());
    return false;
  });
}

}  // namespace qvr
