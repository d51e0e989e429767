#ifndef QVR_BUSINESS_EVALUATION_EVALUATION_SUMMARY_H_
#define QVR_BUSINESS_EVALUATION_EVALUATION_SUMMARY_H_

#include <string>
#include <vector>

#include "business/evaluation/evaluation_tables.h"
#include "business/evaluation/grade_thresholds.h"
#include "qvr/recordset.h"

namespace qvr {

std::vector<std::string> SummaryKeys();

// Row 1 of the summary table: the total score and its grade.
std::vector<std::string> TotalScoreRow(const Recordset& total_score,
                                       const GradeThresholds& thresholds);
// Rows 2 to 5: each aspect's score and its grade against the aspect's
// thresholds; an aspect with full marks 0 is not graded.
std::vector<std::vector<std::string>> AspectScoreRows(const Recordset& total_score,
                                                      const GradeThresholds& thresholds,
                                                      const FullMarks& full_marks);

}  // namespace qvr

#endif  // QVR_BUSINESS_EVALUATION_EVALUATION_SUMMARY_H_
