// The alternate graph output: chart data crossing three axes (the rows of
// the row table, the metric columns and the class columns of the axis table),
// of which a layout cell picks the one that becomes the row elements. Unlike
// the other writers it does not stop at a failing step: it writes what it can
// and reports the last failure once at the end.
#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/array_argument.h"
#include "document/cxml_append.h"
#include "document/cxml_lookup.h"
#include "document/cxml_trap.h"
#include "document/figure_filter.h"
#include "document/graph_chart_codes.h"
#include "document/row_table.h"
#include "platform/diagnostics_delivery.h"
#include "platform/failure_reason.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "platform/xml_dom.h"
#include "qvr/cxml.h"
#include "qvr/error.h"

namespace qvr {

namespace {

constexpr std::string_view kFailureMessage = "DVZQ图形输出时出错:";
constexpr std::string_view kValuePrefix = "QT470-";
// Hosts write lists into captions with "、"; the value element names join
// captions with "-", so the captions take that separator too.
constexpr std::string_view kCaptionListMark = "、";
constexpr std::string_view kCaptionSeparator = "-";

// The axis table: (0, 0) the company code, (1, 0) the first class column n;
// columns 1 to n - 1 are metric columns (value key, caption), columns n to
// its upper bound class columns (record class, caption).
constexpr int kAxisCodeEntry = 0;
constexpr int kAxisCaptionEntry = 1;

enum class Axis { kRow, kMetric, kClass };

// Which axis becomes the row elements, and whether ChildCount counts the row
// elements or the value elements under each of them.
struct Layout {
  Axis outer;
  Axis inner;
  Axis innermost;
  bool counts_rows;
};

// Remembers the failures of the steps it runs, so that one failing row or
// value does not keep the others from being written. Memory that runs out
// is no failure of a step: it fails the call, as it fails every writer.
class Steps {
 public:
  template <typename Step>
  bool Run(Step&& step) {
    try {
      step();
      return true;
    } catch (const std::exception& error) {
      RethrowIfOutOfMemory();
      Fail(error.what());
    } catch (...) {
      Fail("unknown error");
    }
    return false;
  }

  bool any_failed() const { return failed_; }
  // A later failure replaces an earlier one.
  const std::string& last_failure() const { return last_failure_; }

 private:
  void Fail(std::string description) {
    failed_ = true;
    last_failure_ = std::move(description);
  }

  bool failed_ = false;
  std::string last_failure_;
};

const std::string& PartAt(const std::vector<std::string>& parts, std::size_t index) {
  if (index >= parts.size()) throw Error(ErrorKind::kSubscriptOutOfRange, "Subscript out of range");
  return parts[index];
}

// The layout the layout cell asks for: its parts at "-", part 1 the axis
// flag, part 2 the count flag. A test that cannot be evaluated (a part that
// is not there, a flag that is not a number) is a failed step and counts as
// met, because host files written that way expect it: a short cell counts
// rows, a bare one lays out by row, and a flag that is no number lays out by
// class column. A number other than 2 or 3 asks for no layout.
std::optional<Layout> ChooseLayout(const std::string& layout_cell, Steps& steps) {
  const std::vector<std::string> parts = Split(layout_cell, kCaptionSeparator);
  bool counts_rows = true;
  steps.Run([&] { counts_rows = PartAt(parts, 2) == "1"; });
  std::optional<Axis> outer = Axis::kRow;
  steps.Run([&] {
    const std::string& flag = PartAt(parts, 1);
    if (flag == "1") return;
    outer = Axis::kClass;
    const double number = ParseNumber(flag);
    if (number == 2) return;
    outer = number == 3 ? std::optional<Axis>(Axis::kMetric) : std::nullopt;
  });
  if (!outer) return std::nullopt;
  switch (*outer) {
    case Axis::kRow:
      return Layout{Axis::kRow, Axis::kMetric, Axis::kClass, counts_rows};
    case Axis::kClass:
      return Layout{Axis::kClass, Axis::kRow, Axis::kMetric, counts_rows};
    case Axis::kMetric:
      break;
  }
  return Layout{Axis::kMetric, Axis::kRow, Axis::kClass, counts_rows};
}

// The three axes over the two arrays.
class Axes {
 public:
  Axes(const Array<std::string>& rows, const Array<std::string>& axis, int first_class)
      : rows_(rows), axis_(axis), first_class_(first_class) {}

  int First(Axis which) const {
    switch (which) {
      case Axis::kRow:
      case Axis::kMetric:
        return 1;
      case Axis::kClass:
        break;
    }
    return first_class_;
  }
  int Last(Axis which) const {
    switch (which) {
      case Axis::kRow:
        return rows_.UBound(2);
      case Axis::kMetric:
        return first_class_ - 1;
      case Axis::kClass:
        break;
    }
    return axis_.UBound(2);
  }
  long long Size(Axis which) const { return std::max(0, Last(which) - First(which) + 1); }

  const std::string& Caption(Axis which, int index) const {
    return which == Axis::kRow ? rows_(document::kRowCaptionEntry, index)
                               : axis_(kAxisCaptionEntry, index);
  }

  // The filter of the figures of one class column.
  std::string ClassFilter(int class_column) const {
    return document::FieldEquals("recordclass", axis_(kAxisCodeEntry, class_column)) + " And " +
           document::FieldEquals("Code", axis_(kAxisCodeEntry, 0));
  }
  // The value field of one metric in one row.
  std::string ValueField(int metric_column, int row) const {
    return axis_(kAxisCodeEntry, metric_column) + "_" + rows_(document::kRowKeyEntry, row);
  }

 private:
  const Array<std::string>& rows_;
  const Array<std::string>& axis_;
  int first_class_;
};

// One figure, named by its row, metric column and class column.
struct Coordinates {
  int row = 0;
  int metric = 0;
  int class_column = 0;

  void Set(Axis which, int index) {
    switch (which) {
      case Axis::kRow:
        row = index;
        break;
      case Axis::kMetric:
        metric = index;
        break;
      case Axis::kClass:
        class_column = index;
        break;
    }
  }
};

// "0" when the company has no record of the class, "-" for a Null figure,
// else the figure as text.
std::string FigureText(Recordset& rst, const Axes& axes, const Coordinates& at) {
  rst.SetFilter(axes.ClassFilter(at.class_column));
  if (rst.Eof()) return "0";
  const Variant& figure = rst.Field(axes.ValueField(at.metric, at.row));
  return figure.IsNull() ? std::string(kMissingMark) : figure.ToString();
}

void ReplaceCaptionListMarks(Array<std::string>& table, Steps& steps) {
  for (int i = 0; i <= table.UBound(2); ++i) {
    steps.Run([&] {
      std::string& caption = table(kAxisCaptionEntry, i);
      caption = Replace(caption, kCaptionListMark, kCaptionSeparator);
    });
  }
}

// The first class column n; it must leave the class columns inside the axis
// table, so that a wrong number cannot send the writer over columns that do
// not exist.
int FirstClassColumn(const Array<std::string>& axis) {
  const int first_class = Variant(axis(kAxisCaptionEntry, 0)).ToInt();
  if (first_class < 1 || first_class > axis.UBound(2) + 1) {
    throw Error(ErrorKind::kSubscriptOutOfRange, "Subscript out of range");
  }
  return first_class;
}

void WriteValueElement(xml::Document& doc, xml::Node row_element, const Layout& layout,
                       const Axes& axes, const Coordinates& at, int inner, int innermost,
                       Recordset& rst, Steps& steps) {
  std::string name_text;
  std::optional<xml::Name> name;
  if (!steps.Run([&] {
        name_text = std::string(kValuePrefix) + axes.Caption(layout.inner, inner) +
                    std::string(kCaptionSeparator) + axes.Caption(layout.innermost, innermost);
        name = doc.CheckedName(name_text);
      })) {
    return;
  }
  std::string text(kMissingMark);
  steps.Run([&] { text = FigureText(rst, axes, at); });
  steps.Run([&] { document::AppendTextElement(doc, row_element, *name, text); });
}

// Writes the row and value elements of the graph; false when a step failed,
// after the failure has been reported.
bool GraphSeriesRowsToXml(xml::Document& doc, Array<std::string>& rows, Array<std::string>& axis,
                          xml::Node graph, Recordset& rst) {
  Steps steps;
  ReplaceCaptionListMarks(rows, steps);
  ReplaceCaptionListMarks(axis, steps);
  std::string layout_cell;
  steps.Run([&] { layout_cell = rows(document::kRowCaptionEntry, 0); });
  const std::optional<Layout> layout = ChooseLayout(layout_cell, steps);
  int first_class = 0;
  if (layout && steps.Run([&] { first_class = FirstClassColumn(axis); })) {
    const Axes axes(rows, axis, first_class);
    const long long child_count = layout->counts_rows
                                      ? axes.Size(layout->outer)
                                      : axes.Size(layout->inner) * axes.Size(layout->innermost);
    for (int o = axes.First(layout->outer); o <= axes.Last(layout->outer); ++o) {
      xml::Node row_element;
      if (!steps.Run([&] {
            const std::string row_name =
                document::kGraphRowPrefix + axes.Caption(layout->outer, o);
            row_element = document::AppendElement(doc, graph, doc.CheckedName(row_name),
                                                  {{"ChildCount", std::to_string(child_count)}});
          })) {
        continue;  // its value elements would have nowhere to go
      }
      Coordinates at;
      at.Set(layout->outer, o);
      for (int a = axes.First(layout->inner); a <= axes.Last(layout->inner); ++a) {
        at.Set(layout->inner, a);
        for (int b = axes.First(layout->innermost); b <= axes.Last(layout->innermost); ++b) {
          at.Set(layout->innermost, b);
          WriteValueElement(doc, row_element, *layout, axes, at, a, b, rst, steps);
        }
      }
    }
  }
  if (!steps.any_failed()) return true;
  // The host's users have always been told once, after the rows are written;
  // the message goes to the diagnostics sink so that nothing waits on it.
  DeliverDiagnostic(std::string(kFailureMessage) + steps.last_failure());
  return false;
}

}  // namespace

bool CXml::GraphDataToXml_For_Q470DVZQ(
    const std::string& ParentTagID, const std::string& ParentTagIDAttr,
    const std::string& /*ElementID*/, const std::string& /*ElementIDAttr*/,
    Array<std::string>& ChildElementAsColName, Array<std::string>& ElementAsRowValue,
    const std::string& sGraphType, Recordset& Rst, const std::string& /*DivCode*/,
    const std::string& /*IndusCode*/) {
  return document::RunTrapped("GraphDataToXml_For_Q470DVZQ", *this, [&] {
    xml::Document& doc = LoadedDocument();
    // Both arrays must be two-dimensional before anything is written.
    document::RequireDimensions(ChildElementAsColName, 2, "ChildElementAsColName");
    document::RequireDimensions(ElementAsRowValue, 2, "ElementAsRowValue");
    xml::Node graph = document::FindSection(document::RootElement(doc), ParentTagID,
                                            ParentTagIDAttr, document::IdMatch::kAsIs);
    if (!graph) return;
    graph.SetKnownAttribute("Title", "");
    if (const auto code = document::AlternateChartCode(sGraphType)) {
      graph.SetKnownAttribute("GraphType", *code);
    }
    graph.SetKnownAttribute("Graph", sGraphType);
    // Failing rows are skipped and reported there; the call still succeeds.
    GraphSeriesRowsToXml(doc, ElementAsRowValue, ChildElementAsColName, graph, Rst);
  });
}

}  // namespace qvr
