// The profit structure check and the sustainable profit check.

#include "business/core/displayed_amount.h"
#include "business/core/method_boundary.h"
#include "business/core/statement_check_form.h"
#include "qvr/report_business.h"

namespace qvr {

namespace {

// --- Profit structure: does a positive net profit rest on a loss-making or
// break-even principal business or operating result?

constexpr CheckItem kProfitItems[] = {
    {"zPFPOA", "主营业务利润"},
    {"zOPPF", "营业利润"},
    {"zINATX", "净利润"},
};

// A verdict needs the net profit and at least one of the two business results. With principal
// profit missing and operating profit present the check still judges, and only the operating
// result can then show a loss.
bool ProfitJudgeable(const CheckReading& reading) {
  const auto& v = reading.values;
  return (!v[0].IsNull() || !v[1].IsNull()) && !v[2].IsNull();
}

// Every test is on the shown amounts, so a result whose cell shows zero counts as break-even:
// principal -5.00, operating 12.00 and net 3.00 is abnormal, while a net of 0.00 is never
// abnormal. Both verdicts cut the closing comma, since each continuation opens with its own "，".
CheckVerdict ProfitJudge(const CheckReading& reading) {
  const Variant& principal = reading.shown[0];
  const Variant& operating = reading.shown[1];
  const Variant& net = reading.shown[2];
  const Variant zero(0);
  // A Null item makes its own comparison false: it never shows a loss.
  if (net > zero && (principal <= zero || operating <= zero)) {
    // The host only learns that the structure is abnormal: the phrase is empty.
    return {true,
            "，表明公司营业性产品或服务已经丧失盈利能力，靠非经营性的利润来维持公司仍有净利润的"
            "局面，但是这种利润结构是不稳定的。",
            ""};
  }
  // std::nullopt leaves the host's anomaly text untouched. The abnormal verdict's empty phrase, by
  // contrast, overwrites any text already there.
  return {true, "，表明公司的利润结构并无异常。", std::nullopt};
}

// The judges read the items by position, so the order principal, operating, net must stay matched
// to indices 0, 1 and 2.
constexpr StatementCheck kProfitCheck{
    "◇浏览利润结构是否异常",
    "从主营业务利润、营业利润、净利润来分析公司利润结构是否异常。",
    kProfitItems,
    "，所以无法判断公司利润结构是否异常，请确保报表的完整性。",
    "利润结构表",
    ProfitJudgeable,
    ProfitJudge,
};

// --- Sustainable profit: how the net profit after non-recurring gains and
// losses stands against the net profit.

constexpr CheckItem kDurProfitItems[] = {
    {"zNPADNOI", "扣除非经常性损益后的净利润"},
    {"zINATX", "净利润"},
};

// The anomaly phrase shared by every sustainable-profit verdict that reports an anomaly.
constexpr char kDurProfitAnomaly[] = "当前利润水平在未来的可持续性存在问题";

bool BothPresent(const CheckReading& reading) {
  return !reading.values[0].IsNull() && !reading.values[1].IsNull();
}

// Both profits positive: the recurring profit is set against half of the net
// profit, as both are shown.
CheckVerdict DurProfitAgainstHalf(const CheckReading& reading) {
  // The displayed cells, in hundredths, go to CompareWithShare with 2 and the half-net-profit
  // name. The sign it returns picks the ending, and phrase receives the text that follows "由于".
  std::string phrase;
  int direction =
      CompareWithShare(DisplayedHundredths(reading.cells[0]), "扣除非经常性损益后的净利润",
                       DisplayedHundredths(reading.cells[1]), 2, "净利润的50%", phrase);
  // Recurring profit above half: no anomaly phrase. The comma is kept because the continuation
  // opens with "由于" and not with "，".
  if (direction > 0) {
    return {false,
            "由于" + phrase +
                "，表明公司的利润主要来源于企业的经常性业务，未来可持续的利润水平有比较好的保障。",
            std::nullopt};
  }
  if (direction < 0) {
    return {false,
            "由于" + phrase +
                "，表明公司的利润主要来源于企业的偶发性业务，目前的利润水平在未来能否得以维持值得"
                "怀疑。",
            kDurProfitAnomaly};
  }
  // Exactly half, such as 50.00 against 100.00, also reports the anomaly.
  return {false,
          "由于" + phrase +
              "，表明公司的利润一半来源于企业的偶发性业务，一半来源于经常性业务，目前的利润水平在"
              "未来能否得以维持取决于经常性业务所产生的利润能否增长。",
          kDurProfitAnomaly};
}

// Endings once either profit is not above zero; all but the first (a net
// loss or break-even beside a recurring profit) tell of an anomaly.
constexpr char kRecurringProfitNetLoss[] =
    "，表明公司的经常性业务产生的利润已经无法弥补其偶然发生的业务所造成的亏损。但是，随着偶然发生的业务未来不再出现，公司是有希望在未来实现利润的。";
constexpr char kRecurringLossNetProfit[] =
    "，表明公司的经常性业务已经出现亏损，当前的利润水平在未来的可持续性令人担忧。";
constexpr char kRecurringLossNetLoss[] =
    "，表明公司的经常性业务已经出现亏损，公司也无偶发性业务产生的利润能够挽救亏损的局面。";
constexpr char kRecurringLossNetZero[] =
    "，表明公司的经常性业务已经出现亏损，公司也无偶发性业务产生的利润能够挽救不盈利的局面。";
constexpr char kRecurringZeroNetProfit[] =
    "，表明公司的经常性业务已经丧失盈利能力，当前的利润水平在未来的可持续性令人担忧。";
constexpr char kRecurringZeroNetLoss[] =
    "，表明公司的经常性业务已经丧失盈利能力，公司也无偶发性业务产生的利润能够挽救亏损的局面。";
constexpr char kRecurringZeroNetZero[] =
    "，表明公司的经常性业务已经丧失盈利能力，公司也无偶发性业务产生的利润能够挽救不盈利的局面。";

// Cases go by the signs of the shown amounts, recurring profit first. Only recurring and net both
// above zero reach the half comparison.
CheckVerdict DurProfitJudge(const CheckReading& reading) {
  const Variant& recurring = reading.shown[0];
  const Variant& net = reading.shown[1];
  const Variant zero(0);
  if (recurring > zero) {
    if (net > zero) return DurProfitAgainstHalf(reading);
    // A net profit at or below zero beside a recurring profit is the one sign case that sets no
    // anomaly phrase.
    return {true, kRecurringProfitNetLoss, std::nullopt};
  }
  // Six endings: recurring below or at zero, then net above, below or at zero. Recurring -3.00
  // with net 0.00 gives kRecurringLossNetZero.
  const char* ending = recurring < zero ? (net > zero   ? kRecurringLossNetProfit
                                           : net < zero ? kRecurringLossNetLoss
                                                        : kRecurringLossNetZero)
                                        : (net > zero   ? kRecurringZeroNetProfit
                                           : net < zero ? kRecurringZeroNetLoss
                                                        : kRecurringZeroNetZero);
  return {true, ending, kDurProfitAnomaly};
}

constexpr StatementCheck kDurProfitCheck{
    "◇浏览可持续性利润是否异常",
    "从扣除非经常性损益后的净利润、净利润来分析公司可持续性利润是否异常。",
    kDurProfitItems,
    "，所以无法判断公司当前利润水平在未来的可持续性是否存在问题，请确保报表的完整性。",
    "可持续性利润表",
    BothPresent,
    DurProfitJudge,
};

}  // namespace

// With isAnalyse false no builder is passed, so only the verdict runs. AnalyseStandard is the
// record class whose row is read, and strSelPeriod is the period named in the narrative.
bool CReportBusiness::BrowseProfit(const std::string& AnalyseID, Recordset& Rst,
                                   std::string strSelPeriod, const std::string& AnalyseStandard,
                                   std::string& isHaveError, bool isAnalyse) {
  return RunMethod({"BrowseProfit", AnalyseID, {{"Rst", &Rst}}, OnFailure::kFalse, isAnalyse}, [&] {
    RunStatementCheck(kProfitCheck, AnalyseID, Rst, strSelPeriod, AnalyseStandard, isHaveError,
                      isAnalyse ? &Cxml() : nullptr);
    return true;
  });
}

// Presents the layout of the profit structure table for section AnalyseID.
bool CReportBusiness::BrowseProfitXSL(const std::string& AnalyseID) {
  return RunMethod({"BrowseProfitXSL", AnalyseID, {}, OnFailure::kRaiseButFalseWithoutDocument},
                   [&] {
                     PresentStatementCheck(kProfitCheck, AnalyseID, Cxml());
                     return false;
                   });
}

bool CReportBusiness::BrowseDurProfit(const std::string& AnalyseID, Recordset& Rst,
                                      std::string strSelPeriod, const std::string& AnalyseStandard,
                                      std::string& isHaveError, bool isAnalyse) {
  return RunMethod({"BrowseDurProfit", AnalyseID, {{"Rst", &Rst}}, OnFailure::kFalse, isAnalyse},
                   [&] {
                     RunStatementCheck(kDurProfitCheck, AnalyseID, Rst, strSelPeriod,
                                       AnalyseStandard, isHaveError, isAnalyse ? &Cxml() : nullptr);
                     return true;
                   });
}

bool CReportBusiness::BrowseDurProfitXSL(const std::string& AnalyseID) {
  return RunMethod({"BrowseDurProfitXSL", AnalyseID, {}, OnFailure::kRaiseButFalseWithoutDocument},
                   [&] {
                     PresentStatementCheck(kDurProfitCheck, AnalyseID, Cxml());
                     return false;
                   });
}

}  // namespace qvr
