#ifndef QVR_BUSINESS_COMPARISON_COMPARISON_SECTION_H_
#define QVR_BUSINESS_COMPARISON_COMPARISON_SECTION_H_

#include <span>
#include <string>

#include "business/comparison/comparison_frame.h"
#include "business/comparison/comparison_table.h"
#include "qvr/cxml.h"
#include "qvr/recordset.h"

namespace qvr {

// What a comparison analysis writes besides its fixed title and introduction.
struct ComparisonSection {
  ComparisonTable period_table;    // table 1
  ComparisonTable standard_table;  // table 2
  std::string narrative;
};

// The plain form: both tables over one metric list, then the metric
// narrative closed by the sentence on the missing metrics. Analyses that go
// on after the closing sentence append to the narrative.
ComparisonSection CompareMetrics(const ComparisonSources& sources,
                                 std::span<const ComparisonMetric> metrics,
                                 const std::string& Period, const std::string& PeriodToC,
                                 Recordset& self_stand, const std::string& topic_word);

// Refuses a blank Period or PeriodToC (RefuseBlankPrintedPeriods) when the
// period sentence of one of `metrics`, the metrics whose change the narrative
// tells, would print it: one of them has both values. That sentence prints
// both texts (a blank Period is never the same-period marker), and the
// decompositions that follow a narrative print the periods only when their
// metrics, which are among these, all have both values. Called before the
// section is computed, so a refused call writes nothing and leaves the
// standard code alone.
void RefuseBlankPeriods(Recordset& Rst, Recordset& RstToc, const std::string& AnalyseStandard,
                        const std::string& CompareStandard,
                        std::span<const ComparisonMetric> metrics, const std::string& Period,
                        const std::string& PeriodToC);

// Writes the finished section: the empty title, the introduction, table 1
// (table id AnalyseID & "1"), table 2 (AnalyseID & "2") and the narrative.
// Analyses call it only once everything is computed, so a failure leaves the
// section as it was. The writers' results are not read: a builder without
// the document or the section writes nothing.
void WriteComparisonSection(CXml& builder, const std::string& AnalyseID,
                            const std::string& introduction, const ComparisonSection& section);

}  // namespace qvr

#endif  // QVR_BUSINESS_COMPARISON_COMPARISON_SECTION_H_
