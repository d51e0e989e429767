#ifndef QVR_BUSINESS_COMPARISON_COMPARISON_FRAME_H_
#define QVR_BUSINESS_COMPARISON_COMPARISON_FRAME_H_

#include <string>
#include <string_view>

#include "business/core/sentence_helpers.h"
#include "qvr/recordset.h"
#include "qvr/variant.h"

// The input side of a comparison analysis: what a metric is, the cut of a
// user-defined standard code, and the three reads of a metric's values. The
// tables (comparison_table.h), the narrative (metric_narrative.h) and the
// final write (comparison_section.h) build on these.
namespace qvr {

// One metric of a comparison analysis. Its title is the text of the
// "指标名称" cell, the item name of its sentences and the name that enters
// the missing list. Its texts are string literals, so the analyses' tables
// of metrics are constants: nothing to build before a host's first call,
// which may come from its static initialisers, nor to destroy before its
// last, which may come after its main has returned.
struct ComparisonMetric {
  std::string_view field;
  std::string_view title;
  std::string_view value_pattern;     // the two value cells and the difference
  std::string_view multiple_pattern;  // the multiple cell
  // 100 for a ratio held as a fraction whose change is told in percentage
  // points; 1 otherwise.
  int narrative_scale = 1;
  std::string_view period_pattern;  // amount of the change in the period sentence
  std::string_view period_unit;
  std::string_view standard_pattern;  // standard value in the standard sentence
  std::string_view standard_unit;
};

// A ratio held as a fraction: shown as a percentage, its change told in
// percentage points, its standard as a percentage without a unit word.
constexpr ComparisonMetric PercentageMetric(std::string_view field, std::string_view title) {
  return {field, title, "#,###,#0.00%", "#,###,#0.##", 100, "#,###,#0.00", "个百分点",
          "#,###,#0.00%", ""};
}

// A multiple or a turnover held in times, shown and told with two decimals.
constexpr ComparisonMetric TimesMetric(std::string_view field, std::string_view title,
                                       std::string_view unit) {
  return {field, title, "#,###,#0.00", "#,###,#0.##", 1, "#,###,#0.00", unit, "#,###,#0.00", unit};
}

// The same-period marker and IsSamePeriod come from sentence_helpers.h; the
// presentation recognises the marker in PeriodToC only as written.

// The figures of whatever user-defined standard is in force stand in Rst
// under the record class "U", so a code beginning with a capital "U" is cut
// to "U". The cut is the caller's variable itself: hosts read it back, also
// after a failed call.
void CutUserDefinedStandard(std::string& IndusStandard);

enum class ValueSource {
  kAnalysis,    // Rst, record class AnalyseStandard
  kComparison,  // RstToc, record class CompareStandard
  kStandard,    // Rst, record class IndusStandard
};

// Reads the values of a comparison analysis. Every read selects its record
// class afresh and leaves that filter set on the host's recordset: nothing
// is cached, so the filters a call leaves are those of its last reads.
class ComparisonSources {
 public:
  ComparisonSources(Recordset& Rst, Recordset& RstToc, const std::string& AnalyseStandard,
                    const std::string& CompareStandard, const std::string& IndusStandard);

  // Selects the source's record class and returns its recordset, whose
  // current row is the first selected one. For reads that take more than
  // one field of that row.
  Recordset& Select(ValueSource source) const;

  // The field in the first row of the source's record class; Null when the
  // class has no row or the field is Null.
  Variant Read(ValueSource source, std::string_view field) const;

  const std::string& standard_code() const { return indus_standard_; }

 private:
  Recordset& rst_;
  Recordset& rst_toc_;
  // Made once: every read selects its source's class again.
  const std::string analysis_filter_;
  const std::string comparison_filter_;
  const std::string standard_filter_;
  const std::string indus_standard_;
};

}  // namespace qvr

#endif  // QVR_BUSINESS_COMPARISON_COMPARISON_FRAME_H_
