// The abnormal accounts check: five accounts that should carry no balance
// under the enterprise accounting system in force since 1 January 2001.

#include <iterator>
#include <utility>

#include "business/core/display_helpers.h"
#include "business/core/displayed_amount.h"
#include "business/core/method_boundary.h"
#include "business/core/statement_check_form.h"
#include "document/number_pattern.h"
#include "platform/text.h"
#include "qvr/report_business.h"

namespace qvr {

namespace {

struct AbnormalAccount {
  const char* field;
  const char* name;
  // The advice paragraph is head & balance & tail; an account without a tail
  // names no amount.
  const char* advice_head;
  const char* advice_tail;
};

// The blanks at the edges of these texts are part of the report: the
// paragraphs after the first start with two blanks, and the first one's
// trailing blank survives only when it stands alone.
constexpr AbnormalAccount kAccounts[] = {
    {"zNLCAT", "待处理流动资产损益(UCA)", "本期末'待处理流动资产损益'科目余额",
     "元，不符合2001年1月1日起执行的《企业会计制度》，应作为当期损益处理。推荐的调整资产负债表和损益表"
     "的方法为：将利润表中的利润总额 (TI) 调整为TI-UCA，净利润(NI)调整为NI-(1-t)UCA，(t为企业所得税税"
     "率)。将资产负债表中的流动资产合计(TCA)调整为TCA-UCA，将资产总额(TA)调整为TA-UCA，应交税金(PT)调"
     "整为PT+ t×UCA，流动负债合计(TCR)调整为TCR+ t×UCA ，负债合计(TR)调整为TR+ t×UCA。未分配利润(RE)调"
     "整为RE-(1-t)UCA。 "},
    {"zNLFATD", "待处理固定资产损益(UFA)", "  本期末'待处理固定资产损益'科目余额",
     "元，不符合2001年1月1日起执行的《企业会计制度》，应作为当期损益处理。推荐的调整资产负债表和损益表"
     "的方法为：将利润表中的利润总额 (TI) 调整为TI-UFA，净利润(NI)调整为NI-(1-t)UFA，(t为企业所得税税"
     "率)。 将资产负债表中的固定资产合计(TFA)调整为TFA-UFA，将资产总额(TA)调整为TA-UFA，应交税金(PT)调"
     "整为PT+ t×UFA，流动负债合计(TCR)调整为TCR+ t×UFA ，负债合计(TR)调整为TR+ t×UFA。未分配利润(RE)调"
     "整为RE-(1-t)UFA。"},
    {"zPRYEX", "开办费", "  本期末'开办费'科目余额为",
     "元，应引起注意。如果企业已经于本期开始生产经营，那么开办费应作为当期费用处理，不应该作为资产项目"
     "。即使企业尚未开始生产或经营，开办费按2001年1月1日起执行的《企业会计制度》应归入长期待摊费用反映"
     "。"},
    {"zDFFA", "递延资产", "  本期末'递延资产'科目余额为",
     "元，应引起注意。按2001年1月1日起执行的《企业会计制度》应归入长期待摊费用反映。"},
    {"zSFPY", "应交特种基金",
     "  利润分配表中出现异常科目'应交特种基金'，请引起注意。如需要，请您自行调整。", nullptr},
};

constexpr char kTitle[] = "◇报表异常科目的检查";
constexpr char kTableTitle[] = "报表异常科目的检查";
constexpr char kNoAnomaly[] = "恭喜！没有发现报表异常科目出现。";
constexpr char kAnomaly[] = "报表存在异常的科目";
constexpr char kNameKey[] = "项目名称";
constexpr char kValueKey[] = "值1";
constexpr char kLineBreak[] = "\r\n";

std::string AdviceParagraph(const AbnormalAccount& account, const Variant& balance) {
  std::string paragraph = account.advice_head;
  if (account.advice_tail != nullptr) {
    // The amount shows as a plain number (12.5, not the cell's 12.50).
    paragraph += FormatByPattern(balance, "") + account.advice_tail;
  }
  return paragraph;
}

}  // namespace

bool CReportBusiness::BrowseErrorItem(const std::string& AnalyseID, Recordset& Rst,
                                      std::string /*strSelPeriod*/,
                                      const std::string& AnalyseStandard, std::string& isHaveError,
                                      bool isAnalyse) {
  return RunMethod({"BrowseErrorItem", AnalyseID, {{"Rst", &Rst}}, OnFailure::kFalse, isAnalyse}, [&] {
    // The host clears its filters before the call, so this counts all rows.
    if (Rst.RecordCount() == 0) ReturnFalseForNoRow(Rst);

    SelectRecordClassWithTrailingBlank(Rst, "RecordClass", AnalyseStandard);
    std::vector<std::vector<std::string>> rows;
    std::string narrative;
    for (std::size_t i = 0; i < std::size(kAccounts); ++i) {
      const AbnormalAccount& account = kAccounts[i];
      Variant balance = FieldOrNull(Rst, account.field);
      std::string cell = FormatOrDash(balance, kAmountPattern);
      // A missing balance counts as no balance, and so does one its cell
      // shows as 0.00; a negative one counts.
      const Variant shown = ShownAmount(cell);
      rows.push_back({account.name, std::move(cell)});
      if (shown.IsNull() || shown == Variant(0)) continue;
      // Each later paragraph goes on a new line after the text so far,
      // trimmed of its blanks (even when there is no text so far).
      narrative = i == 0 ? AdviceParagraph(account, balance)
                         : Trim(narrative) + kLineBreak + AdviceParagraph(account, balance);
    }

    if (Trim(narrative).empty()) {
      narrative = kNoAnomaly;
    } else {
      isHaveError = kAnomaly;
    }

    if (isAnalyse) {
      CXml& builder = Cxml();
      WriteSectionTitle(builder, AnalyseID, kTitle);
      WriteSectionTable(builder, AnalyseID, 1, {kNameKey, kValueKey}, std::move(rows));
      WriteSectionNarrative(builder, AnalyseID, narrative);
    }
    return true;
  });
}

bool CReportBusiness::BrowseErrorItemXSL(const std::string& AnalyseID) {
  return RunMethod(
      {"BrowseErrorItemXSL", AnalyseID, {}, OnFailure::kRaiseButFalseWithoutDocument}, [&] {
        PresentSectionTables(Cxml(), AnalyseID,
                             {{{kNameKey, kValueKey}, {kNameKey, "本期值"}, kTableTitle}});
        return false;
      });
}

}  // namespace qvr
