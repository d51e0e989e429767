#include "business/core/sentence_helpers.h"

#include <cmath>
#include <string_view>

#include "business/core/display_helpers.h"
#include "document/number_pattern.h"
#include "platform/exact_decimal.h"
#include "platform/number_text.h"
#include "platform/text.h"

namespace qvr {

namespace {

// The pattern at which a change rate counts as no change at all, and the
// pattern in which a rate that does count is told.
constexpr char kRateTestPattern[] = "#,###,#0.0000";
constexpr char kRatePattern[] = "#,###,#0.00%";

// The word by which a standard sentence names its standard: the industry,
// division and internal standards by their group, any other by its label.
std::string StandardWord(const std::string& label) {
  std::string head = Left(label, 2);
  if (head == "行业") return "同行业";
  if (head == "部类") return "同部类";
  if (head == "内部") return "内部标准值";
  return label;
}

}  // namespace

bool IsSamePeriod(const std::string& Period) {
  return EqualIgnoringCase(Period, kSamePeriodMarker);
}

bool NoteMissingItem(const Variant& a, const Variant& b, std::string_view name,
                     std::string& list) {
  if (!a.IsNull() && !b.IsNull()) return false;
  if (Trim(list).empty()) {
    list += name;
  } else {
    AppendAll(list, {"、", name});
  }
  return true;
}

int DescribePeriodChange(const Variant& current, const Variant& previous,
                         const std::optional<double>& change_rate, const std::string& Period,
                         const std::string& PeriodToC, std::string_view name,
                         std::string_view pattern, std::string_view unit,
                         std::string& sentence) {
  Variant cur = NumericValue(current);
  Variant prev = NumericValue(previous);

  // The head names the analysis period unless it is the same-period
  // marker; the parts go into the sentence as they are, uncopied.
  const bool same_period = IsSamePeriod(Period);
  const std::string_view period_part = same_period ? std::string_view() : Period;
  const std::string_view period_joint = same_period ? "" : "的";
  const std::string_view head_end = same_period ? "同期相比" : "相比";

  // Decided on the values as read: a figure the host computed with binary
  // noise is no change from the figure it reads the same as.
  int direction = CompareAsRead(cur, prev);
  if (direction == 0) {
    AppendAll(sentence, {period_part, period_joint, name, "与", PeriodToC, head_end, "持平；"});
    return 0;
  }
  const std::string_view change_word =
      direction > 0 ? (same_period ? "高出" : "增加了") : (same_period ? "低出" : "减少了");
  const std::string amount =
      FormatByPattern(Variant(std::fabs(DifferenceAsRead(cur, prev))), pattern);
  std::string ending = "。";
  if (change_rate) {
    Variant rate(std::fabs(*change_rate));
    if (ParseNumber(FormatByPattern(rate, kRateTestPattern)) != 0) {
      ending = "，变化幅度达" + FormatByPattern(rate, kRatePattern) + "。";
    }
  }
  AppendAll(sentence, {period_part, period_joint, name, "与", PeriodToC, head_end, change_word,
                       amount, unit, ending});
  return direction;
}

int DescribeVersusStandard(const Variant& value, const Variant& standard, std::string_view name,
                           std::string_view pattern, std::string_view unit,
                           std::string& sentence, const std::string& standard_code,
                           Recordset& self_stand) {
  std::string word = StandardWord(GetStandardLabel(standard_code, "IndusStandard", self_stand));
  sentence = name;
  Variant own = NumericValue(value);
  Variant standard_value = NumericValue(standard);
  int direction = CompareAsRead(own, standard_value);
  if (direction == 0) {
    sentence = Concat({name, "与", word, "的平均水平持平；"});
  } else {
    sentence = Concat({name, direction > 0 ? "高于" : "低于", word,
                       FormatByPattern(standard_value, pattern), unit, "的平均水平。"});
  }
  return direction;
}

int DescribeItemAmount(const std::string& value_text, const std::string& name,
                       std::string& phrase) {
  // The text is read even for an item that is no profit, so a text that is
  // no number fails whatever the item.
  bool below_zero = ParseNumber(value_text) < 0;
  if (InStr(name, "利润") > 0 && below_zero) {
    phrase = name + "亏损" + value_text + "元，";
    return -1;
  }
  phrase = name + "为" + value_text + "元，";
  return 1;
}

int CompareWithThreshold(double amount, const std::string& amount_name, double threshold,
                         const std::string& threshold_name, std::string& phrase) {
  if (amount < threshold) {
    phrase = amount_name + "不到" + threshold_name;
    return -1;
  }
  if (amount > threshold) {
    phrase = amount_name + "超过了" + threshold_name;
    return 1;
  }
  phrase = amount_name + "等于" + threshold_name;
  return 0;
}

}  // namespace qvr
