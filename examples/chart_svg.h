#ifndef QVR_EXAMPLES_CHART_SVG_H_
#define QVR_EXAMPLES_CHART_SVG_H_

#include <optional>
#include <string>
#include <vector>

namespace qvr::sample {

// A series chart: one group of bars per category, one bar per series.
struct SeriesChart {
  struct Series {
    std::string name;
    std::vector<std::optional<double>> values;  // per category; nullopt: missing
  };
  std::string title;
  std::vector<std::string> categories;
  std::vector<Series> series;
  // The values are ratios (fractions): the axis and the labels show them as
  // percentages with two decimals, as the report's tables do.
  bool ratios = false;
};

// One or more pies side by side, each a set of shares of one whole.
struct PieChart {
  struct Pie {
    std::string caption;
    std::vector<std::string> slices;
    std::vector<std::optional<double>> shares;  // fractions of the whole; nullopt: missing
  };
  std::string title;
  std::vector<Pie> pies;
};

// The charts as SVG documents: bars with a value axis, category labels and
// a legend; pies with the share of each slice and a legend. A value or share
// that is missing draws nothing; a pie with a missing share says so instead
// of drawing a wrong whole.
std::string SeriesChartSvg(const SeriesChart& chart);
std::string PieChartSvg(const PieChart& chart);

}  // namespace qvr::sample

#endif  // QVR_EXAMPLES_CHART_SVG_H_
