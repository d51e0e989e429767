#include "business/structure/segment_concentration.h"

#include <cstddef>
#include <numeric>

#include "business/core/display_helpers.h"
#include "business/structure/structure_values.h"
#include "document/number_pattern.h"
#include "platform/exact_decimal.h"
#include "platform/text.h"

namespace qvr {

namespace {

constexpr char kAmountPattern[] = "#,###0.00";
constexpr char kSharePattern[] = "#,###0.00%";
constexpr char kListSeparator[] = "、";
constexpr char kLineBreak[] = "\r\n";
constexpr char kMissingData[] = "分析所需数据不全，无法进行分部报告的业务分部分析";
// The leading segments are the fewest that together reach this share.
constexpr double kLeadingShare = 0.8;

// The wording of one paragraph; revenue and operating profit differ only
// in these texts and in the figure they rank by.
struct ParagraphWording {
  int figure;  // ranked by
  const char* opening;           // before the analysis period
  const char* total_head;        // before the analysis-period total
  const char* leading;           // after the leading names
  const char* last_amount_tail;  // after the last leading amount
  const char* shares_tail;       // after the leading shares
  const char* compare_opening;   // after the line break, before the comparison period
  const char* compare_total_head;
  const char* compare_sum_head;     // before the leading segments' share of the comparison total
  const char* compare_shares_head;  // before their single shares
};

constexpr ParagraphWording kRevenue = {
    .figure = kRevenueFigure,
    .opening = "公司",
    .total_head = "的营业收入总额为",
    .leading = "的营业收入对公司贡献最大，占80%以上，金额分别是",
    .last_amount_tail = "元,分别占公司总营业收入的",
    .shares_tail = "。",
    .compare_opening = "              而公司",
    .compare_total_head = "的总营业收入额为",
    .compare_sum_head = "占营业收入的",
    .compare_shares_head = "分别占公司营业收入总额的",
};

constexpr ParagraphWording kOperatingProfit = {
    .figure = kOperatingProfitFigure,
    .opening = "\n\r公司",
    .total_head = "的营业利润总额为",
    .leading = "的营业利润对公司贡献最大，占80%以上，金额分别是",
    .last_amount_tail = "元，分别占公司总营业利润的",
    .shares_tail = "",
    .compare_opening = "  公司",
    .compare_total_head = "的营业利润总额为",
    .compare_sum_head = "占营业利润的",
    .compare_shares_head = "分别占公司营业利润总额的",
};

// A share of a period total as its cell shows the total: "-" for a total
// that shows 0.00.
std::string ShareOfTotal(const Variant& value, double total) {
  return FormatRatio(value, Variant(total), kSharePattern, BaseCell{kAmountPattern});
}

// The number of leading segments, or 0 when no position reaches the share
// (always so for a zero total). Shares are decided exactly on the figures as
// read, so a cumulative share of exactly 80% leads.
std::size_t LeadingCount(const std::vector<SegmentFigures>& segments,
                         const std::vector<std::size_t>& ranking, int figure) {
  ExactDecimal total;
  for (const SegmentFigures& segment : segments) {
    const Variant& value = segment.figures[figure];
    if (!IsMissing(value)) total = total + ExactDecimal::Of(value);
  }
  if (total.Sign() == 0) return 0;
  const ExactDecimal leading_share = ExactDecimal::Of(kLeadingShare);
  ExactDecimal cumulative;
  for (std::size_t w = 0; w < ranking.size(); ++w) {
    const Variant& value = segments[ranking[w]].figures[figure];
    if (!IsMissing(value)) cumulative = cumulative + ExactDecimal::Of(value);
    if (CompareQuotient(cumulative, total, leading_share) >= 0) return w + 1;
  }
  return 0;
}

// Appends one paragraph on the segments ranked by its figure (`ranking`);
// false when the figure is missing in every segment and nothing was said.
bool AppendParagraph(const ParagraphWording& wording, const SegmentPeriods& segments,
                     const std::vector<std::size_t>& ranking, const std::string& period,
                     const std::string& compare_period, std::string& narrative) {
  int figure = wording.figure;
  if (IsMissing(segments.analysis[ranking.front()].figures[figure])) return false;
  double total = segments.totals[figure];
  double compare_total = segments.compare_totals[figure];
  AppendAll(narrative, {wording.opening, period, wording.total_head,
                        FormatByPattern(total, kAmountPattern), "元，其中"});
  // A total that shows 0.00 is zero: no share of it leads.
  if (ShowsAsZero(total, kAmountPattern)) return true;
  std::size_t count = LeadingCount(segments.analysis, ranking, figure);
  if (count == 0) return true;

  std::vector<std::string> names, amounts, shares;
  std::vector<std::string> compare_amounts, compare_shares;
  double compare_sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const SegmentFigures& leading = segments.analysis[ranking[i]];
    names.push_back(leading.SegmentName);
    amounts.push_back(FormatOrDash(leading.figures[figure], kAmountPattern));
    shares.push_back(ShareOfTotal(leading.figures[figure], total));
    // Its own comparison segment; a leader without one is named all the
    // same, with no amount.
    const Variant& value = segments.comparison[ranking[i]].figures[figure];
    if (IsMissing(value)) continue;
    compare_sum += NumericValue(value).ToDouble();
    compare_amounts.push_back(FormatByPattern(value, kAmountPattern) + "元");
    compare_shares.push_back(ShareOfTotal(value, compare_total));
  }
  const std::string name_list = Join(names, kListSeparator);
  AppendAll(narrative, {name_list, wording.leading, Join(amounts, "元、"), wording.last_amount_tail,
                        Join(shares, kListSeparator), wording.shares_tail});
  AppendAll(narrative,
            {kLineBreak, wording.compare_opening, compare_period, wording.compare_total_head,
             FormatByPattern(compare_total, kAmountPattern), "元，其中", name_list,
             wording.compare_sum_head, ShareOfTotal(compare_sum, compare_total), "，金额分别是",
             Join(compare_amounts, kListSeparator), wording.compare_shares_head,
             Join(compare_shares, kListSeparator)});
  return true;
}

}  // namespace

std::string SegmentConcentrationNarrative(const SegmentPeriods& segments, const std::string& period,
                                          const std::string& compare_period) {
  std::string narrative;
  std::vector<std::size_t> host_order(segments.analysis.size());
  std::iota(host_order.begin(), host_order.end(), 0);
  const std::vector<std::size_t> by_revenue =
      RankSegments(segments.analysis, host_order, kRevenue.figure);
  if (!AppendParagraph(kRevenue, segments, by_revenue, period, compare_period, narrative)) {
    return kMissingData;
  }
  // The profit ranking starts from the order the revenue ranking left.
  const std::vector<std::size_t> by_profit =
      RankSegments(segments.analysis, by_revenue, kOperatingProfit.figure);
  if (!AppendParagraph(kOperatingProfit, segments, by_profit, period, compare_period, narrative)) {
    return narrative;
  }
  AppendAll(narrative, {kLineBreak, kTransferPriceNote});
  return narrative;
}

}  // namespace qvr
