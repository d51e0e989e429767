#include "business/comparison/dupont_decomposition.h"

#include <array>
#include <cmath>

#include "business/comparison/metric_narrative.h"
#include "business/core/display_helpers.h"
#include "business/core/sentence_helpers.h"
#include "document/number_pattern.h"
#include "platform/number_text.h"
#include "platform/text.h"

namespace qvr {

namespace {

constexpr char kMissingReturn[] =
    "由于股东权益报酬率为空，所以无法进行投资报酬率的深入分析，请确保报表的完整。";
constexpr char kNegativeReturn[] = "股东权益报酬率小于国债利率，该公司的股东权益报酬率为差。";
// The doubled "的的" is the system's own text.
constexpr char kMissingFactor[] =
    "无法进行投资报酬率和相关指标的的互动分析，请确保报表的完整。";
// A factor's sentence says "对于", the summary "对".
constexpr char kFactorWithoutInfluence[] = "对于股东权益报酬率的变化无影响。";
constexpr char kNoInfluence[] = "对股东权益报酬率的变化无影响。";

struct Factor {
  const DupontMetricCells* cells;
  double contribution;
  // The contribution rounded to four decimals: every test on a contribution
  // uses it, so one that shows as 0.0000 counts as none, whatever its sign.
  double rounded;
};

double RoundedToFourDecimals(double value) {
  return ParseNumber(FormatByPattern(value, "#0.0000"));
}

// The period texts as the sentences use them.
struct PeriodWording {
  PeriodWording(const std::string& Period, const std::string& PeriodToC)
      : same_period(IsSamePeriod(Period)),
        period(same_period ? "本期" : Period),
        since(same_period ? Concat({"较", PeriodToC, "同期"}) : "较前期"),
        compared_with(PeriodToC) {}

  bool same_period;
  std::string period;         // leads every sentence
  std::string since;          // what a factor moved against
  std::string compared_with;  // what return on equity rose or fell against
};

bool HasMissingValue(const DupontMetricCells& cells) {
  return cells.current == kMissingMark || cells.previous == kMissingMark;
}

// How one factor moved and what it contributed; "" when its displayed values
// are equal but its contribution is not zero, which no sentence fits.
std::string FactorSentence(const Factor& factor, const PeriodWording& wording) {
  const double current = ParseNumber(factor.cells->current);
  const double previous = ParseNumber(factor.cells->previous);
  if (current == previous) {
    if (factor.rounded != 0) return "";
    return Concat({wording.period, factor.cells->title, "无变化，", kFactorWithoutInfluence});
  }
  const char* movement = current > previous ? "的增长" : "的下降";
  std::string effect;
  if (factor.rounded > 0) {
    effect = "对于股东权益报酬率变化的正面贡献为" + FormatByPattern(factor.contribution, "#0.00%") +
             "。";
  } else if (factor.rounded < 0) {
    effect = "对于股东权益报酬率变化的负面影响为" +
             FormatByPattern(std::fabs(factor.contribution), "#0.00%") + "。";
  } else {
    effect = kFactorWithoutInfluence;
  }
  return Concat({wording.period, factor.cells->title, wording.since, movement, effect});
}

// What raised, lowered or left return on equity unchanged, as a whole.
std::string Summary(double current_return, double previous_return, const std::string& raising,
                    const std::string& neutral, const std::string& lowering,
                    const PeriodWording& wording) {
  const std::string& period_word = wording.period;
  const std::string neutral_clause =
      neutral.empty() ? "" : Concat({"而", period_word, neutral, kNoInfluence});
  if (current_return > previous_return) {
    if (raising.empty()) return "";
    std::string text = Concat({period_word, raising, "对股东权益报酬率变化的正面贡献"});
    if (!lowering.empty()) AppendAll(text, {"抵消了", lowering, "的负面影响，"});
    AppendAll(text, {"使得", period_word, "股东权益报酬率较", wording.compared_with,
                     wording.same_period ? "同期上升。" : "增长。", neutral_clause});
    return text;
  }
  if (current_return < previous_return) {
    if (lowering.empty()) return "";
    std::string text = Concat({period_word, lowering, "对股东权益报酬率变化的负面影响"});
    if (!raising.empty()) AppendAll(text, {"抵消了", raising, "的正面贡献，"});
    AppendAll(text, {"使得", period_word, "股东权益报酬率较", wording.compared_with,
                     wording.same_period ? "同期下降。" : "下降。", neutral_clause});
    return text;
  }
  if (neutral.empty()) return "";
  std::string text = Concat({period_word, neutral, kNoInfluence});
  if (!raising.empty() && !lowering.empty()) {
    AppendAll(text, {"而", period_word, raising, "对股东权益报酬率变化的正面贡献正好抵消了",
                     lowering, "的负面影响，使得股东权益报酬率无变化。"});
  }
  return text;
}

}  // namespace

std::string DescribeDupontDecomposition(const DupontCells& cells, const std::string& Period,
                                        const std::string& PeriodToC) {
  if (HasMissingValue(cells.return_on_equity)) return kMissingReturn;

  std::string text;
  const double roe1 = ParseNumber(cells.return_on_equity.current);
  if (roe1 < 0) text += kNegativeReturn;
  if (HasMissingValue(cells.net_profit_margin) || HasMissingValue(cells.asset_turnover) ||
      HasMissingValue(cells.equity_multiplier)) {
    return text + kMissingFactor;
  }
  const double roe2 = ParseNumber(cells.return_on_equity.previous);
  const double npm1 = ParseNumber(cells.net_profit_margin.current);
  const double tat1 = ParseNumber(cells.asset_turnover.current);
  const double tat2 = ParseNumber(cells.asset_turnover.previous);
  const double em2 = ParseNumber(cells.equity_multiplier.previous);

  // Chain substitution from the comparison period, replacing the factors in
  // order; each product is taken from the left. The equity multiplier of the
  // analysis period reaches the third contribution through roe1, so the
  // differences between a displayed return and the product of its displayed
  // factors fall to the first (comparison period) and third (analysis period).
  const double c1 = npm1 * tat2 * em2 - roe2;
  const double c2 = npm1 * tat1 * em2 - npm1 * tat2 * em2;
  const double c3 = roe1 - npm1 * tat1 * em2;
  const std::array<Factor, 3> factors = {{
      {&cells.net_profit_margin, c1, RoundedToFourDecimals(c1)},
      {&cells.asset_turnover, c2, RoundedToFourDecimals(c2)},
      {&cells.equity_multiplier, c3, RoundedToFourDecimals(c3)},
  }};

  const PeriodWording wording(Period, PeriodToC);
  std::string raising, neutral, lowering;
  for (const Factor& factor : factors) {
    text += FactorSentence(factor, wording);
    std::string& list = factor.rounded > 0 ? raising : factor.rounded < 0 ? lowering : neutral;
    AppendListItem(list, factor.cells->title);
  }
  text += Summary(roe1, roe2, raising, neutral, lowering, wording);
  return text;
}

}  // namespace qvr
