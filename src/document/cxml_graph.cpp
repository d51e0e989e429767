// The graph writers: the data of a chart in the data document, for the host
// to draw, and the picture it drew, shown in the section's division of the
// stylesheet.
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/array_argument.h"
#include "document/cxml_append.h"
#include "document/cxml_lookup.h"
#include "document/cxml_trap.h"
#include "document/cxml_xpath.h"
#include "document/figure_filter.h"
#include "document/graph_chart_codes.h"
#include "document/image_file_uri.h"
#include "document/number_pattern.h"
#include "document/row_table.h"
#include "platform/failure_reason.h"
#include "platform/recordset_error.h"
#include "platform/text.h"
#include "platform/xml_dom.h"
#include "qvr/cxml.h"

namespace qvr {

namespace {


// Entries of the series table: (0, 0) the company code, (0, 1) the metric
// key, (1, 1) the chart title; column k >= 2 is a series with its record
// class or value key in (0, k) and its caption in (1, k).
constexpr int kSeriesKeyEntry = 0;
constexpr int kSeriesCaptionEntry = 1;
constexpr int kFirstSeries = 2;

// The series whose figures are named by record class and code; every other
// series reads its own key, from records chosen by the row's caption.
constexpr std::string_view kActualSeries = "决算数";
constexpr std::string_view kBudgetSeries = "预算数";
constexpr std::string_view kInternalStandardSeries = "公司内部标准值";
constexpr std::string_view kDivisionStandardSeries = "部类平均标准值";
constexpr std::string_view kIndustryStandardSeries = "行业平均标准值";

// Where one series reads its value for one row.
struct SeriesSource {
  std::string filter;  // "" selects every record
  std::string field;
  // The series column whose caption, none of the named series', made the
  // field its own key's; 0 for a named series.
  int caption_column = 0;
};

// A host that labels its own legend ("实际数") gets a field named from the
// series key without asking for one; the reason of a missing field says so.
std::string CaptionChoice(const Array<std::string>& series, int k) {
  return ": the caption \"" + Trim(series(kSeriesCaptionEntry, k)) + "\" of series column " +
         std::to_string(k) + " is none of " + std::string(kActualSeries) + ", " +
         std::string(kBudgetSeries) + ", " + std::string(kInternalStandardSeries) + ", " +
         std::string(kDivisionStandardSeries) + ", " + std::string(kIndustryStandardSeries) +
         ", so the series reads the field named by its own key and the row key";
}

SeriesSource SourceOfSeries(const Array<std::string>& series, int k, const Array<std::string>& rows,
                            int i, const std::string& division_code,
                            const std::string& industry_code) {
  const std::string caption = Trim(series(kSeriesCaptionEntry, k));
  const std::string row_key = Trim(rows(document::kRowKeyEntry, i));
  const auto named = [&](const std::string& code) {
    return SeriesSource{document::FieldEquals("recordclass", LCase(series(kSeriesKeyEntry, k))) +
                            " and " + document::FieldEquals("code", code),
                        Trim(series(kSeriesKeyEntry, 1)) + "_" + row_key};
  };
  if (caption == kActualSeries || caption == kBudgetSeries || caption == kInternalStandardSeries) {
    return named(Trim(series(kSeriesKeyEntry, 0)));
  }
  if (caption == kDivisionStandardSeries) return named(division_code);
  if (caption == kIndustryStandardSeries) return named(industry_code);
  const std::string& row_caption = rows(document::kRowCaptionEntry, i);
  std::string filter;
  if (InStr(row_caption, "决算") > 0) {
    filter = document::FieldEquals("recordclass", "B");
  } else if (InStr(row_caption, "预算") > 0) {
    filter = document::FieldEquals("recordclass", "A");
  }
  return {filter, Trim(series(kSeriesKeyEntry, k)) + "_" + row_key, k};
}

// A series value as the host reads it: the raw figure as text, "-" when no
// record matches or the field is Null.
std::string SeriesValueText(Recordset& rst, const SeriesSource& source,
                            const Array<std::string>& series) {
  rst.SetFilter(source.filter);
  if (rst.RecordCount() < 1) return std::string(kMissingMark);
  if (source.caption_column != 0 && !rst.HasField(source.field)) {
    throw RecordsetError(ErrorKind::kItemNotFound, RecordsetSource(rst),
                         "field " + source.field + " not found in ",
                         CaptionChoice(series, source.caption_column));
  }
  const Variant& value = rst.Field(source.field);
  return value.IsNull() ? std::string(kMissingMark) : value.ToString();
}

constexpr char kSharePattern[] = "#,###0.####";
constexpr char kActualClass[] = "b";
constexpr char kBudgetClass[] = "a";

// The slice table of a pie chart: (0, 0) holds the number of listed slices
// plus one, column s their keys (0, s) and captions (1, s). A table with rows
// 2 and 3 asks for a remainder slice: (2, 0) holds the number of total keys
// plus one, (2, t) the total keys, (3, 0) the title prefix.
class PieSlices {
 public:
  explicit PieSlices(const Array<std::string>& table)
      : table_(table),
        remainder_mode_(table.UBound(1) > 1),
        listed_count_(Variant(table(0, 0)).ToInt() - 1) {}

  int SliceCount() const { return remainder_mode_ ? listed_count_ + 1 : listed_count_; }
  bool IsRemainder(int s) const { return remainder_mode_ && s == SliceCount(); }

  std::string Title() const { return remainder_mode_ ? table_(3, 0) + "结构分析" : ""; }
  std::string Caption(int s) const { return IsRemainder(s) ? "其它" : table_(1, s); }
  std::string Key(int s) const { return Trim(table_(0, s)); }

  std::vector<std::string> ListedKeys() const { return Keys(0, listed_count_); }
  // Without a remainder the total is the sum of the listed slices.
  std::vector<std::string> TotalKeys() const {
    return remainder_mode_ ? Keys(2, Variant(table_(2, 0)).ToInt() - 1) : ListedKeys();
  }

 private:
  std::vector<std::string> Keys(int entry, int count) const {
    std::vector<std::string> keys;
    for (int s = 1; s <= count; ++s) keys.push_back(Trim(table_(entry, s)));
    return keys;
  }

  const Array<std::string>& table_;
  bool remainder_mode_;
  int listed_count_;
};

struct PieSums {
  double total;
  double listed;
};

// The sums of row i among the records of one class: the listed sum adds the
// absolute values of the listed slices, the total those of the total keys;
// missing fields (Null or "-") add nothing. None when the class has no record, a field is
// missing or not a number, the slice table is too small for its counts, or
// the listed slices exceed the total: the shares of that class cannot be
// given, and the writer shows "-" for them and goes on. Memory that runs out
// is not the class's fault: it fails the writer.
std::optional<PieSums> SumPieSliceValues(const char* record_class, const Array<std::string>& rows,
                                         int i, const PieSlices& slices, Recordset& rst) {
  try {
    const std::vector<std::string> listed_keys = slices.ListedKeys();
    const std::vector<std::string> total_keys = slices.TotalKeys();
    rst.SetFilter(document::FieldEquals("recordclass", record_class));
    if (rst.RecordCount() <= 0) return std::nullopt;
    const std::string row_key = Trim(rows(document::kRowKeyEntry, i));
    const auto sum = [&](const std::vector<std::string>& keys) {
      double sum = 0;
      for (const std::string& key : keys) {
        const Variant& value = rst.Field(key + "_" + row_key);
        if (!IsMissing(value)) sum += std::fabs(value.ToDouble());
      }
      return sum;
    };
    const PieSums sums{.total = sum(total_keys), .listed = sum(listed_keys)};
    if (sums.listed > sums.total) return std::nullopt;
    return sums;
  } catch (...) {
    RethrowIfOutOfMemory();
    return std::nullopt;
  }
}

// The share of slice s of row i in its class's total.
std::string ShareText(const std::optional<PieSums>& sums, const char* record_class,
                      const PieSlices& slices, int s, const Array<std::string>& rows, int i,
                      Recordset& rst) {
  if (!sums) return std::string(kMissingMark);
  rst.SetFilter(document::FieldEquals("recordclass", record_class));
  if (slices.IsRemainder(s)) {
    if (sums->total == 0) return std::string(kMissingMark);
    return FormatByPattern((sums->total - sums->listed) / sums->total, kSharePattern);
  }
  if (rst.RecordCount() < 1 || sums->total == 0) return std::string(kMissingMark);
  const Variant& figure = rst.Field(slices.Key(s) + "_" + Trim(rows(document::kRowKeyEntry, i)));
  if (IsMissing(figure)) return "0";
  return FormatByPattern(std::fabs(figure.ToDouble() / sums->total), kSharePattern);
}

}  // namespace

bool CXml::GraphDataToXml(const std::string& ParentTagID, const std::string& ParentTagIDAttr,
                          const std::string& /*ElementID*/, const std::string& /*ElementIDAttr*/,
                          const Array<std::string>& ChildElementAsColName,
                          const Array<std::string>& ElementAsRowValue,
                          const std::string& sGraphType, Recordset& Rst, const std::string& DivCode,
                          const std::string& IndusCode) {
  return document::RunTrapped("GraphDataToXml", *this, [&] {
    xml::Document& doc = LoadedDocument();
    document::RequireDimensions(ChildElementAsColName, 2, "ChildElementAsColName");
    document::RequireDimensions(ElementAsRowValue, 2, "ElementAsRowValue");
    const Array<std::string>& series = ChildElementAsColName;
    const Array<std::string>& rows = ElementAsRowValue;
    const int last_series = series.UBound(2);
    const int row_count = rows.UBound(2);
    xml::Node graph = document::FindSection(document::RootElement(doc), ParentTagID,
                                            ParentTagIDAttr, document::IdMatch::kAsIs);
    if (!graph) return;
    graph.SetKnownAttribute("Title", series(kSeriesCaptionEntry, 1));
    if (const auto code = document::SeriesChartCode(sGraphType)) {
      graph.SetKnownAttribute("GraphType", *code);
    }
    graph.SetKnownAttribute("Graph", sGraphType);
    const std::string child_count = std::to_string(last_series - 1);
    for (int i = 1; i <= row_count; ++i) {
      const std::string row_name = document::kGraphRowPrefix + rows(document::kRowCaptionEntry, i);
      xml::Node row = document::AppendElement(doc, graph, doc.CheckedName(row_name),
                                              {{"ChildCount", child_count}});
      for (int k = kFirstSeries; k <= last_series; ++k) {
        const xml::Name name = doc.CheckedName(series(kSeriesCaptionEntry, k));
        document::AppendTextElement(
            doc, row, name,
            SeriesValueText(Rst, SourceOfSeries(series, k, rows, i, DivCode, IndusCode), series));
      }
    }
  });
}

bool CXml::GraphPieDataToXml(const std::string& ParentTagID, const std::string& ParentTagIDAttr,
                             const std::string& /*ElementID*/, const std::string& /*ElementIDAttr*/,
                             const Array<std::string>& ChildElementAsColName,
                             const Array<std::string>& ElementAsRowValue,
                             const std::string& sGraphType, Recordset& Rst) {
  return document::RunTrapped("GraphPieDataToXml", *this, [&] {
    xml::Document& doc = LoadedDocument();
    document::RequireDimensions(ChildElementAsColName, 2, "ChildElementAsColName");
    document::RequireDimensions(ElementAsRowValue, 2, "ElementAsRowValue");
    const Array<std::string>& rows = ElementAsRowValue;
    const int row_count = rows.UBound(2);
    const PieSlices slices(ChildElementAsColName);
    xml::Node graph = document::FindSection(document::RootElement(doc), ParentTagID,
                                            ParentTagIDAttr, document::IdMatch::kAsIs);
    if (!graph) return;
    graph.SetKnownAttribute("Title", slices.Title());
    if (const auto code = document::PieChartCode(sGraphType)) {
      graph.SetKnownAttribute("GraphType", *code);
    }
    const std::string child_count = std::to_string(slices.SliceCount());
    for (int i = 1; i <= row_count; ++i) {
      const std::string row_name = document::kGraphRowPrefix + rows(document::kRowCaptionEntry, i);
      xml::Node row = document::AppendElement(doc, graph, doc.CheckedName(row_name),
                                              {{"ChildCount", child_count}});
      const std::optional<PieSums> actual = SumPieSliceValues(kActualClass, rows, i, slices, Rst);
      const std::optional<PieSums> budget = SumPieSliceValues(kBudgetClass, rows, i, slices, Rst);
      for (int s = 1; s <= slices.SliceCount(); ++s) {
        xml::Node slice = document::AppendElement(doc, row, "Field", {{"Name", slices.Caption(s)}});
        document::AppendTextElement(doc, slice, "决算数",
                                    ShareText(actual, kActualClass, slices, s, rows, i, Rst));
        document::AppendTextElement(doc, slice, "预算数",
                                    ShareText(budget, kBudgetClass, slices, s, rows, i, Rst));
      }
    }
  });
}

bool CXml::AnalysePartGraphToXsl(const std::string& ParentTagID, const std::string& /*vType*/,
                                 const std::string& xmlFileName) {
  return document::RunTrapped("AnalysePartGraphToXsl", *this, [&] {
    xml::Document& doc = LoadedDocument();
    // Every matching division shows the picture, not only the first.
    const std::vector<xml::Node> divisions =
        document::FindSectionDivisions(document::StylesheetBody(doc), ParentTagID);
    if (divisions.empty()) return;
    const std::string source =
        document::AttributeValueTemplateLiteral(document::ImageFileUri(xmlFileName));
    // The picture's text is its chart's title, read from the graph data when
    // the page is rendered.
    const std::string title =
        Concat({"{", document::SectionSelect(document::NormalisedId(ParentTagID)), "/@Title}"});
    for (xml::Node division : divisions) {
      xml::Node paragraph = document::AppendElement(doc, division, "p");
      document::AppendElement(doc, paragraph, "img",
                              {{"border", "0"}, {"src", source}, {"alt", title}});
    }
  });
}

}  // namespace qvr
