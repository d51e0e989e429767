#include "business/comparison/comparison_frame.h"

#include "business/core/display_helpers.h"
#include "platform/text.h"

namespace qvr {

namespace {

// Hosts read the filters back after a call, so they keep the texts they
// always had: two spellings of the field and a blank before the closing
// quote. Selection ignores trailing blanks, so the blank changes no row.
constexpr char kAnalysisField[] = "RecordClass";
constexpr char kOtherField[] = "Recordclass";

}  // namespace

void CutUserDefinedStandard(std::string& IndusStandard) {
  if (!IndusStandard.empty() && IndusStandard.front() == 'U') IndusStandard = "U";
}

ComparisonSources::ComparisonSources(Recordset& Rst, Recordset& RstToc,
                                     const std::string& AnalyseStandard,
                                     const std::string& CompareStandard,
                                     const std::string& IndusStandard)
    : rst_(Rst),
      rst_toc_(RstToc),
      analysis_filter_(RecordClassFilter(kAnalysisField, Concat({AnalyseStandard, " "}))),
      comparison_filter_(RecordClassFilter(kOtherField, Concat({CompareStandard, " "}))),
      standard_filter_(RecordClassFilter(kOtherField, Concat({IndusStandard, " "}))),
      indus_standard_(IndusStandard) {}

Recordset& ComparisonSources::Select(ValueSource source) const {
  switch (source) {
    case ValueSource::kAnalysis:
      rst_.SetFilter(analysis_filter_);
      return rst_;
    case ValueSource::kComparison:
      rst_toc_.SetFilter(comparison_filter_);
      return rst_toc_;
    case ValueSource::kStandard:
      break;
  }
  rst_.SetFilter(standard_filter_);
  return rst_;
}

Variant ComparisonSources::Read(ValueSource source, std::string_view field) const {
  return FieldOrNull(Select(source), std::string(field));
}

}  // namespace qvr
