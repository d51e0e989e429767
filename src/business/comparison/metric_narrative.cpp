/*
 * Builds the narrative one metric at a time. The public Tell steps read the analysis, comparison
 * and standard values from the sources. The period step stores its direction code in period_code_,
 * and the standard step uses that code to choose the connective before its own sentence. Metrics
 * without a period value collect in missing_list_, which CloseMissingList turns into the closing
 * sentence, so that call belongs after the last metric.
 */
#include "business/comparison/metric_narrative.h"

#include "business/core/sentence_helpers.h"
#include "document/number_pattern.h"

namespace qvr {

void AppendWithConnective(int first_code, int second_code, bool skip, std::string& text,
                          const std::string& addition) {
  if (text.empty() || skip) {
    text += addition;
    return;
  }
  // The sign of the product decides the connective. Codes 1 and -1 give -1, so "但是，"; 1 and 1 give
  // "同时，"; 0 and 1 give 0 with one code set, so "然而，"; 0 and 0 give "同样，".
  const int product = first_code * second_code;
  const char* connective = product < 0                                   ? "但是，"
                           : product > 0                                 ? "同时，"
                           : (first_code != 0 || second_code != 0) ? "然而，"
                                                                         : "同样，";
  text += connective;
  text += addition;
}

void AppendListItem(std::string& list, const std::string& item) {
  // The separator goes only between items, so the first item stands bare.
  if (!list.empty()) list += "、";
  list += item;
}

MetricNarrative::MetricNarrative(const ComparisonSources& sources, const std::string& Period,
                                 const std::string& PeriodToC, Recordset& self_stand)
    : sources_(sources), period_(Period), period_to_c_(PeriodToC), self_stand_(self_stand) {}

void MetricNarrative::Tell(const ComparisonMetric& metric) {
  const Variant value = sources_.Read(ValueSource::kAnalysis, metric.field);
  const Variant previous = sources_.Read(ValueSource::kComparison, metric.field);
  // The missing flag becomes skip: with no period sentence written, the standard sentence is
  // appended without a connective.
  const bool missing = TellPeriodChange(metric, value, previous);
  const Variant standard = sources_.Read(ValueSource::kStandard, metric.field);
  TellVersusStandard(metric, metric.title, value, standard, missing);
}

bool MetricNarrative::TellPeriodChange(const ComparisonMetric& metric) {
  const Variant value = sources_.Read(ValueSource::kAnalysis, metric.field);
  const Variant previous = sources_.Read(ValueSource::kComparison, metric.field);
  return TellPeriodChange(metric, value, previous);
}

void MetricNarrative::TellVersusStandard(const ComparisonMetric& metric, std::string_view name,
                                         bool skip) {
  const Variant value = sources_.Read(ValueSource::kAnalysis, metric.field);
  const Variant standard = sources_.Read(ValueSource::kStandard, metric.field);
  TellVersusStandard(metric, name, value, standard, skip);
}

bool MetricNarrative::TellPeriodChange(const ComparisonMetric& metric, const Variant& current,
                                       const Variant& previous) {
  // A missing value writes no sentence and leaves period_code_ as the previous metric left it.
  // Callers pass the returned true on as skip, so that old code never picks a connective.
  if (NoteMissingItem(current, previous, metric.title, missing_list_)) return true;
  const Variant scale(metric.narrative_scale);
  // The rate is the table's, of the unscaled values, with the base read in
  // the pattern of its table cell, whatever pattern the sentence uses.
  period_code_ = DescribePeriodChange(current * scale, previous * scale,
                                      ChangeRate(current, previous, BaseCell{metric.value_pattern}),
                                      period_, period_to_c_, metric.title, metric.period_pattern,
                                      metric.period_unit, text_);
  return false;
}

void MetricNarrative::TellVersusStandard(const ComparisonMetric& metric, std::string_view name,
                                         const Variant& value, const Variant& standard,
                                         bool skip) {
  // When either value is Null, the sentence is dropped and the metric is not named in the missing
  // list.
  if (value.IsNull() || standard.IsNull()) return;
  std::string sentence;
  const int standard_code =
      DescribeVersusStandard(value, standard, name, metric.standard_pattern,
                             metric.standard_unit, sentence, sources_.standard_code(), self_stand_);
  AppendWithConnective(period_code_, standard_code, skip, text_, sentence);
}

void MetricNarrative::CloseMissingList(const std::string& topic_word) {
  if (missing_list_.empty()) return;
  text_ += "指标" + missing_list_ + "为空,没有参与" + topic_word + "分析。";
}

}  // namespace qvr
