#include "report_entries.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "chart_svg.h"
#include "graph_data.h"

namespace qvr::sample {

namespace {

// The constants at namespace scope are made at compile time: a std::string
// or std::vector there is made before main, where memory that runs out ends
// the program without a word.

// The record class of the company's actual figures in the report form.
constexpr char kActual[] = "B";

// The host's own text at the top of the company report.
std::string CompanyIntroduction(const ReportHeader& h) {
  return "本报告依据" + h.company + h.period + "的财务报表数据，检查报表中的异常情况，并与" +
         h.compare_period + "的数据及行业平均标准值相比较，分析公司的偿债能力、成长性和投资报酬。";
}

// A statement check on the actual figures of the analysis period. Its
// presentation method returns false whatever it did, so only its errors
// (which it lets through) tell a failure.
template <typename Check, typename Present>
SectionRun StatementCheck(Check check, Present present) {
  return [check, present](SectionCall& call) {
    std::string anomaly;
    call.UseData();
    bool analysed = (call.business.*check)(call.id, call.figures, call.header.period,
                                           call.record_class, anomaly, true);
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
    bool analysed =
        call.business.BrowseElseAccount(call.id, call.figures, call.compare_figures,
                                        call.header.period, call.record_class, anomaly, true);
    call.UseStyle();
    call.business.BrowseElseAccountXSL(call.id, call.header.period, call.header.compare_period,
                                       call.record_class);
    return analysed;
  };
}

// A comparison analysis: the actual figures of the analysis period against
// those of the comparison period and against the industry average.
template <typename Analyse, typename Present>
SectionRun Comparison(Analyse analyse, Present present) {
  return [analyse, present](SectionCall& call) {
    const ReportHeader& h = call.header;
    const std::string& actual = call.record_class;
    std::string standard = call.standard;  // the analysis may cut a user-defined code
    call.UseData();
    bool analysed = (call.business.*analyse)(call.id, call.figures, h.period, call.compare_figures,
                                             h.compare_period, actual, actual, standard);
    call.UseStyle();
    bool presented =
        (call.business.*present)(call.id, h.period, h.compare_period, actual, actual, standard);
    return analysed && presented;
  };
}

// A section that compares two periods' figures without a standard: the
// expense analyses and the value creation evaluation.
template <typename Analyse, typename Present>
SectionRun PeriodPair(Analyse analyse, Present present) {
  return [analyse, present](SectionCall& call) {
    const ReportHeader& h = call.header;
    const std::string& actual = call.record_class;
    call.UseData();
    bool analysed = (call.business.*analyse)(call.id, call.figures, h.period, call.compare_figures,
                                             h.compare_period, actual, actual);
    call.UseStyle();
    bool presented = (call.business.*present)(call.id, h.period, h.compare_period, actual, actual);
    return analysed && presented;
  };
}

// The segment codes of the analyses: regional or business segments.
constexpr std::int16_t kRegionalSegments = 0;
constexpr std::int16_t kBusinessSegments = 1;

// A segment section; its presentation names the segments, so it reads the
// analysis period's segments too.
template <typename Analyse, typename Present>
SectionRun Segment(Analyse analyse, Present present, std::int16_t segments) {
  return [analyse, present, segments](SectionCall& call) {
    const ReportHeader& h = call.header;
    const std::string& actual = call.record_class;
    call.UseData();
    bool analysed = (call.business.*analyse)(call.id, call.figures, h.period, call.compare_figures,
                                             h.compare_period, actual, actual, segments);
    call.UseStyle();
    bool presented = (call.business.*present)(call.id, h.period, h.compare_period, actual, actual,
                                              call.figures, segments);
    return analysed && presented;
  };
}

// The performance evaluation of the analysis period, from its precomputed
// scores. Its analysis lets errors through, which the section's failure
// report then shows.
SectionRun PerformanceEvaluation() {
  return [](SectionCall& call) {
    EvaluationInput input = LoadEvaluation(call.db);
    const auto& [a, b, c, d] = input.full_marks;
    std::string grade;  // only a verdict-only call hands back the grade
    call.UseData();
    bool analysed = call.business.EffAssess(call.id, input.total_score, input.parameters,
                                            input.weights, input.values, call.header.period, grade,
                                            true, a, b, c, d, input.industry_code,
                                            input.company_code);
    call.UseStyle();
    return call.business.EffAssessXSL(call.id) && analysed;
  };
}

// The report sections the host lays out itself. Their sections are found by
// tag and id, their rows named by the host.
constexpr char kSectionTag[] = "REPORTCONTENT";
constexpr char kRowTag[] = "SECONDOFREPORT";

// A row table of the report-form and graph writers: entry (0, i) the row
// key, entry (1, i) its caption, rows from 1.
struct RowSpec {
  std::string_view key;
  std::string_view caption;
};
Array<std::string> RowTable(std::span<const RowSpec> rows) {
  Array<std::string> table(0, 1, 1, static_cast<int>(rows.size()));
  for (int i = 1; i <= static_cast<int>(rows.size()); ++i) {
    table(0, i) = rows[i - 1].key;
    table(1, i) = rows[i - 1].caption;
  }
  return table;
}

// The rows of the two periods, the analysis period first, as in the tables.
Array<std::string> PeriodRows(const ReportHeader& h) {
  const RowSpec rows[] = {{kAnalysedKey, h.period}, {kComparedKey, h.compare_period}};
  return RowTable(rows);
}

// Report form: the company's main figures of both periods side by side, the
// change from the comparison period after them.
constexpr RowSpec kFormRows[] = {
    {"Zntsl", "主营业务收入"},
    {"zPFPOA", "主营业务利润"},
    {"zOPPF", "营业利润"},
    {"zINATX", "净利润"},
    {"zNPADNOI", "扣除非经常性损益后的净利润"},
    {"zNCFFOA", "经营活动产生的现金流量净额"},
};
constexpr char kChangeComparison[] = "CHANGCOMP";

// Its column table: column 0 captions the row titles (which show only under
// the caption 项目); each value column has its code, caption pieces, key
// and record class.
Array<std::string> FormColumns(const ReportHeader& h, const std::string& company_code) {
  struct Column {
    std::string period;
    const char* key;
  };
  const Column columns[] = {{h.period, kAnalysedKey}, {h.compare_period, kComparedKey}};
  Array<std::string> table(0, 6, 0, static_cast<int>(std::size(columns)));
  table(1, 0) = "项目";
  for (int k = 1; k <= static_cast<int>(std::size(columns)); ++k) {
    table(1, k) = company_code;
    table(2, k) = columns[k - 1].period;
    table(3, k) = columns[k - 1].key;
    table(4, k) = "决算";
    table(5, k) = kActual;
  }
  return table;
}

SectionRun ReportForm() {
  return [](SectionCall& call) {
    std::vector<std::string> items;
    for (const RowSpec& row : kFormRows) items.emplace_back(row.key);
    Recordset figures = LoadPeriodFigures(call.db, items);
    const Array<std::string> columns = FormColumns(call.header, ReadCompanyCodes(call.db).company);
    const bool written = call.data->TableToXmlForReportForm(
        kSectionTag, call.id, kRowTag, call.id, columns, RowTable(kFormRows), kChangeComparison,
        figures);
    return call.style->AnalysePartForReportFormToXsl(call.id, columns, kChangeComparison) &&
           written;
  };
}

// Chart types as the graph writers know them.
constexpr char kBarChart[] = "B";
constexpr char kPieChart[] = "P";

// Series chart: the return on equity of both periods, the company's actual
// and budget figures against the industry average.
SectionRun ReturnOnEquityChart() {
  return [](SectionCall& call) {
    const std::string metric = "zrose";
    const CompanyCodes codes = ReadCompanyCodes(call.db);
    Recordset figures = LoadPeriodFigures(call.db, {metric});
    // Named series read the metric's field of the record class they name,
    // under the company's code (the industry's for the industry average).
    Array<std::string> series(0, 1, 0, 4);
    series(0, 0) = codes.company;
    series(0, 1) = metric;
    series(1, 1) = "净资产收益率";
    series(0, 2) = "b";
    series(1, 2) = "决算数";
    series(0, 3) = "a";
    series(1, 3) = "预算数";
    series(0, 4) = "g";
    series(1, 4) = kStandardName;
    const Array<std::string> rows = PeriodRows(call.header);
    const bool written = call.data->GraphDataToXml(kSectionTag, call.id, "", "", series, rows,
                                                   kBarChart, figures, "", codes.industry);
    return call.style->AnalysePartGraphToXsl(call.id, "", call.picture) && written;
  };
}

// Pie chart: the operating revenue of the regional segments in both periods,
// the largest listed, the rest as the remainder slice.
constexpr int kListedSegments = 2;

SectionRun RegionalRevenueChart() {
  return [](SectionCall& call) {
    const std::string kind = "地区";
    const std::vector<std::string> names = LoadSegmentNames(call.db, kind);
    Recordset revenues = LoadSegmentRevenues(call.db, kind, names);
    const int listed = std::min(kListedSegments, static_cast<int>(names.size()));
    const int total = static_cast<int>(names.size());
    // Slices 1 to `listed`, their count + 1 in (0, 0); every segment counts
    // in the total, whose keys stand in row 2 with their count + 1 in (2, 0).
    Array<std::string> slices(0, 3, 0, total);
    slices(0, 0) = std::to_string(listed + 1);
    slices(2, 0) = std::to_string(total + 1);
    slices(3, 0) = "地区分部营业收入";
    for (int s = 1; s <= total; ++s) {
      const std::string key = SegmentKey(static_cast<std::size_t>(s));
      if (s <= listed) {
        slices(0, s) = key;
        slices(1, s) = names[s - 1];
      }
      slices(2, s) = key;
    }
    const Array<std::string> rows = PeriodRows(call.header);
    const bool written = call.data->GraphPieDataToXml(kSectionTag, call.id, "", "", slices, rows,
                                                      kPieChart, revenues);
    return call.style->AnalysePartGraphToXsl(call.id, "", call.picture) && written;
  };
}

// The return on equity is a ratio: its chart shows percentages.
std::string DrawRatioChart(const std::string& data_path, const std::string& id) {
  SeriesChart chart = ReadSeriesChart(data_path, id);
  chart.ratios = true;
  return SeriesChartSvg(chart);
}

std::string DrawPieChart(const std::string& data_path, const std::string& id) {
  return PieChartSvg(ReadPieChart(data_path, id));
}

FigureQuery Columns(std::vector<std::string> columns) {
  return [columns = std::move(columns)](SqliteDatabase& db, Period period) {
    return LoadFigures(db, columns, period);
  };
}

FigureQuery ExpenseItems(std::string kind) {
  return [kind = std::move(kind)](SqliteDatabase& db, Period period) {
    return LoadExpenseItems(db, kind, period);
  };
}

FigureQuery Segments(std::string kind) {
  return [kind = std::move(kind)](SqliteDatabase& db, Period period) {
    return LoadSegments(db, kind, period);
  };
}

using B = CReportBusiness;

}  // namespace

const char kStandardName[] = "行业平均标准值";

SectionRun FreeText(std::string (*text)(const ReportHeader&)) {
  return [text](SectionCall& call) {
    call.UseData();
    bool written = call.business.BrowsPs(call.id, text(call.header));
    call.UseStyle();
    return call.business.BrowsPstoXsl(call.id) && written;
  };
}

const std::vector<ReportEntry>& SampleReportEntries() {
  // clang-format off
  static const std::vector<ReportEntry> entries = {
      {"T", "分析说明", "", {
          {"", "BrowsPs", nullptr, FreeText(CompanyIntroduction)}}},
      {"R", "报表分析", "主要财务数据（元）", {
          {"", "TableToXmlForReportForm", nullptr, ReportForm()}}},
      {"G", "图表分析", "净资产收益率对比图", {
          {"", "GraphDataToXml", nullptr, ReturnOnEquityChart(), DrawRatioChart}}},
      {"G", "图表分析", "地区分部营业收入构成图", {
          {"", "GraphPieDataToXml", nullptr, RegionalRevenueChart(), DrawPieChart}}},
      {"A", "财务报表检查", "异常财务情况分析", {
          {"A", "BrowseProfit", Columns({"zPFPOA", "zOPPF", "zINATX"}),
           StatementCheck(&B::BrowseProfit, &B::BrowseProfitXSL)},
          {"B", "BrowseDurProfit", Columns({"zNPADNOI", "zINATX"}),
           StatementCheck(&B::BrowseDurProfit, &B::BrowseDurProfitXSL)},
          {"C", "BrowseCashFlow", Columns({"zNCFFOA", "zOP"}),
           StatementCheck(&B::BrowseCashFlow, &B::BrowseCashFlowXSL)},
          {"D", "BrowseCash", Columns({"zODOC", "zCIFFS"}),
           StatementCheck(&B::BrowseCash, &B::BrowseCashXSL)},
          {"E", "BrowseElseAccount", Columns({"zor", "zTCA"}),
           ElseAccountCheck()},
          {"F", "BrowseErrorItem", Columns({"zNLCAT", "zNLFATD", "zPRYEX", "zDFFA", "zSFPY"}),
           StatementCheck(&B::BrowseErrorItem, &B::BrowseErrorItemXSL)}}},
      {"A", "财务比率分析", "偿债能力分析", {
          {"", "AnalyseDebt", Columns({"zCURRTO", "zQKRTO2", "zCFRTCL", "zTDR", "zTMIEN"}),
           Comparison(&B::AnalyseDebt, &B::AnalyseDebtXSL)}}},
      {"A", "财务比率分析", "成长性分析", {
          {"", "AnalyseGrowth", Columns({"Zntsl", "Zpfpoa", "Zinatx", "zaeps", "zTLASS",
                                         "zsga1", "zsga3", "zgpga1", "zgpga3", "znetinga1",
                                         "znetinga3", "zwaepsga1", "zwaepsga3", "zTAGWA1", "zEGA3"}),
           Comparison(&B::AnalyseGrowth, &B::AnalyseGrowthXSL)}}},
      {"A", "财务比率分析", "投资报酬分析", {
          {"", "AnalyseRose", Columns({"zrose", "znpm", "ztat", "zfnlr"}),
           Comparison(&B::AnalyseRose, &B::AnalyseRoseXSL)}}},
      {"A", "财务比率分析", "资产周转率分析", {
          {"", "AnalyseTat", Columns({"ztat", "zcat", "zFXASTRN", "zOLTATNOV", "zart", "zINVTRN",
                                      "zAPTNOV"}),
           Comparison(&B::AnalyseTat, &B::AnalyseTatXSL)}}},
      {"A", "财务比率分析", "销售净利润率分析", {
          {"", "AnalyseNpm", Columns({"znpm", "zGPM", "zSTNADDR", "zPFOOAR", "zsellexr", "zADEXR",
                                      "zPFLOINVR", "zFNEXR", "zINVINR", "zSUBREVR", "zNNOPAR",
                                      "zNNOPEXR", "zINTXR", "zDADJUSTR", "zMININTTR", "zNPADNOIR"}),
           Comparison(&B::AnalyseNpm, &B::AnalyseNpmXSL)}}},
      {"A", "费用分析", "销售费用分析", {
          {"", "AnalyseSale", ExpenseItems("销售"),
           PeriodPair(&B::AnalyseSale, &B::AnalyseSaleXSL)}}},
      {"A", "费用分析", "管理费用分析", {
          {"", "AnalyseManager", ExpenseItems("管理"),
           PeriodPair(&B::AnalyseManager, &B::AnalyseManagerXSL)}}},
      {"A", "分部报告分析", "业务分部报告的分析", {
          {"O", "AnalyseFb", Segments("业务"),
           Segment(&B::AnalyseFb, &B::AnalyseFbXSL, kBusinessSegments)},
          {"P", "AnalyseFbRatio", Segments("业务"),
           Segment(&B::AnalyseFbRatio, &B::AnalyseFbRatioXSL, kBusinessSegments)}}},
      {"A", "分部报告分析", "地区分部报告的分析", {
          {"Q", "AnalyseFb", Segments("地区"),
           Segment(&B::AnalyseFb, &B::AnalyseFbXSL, kRegionalSegments)},
          {"R", "AnalyseFbRatio", Segments("地区"),
           Segment(&B::AnalyseFbRatio, &B::AnalyseFbRatioXSL, kRegionalSegments)}}},
      {"A", "业绩评价", "效绩评价", {
          {"", "EffAssess", nullptr, PerformanceEvaluation()}}},
      {"A", "业绩评价", "企业创值评价", {
          {"", "EvaAssess", Columns({"zeva", "zShzbcbl"}),
           PeriodPair(&B::EvaAssess, &B::EvaAssessXSL)}}},
  };
  // clang-format on
  return entries;
}

}  // namespace qvr::sample
