#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "qvr/array.h"
#include "qvr/cxml.h"
#include "qvr/recordset.h"
#include "support/captured_diagnostics.h"
#include "support/loaded_builder.h"
#include "support/recordset_builder.h"
#include "support/text_table.h"

namespace qvr {
namespace {

using test_support::CapturedDiagnostics;
using test_support::kNull;
using test_support::LoadedBuilder;
using test_support::RecordsetBuilder;
using test_support::TextTable;

const std::string kGraphSection =
    "<ANALYSEREPORT><HEAD/><REPORTCONTENT name=\"G1\"/></ANALYSEREPORT>";
const std::string kFailurePrefix = "DVZQ图形输出时出错:";

// Company C01's figures of the metrics m1 and m2 for row r1, in the record
// classes B, A and S; another company's figures that are never read.
Recordset Figures() {
  return RecordsetBuilder({"recordclass", "Code", "m1_r1", "m2_r1"})
      .Row({"B", "C02", 9, 9})
      .Row({"B", "C01", 1, 2})
      .Row({"A", "C01", 3, kNull})
      .Row({"S", "C01", 5, 6})
      .Build();
}

// One row (r1, 收入) under the layout cell.
Array<std::string> RowTable(const std::string& layout_cell) {
  return TextTable({{"", "r1"}, {layout_cell, "收入"}});
}

// Two metric columns (本期, 上期) and three class columns from column 3 on.
Array<std::string> AxisTable() {
  return TextTable(
      {{"C01", "m1", "m2", "B", "A", "S"}, {"3", "本期", "上期", "决算", "预算", "标准"}});
}

using Values = std::vector<std::pair<std::string, std::string>>;

// A row element "Z" & caption with its value elements "QT470-" & name.
std::string RowElement(const std::string& caption, const std::string& child_count,
                       const Values& values) {
  std::string markup = "<Z" + caption + " ChildCount=\"" + child_count + "\"";
  if (values.empty()) return markup + "/>";
  markup += ">";
  for (const auto& [name, text] : values) {
    markup += "<QT470-" + name + ">" + text + "</QT470-" + name + ">";
  }
  return markup + "</Z" + caption + ">";
}

// The three ways the fixture can be laid out, with ChildCount `count`.
std::string ByRow(const std::string& count) {
  return RowElement("收入", count,
                    {{"本期-决算", "1"},
                     {"本期-预算", "3"},
                     {"本期-标准", "5"},
                     {"上期-决算", "2"},
                     {"上期-预算", "-"},
                     {"上期-标准", "6"}});
}
std::string ByClass(const std::string& count) {
  return RowElement("决算", count, {{"收入-本期", "1"}, {"收入-上期", "2"}}) +
         RowElement("预算", count, {{"收入-本期", "3"}, {"收入-上期", "-"}}) +
         RowElement("标准", count, {{"收入-本期", "5"}, {"收入-上期", "6"}});
}
std::string ByMetric(const std::string& count) {
  return RowElement("本期", count, {{"收入-决算", "1"}, {"收入-预算", "3"}, {"收入-标准", "5"}}) +
         RowElement("上期", count, {{"收入-决算", "2"}, {"收入-预算", "-"}, {"收入-标准", "6"}});
}

// The data document after a call with chart type "XB".
std::string GraphWith(const std::string& content) {
  const std::string open =
      "<ANALYSEREPORT><HEAD/><REPORTCONTENT name=\"G1\" Title=\"\" "
      "GraphType=\"3\" Graph=\"XB\"";
  return content.empty() ? open + "/></ANALYSEREPORT>"
                         : open + ">" + content + "</REPORTCONTENT></ANALYSEREPORT>";
}

struct Outcome {
  bool result;
  std::string markup;
  std::vector<std::string> messages;
};

Outcome Write(Array<std::string> rows, Array<std::string> axis, Recordset figures = Figures()) {
  CapturedDiagnostics diagnostics;
  LoadedBuilder data(kGraphSection);
  const bool result = data.builder().GraphDataToXml_For_Q470DVZQ("ReportContent", "g1", "", "",
                                                                 axis, rows, "XB", figures, "", "");
  return {result, data.SavedMarkup(), diagnostics.messages()};
}

TEST(GraphDvzqTest, Layouts) {
  struct Case {
    std::string layout_cell;
    std::string content;
  };
  // The count flag "1" counts the row elements, any other the value elements
  // under each of them.
  const std::vector<Case> cases = {
      {"x-1-1", ByRow("1")}, {"x-2-1", ByClass("3")}, {"x-3-1", ByMetric("2")},
      {"x-1-0", ByRow("6")}, {"x-2-0", ByClass("2")}, {"x-3-0", ByMetric("3")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout_cell);
    const Outcome outcome = Write(RowTable(c.layout_cell), AxisTable());
    EXPECT_TRUE(outcome.result);
    EXPECT_EQ(outcome.markup, GraphWith(c.content));
    EXPECT_TRUE(outcome.messages.empty());
  }
}

TEST(GraphDvzqTest, LayoutCellFallbacks) {
  struct Case {
    std::string layout_cell;
    std::string content;
    bool reported;  // a test that could not be evaluated counts as a failed step
  };
  const std::vector<Case> cases = {
      // Parts that are not there count as "1".
      {"", ByRow("1"), true},
      {"x", ByRow("1"), true},
      {"x-2", ByClass("3"), true},
      // The axis flag is read as a number after the text "1" ...
      {"x-2.0-1", ByClass("3"), false},
      {"x- 2-1", ByClass("3"), false},
      {"x-abc-1", ByClass("3"), true},
      // ... so a 1 written otherwise is no layout, like any other number.
      {"x-1.0-1", "", false},
      {"x- 1-1", "", false},
      {"x-4-1", "", false},
      {"x-0-1", "", false},
      // The count flag is compared as text.
      {"x-1- 1", ByRow("6"), false},
      // "、" in the layout cell separates like "-".
      {"x、1、0", ByRow("6"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("layout cell \"" + c.layout_cell + "\"");
    const Outcome outcome = Write(RowTable(c.layout_cell), AxisTable());
    EXPECT_TRUE(outcome.result);
    EXPECT_EQ(outcome.markup, GraphWith(c.content));
    ASSERT_EQ(outcome.messages.size(), c.reported ? 1u : 0u);
    if (c.reported) {
      EXPECT_EQ(outcome.messages[0].rfind(kFailurePrefix, 0), 0u);
    }
  }
}

TEST(GraphDvzqTest, WithoutMetricColumns) {
  const Array<std::string> axis = TextTable({{"C01", "B", "A"}, {"1", "决算", "预算"}});
  struct Case {
    std::string layout_cell;
    std::string content;
  };
  const std::vector<Case> cases = {
      {"x-1-1", RowElement("收入", "1", {})},
      {"x-1-0", RowElement("收入", "0", {})},
      {"x-2-1", RowElement("决算", "2", {}) + RowElement("预算", "2", {})},
      {"x-2-0", RowElement("决算", "0", {}) + RowElement("预算", "0", {})},
      {"x-3-1", ""},
      {"x-3-0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout_cell);
    const Outcome outcome = Write(RowTable(c.layout_cell), axis);
    EXPECT_TRUE(outcome.result);
    EXPECT_EQ(outcome.markup, GraphWith(c.content));
    EXPECT_TRUE(outcome.messages.empty());
  }
}

TEST(GraphDvzqTest, CaptionListMarksAreRewrittenInTheCallersArrays) {
  Array<std::string> rows = TextTable({{"", "r1"}, {"x、2、1", "销售、收入"}});
  Array<std::string> axis = TextTable({{"C01", "m1", "B"}, {"2", "本期、上期", "决算、实际"}});
  Recordset figures = Figures();
  LoadedBuilder missing(kGraphSection);
  // No graph element: nothing written, the arrays as they were.
  ASSERT_TRUE(missing.builder().GraphDataToXml_For_Q470DVZQ("REPORTCONTENT", "G2", "", "", axis,
                                                            rows, "XB", figures, "", ""));
  EXPECT_EQ(rows(1, 1), "销售、收入");

  LoadedBuilder data(kGraphSection);
  ASSERT_TRUE(data.builder().GraphDataToXml_For_Q470DVZQ("REPORTCONTENT", "G1", "", "", axis, rows,
                                                         "XB", figures, "", ""));
  EXPECT_EQ(rows(1, 0), "x-2-1");
  EXPECT_EQ(rows(1, 1), "销售-收入");
  EXPECT_EQ(axis(1, 1), "本期-上期");
  EXPECT_EQ(axis(1, 2), "决算-实际");
  EXPECT_EQ(data.SavedMarkup(),
            GraphWith(RowElement("决算-实际", "1", {{"销售-收入-本期-上期", "1"}})));
}

TEST(GraphDvzqTest, FailingStepsAreSkippedAndReportedOnce) {
  struct Case {
    const char* label;
    Array<std::string> rows;
    Array<std::string> axis;
    std::string content;
  };
  const std::vector<Case> cases = {
      // The first row's element cannot be made: it is skipped with its values.
      {"row caption with a blank", TextTable({{"", "r1", "r1"}, {"x-1-1", "收 入", "收入"}}),
       TextTable({{"C01", "m1", "B"}, {"2", "本期", "决算"}}),
       RowElement("收入", "2", {{"本期-决算", "1"}})},
      // A value element that cannot be made is skipped; the others are written.
      {"metric caption with a blank", RowTable("x-1-1"),
       TextTable({{"C01", "m1", "m2", "B"}, {"3", "本 期", "上期", "决算"}}),
       RowElement("收入", "1", {{"上期-决算", "2"}})},
      // A missing value field leaves "-".
      {"value field missing", RowTable("x-1-1"),
       TextTable({{"C01", "m9", "m2", "B"}, {"3", "本期", "上期", "决算"}}),
       RowElement("收入", "1", {{"本期-决算", "-"}, {"上期-决算", "2"}})},
      // A first class column outside the axis table lays out nothing.
      {"first class column beyond the table", RowTable("x-1-1"),
       TextTable({{"C01", "m1", "B"}, {"9", "本期", "决算"}}), ""},
      {"first class column not a number", RowTable("x-1-1"),
       TextTable({{"C01", "m1", "B"}, {"三", "本期", "决算"}}), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Outcome outcome = Write(c.rows, c.axis);
    EXPECT_TRUE(outcome.result);
    EXPECT_EQ(outcome.markup, GraphWith(c.content));
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0].rfind(kFailurePrefix, 0), 0u);
    EXPECT_GT(outcome.messages[0].size(), kFailurePrefix.size());
  }
}

TEST(GraphDvzqTest, FiguresByClassAndCompany) {
  // The company's code holds an apostrophe; it has no B and no S record.
  Recordset figures = RecordsetBuilder({"recordclass", "Code", "m1_r1", "m2_r1"})
                          .Row({"B", "O", 1, 1})
                          .Row({"A", "O'K", 11, kNull})
                          .Build();
  Array<std::string> axis = AxisTable();
  axis(0, 0) = "O'K";
  const Outcome outcome = Write(RowTable("x-3-1"), axis, figures);
  EXPECT_TRUE(outcome.result);
  EXPECT_EQ(
      outcome.markup,
      GraphWith(
          RowElement("本期", "2", {{"收入-决算", "0"}, {"收入-预算", "11"}, {"收入-标准", "0"}}) +
          RowElement("上期", "2", {{"收入-决算", "0"}, {"收入-预算", "-"}, {"收入-标准", "0"}})));
  EXPECT_TRUE(outcome.messages.empty());

  // The filter of the last figure stays on the recordset.
  Recordset kept = Figures();
  Array<std::string> rows = RowTable("x-1-1");
  Array<std::string> axis_c01 = AxisTable();
  LoadedBuilder data(kGraphSection);
  ASSERT_TRUE(data.builder().GraphDataToXml_For_Q470DVZQ("REPORTCONTENT", "G1", "", "", axis_c01,
                                                         rows, "XB", kept, "", ""));
  EXPECT_EQ(kept.Filter(), "recordclass='S' And Code='C01'");
}

TEST(GraphDvzqTest, RefusedBeforeWriting) {
  Recordset figures = Figures();
  CapturedDiagnostics diagnostics;
  Array<std::string> rows = RowTable("x-1-1");
  Array<std::string> axis = AxisTable();
  CXml unloaded;
  EXPECT_FALSE(unloaded.GraphDataToXml_For_Q470DVZQ("REPORTCONTENT", "G1", "", "", axis, rows, "XB",
                                                    figures, "", ""));
  LoadedBuilder data(kGraphSection);
  Array<std::string> flat(0, 3);
  EXPECT_FALSE(data.builder().GraphDataToXml_For_Q470DVZQ("REPORTCONTENT", "G1", "", "", flat, rows,
                                                          "XB", figures, "", ""));
  EXPECT_FALSE(data.builder().GraphDataToXml_For_Q470DVZQ("REPORTCONTENT", "G1", "", "", axis, flat,
                                                          "XB", figures, "", ""));
  EXPECT_EQ(data.SavedMarkup(), kGraphSection);
  EXPECT_EQ(rows(1, 1), "收入");
  // Each refusal says why, under the writer's name.
  ASSERT_EQ(diagnostics.messages().size(), 3u);
  for (const std::string& message : diagnostics.messages()) {
    EXPECT_EQ(message.rfind("GraphDataToXml_For_Q470DVZQ: ", 0), 0u) << message;
  }
}

}  // namespace
}  // namespace qvr
