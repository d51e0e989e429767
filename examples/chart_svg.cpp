/*
 * Turns SeriesChart and PieChart data into standalone SVG text. Each entry point builds an
 * SvgWriter, which streams the XML header, a white background and a centred title, then takes
 * element calls in drawing order and closes the document with Finish. The series chart takes a
 * rounded value axis from AxisFor over every present value and zero, maps values to heights, and
 * draws the grid, ticks, bars with labels, category names and a legend. The pie chart gives each
 * pie an equal share of the fixed width, draws slices from shares divided by their sum, and takes
 * its legend from the first pie's slice names.
 */
#include "chart_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>

namespace qvr::sample {

namespace {

// Fonts with Chinese glyphs first: the browser falls back to the first one
// installed.
constexpr char kFontFamily[] =
    "'Noto Sans CJK SC','Noto Sans SC','WenQuanYi Micro Hei','Droid Sans Fallback',sans-serif";
constexpr const char* kColours[] = {"#3b6fb6", "#e08a2e", "#5aa469",
                                    "#c8474b", "#8c6bb1", "#7f7f7f"};
constexpr double kWidth = 640;
constexpr double kTitleBaseline = 28;
constexpr double kLegendHeight = 36;

// Indexes past the table wrap around, so the seventh series or slice gets the first colour again
// and any count of them can be drawn.
const char* Colour(std::size_t i) { return kColours[i % std::size(kColours)]; }

// Only Text passes its content through here; attribute values written by this file are all
// enclosed in double quotes.
std::string Escaped(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

// A number with the given decimals; a value that rounds to zero has no sign.
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string result = text;
  // Example: -0.04 with one decimal prints "-0.0"; every character is one of "-0." and the first
  // is '-', so the sign goes and "0.0" remains, while "-0.5" keeps its sign.
  if (result.find_first_not_of("-0.") == std::string::npos && result[0] == '-') result.erase(0, 1);
  return result;
}

// A fraction as a percentage: 0.1246 is "12.46%" with two decimals, which
// show a four-decimal fraction exactly.
std::string Percent(double fraction, int decimals = 2) {
  return Fixed(fraction * 100, decimals) + "%";
}

// A value as a label: a ratio as a percentage, as the report's tables show
// it; any other value with at most four decimals, trailing zeros dropped.
std::string Label(double value, bool ratio) {
  if (ratio) return Percent(value);
  std::string text = Fixed(value, 4);
  if (text.find('.') != std::string::npos) {
    // Example: 2.5 prints "2.5000" and becomes "2.5"; 3 prints "3.0000", becomes "3." and then
    // "3".
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

// Display width of a text in units of the font size: Chinese characters are
// square, Latin ones about half as wide.
double TextWidth(const std::string& text, double font_size) {
  double width = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The UTF-8 lead byte gives the length of the sequence, so one Chinese character of three
    // bytes counts once: "A中" at size 12 is (0.55 + 1.0) * 12 = 18.6.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    width += length == 1 ? 0.55 : 1.0;
    i += length;
  }
  return width * font_size;
}

class SvgWriter {
 public:
  SvgWriter(double width, double height, const std::string& title) {
    out_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\""
         << height << "\" viewBox=\"0 0 " << width << " " << height << "\" font-family=\""
         << kFontFamily << "\">\n"
         << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    Text(width / 2, kTitleBaseline, title, "middle", 16, "#222222");
  }

  void Text(double x, double y, const std::string& text, const char* anchor, double size,
            const char* fill) {
    out_ << "<text x=\"" << Fixed(x, 1) << "\" y=\"" << Fixed(y, 1) << "\" text-anchor=\""
         << anchor << "\" font-size=\"" << size << "\" fill=\"" << fill << "\">" << Escaped(text)
         << "</text>\n";
  }
  void Rect(double x, double y, double width, double height, const char* fill) {
    out_ << "<rect x=\"" << Fixed(x, 1) << "\" y=\"" << Fixed(y, 1) << "\" width=\""
         << Fixed(width, 1) << "\" height=\"" << Fixed(height, 1) << "\" fill=\"" << fill
         << "\"/>\n";
  }
  void Line(double x1, double y1, double x2, double y2, const char* stroke) {
    out_ << "<line x1=\"" << Fixed(x1, 1) << "\" y1=\"" << Fixed(y1, 1) << "\" x2=\""
         << Fixed(x2, 1) << "\" y2=\"" << Fixed(y2, 1) << "\" stroke=\"" << stroke << "\"/>\n";
  }
  void Circle(double cx, double cy, double r, const char* fill, const char* stroke) {
    out_ << "<circle cx=\"" << Fixed(cx, 1) << "\" cy=\"" << Fixed(cy, 1) << "\" r=\""
         << Fixed(r, 1) << "\" fill=\"" << fill << "\" stroke=\"" << stroke << "\"/>\n";
  }
  void Path(const std::string& d, const char* fill) {
    out_ << "<path d=\"" << d << "\" fill=\"" << fill << "\" stroke=\"#ffffff\"/>\n";
  }

  // One row of colour swatches and names, centred on the chart.
  void Legend(const std::vector<std::string>& names, double width, double baseline) {
    constexpr double kSize = 12, kSwatch = 12, kGap = 8, kSpacing = 20;
    double total = 0;
    for (const std::string& name : names) total += kSwatch + kGap + TextWidth(name, kSize) + kSpacing;
    // The total also counts the spacing after the last name, which is taken off before centring
    // the row.
    double x = (width - (total - kSpacing)) / 2;
    for (std::size_t i = 0; i < names.size(); ++i) {
      // The swatch's top is 11 above the baseline, so its bottom sits one unit below the text's
      // baseline.
      Rect(x, baseline - kSwatch + 1, kSwatch, kSwatch, Colour(i));
      Text(x + kSwatch + kGap, baseline, names[i], "start", kSize, "#333333");
      x += kSwatch + kGap + TextWidth(names[i], kSize) + kSpacing;
    }
  }

  std::string Finish() {
    out_ << "</svg>\n";
    return out_.str();
  }

 private:
  std::ostringstream out_;
};

// The value axis: from a round number at or below the lowest value (and 0)
// to one at or above the highest, in about five round steps.
struct ValueAxis {
  double low;
  double high;
  double step;
  int decimals;
};

ValueAxis AxisFor(double lowest, double highest) {
  double low = std::min(0.0, lowest);
  double high = std::max(0.0, highest);
  // Since low is at most 0 and high at least 0, they are equal only when both are 0; a range of 1
  // then keeps log10 away from zero.
  if (high == low) high = low + 1;
  const double raw = (high - low) / 5;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double fraction = raw / magnitude;
  // Example: values from -3 to 47 give raw 10, magnitude 10 and fraction 1, so step 10; the axis
  // then runs from floor(-0.3) * 10 = -10 to ceil(4.7) * 10 = 50.
  const double step = (fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10) * magnitude;
  // Decimals enough to show the step: a step of 0.05 has floor(log10) of -2, so two decimals; a
  // step of 10 gives none.
  const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step))));
  return {std::floor(low / step) * step, std::ceil(high / step) * step, step, decimals};
}

}  // namespace

std::string SeriesChartSvg(const SeriesChart& chart) {
  constexpr double kHeight = 360, kLeft = 70, kRight = kWidth - 20, kTop = 50;
  constexpr double kBottom = kHeight - kLegendHeight - 40;
  SvgWriter svg(kWidth, kHeight, chart.title);

  double lowest = 0, highest = 0;
  for (const SeriesChart::Series& series : chart.series) {
    for (const std::optional<double>& value : series.values) {
      if (!value) continue;
      lowest = std::min(lowest, *value);
      highest = std::max(highest, *value);
    }
  }
  const ValueAxis axis = AxisFor(lowest, highest);
  auto y_of = [&](double value) {
    return kBottom - (value - axis.low) / (axis.high - axis.low) * (kBottom - kTop);
  };
  // Rounding absorbs floating error in the division: -10 to 50 in steps of 10 gives 6, so seven
  // grid lines.
  const int ticks = static_cast<int>(std::lround((axis.high - axis.low) / axis.step));
  for (int t = 0; t <= ticks; ++t) {
    const double value = axis.low + t * axis.step;
    svg.Line(kLeft, y_of(value), kRight, y_of(value), "#e4e4e4");
    const std::string tick =
        chart.ratios ? Percent(value, std::max(0, axis.decimals - 2)) : Fixed(value, axis.decimals);
    svg.Text(kLeft - 6, y_of(value) + 4, tick, "end", 11, "#555555");
  }
  svg.Line(kLeft, kTop, kLeft, kBottom, "#888888");
  // The zero line is always inside the axis, because AxisFor includes 0 in its range.
  svg.Line(kLeft, y_of(0), kRight, y_of(0), "#888888");

  const std::size_t categories = chart.categories.size();
  // Each category gets an equal width; bars fill 70% of it, leaving 15% on each side (see
  // group_left).
  const double group = categories == 0 ? 0 : (kRight - kLeft) / categories;
  const double bar = chart.series.empty() ? 0 : group * 0.7 / chart.series.size();
  for (std::size_t c = 0; c < categories; ++c) {
    const double group_left = kLeft + c * group + group * 0.15;
    for (std::size_t s = 0; s < chart.series.size(); ++s) {
      const std::vector<std::optional<double>>& values = chart.series[s].values;
      // A series with fewer values than there are categories, or a missing value, draws neither
      // bar nor label here.
      if (c >= values.size() || !values[c]) continue;
      const double value = *values[c];
      // A bar runs between its value and zero: for -2 its top is at zero and its height reaches
      // down to y_of(-2), and its label goes below that end.
      const double top = y_of(std::max(value, 0.0));
      const double x = group_left + s * bar;
      svg.Rect(x, top, bar * 0.9, y_of(std::min(value, 0.0)) - top, Colour(s));
      svg.Text(x + bar * 0.45, value >= 0 ? top - 4 : y_of(value) + 13, Label(value, chart.ratios),
               "middle", 10, "#333333");
    }
    svg.Text(kLeft + (c + 0.5) * group, kBottom + 20, chart.categories[c], "middle", 12,
             "#333333");
  }

  std::vector<std::string> names;
  for (const SeriesChart::Series& series : chart.series) names.push_back(series.name);
  svg.Legend(names, kWidth, kHeight - 14);
  return svg.Finish();
}

std::string PieChartSvg(const PieChart& chart) {
  constexpr double kTop = 50, kCaptionSpace = 34;
  // Example: two pies give regions of 320 and a radius of min(130, 110) = 110; three give 213.3
  // and a radius of about 76.7.
  const double region = chart.pies.empty() ? kWidth : kWidth / chart.pies.size();
  const double radius = std::min(region / 2 - 30, 110.0);
  const double height = kTop + 2 * radius + kCaptionSpace + kLegendHeight;
  SvgWriter svg(kWidth, height, chart.title);

  for (std::size_t p = 0; p < chart.pies.size(); ++p) {
    const PieChart::Pie& pie = chart.pies[p];
    const double cx = region * (p + 0.5), cy = kTop + radius;
    svg.Text(cx, cy + radius + 24, pie.caption, "middle", 13, "#333333");
    double whole = 0;
    bool complete = !pie.shares.empty();
    for (const std::optional<double>& share : pie.shares) {
      if (share) whole += *share;
      else complete = false;
    }
    // An empty pie, a missing share or a sum of zero or less draws a grey placeholder, which also
    // keeps the division by whole below from meeting zero.
    if (!complete || whole <= 0) {
      svg.Circle(cx, cy, radius, "#f4f4f4", "#cccccc");
      svg.Text(cx, cy + 5, "无数据", "middle", 14, "#888888");
      continue;
    }
    // Slices run clockwise from twelve o'clock, in the order given.
    double start = 0;
    for (std::size_t s = 0; s < pie.shares.size(); ++s) {
      const double fraction = *pie.shares[s] / whole;
      const double end = start + fraction;
      // Turn 0 is straight up (sin 0 = 0, cos 0 = 1 gives cy - r), and a quarter turn is to the
      // right, so slices run clockwise on screen.
      auto point = [&](double turn, double r) {
        const double angle = 2 * std::numbers::pi * turn;
        return std::pair{cx + r * std::sin(angle), cy - r * std::cos(angle)};
      };
      // A slice of nearly the whole pie would give an arc whose ends coincide, which draws
      // nothing, so a full circle is drawn instead.
      if (fraction >= 0.9999) {
        svg.Circle(cx, cy, radius, Colour(s), "#ffffff");
      } else if (fraction > 0) {
        const auto [x0, y0] = point(start, radius);
        const auto [x1, y1] = point(end, radius);
        std::ostringstream path;
        // The large-arc flag is set for slices over half the pie, and a sweep flag of 1 draws the
        // arc clockwise.
        path << "M" << Fixed(cx, 1) << "," << Fixed(cy, 1) << " L" << Fixed(x0, 1) << ","
             << Fixed(y0, 1) << " A" << Fixed(radius, 1) << "," << Fixed(radius, 1) << " 0 "
             << (fraction > 0.5 ? "1" : "0") << ",1 " << Fixed(x1, 1) << "," << Fixed(y1, 1)
             << " Z";
        svg.Path(path.str(), Colour(s));
      }
      // Only slices of at least 4% get a label, at 62% of the radius on the slice's middle angle;
      // it shows the share as given, not its fraction of the sum.
      if (fraction >= 0.04) {
        const auto [lx, ly] = point(start + fraction / 2, radius * 0.62);
        svg.Text(lx, ly + 4, Percent(*pie.shares[s]), "middle", 12, "#ffffff");
      }
      start = end;
    }
  }
  // Colours go by slice position, so every pie's slices are matched to the first pie's names by
  // position.
  if (!chart.pies.empty()) svg.Legend(chart.pies.front().slices, kWidth, height - 14);
  return svg.Finish();
}

}  // namespace qvr::sample
