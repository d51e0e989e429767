#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/xml_dom.h"
#include "qvr/array.h"
#include "qvr/cxml.h"
#include "qvr/recordset.h"
#include "support/captured_diagnostics.h"
#include "support/loaded_builder.h"
#include "support/xslt_render.h"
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

// `<name>text</name>`, or `<name/>` for the empty text.
std::string Element(const std::string& name, const std::string& text) {
  return text.empty() ? "<" + name + "/>" : "<" + name + ">" + text + "</" + name + ">";
}

// The data document with the graph element's attributes (after name) and
// content as saved.
std::string GraphSection(const std::string& attributes, const std::string& content) {
  return "<ANALYSEREPORT><HEAD/><REPORTCONTENT name=\"G1\"" + attributes + ">" + content +
         "</REPORTCONTENT></ANALYSEREPORT>";
}

// ---------------------------------------------------------------- series

// A row with series values: the named series read the metric zsr by record
// class and code, "其他" reads its own key zzz from records chosen by the
// row's caption. The first record is one no caption filter would choose.
Recordset SeriesFigures() {
  return RecordsetBuilder({"recordclass", "code", "zsr_2003", "zsr_2004", "zsr_2005", "zzz_2003",
                           "zzz_2004", "zzz_2005"})
      .Row({"n", "C01", 70, 71, 72, 7, 8, 9})
      .Row({"b", "C01", 100, 110, kNull, 1, 2, 3})
      .Row({"a", "C01", 90, 95, 99.5, 4, 5, 6})
      .Row({"d", "DIV", 50, 51, 52, 0, 0, 0})
      .Row({"i", "IND", 60, 61, 62, 0, 0, 0})
      .Build();
}

const Array<std::string> kSeries = TextTable({{"C01", " zsr ", "B", "A", "d", "i", "N", "zzz"},
                                              {"", "收入图", "决算数", "预算数", "部类平均标准值",
                                               "行业平均标准值", "公司内部标准值", "其他"}});

TEST(GraphTest, SeriesKindsByCaption) {
  LoadedBuilder data(kGraphSection);
  Recordset figures = SeriesFigures();
  ASSERT_TRUE(
      data.builder().GraphDataToXml("reportcontent", " g1 ", "", "", kSeries,
                                    TextTable({{"", "2003", "2004", "2005", "2005"},
                                               {"", "决算年", "预算年", "其他年", "决算与预算"}}),
                                    "XP", figures, "DIV", "NONE"));
  // The industry code matches no record: "-" throughout.
  const auto row = [](const std::string& caption, const std::vector<std::string>& values) {
    const std::vector<std::string> names = {"决算数",         "预算数",         "部类平均标准值",
                                            "行业平均标准值", "公司内部标准值", "其他"};
    std::string markup = "<Z" + caption + " ChildCount=\"6\">";
    for (std::size_t k = 0; k < names.size(); ++k) markup += Element(names[k], values[k]);
    return markup + "</Z" + caption + ">";
  };
  EXPECT_EQ(data.SavedMarkup(),
            GraphSection(" Title=\"收入图\" GraphType=\"1\" Graph=\"XP\"",
                         row("决算年", {"100", "90", "50", "-", "70", "1"}) +
                             row("预算年", {"110", "95", "51", "-", "71", "5"}) +
                             row("其他年", {"-", "99.5", "52", "-", "72", "9"}) +
                             row("决算与预算", {"-", "99.5", "52", "-", "72", "3"})));
}

TEST(GraphTest, SeriesFailures) {
  struct Case {
    const char* label;
    Array<std::string> series;
    std::string content;  // what the graph element holds afterwards
    std::string reason;
  };
  const std::string row_open = "<Z决算年 ChildCount=\"2\">";
  const std::vector<Case> cases = {
      // The caption filters trimmed but names its element as passed.
      {"caption with blanks",
       TextTable({{"C01", "zsr", "b", "a"}, {"", "图", "决算数", " 预算数 "}}),
       row_open + Element("决算数", "100") + "</Z决算年>",
       "GraphDataToXml: Invalid element name: \" 预算数 \" (invalid XML name)"},
      // A caption of the host's own ("实际数") names the field from the
      // series key, and the reason says the caption chose it.
      {"value field missing",
       TextTable({{"C01", "zsr", "b", "b"}, {"", "图", "决算数", "实际数"}}),
       row_open + Element("决算数", "100") + "</Z决算年>",
       "GraphDataToXml: field b_2003 not found in the recordset: the caption \"实际数\" of "
       "series column 3 is none of 决算数, 预算数, 公司内部标准值, 部类平均标准值, "
       "行业平均标准值, so the series reads the field named by its own key and the row key "
       "(item not found)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LoadedBuilder data(kGraphSection);
    Recordset figures = SeriesFigures();
    CapturedDiagnostics diagnostics;
    EXPECT_FALSE(data.builder().GraphDataToXml("REPORTCONTENT", "G1", "", "", c.series,
                                               TextTable({{"", "2003"}, {"", "决算年"}}), "C",
                                               figures, "", ""));
    EXPECT_EQ(diagnostics.messages(), std::vector<std::string>{c.reason});
    EXPECT_EQ(data.SavedMarkup(),
              GraphSection(" Title=\"图\" GraphType=\"14\" Graph=\"C\"", c.content));
  }

  // A series table without a title entry is refused before anything is set.
  LoadedBuilder data(kGraphSection);
  Recordset figures = SeriesFigures();
  EXPECT_FALSE(data.builder().GraphDataToXml(
      "REPORTCONTENT", "G1", "", "", TextTable({{"C01"}, {""}}),
      TextTable({{"", "2003"}, {"", "决算年"}}), "C", figures, "", ""));
  EXPECT_EQ(data.SavedMarkup(), kGraphSection);
}

// ---------------------------------------------------------------- pie

// Actual (b) and budget (a) figures of two slices x, y and a total t; the
// budget of x in row 1 is missing.
Recordset PieFigures(const Variant& missing = kNull) {
  return RecordsetBuilder({"recordclass", "code", "x_r1", "y_r1", "t_r1", "x_r2", "y_r2", "t_r2"})
      .Row({"b", "C01", 30, -10, 100, 30, 0, 10})
      .Row({"a", "C01", missing, 5, 20, 1, 1, 4})
      .Build();
}

// A Field element with its two shares.
std::string Slice(const std::string& name, const std::string& actual, const std::string& budget) {
  return "<Field Name=\"" + name + "\">" + Element("决算数", actual) + Element("预算数", budget) +
         "</Field>";
}

TEST(GraphTest, PieShares) {
  const Array<std::string> listed = TextTable({{"3", "x", "y"}, {"", "甲", "乙"}});
  const Array<std::string> with_remainder =
      TextTable({{"3", "x", "y"}, {"", "甲", "乙"}, {"2", "t", ""}, {"收入", "", ""}});
  const Array<std::string> two_rows = TextTable({{"", "r1", "r2"}, {"", "收入", "成本"}});
  struct Case {
    const char* label;
    Array<std::string> slices;
    Recordset figures;
    std::string attributes;
    std::string content;
  };
  const std::vector<Case> cases = {
      // Without a remainder the total is the sum of the listed slices; a Null
      // slice shows "0", a zero one its formatted share "0.".
      {"listed slices only", listed, PieFigures(), " Title=\"\" GraphType=\"1\"",
       "<Z收入 ChildCount=\"2\">" + Slice("甲", "0.75", "0") + Slice("乙", "0.25", "1.") +
           "</Z收入><Z成本 ChildCount=\"2\">" + Slice("甲", "1.", "0.5") +
           Slice("乙", "0.", "0.5") + "</Z成本>"},
      // In row 2 the actual slices exceed their total: no actual share at all.
      {"remainder slice", with_remainder, PieFigures(), " Title=\"收入结构分析\" GraphType=\"1\"",
       "<Z收入 ChildCount=\"3\">" + Slice("甲", "0.3", "0") + Slice("乙", "0.1", "0.25") +
           Slice("其它", "0.6", "0.75") + "</Z收入><Z成本 ChildCount=\"3\">" +
           Slice("甲", "-", "0.25") + Slice("乙", "-", "0.25") + Slice("其它", "-", "0.5") +
           "</Z成本>"},
      {"no budget records", listed,
       RecordsetBuilder({"recordclass", "x_r1", "y_r1", "x_r2", "y_r2"})
           .Row({"b", 1, 3, 0, 0})
           .Build(),
       " Title=\"\" GraphType=\"1\"",
       "<Z收入 ChildCount=\"2\">" + Slice("甲", "0.25", "-") + Slice("乙", "0.75", "-") +
           "</Z收入><Z成本 ChildCount=\"2\">" + Slice("甲", "-", "-") + Slice("乙", "-", "-") +
           "</Z成本>"},
      {"a slice field missing", TextTable({{"3", "x", "nokey"}, {"", "甲", "乙"}}), PieFigures(),
       " Title=\"\" GraphType=\"1\"",
       "<Z收入 ChildCount=\"2\">" + Slice("甲", "-", "-") + Slice("乙", "-", "-") +
           "</Z收入><Z成本 ChildCount=\"2\">" + Slice("甲", "-", "-") + Slice("乙", "-", "-") +
           "</Z成本>"},
      {"no slice", TextTable({{"1"}, {""}}), PieFigures(), " Title=\"\" GraphType=\"1\"",
       "<Z收入 ChildCount=\"0\"/><Z成本 ChildCount=\"0\"/>"},
  };
  const auto written = [&two_rows](const Case& c, Recordset figures) {
    LoadedBuilder data(kGraphSection);
    EXPECT_TRUE(data.builder().GraphPieDataToXml("REPORTCONTENT", "G1", "", "", c.slices, two_rows,
                                                 "P", figures));
    return data.SavedMarkup();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(written(c, c.figures), GraphSection(c.attributes, c.content));
  }
  // A slice given as the missing mark "-" shows what a Null one does.
  for (const Case& c : {cases[0], cases[1]}) {
    SCOPED_TRACE(std::string(c.label) + " with \"-\"");
    EXPECT_EQ(written(c, PieFigures(kMissingMark)), GraphSection(c.attributes, c.content));
  }
}

TEST(GraphTest, PieTablesRefusedBeforeWriting) {
  const std::vector<std::pair<const char*, Array<std::string>>> cases = {
      {"slice count not a number", TextTable({{"x", "x"}, {"", "甲"}})},
      {"remainder mode without a title prefix", TextTable({{"2", "x"}, {"", "甲"}, {"2", "x"}})},
      {"one dimension", Array<std::string>(0, 3)},
  };
  for (const auto& [label, slices] : cases) {
    SCOPED_TRACE(label);
    LoadedBuilder data(kGraphSection);
    Recordset figures = PieFigures();
    EXPECT_FALSE(data.builder().GraphPieDataToXml("REPORTCONTENT", "G1", "", "", slices,
                                                  TextTable({{"", "r1"}, {"", "收入"}}), "P",
                                                  figures));
    EXPECT_EQ(data.SavedMarkup(), kGraphSection);
  }
}

// ---------------------------------------------------------------- all writers

TEST(GraphTest, ChartCodes) {
  enum class Writer { kSeries, kPie, kAlternate };
  struct Case {
    Writer writer;
    std::string type;
    std::optional<std::string> code;
  };
  const std::vector<Case> cases = {
      {Writer::kSeries, "P", "1"},
      {Writer::kSeries, "XP", "1"},
      {Writer::kSeries, "B", "3"},
      {Writer::kSeries, "XB", "3"},
      {Writer::kSeries, "C", "14"},
      {Writer::kSeries, "p", std::nullopt},
      {Writer::kSeries, " P", std::nullopt},
      {Writer::kSeries, "P%", std::nullopt},
      {Writer::kPie, "P", "1"},
      {Writer::kPie, "B", "3"},
      {Writer::kPie, "C", "14"},
      {Writer::kPie, "XP", std::nullopt},
      {Writer::kPie, "XB", std::nullopt},
      {Writer::kPie, "p", std::nullopt},
      {Writer::kAlternate, "xp%", "1"},
      {Writer::kAlternate, "Prmb", "1"},
      {Writer::kAlternate, "XBRMB", "3"},
      {Writer::kAlternate, "b%", "3"},
      {Writer::kAlternate, "c", "14"},
      {Writer::kAlternate, "P ", std::nullopt},
      {Writer::kAlternate, "XC", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type \"" + c.type + "\" writer " + std::to_string(static_cast<int>(c.writer)));
    LoadedBuilder data(kGraphSection);
    Recordset figures = PieFigures();
    Array<std::string> no_rows = TextTable({{""}, {"-1-1"}});
    Array<std::string> axis = TextTable({{"C01"}, {"1"}});
    bool written = false;
    switch (c.writer) {
      case Writer::kSeries:
        written = data.builder().GraphDataToXml("REPORTCONTENT", "G1", "", "",
                                                TextTable({{"C01", "zsr"}, {"", "图"}}), no_rows,
                                                c.type, figures, "", "");
        break;
      case Writer::kPie:
        written = data.builder().GraphPieDataToXml(
            "REPORTCONTENT", "G1", "", "", TextTable({{"1"}, {""}}), no_rows, c.type, figures);
        break;
      case Writer::kAlternate:
        written = data.builder().GraphDataToXml_For_Q470DVZQ("REPORTCONTENT", "G1", "", "", axis,
                                                             no_rows, c.type, figures, "", "");
        break;
    }
    ASSERT_TRUE(written);
    data.SavedMarkup();
    const auto doc = xml::Document::Load(data.path());
    const xml::Node graph = doc->Root().ChildElements().at(1);
    EXPECT_EQ(graph.Attribute("GraphType"), c.code);
    // The pie chart names no chart type; the others keep it as passed.
    EXPECT_EQ(graph.Attribute("Graph"),
              c.writer == Writer::kPie ? std::nullopt : std::optional<std::string>(c.type));
  }
}

TEST(GraphTest, GraphElementLookup) {
  // Comments and attribute-less elements before the graph element are passed
  // over; the attribute is compared untrimmed.
  const std::string document =
      "<ANALYSEREPORT><HEAD/><!--charts--><GRAPH/><GRAPH name=\" G1\"/><GRAPH name=\"g1\"/>"
      "</ANALYSEREPORT>";
  const Array<std::string> rows = TextTable({{"", "r1"}, {"", "收入"}});
  struct Case {
    const char* label;
    std::function<bool(CXml&, Recordset&)> write;
  };
  const std::vector<Case> cases = {
      {"series",
       [&](CXml& x, Recordset& rst) {
         return x.GraphDataToXml(" graph ", " G1 ", "", "", TextTable({{"C01", "zsr"}, {"", "图"}}),
                                 rows, "", rst, "", "");
       }},
      {"pie",
       [&](CXml& x, Recordset& rst) {
         return x.GraphPieDataToXml(" graph ", " G1 ", "", "", TextTable({{"1"}, {""}}), rows, "",
                                    rst);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LoadedBuilder data(document);
    Recordset figures = PieFigures();
    ASSERT_TRUE(c.write(data.builder(), figures));
    const std::string markup = data.SavedMarkup();
    EXPECT_NE(markup.find("<GRAPH name=\" G1\"/><GRAPH name=\"g1\" Title="), std::string::npos)
        << markup;
  }

  // No graph element: true, and nothing changes; no document: false.
  LoadedBuilder data(kGraphSection);
  Recordset figures = PieFigures();
  EXPECT_TRUE(data.builder().GraphDataToXml("REPORTCONTENT", "G2", "", "", kSeries, rows, "P",
                                            figures, "", ""));
  EXPECT_TRUE(data.builder().GraphPieDataToXml("REPORTCONTENT", "G2", "", "",
                                               TextTable({{"1"}, {""}}), rows, "P", figures));
  EXPECT_EQ(data.SavedMarkup(), kGraphSection);
  CXml unloaded;
  EXPECT_FALSE(
      unloaded.GraphDataToXml("REPORTCONTENT", "G1", "", "", kSeries, rows, "P", figures, "", ""));
  EXPECT_FALSE(unloaded.GraphPieDataToXml("REPORTCONTENT", "G1", "", "", TextTable({{"1"}, {""}}),
                                          rows, "P", figures));
}

// ---------------------------------------------------------------- picture

TEST(GraphTest, ImageReference) {
  struct Case {
    std::string path;
    std::string src;
  };
  const std::vector<Case> cases = {
      // A relative path stays relative to the page, wherever the page goes;
      // what a URI cannot carry as it stands is encoded, and a colon in the
      // first segment is kept from reading as a scheme.
      {"pictures/g1.png", "pictures/g1.png"},
      {"../图表/g 1#{x}?.svg", "../图表/g%201%23%7Bx%7D%3F.svg"},
      {"100%\\<g>.png", "100%25%5C%3Cg%3E.png"},
      {"chart:1/a:b.png", "./chart:1/a:b.png"},
      {"g/a:b.png", "g/a:b.png"},
      // An absolute path keeps its file URI, encoded the same way.
      {"/tmp/报表 图#1?.png", "file:///tmp/报表%20图%231%3F.png"},
      {"/srv/100%.png", "file:///srv/100%25.png"},
      {"/srv/{g}.png", "file:///srv/%7Bg%7D.png"},
      // A drive-letter path and the empty path as hosts have received them.
      {"C:\\图表\\g 1.png", "file:///C:\\图表\\g 1.png"},
      // Braces stay in such a path; doubled, XSLT reads them as themselves.
      {"C:\\a{b.png", "file:///C:\\a{{b.png"},
      {"C:\\reports\\{2023}\\a.png", "file:///C:\\reports\\{{2023}}\\a.png"},
      {"d:/g1.png", "file:///d:/g1.png"},
      {"", "file:///"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Every division with the id shows the picture; its text is the title
    // of the section's graph data.
    LoadedBuilder style(
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:template match=\"/\"><html><head/><body><div id=\"g1\"/><div id=\"G1\"/>"
        "</body></html></xsl:template></xsl:stylesheet>");
    ASSERT_TRUE(style.builder().AnalysePartGraphToXsl(" g1", "any", c.path));
    const std::string picture = "<p><img border=\"0\" src=\"" + c.src +
                                "\" alt=\"{ANALYSEREPORT/REPORTCONTENT[@name='G1']/@Title}\"/></p>";
    EXPECT_NE(style.SavedMarkup().find("<div id=\"g1\">" + picture + "</div><div id=\"G1\">" +
                                       picture + "</div>"),
              std::string::npos)
        << style.SavedMarkup();
  }
}

// What the page shows: libxslt reads the src as an attribute value template,
// and the page it makes holds the reference as passed. (The page is written
// as XML: libxml2's HTML writer would percent-encode the src once more.)
TEST(GraphTest, PicturePathReachesThePage) {
  struct Case {
    std::string path;
    std::string page_src;
  };
  const std::vector<Case> cases = {
      {"C:\\a{b.png", "file:///C:\\a{b.png"},
      {"C:\\reports\\{2023}\\a.png", "file:///C:\\reports\\{2023}\\a.png"},
      {"d:/{x}/}{.png", "file:///d:/{x}/}{.png"},
      {"../{2023}/a.png", "../%7B2023%7D/a.png"},
      {"/srv/{g}.png", "file:///srv/%7Bg%7D.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LoadedBuilder data(kGraphSection);
    LoadedBuilder style(
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:template match=\"/\"><html><head/><body><div id=\"G1\"/></body></html>"
        "</xsl:template><xsl:output method=\"xml\"/></xsl:stylesheet>");
    ASSERT_TRUE(style.builder().AnalysePartGraphToXsl("G1", "", c.path));
    data.SavedMarkup();
    style.SavedMarkup();
    std::string page;
    EXPECT_NO_THROW(page = test_support::RenderHtml(data.path(), style.path()));
    EXPECT_NE(page.find("<img border=\"0\" src=\"" + c.page_src + "\""), std::string::npos) << page;
  }
}

TEST(GraphTest, ImageReferenceRefusals) {
  const std::string stylesheet =
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      "<xsl:template match=\"/\"><html><head/><body><div id=\"G1\"/></body></html>"
      "</xsl:template></xsl:stylesheet>";
  LoadedBuilder style(stylesheet);
  EXPECT_TRUE(style.builder().AnalysePartGraphToXsl("G2", "", "/tmp/g.png"));
  EXPECT_EQ(style.SavedMarkup().find("<p>"), std::string::npos);
  CXml unloaded;
  EXPECT_FALSE(unloaded.AnalysePartGraphToXsl("G1", "", "/tmp/g.png"));
}

}  // namespace
}  // namespace qvr
