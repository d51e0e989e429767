#ifndef QVR_EXAMPLES_GRAPH_DATA_H_
#define QVR_EXAMPLES_GRAPH_DATA_H_

#include <string>

#include "chart_svg.h"

namespace qvr::sample {

// Read the graph data that the library's graph writers put into a section of
// the saved data document, as the host draws it: the section's title
// attribute, and one row element per category (series chart) or per pie
// (pie chart), named "Z" & caption. A series chart's row holds one element
// per series; a pie's row one Field per slice with its share among the
// actual figures ("决算数"). A value "-" is missing. Throws
// std::runtime_error when the file cannot be read or holds no such section,
// qvr::Error of kind overflow ("out of memory while ...") where memory ran
// out.
SeriesChart ReadSeriesChart(const std::string& data_path, const std::string& section_id);
PieChart ReadPieChart(const std::string& data_path, const std::string& section_id);

}  // namespace qvr::sample

#endif  // QVR_EXAMPLES_GRAPH_DATA_H_
