#ifndef QVR_BUSINESS_COMPARISON_METRIC_NARRATIVE_H_
#define QVR_BUSINESS_COMPARISON_METRIC_NARRATIVE_H_

#include <string>
#include <string_view>

#include "business/comparison/comparison_frame.h"
#include "qvr/recordset.h"
#include "qvr/variant.h"

// The narrative of a comparison analysis: per metric the period sentence,
// then the standard sentence joined to it by a connective, and a closing
// sentence that names the metrics which could not be compared. Sentences
// follow one another with nothing between them: each brings its own end mark.
namespace qvr {

// Appends `addition` to `text`, after the connective chosen by the product
// of the two direction codes ("但是，" opposite, "同时，" alike, "然而，" one
// level, "同样，" both level). No connective when `text` is empty or `skip`
// is set: a standard sentence only answers a period sentence just written.
void AppendWithConnective(int first_code, int second_code, bool skip, std::string& text,
                          const std::string& addition);

// Appends `item` to a list of names joined by "、".
void AppendListItem(std::string& list, const std::string& item);

class MetricNarrative {
 public:
  MetricNarrative(const ComparisonSources& sources, const std::string& Period,
                  const std::string& PeriodToC, Recordset& self_stand);

  // The plain form for one metric: its period sentence, then its standard
  // sentence with the connective. A missing period value puts the metric in
  // the missing list; a missing standard value is passed over without a word.
  void Tell(const ComparisonMetric& metric);

  // The steps of Tell, for analyses that pair metrics differently.
  // The period sentence of `metric`; true (and the metric named in the
  // missing list) when a period value is missing.
  bool TellPeriodChange(const ComparisonMetric& metric);
  // The standard sentence of `metric` under `name`, when its analysis and
  // standard values are present; the connective is left out when `skip` is
  // set.
  void TellVersusStandard(const ComparisonMetric& metric, std::string_view name, bool skip);

  // "指标" & missing list & "为空,没有参与" & topic word & "分析。", when
  // some metric was missing. The ASCII comma is the system's own text.
  void CloseMissingList(const std::string& topic_word);

  std::string& text() { return text_; }

 private:
  bool TellPeriodChange(const ComparisonMetric& metric, const Variant& current,
                        const Variant& previous);
  void TellVersusStandard(const ComparisonMetric& metric, std::string_view name,
                          const Variant& value, const Variant& standard, bool skip);

  const ComparisonSources& sources_;
  const std::string period_;
  const std::string period_to_c_;
  Recordset& self_stand_;
  std::string text_;
  std::string missing_list_;
  int period_code_ = 0;  // of the last period sentence written
};

}  // namespace qvr

#endif  // QVR_BUSINESS_COMPARISON_METRIC_NARRATIVE_H_
