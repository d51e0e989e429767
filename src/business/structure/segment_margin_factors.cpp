// The segment operating-margin factors: for every segment, how the changes
// of its external gross margin, inter-segment gross margin and period
// expense ratio raised or pulled down its operating margin.

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "business/core/display_helpers.h"
#include "business/core/method_boundary.h"
#include "business/core/statement_check_form.h"
#include "business/structure/segment_concentration.h"
#include "business/structure/segment_rows.h"
#include "business/structure/structure_values.h"
#include "document/number_pattern.h"
#include "platform/number_text.h"
#include "qvr/report_business.h"

namespace qvr {

namespace {

// Ratios are held as shown to four decimals; every later use reads them so.
constexpr char kRatioPattern[] = "#,###0.0000";
constexpr char kCellPattern[] = "#,###0.00%";
constexpr char kPointsPattern[] = "#,###,#0.00";
// A revenue counts as zero when it shows zero to the cent.
constexpr char kRevenuePattern[] = "#,###0.00";

// The four ratios of one segment in one period: a four-decimal text or "-".
struct SegmentRatios {
  Variant ExternalGrossMargin;
  Variant InterSegmentGrossMargin;
  Variant PeriodExpenseRatio;
  Variant OperatingMargin;
  std::string SegmentName;
};

// A figure against a revenue that shows more than zero to the cent: a
// break-even revenue the host summed to a residue gives no ratio, as 0 does.
std::string RatioToRevenue(const Variant& figure, const Variant& revenue) {
  return FormatRatio(figure, revenue, kRatioPattern, BaseCell{kRevenuePattern});
}

SegmentRatios ReadSegmentRatios(const Recordset& row) {
  const Variant revenue = NumberField(row, "zFBYYWSR");
  return {
      RatioToRevenue(FormatDifference(NumberField(row, "ZFBDWYYSR"), NumberField(row, "ZFBDWXSCB"),
                                      kRatioPattern),
                     revenue),
      RatioToRevenue(FormatDifference(NumberField(row, "ZFBJYYSR"), NumberField(row, "ZFBJXSCB"),
                                      kRatioPattern),
                     revenue),
      RatioToRevenue(NumberField(row, "zFBQJFYHJ"), revenue),
      RatioToRevenue(NumberField(row, "zFBYYLRHJ"), revenue),
      "",
  };
}

SegmentRatios MissingSegmentRatios() {
  return {kMissingMark, kMissingMark, kMissingMark, kMissingMark, ""};
}

struct RatioRow {
  const char* title;
  Variant SegmentRatios::*field;
};

constexpr RatioRow kRatioRows[] = {
    {"营业利润率", &SegmentRatios::OperatingMargin},
    {"对外营业毛利对营业收入的比率", &SegmentRatios::ExternalGrossMargin},
    {"分部间营业毛利对营业收入的比率", &SegmentRatios::InterSegmentGrossMargin},
    {"期间费用对营业收入的比率", &SegmentRatios::PeriodExpenseRatio},
};

struct MarginFactor {
  Variant SegmentRatios::*field;
  const char* middle;
  // A rise of the period expense ratio pulls the margin down.
  bool rise_raises_margin;
};

constexpr MarginFactor kFactors[] = {
    {&SegmentRatios::ExternalGrossMargin, "的对外营业毛利对营业收入的比率对营业利润率产生了", true},
    {&SegmentRatios::InterSegmentGrossMargin, "的分部间营业毛利对营业收入的比率对营业利润率产生了",
     true},
    {&SegmentRatios::PeriodExpenseRatio, "的期间费用对营业收入的比率对营业利润率产生了", false},
};

// The sentences of one segment; nothing when no factor is present in both
// periods.
std::string SegmentFactorSentences(const SegmentRatios& current, const SegmentRatios& previous) {
  std::string sentences;
  int factor_count = 0;
  double total_effect = 0;
  for (const MarginFactor& factor : kFactors) {
    const Variant& a = current.*factor.field;
    const Variant& c = previous.*factor.field;
    if (IsMissing(a) || IsMissing(c)) continue;
    ++factor_count;
    double analysis = ParseNumber(a.Text());
    double comparison = ParseNumber(c.Text());
    double change = std::fabs(analysis - comparison);
    bool raising = (analysis > comparison) == factor.rise_raises_margin;
    sentences += current.SegmentName + factor.middle + FormatByPattern(change * 100, kPointsPattern) +
                 (raising ? "个百分点的提升影响。" : "个百分点的下拉影响。");
    total_effect += raising ? change : -change;
  }
  if (factor_count > 0) {
    sentences += "以上" + std::to_string(factor_count) + "个因素对营业利润率变化的合计影响为" +
                 FormatByPattern(total_effect * 100, kPointsPattern) + "个百分点。";
  }
  return sentences;
}

}  // namespace

bool CReportBusiness::AnalyseFbRatio(const std::string& AnalyseID, Recordset& Rst,
                                     const std::string& Period, Recordset& RstToc,
                                     const std::string& PeriodToC,
                                     const std::string& AnalyseStandard,
                                     const std::string& CompareStandard, std::int16_t ywOrdq) {
  return RunMethod({"AnalyseFbRatio", AnalyseID, {{"Rst", &Rst}, {"RstToc", &RstToc}}}, [&] {
    const SegmentGroupKeys group_keys(SegmentKindWord(ywOrdq), Period, PeriodToC);
    std::vector<SegmentRatios> analysis, comparison;
    if (!ReadSegmentPairs(Rst, RstToc, AnalyseStandard, CompareStandard, ReadSegmentRatios,
                          MissingSegmentRatios, analysis, comparison)) {
      ReturnFalseForNoRow(Rst);
    }

    std::vector<std::string> keys = {"指标名称"};
    std::vector<std::vector<std::string>> rows;
    for (const RatioRow& row : kRatioRows) rows.push_back({row.title});
    std::string narrative;
    for (std::size_t i = 0; i < analysis.size(); ++i) {
      int position = static_cast<int>(i) + 1;
      group_keys.Append(keys, position, "差值");
      for (std::size_t r = 0; r < rows.size(); ++r) {
        const Variant& a = analysis[i].*kRatioRows[r].field;
        const Variant& c = comparison[i].*kRatioRows[r].field;
        rows[r].push_back(FormatOrDash(a, kCellPattern));
        rows[r].push_back(FormatOrDash(c, kCellPattern));
        rows[r].push_back(FormatDifference(a, c, kCellPattern));
      }
      narrative += SegmentFactorSentences(analysis[i], comparison[i]);
    }
    narrative += std::string("\r\n") + kTransferPriceNote;

    CXml& builder = Cxml();
    WriteSectionTitle(builder, AnalyseID, "");
    WriteSectionIntroduction(builder, AnalyseID, "");
    WriteSectionTable(builder, AnalyseID, 1, std::move(keys), std::move(rows));
    WriteSectionNarrative(builder, AnalyseID, narrative);
    return true;
  });
}

}  // namespace qvr
