// What the comparison analyses take of a base: a comparison or standard value
// whose own table cell shows zero is zero (no change rate, multiple, ratio
// against one or rate phrase), and every rate and difference is computed on
// the values as read, so a table and its sentence show the same digits.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "business/comparison/comparison_rows.h"
#include "qvr/recordset.h"
#include "qvr/report_business.h"
#include "support/recordset_builder.h"
#include "support/report_session.h"

namespace qvr {
namespace {

using test_support::Cells;
using test_support::kNull;
using test_support::RecordsetBuilder;
using test_support::ReportSession;
using test_support::Row;
using test_support::RowElement;
using test_support::SectionElement;
using test_support::TextElement;

using AnalysisMethod = bool (CReportBusiness::*)(const std::string&, Recordset&, const std::string&,
                                                 Recordset&, const std::string&, const std::string&,
                                                 const std::string&, std::string&);

struct Analysis {
  const char* name;
  AnalysisMethod method;
  std::vector<std::string> fields;  // RecordClass first
};

const Analysis kGrowth = {
    "AnalyseGrowth",
    &CReportBusiness::AnalyseGrowth,
    {"RecordClass", "Zntsl", "Zpfpoa", "Zinatx", "zaeps", "zTLASS", "zsga1", "zsga3", "zgpga1",
     "zgpga3", "znetinga1", "znetinga3", "zwaepsga1", "zwaepsga3", "zTAGWA1", "zEGA3"}};
const Analysis kDebt = {"AnalyseDebt",
                        &CReportBusiness::AnalyseDebt,
                        {"RecordClass", "zCURRTO", "zQKRTO2", "zCFRTCL", "zTDR", "zTMIEN"}};
const Analysis kRose = {"AnalyseRose",
                        &CReportBusiness::AnalyseRose,
                        {"RecordClass", "zrose", "znpm", "ztat", "zfnlr"}};
const Analysis kTat = {
    "AnalyseTat",
    &CReportBusiness::AnalyseTat,
    {"RecordClass", "zTAT", "zcat", "zFXASTRN", "zOLTATNOV", "zart", "zINVTRN", "zAPTNOV"}};
const Analysis kNpm = {"AnalyseNpm",
                       &CReportBusiness::AnalyseNpm,
                       {"RecordClass", "znpm", "zGPM", "zSTNADDR", "zPFOOAR", "zsellexr", "zADEXR",
                        "zPFLOINVR", "zFNEXR", "zINVINR", "zSUBREVR", "zNNOPAR", "zNNOPEXR",
                        "zINTXR", "zDADJUSTR", "zMININTTR", "zNPADNOIR"}};

// Figures of one record class: `values` by field, Null for a field not named.
std::vector<Variant> Figures(const Analysis& analysis, const char* record_class,
                             const std::vector<std::pair<std::string, Variant>>& values) {
  std::vector<Variant> row = {Variant(record_class)};
  for (std::size_t i = 1; i < analysis.fields.size(); ++i) {
    Variant value = kNull;
    for (const auto& [field, given] : values) {
      if (field == analysis.fields[i]) value = given;
    }
    row.push_back(value);
  }
  return row;
}

// The saved section of one call: analysis figures ("B") and standard
// figures ("G") in Rst, comparison figures ("B") in RstToc.
std::vector<SectionElement> RunAnalysis(const Analysis& analysis,
                                        const std::vector<Variant>& analysis_row,
                                        const std::vector<Variant>& comparison_row,
                                        const std::vector<Variant>& standard_row) {
  Recordset rst = RecordsetBuilder(analysis.fields).Row(analysis_row).Row(standard_row).Build();
  Recordset rst_toc = RecordsetBuilder(analysis.fields).Row(comparison_row).Build();
  ReportSession session({{"R", "比较分析", "比较分析"}});
  std::string standard = "G";
  EXPECT_TRUE((session.business().*analysis.method)("R1", rst, "2003年", rst_toc, "2002年", "B",
                                                    "B", standard));
  session.Save();
  return session.SavedSection("R1");
}

// Every field 0.5 in the analysis period, `base` in the comparison period
// and in the standard.
std::vector<SectionElement> SectionAgainstBase(const Analysis& analysis, const Variant& base) {
  std::vector<std::pair<std::string, Variant>> analysis_values;
  std::vector<std::pair<std::string, Variant>> base_values;
  for (std::size_t i = 1; i < analysis.fields.size(); ++i) {
    analysis_values.emplace_back(analysis.fields[i], 0.5);
    base_values.emplace_back(analysis.fields[i], base);
  }
  return RunAnalysis(analysis, Figures(analysis, "B", analysis_values),
                     Figures(analysis, "B", base_values), Figures(analysis, "G", base_values));
}

// A base whose cell shows zero in its row's pattern (amounts and times to
// the cent, earnings per share and turnovers to four decimals, ratios to
// 0.01%) gives each analysis the very section a base of 0 gives: every
// table row of both tables, every period sentence, and the sections built
// on the shown cells (DuPont, turnover and margin factors).
TEST(ComparisonBasesTest, ABaseShowingZeroGivesTheSectionOfAZeroBase) {
  const double kBases[] = {
      0.1 + 0.2 - 0.3,      // 5.6e-17, a host's sum that breaks even
      100.1 - 100.0 - 0.1,  // -5.7e-15
      0.00002,              // no residue, still under every pattern's last digit
      -0.00002,
  };
  for (const Analysis* analysis : {&kGrowth, &kDebt, &kRose, &kTat, &kNpm}) {
    SCOPED_TRACE(analysis->name);
    const std::vector<SectionElement> against_zero = SectionAgainstBase(*analysis, Variant(0));
    for (double base : kBases) {
      SCOPED_TRACE(base);
      EXPECT_EQ(SectionAgainstBase(*analysis, Variant(base)), against_zero);
    }
  }
}

const std::vector<std::string> kGrowthAmounts = {"销售收入", "毛利润", "净利润", "加权平均每股收益",
                                                 "资产总计"};
const std::vector<std::string> kGrowthRates = {
    "销售收入最近1个时期的增长率",         "销售收入最近3个时期的增长率",
    "毛利润最近1个时期的增长率",           "毛利润最近3个时期的增长率",
    "净利润最近1个时期的增长率",           "净利润最近3个时期的增长率",
    "加权平均每股收益最近1个时期的增长率", "加权平均每股收益最近3个时期的增长率",
    "最近一个期间的总资产增长率",          "最近三个期间的资本增长率"};

Cells EmptyRow(const std::string& title) { return Row({title, "-", "-", "-", "-", "-", "-", "-"}); }

// The growth section when one amount alone is given in both periods.
std::vector<SectionElement> GrowthSection(const Cells& amount_row, const std::string& sentence) {
  std::vector<SectionElement> section = {
      TextElement("REPORTCONTENTTITLE", ""),
      TextElement("ONEOFREPORT",
                  "从销售收入、毛利润、净利润和加权平均每股收益、总资产增长率、资本增长率六个方面"
                  "分析公司的成长性。")};
  std::string missing;
  for (const std::string& title : kGrowthAmounts) {
    if (title == amount_row[0].second) {
      section.push_back(RowElement("R11", amount_row));
      continue;
    }
    section.push_back(RowElement("R11", EmptyRow(title)));
    missing += (missing.empty() ? "" : "、") + title;
  }
  for (const std::string& title : kGrowthRates) {
    section.push_back(RowElement("R12", EmptyRow(title)));
  }
  section.push_back(
      TextElement("THIRDOFREPORT", sentence + "指标" + missing + "为空,没有参与成长性分析。"));
  return section;
}

TEST(ComparisonBasesTest, GrowthAmountsAgainstTheirCells) {
  struct Case {
    const char* name;
    const char* field;
    double analysis, comparison;
    std::vector<std::string> row;
    std::string sentence;
  };
  const std::string kNetProfit = "2003年的净利润与2002年相比";
  const std::string kEps = "2003年的加权平均每股收益与2002年相比";
  const Case cases[] = {
      {"net profit broken even as a negative residue",
       "Zinatx",
       50,
       100.1 - 100.0 - 0.1,
       {"净利润", "50.00", "0.00", "50.00", "-", "-", "大于", "-"},
       kNetProfit + "增加了50.00元。"},
      {"a positive residue",
       "Zinatx",
       50,
       0.1 + 0.2 - 0.3,
       {"净利润", "50.00", "0.00", "50.00", "-", "-", "大于", "-"},
       kNetProfit + "增加了50.00元。"},
      {"under a cent",
       "Zinatx",
       50,
       0.004,
       {"净利润", "50.00", "0.00", "50.00", "-", "-", "大于", "-"},
       kNetProfit + "增加了50.00元。"},
      {"a negative base under a cent",
       "Zinatx",
       50,
       -0.004,
       {"净利润", "50.00", "0.00", "50.00", "-", "-", "大于", "-"},
       kNetProfit + "增加了50.00元。"},
      // Just outside: a base that shows 0.01 keeps every figure.
      {"a base showing 0.01",
       "Zinatx",
       50,
       0.005,
       {"净利润", "50.00", "0.01", "50.00", "999,900.00%", "10,000.00", "大于", ">1"},
       kNetProfit + "增加了50.00元，变化幅度达999,900.00%。"},
      // The mirror: a residue in the analysis period is no base.
      {"the analysis value a residue",
       "Zinatx",
       100.1 - 100.0 - 0.1,
       50,
       {"净利润", "0.00", "50.00", "-50.00", "-100.00%", "0.00", "小于", "-"},
       kNetProfit + "减少了50.00元，变化幅度达100.00%。"},
      // Earnings per share show four decimals in the table: the base is
      // read there, not in the two decimals of the sentence.
      {"earnings per share under 0.00005",
       "zaeps",
       0.5,
       0.00004,
       {"加权平均每股收益", "0.5000", "0.0000", "0.5000", "-", "-", "大于", "-"},
       kEps + "增加了0.50元。"},
      {"earnings per share showing 0.0040",
       "zaeps",
       0.5,
       0.004,
       {"加权平均每股收益", "0.5000", "0.0040", "0.4960", "12,400.00%", "125.00", "大于", ">1"},
       kEps + "增加了0.50元，变化幅度达12,400.00%。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(
        RunAnalysis(kGrowth, Figures(kGrowth, "B", {{c.field, c.analysis}}),
                    Figures(kGrowth, "B", {{c.field, c.comparison}}), Figures(kGrowth, "G", {})),
        GrowthSection(Row(c.row), c.sentence));
  }
}

const std::vector<std::pair<std::string, std::string>> kDebtMetrics = {
    {"zCURRTO", "流动比率"},
    {"zQKRTO2", "速动比率"},
    {"zCFRTCL", "现金流动负债比率"},
    {"zTDR", "资产负债比率"},
    {"zTMIEN", "已获利息倍数"}};

// The solvency section when one metric alone is given, with the same value
// in the comparison period and in the standard.
std::vector<SectionElement> DebtSection(const Cells& row, const std::string& sentences) {
  std::vector<SectionElement> section = {
      TextElement("REPORTCONTENTTITLE", ""),
      TextElement(
          "ONEOFREPORT",
          "从流动比率、速动比率、现金流动负债比率、已获利息倍数和资产负债率分析公司的偿债能力。")};
  std::string missing;
  for (const char* table : {"R11", "R12"}) {
    for (const auto& [field, title] : kDebtMetrics) {
      if (title == row[0].second) {
        section.push_back(RowElement(table, row));
        continue;
      }
      section.push_back(RowElement(table, EmptyRow(title)));
      if (table == std::string("R11")) missing += (missing.empty() ? "" : "、") + title;
    }
  }
  section.push_back(
      TextElement("THIRDOFREPORT", sentences + "指标" + missing + "为空,没有参与偿债能力分析。"));
  return section;
}

TEST(ComparisonBasesTest, SolvencyRatiosAndTimesAgainstTheirCells) {
  struct Case {
    const char* name;
    const char* field;
    double analysis, base;
    std::vector<std::string> row;
    std::string sentences;
  };
  const Case cases[] = {
      {"a ratio summed to a residue",
       "zCFRTCL",
       0.2,
       0.1 + 0.2 - 0.3,
       {"现金流动负债比率", "20.00%", "0.00%", "20.00%", "-", "-", "大于", "-"},
       "2003年的现金流动负债比率与2002年相比增加了20.00个百分点。"
       "同时，现金流动负债比率高于同行业0.00%的平均水平。"},
      {"a ratio under 0.005%",
       "zCFRTCL",
       0.2,
       0.00004,
       {"现金流动负债比率", "20.00%", "0.00%", "20.00%", "-", "-", "大于", "-"},
       "2003年的现金流动负债比率与2002年相比增加了20.00个百分点。"
       "同时，现金流动负债比率高于同行业0.00%的平均水平。"},
      {"a ratio showing 0.01%",
       "zCFRTCL",
       0.2,
       0.00005,
       {"现金流动负债比率", "20.00%", "0.01%", "20.00%", "399,900.00%", "4,000.", "大于", ">1"},
       "2003年的现金流动负债比率与2002年相比增加了20.00个百分点，变化幅度达399,900.00%。"
       "同时，现金流动负债比率高于同行业0.01%的平均水平。"},
      {"times under a cent",
       "zTMIEN",
       3.2,
       0.004,
       {"已获利息倍数", "3.20", "0.00", "3.20", "-", "-", "大于", "-"},
       "2003年的已获利息倍数与2002年相比增加了3.20倍。"
       "同时，已获利息倍数高于同行业0.00倍的平均水平。"},
      // An exact half of the last shown digit: 9.375% in the table and in
      // the sentence alike.
      {"a rise of exactly 9.375%",
       "zCURRTO",
       0.0875,
       0.08,
       {"流动比率", "8.75%", "8.00%", "0.75%", "9.38%", "1.09", "大于", ">1"},
       "2003年的流动比率与2002年相比增加了0.75个百分点，变化幅度达9.38%。"
       "同时，流动比率高于同行业8.00%的平均水平。"},
      {"a fall of exactly 9.375%",
       "zCURRTO",
       0.0725,
       0.08,
       {"流动比率", "7.25%", "8.00%", "-0.75%", "-9.38%", "0.91", "小于", "<1"},
       "2003年的流动比率与2002年相比减少了0.75个百分点，变化幅度达9.38%。"
       "同时，流动比率低于同行业8.00%的平均水平。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunAnalysis(kDebt, Figures(kDebt, "B", {{c.field, c.analysis}}),
                          Figures(kDebt, "B", {{c.field, c.base}}),
                          Figures(kDebt, "G", {{c.field, c.base}})),
              DebtSection(Row(c.row), c.sentences));
  }
}

TEST(ComparisonBasesTest, ReturnOnEquityRateOnAnExactHalf) {
  std::vector<SectionElement> expected = {
      TextElement("REPORTCONTENTTITLE", ""),
      TextElement("ONEOFREPORT",
                  "从股东权益报酬率及影响其值的三要素销售净利润率、总资产周转率、权益乘数等方面分析"
                  "公司的投资报酬状况"),
      RowElement("R11",
                 Row({"股东权益报酬率", "8.75%", "8.00%", "0.75%", "9.38%", "1.09", "大于", ">1"})),
      RowElement("R11", EmptyRow("销售净利润率")),
      RowElement("R11", EmptyRow("总资产周转率")),
      RowElement("R11", EmptyRow("权益乘数")),
      RowElement("R12", Row({"股东权益报酬率", "8.75%", "-", "-", "-", "-", "-", "-"})),
      RowElement("R12", EmptyRow("销售净利润率")),
      RowElement("R12", EmptyRow("总资产周转率")),
      RowElement("R12", EmptyRow("权益乘数")),
      TextElement("THIRDOFREPORT",
                  "2003年的股东权益报酬率与2002年相比增加了0.75个百分点，变化幅度达9.38%。"
                  "指标销售净利润率、总资产周转率、权益乘数为空,没有参与成长性分析。\r\n"
                  "无法进行投资报酬率和相关指标的的互动分析，请确保报表的完整。")};
  EXPECT_EQ(RunAnalysis(kRose, Figures(kRose, "B", {{"zrose", 0.0875}}),
                        Figures(kRose, "B", {{"zrose", 0.08}}), Figures(kRose, "G", {})),
            expected);
}

}  // namespace
}  // namespace qvr
