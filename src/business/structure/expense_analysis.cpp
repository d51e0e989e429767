// The selling and the administrative expense analyses: one algorithm, each
// with its own wording.

#include <string>
#include <utility>
#include <vector>

#include "business/core/method_boundary.h"
#include "business/core/period_texts.h"
#include "business/core/sentence_helpers.h"
#include "business/core/statement_check_form.h"
#include "business/structure/expense_items.h"
#include "business/structure/expense_narrative.h"
#include "platform/text.h"
#include "qvr/report_business.h"

namespace qvr {

namespace {

// The selling-expense wording. Its two rate keys also name the seventh and eighth table columns,
// so analysis and presentation agree only through ExpenseTableKeys.
constexpr ExpenseWording kSellingExpenses = {
    .analysis_rate_key = "分析期销售费用率",
    .compare_rate_key = "比较期销售费用率",
    .total_opening = "销售费用(",
    .rate_change_few = "各项销售费用对主营业务收入的比率中变化最快的",
    .rate_change_top = "各项销售费用对主营业务收入的比率变化最快的前",
    .introduction = "分析销售费用的主要构成情况和变动情况",
    .table_title = "销售费用明细表",
    .rate_caption = "销售费用率",
};

// The administrative counterpart: only the wording differs, and the algorithm is shared.
constexpr ExpenseWording kAdministrativeExpenses = {
    .analysis_rate_key = "分析期管理费用率",
    .compare_rate_key = "比较期管理费用率",
    .total_opening = "管理费用(",
    .rate_change_few = "各项管理费用对主营业务收入的比率中变化最快的",
    .rate_change_top = "各项管理费用对主营业务收入的比率变化最快的前",
    .introduction = "分析管理费用的主要构成情况和变动情况",
    .table_title = "管理费用明细表",
    .rate_caption = "管理费用率",
};

// The caption of both share columns in the presented table.
constexpr char kShareCaption[] = "比率";

// The columns of the expense detail table; analysis and presentation share
// them.
std::vector<std::string> ExpenseTableKeys(const ExpenseWording& wording) {
  // Nine keys, in the order ExpenseTableRows fills each row. PresentExpenses gives one caption per
  // key in the same order, so changing one side alone misaligns the cells.
  return {"指标名称", "分析期值", "分析比率", "比较期值",     "比较比率",
          "增减1",    wording.analysis_rate_key, wording.compare_rate_key, "增减2"};
}

// Everything is read and composed before the first write, so a failure
// leaves the section as it was.
void AnalyseExpenses(const ExpenseWording& wording, CXml& builder, Recordset& self_stand,
                     const std::string& section_id, Recordset& rst, const std::string& period,
                     Recordset& rst_toc, const std::string& compare_period,
                     const std::string& record_class, const std::string& compare_class) {
  ExpenseReading reading;
  // ReadExpenseItems gives false when Rst has no row once its rows of record_class are selected;
  // that case goes to ReturnFalseForNoRow.
  if (!ReadExpenseItems(rst, rst_toc, record_class, compare_class, reading)) {
    ReturnFalseForNoRow(rst);
  }
  // Placed after the reading, which the callback inspects through ExpensePeriodsPrinted, but still
  // before any write, so a refusal leaves the section untouched.
  RefuseBlankPrintedPeriods(period, compare_period,
                            [&] { return ExpensePeriodsPrinted(reading); });
  // The two labels start empty and stay empty when there is no comparison total.
  ExpensePeriods periods{period, compare_period, "", ""};
  // A comparison total of 0.004 shows as 0.00 to the cent, so it counts as none and
  // GetStandardLabel is not called.
  if (HasComparisonTotal(reading)) {
    // Only the total sentence names the standards, and it is left out
    // without a comparison total.
    periods.label = GetStandardLabel(record_class, "AnalyseStandard", self_stand);
    periods.compare_label = GetStandardLabel(compare_class, "CompareStandard", self_stand);
  }
  std::string narrative = ExpenseNarrative(reading, wording, periods);

  // Writes the title, the introduction, the table with all its rows built in memory, then the
  // narrative; an expense table is written whole, not a block at a time.
  WriteSectionTitle(builder, section_id, "");
  WriteSectionIntroduction(builder, section_id, wording.introduction);
  WriteSectionTable(builder, section_id, 1, ExpenseTableKeys(wording), ExpenseTableRows(reading));
  WriteSectionNarrative(builder, section_id, narrative);
}

// Presentation reads no recordset. It only builds the column captions, and each key of
// ExpenseTableKeys gets the caption at the same position.
void PresentExpenses(const ExpenseWording& wording, CXml& builder, Recordset& self_stand,
                     const std::string& section_id, const std::string& period,
                     const std::string& compare_period, const std::string& record_class,
                     const std::string& compare_class) {
  // The labels are looked up unconditionally here, unlike in the analysis, which skips them
  // without a comparison total.
  std::string label = GetStandardLabel(record_class, "AnalyseStandard", self_stand);
  std::string compare_label = GetStandardLabel(compare_class, "CompareStandard", self_stand);
  // Period captions read period(label): a period P with label L gives P(L). The rate captions
  // append rate_caption to each period.
  TablePresentation table{ExpenseTableKeys(wording),
                          {"费用名称", Concat({period, "(", label, ")"}), kShareCaption,
                           Concat({compare_period, "(", compare_label, ")"}), kShareCaption,
                           "变化百分比", Concat({period, wording.rate_caption}),
                           Concat({compare_period, wording.rate_caption}), "增加/减少百分点"},
                          wording.table_title};
  PresentSectionTable(builder, section_id, std::move(table));
}

}  // namespace

// Each public method wraps its work in RunMethod with its name, the analysis ID and the recordsets
// it reads; the lambda returns true when the work completes.
bool CReportBusiness::AnalyseSale(const std::string& AnalyseID, Recordset& Rst,
                                  const std::string& Period, Recordset& RstToc,
                                  const std::string& PeriodToC, const std::string& AnalyseStandard,
                                  const std::string& CompareStandard) {
  return RunMethod({"AnalyseSale", AnalyseID, {{"Rst", &Rst}, {"RstToc", &RstToc}}}, [&] {
    AnalyseExpenses(kSellingExpenses, Cxml(), SelfStand(), AnalyseID, Rst, Period, RstToc,
                    PeriodToC, AnalyseStandard, CompareStandard);
    return true;
  });
}

// Identical to AnalyseSale except for the administrative wording and the method name.
bool CReportBusiness::AnalyseManager(const std::string& AnalyseID, Recordset& Rst,
                                     const std::string& Period, Recordset& RstToc,
                                     const std::string& PeriodToC,
                                     const std::string& AnalyseStandard,
                                     const std::string& CompareStandard) {
  return RunMethod({"AnalyseManager", AnalyseID, {{"Rst", &Rst}, {"RstToc", &RstToc}}}, [&] {
    AnalyseExpenses(kAdministrativeExpenses, Cxml(), SelfStand(), AnalyseID, Rst, Period, RstToc,
                    PeriodToC, AnalyseStandard, CompareStandard);
    return true;
  });
}

// The presentation variants read no recordsets, so RunMethod is given none.
bool CReportBusiness::AnalyseSaleXSL(const std::string& AnalyseID, const std::string& Period,
                                     const std::string& PeriodToC,
                                     const std::string& AnalyseStandard,
                                     const std::string& CompareStandard) {
  return RunMethod({"AnalyseSaleXSL", AnalyseID}, [&] {
    PresentExpenses(kSellingExpenses, Cxml(), SelfStand(), AnalyseID, Period, PeriodToC,
                    AnalyseStandard, CompareStandard);
    return true;
  });
}

// The same presentation as AnalyseSaleXSL, with the administrative wording.
bool CReportBusiness::AnalyseManagerXSL(const std::string& AnalyseID, const std::string& Period,
                                        const std::string& PeriodToC,
                                        const std::string& AnalyseStandard,
                                        const std::string& CompareStandard) {
  return RunMethod({"AnalyseManagerXSL", AnalyseID}, [&] {
    PresentExpenses(kAdministrativeExpenses, Cxml(), SelfStand(), AnalyseID, Period, PeriodToC,
                    AnalyseStandard, CompareStandard);
    return true;
  });
}

}  // namespace qvr
