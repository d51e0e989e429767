#ifndef QVR_DOCUMENT_GRAPH_CHART_CODES_H_
#define QVR_DOCUMENT_GRAPH_CHART_CODES_H_

#include <optional>
#include <string>
#include <string_view>

// The host draws a graph element by its GraphType code ("1" pie, "3" bar,
// "14" line). Each graph writer knows its own set of chart types; a type it
// does not know sets no code.
namespace qvr::document {

// Series charts: "P", "XP", "B", "XB", "C", compared exactly.
std::optional<std::string_view> SeriesChartCode(std::string_view chart_type);

// Pie charts: "P", "B", "C", compared exactly.
std::optional<std::string_view> PieChartCode(std::string_view chart_type);

// The alternate graph output: the upper-cased type, with its percentage
// ("%") and currency ("RMB") variants.
std::optional<std::string_view> AlternateChartCode(std::string_view chart_type);

}  // namespace qvr::document

#endif  // QVR_DOCUMENT_GRAPH_CHART_CODES_H_
