// The other receivables check: their absolute size, their size relative to
// total current assets, and their change against the comparison period.

#include <utility>
#include <vector>

#include "business/core/column_key.h"
#include "business/core/display_helpers.h"
#include "business/core/displayed_amount.h"
#include "business/core/method_boundary.h"
#include "business/core/statement_check_form.h"
#include "document/number_pattern.h"
#include "platform/exact_decimal.h"
#include "platform/text.h"
#include "qvr/report_business.h"

namespace qvr {

namespace {

constexpr char kTitle[] = "◇浏览其他应收款是否异常";
constexpr char kIntroduction[] = "从其他应收款的绝对大小和相对大小分析公司其他应收款是否异常。";
constexpr char kMissingData[] =
    "由于其他应收款为空，所以无法判断公司的其他应收款是否异常，请确保报表的完整性。";
constexpr char kAbsoluteWarning[] = "亿元级的其他应收款应引起分析者的严重关注，";
constexpr char kRelativeWarningHead[] = "其他应收款相对于流动资产总额(大于";
constexpr char kRelativeWarningTail[] = ")比较高应引起分析者的关注，";
constexpr char kAdvice[] =
    "其他应收款过高往往与公司的关联企业占用公司资金有关，而且有些占用甚至是不计资金成本的。分析者应"
    "该进一步探究公司报表附注对此是否有合理的解释，比如当期是否有出租包装物所形成的应收款项，同时应"
    "检查其他应收款是否计提了合理的坏帐准备。";
constexpr char kNoAnomaly[] = "公司其他应收款没有异常。";
constexpr char kAnomaly[] = "其他应收款可能有问题";

// Balances of a hundred million yuan (亿元) or more are always worth a look.
constexpr long long kAbsoluteThreshold = 100000000;
// Balances of a fifth of total current assets or more are high.
constexpr double kRelativeShare = 0.2;

constexpr char kPreviousKey[] = "上一期值";
constexpr char kDifferenceKey[] = "差值";
constexpr char kChangeRateKey[] = "变化百分比值";
constexpr char kRelationKey[] = "差值关系";
constexpr char kCurrentAssetsKey[] = "流动资产合计";
constexpr char kRatioKey[] = "其他应收款与流动资产合计的比";
constexpr char kRatioPattern[] = "#,###,#0.00";
constexpr char kChangeRatePattern[] = "#,###,#0.00%";

// The column of the period's balance. The "Z" keeps the key from beginning
// with the period text; the key helper makes any period text a valid name.
std::string BalanceKey(const std::string& period) {
  return ColumnKey(Concat({"Z", period, "其他应收款"}));
}

// The relative test needs a balance its cell shows as positive: a balance
// shown as 0.00 is never high, whatever total current assets show. Past that
// it judges the amounts as read, exactly, so a balance of exactly a fifth
// reaches the threshold and a balance a fraction of a cent short of it does
// not.
bool HighAgainstCurrentAssets(const Variant& balance, const std::string& balance_cell,
                              const Variant& current_assets) {
  if (current_assets.IsNull() || !(ShownAmount(balance_cell) > Variant(0))) return false;
  return CompareWithShareOf(ExactDecimal::Of(balance), ExactDecimal::Of(current_assets),
                            ExactDecimal::Of(kRelativeShare)) >= 0;
}

// An amount its cell shows as 0.00 divides nothing, as 0 does: a residue of
// the host's arithmetic there would show a quotient of billions.
bool ShowsZero(const std::string& cell) { return ShownAmount(cell) == Variant(0); }

}  // namespace

bool CReportBusiness::BrowseElseAccount(const std::string& AnalyseID, Recordset& Rst,
                                        Recordset& RstToc, std::string strSelPeriod,
                                        const std::string& AnalyseStandard,
                                        std::string& isHaveError, bool isAnalyse) {
  return RunMethod({"BrowseElseAccount", AnalyseID, {{"Rst", &Rst}, {"RstToc", &RstToc}},
                    OnFailure::kFalse, isAnalyse},
                   [&] {
    // The host clears its filters before the call, so this counts all rows.
    if (Rst.RecordCount() == 0) ReturnFalseForNoRow(Rst);
    if (RstToc.RecordCount() == 0) ReturnFalseForNoRow(RstToc);

    SelectRecordClassWithTrailingBlank(Rst, "RecordClass", AnalyseStandard);
    Variant balance = FieldOrNull(Rst, "zor");
    Variant current_assets = FieldOrNull(Rst, "zTCA");
    SelectRecordClassWithTrailingBlank(RstToc, "Recordclass", AnalyseStandard);
    Variant previous = FieldOrNull(RstToc, "zor");

    std::string balance_cell = FormatOrDash(balance, kAmountPattern);
    std::string previous_cell = FormatOrDash(previous, kAmountPattern);
    std::string assets_cell = FormatOrDash(current_assets, kAmountPattern);
    std::vector<std::string> comparison_row = {
        balance_cell,
        previous_cell,
        FormatDifference(balance, previous, kAmountPattern),
        ShowsZero(previous_cell)
            ? kMissingMark
            : FormatChangeRate(balance, previous, kChangeRatePattern, kNoBaseCell),
        CompareWord(balance, previous),
    };
    std::vector<std::string> relative_row = {
        balance_cell,
        assets_cell,
        ShowsZero(assets_cell) ? kMissingMark
                               : FormatRatio(balance, current_assets, kRatioPattern, kNoBaseCell),
    };

    std::string narrative;
    if (balance.IsNull()) {
      narrative = kMissingData;
    } else {
      bool anomaly = false;
      // As read: a balance the host summed to 99,999,999.99999999 is 亿元级.
      if (CompareAsRead(balance, Variant(kAbsoluteThreshold)) >= 0) {
        narrative += kAbsoluteWarning;
        anomaly = true;
      }
      if (HighAgainstCurrentAssets(balance, balance_cell, current_assets)) {
        narrative += kRelativeWarningHead + FormatOrDash(kRelativeShare, "#,###0.00%") +
                     kRelativeWarningTail;
        anomaly = true;
      }
      if (anomaly) {
        narrative += kAdvice;
        isHaveError = kAnomaly;
      } else {
        narrative = kNoAnomaly;
      }
    }

    if (isAnalyse) {
      CXml& builder = Cxml();
      std::string balance_key = BalanceKey(strSelPeriod);
      WriteSectionTitle(builder, AnalyseID, kTitle);
      WriteSectionIntroduction(builder, AnalyseID, kIntroduction);
      WriteSectionTable(builder, AnalyseID, 1,
                        {balance_key, kPreviousKey, kDifferenceKey, kChangeRateKey, kRelationKey},
                        {comparison_row});
      WriteSectionTable(builder, AnalyseID, 2, {balance_key, kCurrentAssetsKey, kRatioKey},
                        {relative_row});
      WriteSectionNarrative(builder, AnalyseID, narrative);
    }
    return true;
  });
}

bool CReportBusiness::BrowseElseAccountXSL(const std::string& AnalyseID, const std::string& Period,
                                           const std::string& PeriodToC,
                                           const std::string& /*AnalyseStandard*/) {
  return RunMethod(
      {"BrowseElseAccountXSL", AnalyseID, {}, OnFailure::kRaiseButFalseWithoutDocument}, [&] {
        std::string balance_key = BalanceKey(Period);
        std::string balance_caption = Concat({Period, "其他应收款"});
        // Pushed one by one: a braced list of the tables would copy them.
        std::vector<TablePresentation> tables;
        tables.push_back({{balance_key, kPreviousKey, kDifferenceKey, kChangeRateKey, kRelationKey},
                          {balance_caption, Concat({PeriodToC, "其他应收款"}), kDifferenceKey,
                           kChangeRateKey, kRelationKey},
                          "其他应收款表1"});
        tables.push_back({{balance_key, kCurrentAssetsKey, kRatioKey},
                          {balance_caption, kCurrentAssetsKey, kRatioKey},
                          "其他应收款表2"});
        PresentSectionTables(Cxml(), AnalyseID, std::move(tables));
        return false;
      });
}

}  // namespace qvr
