#ifndef QVR_BUSINESS_EVALUATION_EVALUATION_TABLES_H_
#define QVR_BUSINESS_EVALUATION_EVALUATION_TABLES_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "business/evaluation/evaluation_lookups.h"

namespace qvr {

// A table of the performance evaluation section: column keys and rows of
// cell texts in key order. A full-marks cell holds the number's digits.
struct EvaluationTable {
  std::vector<std::string> keys;
  std::vector<std::vector<std::string>> rows;
};

// The aspects' full marks in aspect order (zQZA to zQZD).
using FullMarks = std::array<std::int16_t, 4>;

// The filler of a cell that has nothing to show in its row.
inline constexpr char kFiller[] = ".";
inline constexpr char kTotalTitle[] = "合计";

// Each builder reads through `lookups` and leaves its filters set; errors
// raise, except inside one modifying-indicator row of the basic table.
EvaluationTable BuildScoreTotalsTable(EvaluationLookups& lookups, const FullMarks& full_marks);
EvaluationTable BuildPreliminaryTable(EvaluationLookups& lookups, const FullMarks& full_marks);
EvaluationTable BuildBasicTable(EvaluationLookups& lookups, const FullMarks& full_marks);

// The column keys, shared with the presentation.
std::vector<std::string> ScoreTotalsKeys();
std::vector<std::string> PreliminaryKeys();
std::vector<std::string> BasicKeys();

}  // namespace qvr

#endif  // QVR_BUSINESS_EVALUATION_EVALUATION_TABLES_H_
