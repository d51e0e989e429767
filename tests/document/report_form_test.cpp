/*
 * Tests the two report-form writers of CXml. TableToXmlForReportForm writes one SECONDOFREPORT
 * element per row of a row table into a loaded data document. Each element's value cells come from
 * a recordset filtered by each column's record class and code, and comparison cells chosen by a
 * comparison code follow them. AnalysePartForReportFormToXsl writes the matching header and
 * apply-templates table into a stylesheet div. Each case loads fresh documents through
 * LoadedBuilder, passes the same ColumnTable to both writers, then reparses the saved files with
 * SavedRows and SavedPresentation. The cell names written must equal the selects shown.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/xml_dom.h"
#include "qvr/array.h"
#include "qvr/cxml.h"
#include "qvr/recordset.h"
#include "support/captured_diagnostics.h"
#include "support/fixtures.h"
#include "support/loaded_builder.h"
#include "support/recordset_builder.h"
#include "support/text_table.h"
#include "support/xslt_render.h"

namespace qvr {
namespace {

using test_support::CapturedDiagnostics;
using test_support::kNull;
using test_support::LoadedBuilder;
using test_support::RecordsetBuilder;
using test_support::TextTable;

using Cells = std::vector<std::pair<std::string, std::string>>;

// One value column of a report form.
struct ValueColumn {
  // Matched against the recordset's code field after trimming: " Y " filters as code='Y'. Adjacent
  // columns with equal trimmed codes form a group.
  std::string code;
  // Suffix of the value field, read as row key + "_" + key (sr_je). It is also part of the cell
  // name Z + key + class + column number, as in ZjeB1.
  std::string key;
  // Filtered as RecordClass and put into the cell name. A class with no record, such as Q, yields
  // "-".
  std::string record_class;
  // Shown as one header caption, each piece trimmed before joining: " 2003年 ", "决算", "数 " shows as
  // "2003年决算数".
  std::array<std::string, 3> caption = {};
};

// The column table: (1, 0) the row-title caption; per value column k the code
// (1, k), caption pieces (2, k), (4, k), (6, k), key (3, k), class (5, k).
Array<std::string> ColumnTable(const std::string& row_title,
                               const std::vector<ValueColumn>& values) {
  std::vector<std::vector<std::string>> lines(7, std::vector<std::string>{""});
  lines[1][0] = row_title;
  for (const ValueColumn& v : values) {
    const std::array<std::string, 7> entries = {"",           v.code,         v.caption[0], v.key,
                                                v.caption[1], v.record_class, v.caption[2]};
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i].push_back(entries[i]);
  }
  // Every line gets one entry per value column, so all seven lines have equal length.
  return TextTable(lines);
}

// The host's figures: two sets of codes (X, Y), actual (B) and budget (A)
// figures in each, for the rows keyed sr and lr; Y's actual lr is missing.
Recordset Figures(const Variant& missing = kNull) {
  // Worked comparisons for sr: CHANGCOMP gives (1200 − 1000) / 1000 = 20.00% for X and (800 −
  // (−1000)) / |−1000| = 180.00% for Y. The base enters as its magnitude.
  return RecordsetBuilder({"RecordClass", "code", "sr_je", "lr_je"})
      .Row({"B", "X", 1200, 10})
      .Row({"A", "X", 1000, -20})
      .Row({"B", "Y", 800, missing})
      .Row({"A", "Y", -1000, 0})
      .Build();
}

// Columns X/B, X/A, Y/B, Y/A: two code groups of two columns.
const std::vector<ValueColumn> kFourColumns = {
    {"X", "je", "B", {" 2003年 ", "决算", "数 "}},
    {"X", "je", "A", {"2003年", "预算", "数"}},
    {" Y ", "je", "B", {"2004年", "决算", "数"}},
    {"Y", "je", "A", {"2004年", "预算", "数"}},
};

// A data document with one empty section F1 for the rows to go into.
const std::string kSection = "<ANALYSEREPORT><HEAD/><REPORTCONTENT name=\"F1\"/></ANALYSEREPORT>";
// A stylesheet whose only div, F1, receives the presentation table.
const std::string kStylesheet =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    "<xsl:template match=\"/\"><html><head/><body><div id=\"F1\"/></body></html></xsl:template>"
    "</xsl:stylesheet>";

// The cells of every row element of the section, as saved.
std::vector<Cells> SavedRows(LoadedBuilder& data) {
  // SavedMarkup runs first so the file read back below holds the builder's writes.
  data.SavedMarkup();
  const auto doc = xml::Document::Load(data.path());
  std::vector<Cells> rows;
  // Child 1 of the root is the REPORTCONTENT after HEAD; at() throws if the section is gone.
  for (const xml::Node& row : doc->Root().ChildElements().at(1).ChildElements()) {
    Cells cells;
    for (const xml::Node& cell : row.ChildElements()) cells.emplace_back(cell.Name(), cell.Text());
    rows.push_back(cells);
  }
  return rows;
}

// What the presentation shows: the header captions and the cells its data
// row selects, read from the saved stylesheet.
struct Presentation {
  std::vector<std::string> captions;
  std::vector<std::string> selects;
};
Presentation SavedPresentation(LoadedBuilder& style) {
  style.SavedMarkup();
  const auto doc = xml::Document::Load(style.path());
  // stylesheet → template → html → body (child 1, after head) → the first div. Only that div is
  // read.
  const xml::Node division =
      doc->Root().ChildElements()[0].ChildElements()[0].ChildElements()[1].ChildElements()[0];
  // An empty paragraph, then the table.
  const xml::Node table = division.ChildElements().at(1);
  Presentation shown;
  // The table's first child is the header TR; each TD text is one caption.
  for (const xml::Node& cell : table.ChildElements().at(0).ChildElements()) {
    shown.captions.push_back(cell.Text());
  }
  // The second child is the for-each, whose first child is the TR of apply-templates.
  const xml::Node data_row = table.ChildElements().at(1).ChildElements().at(0);
  for (const xml::Node& apply : data_row.ChildElements()) {
    // Dereferenced unchecked: every data cell must carry a select.
    shown.selects.push_back(*apply.Attribute("select"));
  }
  return shown;
}

// Cell names in written order, for comparing with the presentation's selects.
std::vector<std::string> NamesOf(const Cells& cells) {
  std::vector<std::string> names;
  for (const auto& cell : cells) names.push_back(cell.first);
  return names;
}

// One row, sr, across the four columns per comparison code. Both documents are checked, so each
// cell has a caption and a select.
TEST(ReportFormTest, ComparisonCodes) {
  const Cells values = {
      {"ZjeB1", "1,200."}, {"ZjeA2", "1,000."}, {"ZjeB3", "800."}, {"ZjeA4", "-1,000."}};
  // The value cells with comparison cells (name suffix k, text) after them.
  const auto with = [&](const std::vector<std::pair<int, std::string>>& comparisons) {
    // Z项目 comes first; each value cell is followed by the comparison cells given for its column
    // number.
    Cells cells = {{"Z项目", "营业收入"}};
    for (std::size_t k = 1; k <= values.size(); ++k) {
      cells.push_back(values[k - 1]);
      for (const auto& [column, text] : comparisons) {
        if (column == static_cast<int>(k)) cells.emplace_back("Z计算列" + std::to_string(k), text);
      }
    }
    return cells;
  };
  const std::vector<std::string> captions = {"2003年决算数", "2003年预算数", "2004年决算数",
                                             "2004年预算数"};
  // The header mirrors the cells: the row-title caption, then each column's caption with the
  // comparison caption after listed columns.
  const auto header = [&](const std::vector<int>& after, const std::string& caption) {
    std::vector<std::string> shown = {"项目"};
    for (std::size_t k = 1; k <= captions.size(); ++k) {
      shown.push_back(captions[k - 1]);
      for (int column : after) {
        if (column == static_cast<int>(k)) shown.push_back(caption);
      }
    }
    return shown;
  };
  struct Case {
    std::string code;
    Cells cells;
    std::vector<std::string> header;
  };
  // BASECOMP divides by the last column's magnitude, 1000: 1200 → 120.00%, −1000 → −100.00%.
  const Cells base = with({{1, "120.00%"}, {2, "100.00%"}, {3, "80.00%"}, {4, "-100.00%"}});
  // An unknown code still puts an empty comparison cell after each column that follows one of its
  // group (2 and 4). Its header caption is empty too.
  const Cells unknown = with({{2, ""}, {4, ""}});
  // The code's case is ignored (BASECOMP and basecomp agree). An empty code writes no comparison
  // cells.
  const std::vector<Case> cases = {
      // Every column against the last one, across the code groups.
      {"BASECOMP", base, header({1, 2, 3, 4}, "定基比")},
      {"basecomp", base, header({1, 2, 3, 4}, "定基比")},
      // The previous column of the same group against this one.
      {"CHANGCOMP", with({{2, "20.00%"}, {4, "180.00%"}}), header({2, 4}, "趋势变化比")},
      {"RINGCOMP", with({{2, "120.00%"}, {4, "80.00%"}}), header({2, 4}, "环比")},
      {"", with({}), header({}, "")},
      {"TOTALCOMP", unknown, header({2, 4}, "")},
      // The code is not trimmed: a blank makes it an unknown one.
      {" BASECOMP", unknown, header({2, 4}, "")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("code \"" + c.code + "\"");
    LoadedBuilder data(kSection);
    LoadedBuilder style(kStylesheet);
    Recordset figures = Figures();
    const Array<std::string> columns = ColumnTable("项目", kFourColumns);
    // The row caption " 营业收入 " is written trimmed, and the row key sr selects the sr_je fields.
    ASSERT_TRUE(data.builder().TableToXmlForReportForm(
        "REPORTCONTENT", "F1", "SECONDOFREPORT", "F1", columns,
        TextTable({{"", "sr"}, {"", " 营业收入 "}}), c.code, figures));
    ASSERT_TRUE(style.builder().AnalysePartForReportFormToXsl("F1", columns, c.code));
    EXPECT_EQ(SavedRows(data), std::vector<Cells>{c.cells});
    const Presentation shown = SavedPresentation(style);
    EXPECT_EQ(shown.captions, c.header);
    // Equal lists mean every written cell, comparisons included, is shown by exactly one
    // apply-templates.
    EXPECT_EQ(shown.selects, NamesOf(c.cells));
  }
}

// Comparison cells follow each column whose trimmed code equals its left neighbour's; codes
// compare case-sensitively.
TEST(ReportFormTest, CodeGroups) {
  struct Case {
    const char* label;
    std::vector<std::string> codes;
    std::vector<std::string> comparison_cells;
  };
  // "A A B B B" marks 2, 4 and 5; " A " joins the A before it, but "a" does not. "A B A" has no
  // adjacent pair, hence no cells.
  const std::vector<Case> cases = {
      {"A A B B B", {"A", "A", "B", "B", "B"}, {"Z计算列2", "Z计算列4", "Z计算列5"}},
      {"codes trimmed, case counts", {"A", " A ", "a", "B", "A"}, {"Z计算列2"}},
      {"one group", {"A", "A", "A"}, {"Z计算列2", "Z计算列3"}},
      {"no group of two", {"A", "B", "A"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<ValueColumn> columns;
    // Only B/A has a record; the other columns still write cells, which this test counts by name
    // alone.
    for (const std::string& code : c.codes) columns.push_back({code, "v", "B"});
    const Array<std::string> table = ColumnTable("项目", columns);
    Recordset figures = RecordsetBuilder({"RecordClass", "code", "r_v"}).Row({"B", "A", 1}).Build();
    LoadedBuilder data(kSection);
    LoadedBuilder style(kStylesheet);
    ASSERT_TRUE(data.builder().TableToXmlForReportForm(
        "REPORTCONTENT", "F1", "SECONDOFREPORT", "F1", table, TextTable({{"", "r"}, {"", "甲"}}),
        "RINGCOMP", figures));
    ASSERT_TRUE(style.builder().AnalysePartForReportFormToXsl("F1", table, "RINGCOMP"));
    const std::vector<std::string> written = NamesOf(SavedRows(data).at(0));
    std::vector<std::string> comparison_cells;
    for (const std::string& name : written) {
      // rfind at position 0 is a prefix test on the cell name.
      if (name.rfind("Z计算列", 0) == 0) comparison_cells.push_back(name);
    }
    EXPECT_EQ(comparison_cells, c.comparison_cells);
    const Presentation shown = SavedPresentation(style);
    EXPECT_EQ(shown.selects, written);
    // One header caption per written cell, the row-title column included.
    EXPECT_EQ(shown.captions.size(), written.size());
  }
}

TEST(ReportFormTest, MissingFigures) {
  // Row lr: 10, -20, missing, 0 in the four columns; the missing figure is
  // Null or the missing mark "-", which must read alike.
  struct Case {
    const char* label;
    std::vector<ValueColumn> columns;
    std::string code;
    Cells cells;
  };
  // With CHANGCOMP, X lr gives (10 − (−20)) / 20 = 150.00%. Y's missing actual and zero budget
  // both give "-".
  const std::vector<Case> cases = {
      {"Null figure",
       kFourColumns,
       "CHANGCOMP",
       {{"ZjeB1", "10."},
        {"ZjeA2", "-20."},
        {"Z计算列2", "150.00%"},
        {"ZjeB3", "-"},
        {"ZjeA4", "0."},
        {"Z计算列4", "-"}}},
      {"zero base",
       kFourColumns,
       "BASECOMP",
       {{"ZjeB1", "10."},
        {"Z计算列1", "-"},
        {"ZjeA2", "-20."},
        {"Z计算列2", "-"},
        {"ZjeB3", "-"},
        {"Z计算列3", "-"},
        {"ZjeA4", "0."},
        {"Z计算列4", "-"}}},
      {"no record of the class and code",
       {{"X", "je", "B"}, {"X", "je", "Q"}},
       "RINGCOMP",
       {{"ZjeB1", "10."}, {"ZjeQ2", "-"}, {"Z计算列2", "-"}}},
  };
  for (const Case& c : cases) {
    // Each case runs twice: once with Null and once with the missing mark in Y's actual lr.
    for (const Variant& missing : {kNull, Variant(kMissingMark)}) {
      SCOPED_TRACE(std::string(c.label) + (missing.IsNull() ? ", Null" : ", \"-\""));
      LoadedBuilder data(kSection);
      Recordset figures = Figures(missing);
      ASSERT_TRUE(data.builder().TableToXmlForReportForm(
          "REPORTCONTENT", "F1", "SECONDOFREPORT", "F1", ColumnTable("项目", c.columns),
          TextTable({{"", "lr"}, {"", "利润"}}), c.code, figures));
      // The row caption 利润 leads every expected row.
      Cells expected = {{"Z项目", "利润"}};
      expected.insert(expected.end(), c.cells.begin(), c.cells.end());
      EXPECT_EQ(SavedRows(data), std::vector<Cells>{expected});
    }
  }
}

TEST(ReportFormTest, ComparisonsUseTheFourDecimalDisplay) {
  // 0.00004 shows as "0." and so is no divisor; 0.00005 shows as "0.0001".
  Recordset figures = RecordsetBuilder({"RecordClass", "code", "r_v"})
                          .Row({"B", "G", 5})
                          .Row({"A", "G", 0.00004})
                          .Row({"B", "H", 5})
                          .Row({"A", "H", 0.00005})
                          .Build();
  LoadedBuilder data(kSection);
  // 0.00004 and 0.00005 lie either side of the four-decimal rounding step.
  ASSERT_TRUE(data.builder().TableToXmlForReportForm(
      "REPORTCONTENT", "F1", "SECONDOFREPORT", "F1",
      ColumnTable("项目", {{"G", "v", "B"}, {"G", "v", "A"}, {"H", "v", "B"}, {"H", "v", "A"}}),
      TextTable({{"", "r"}, {"", "甲"}}), "CHANGCOMP", figures));
  // H: (5 − 0.0001) / 0.0001 = 49999, shown as 4,999,900.00%. G's displayed 0 gives "-".
  EXPECT_EQ(SavedRows(data).at(0), (Cells{{"Z项目", "甲"},
                                          {"ZvB1", "5."},
                                          {"ZvA2", "0."},
                                          {"Z计算列2", "-"},
                                          {"ZvB3", "5."},
                                          {"ZvA4", "0.0001"},
                                          {"Z计算列4", "4,999,900.00%"}}));
}

TEST(ReportFormTest, PresentationLayout) {
  const std::string header_style =
      " style=\"background-color:#000000;font-family:宋体;font-size:12px;color:#ffffff\"";
  const std::string row_style =
      " style=\"background-color:#66cccc;font-family:宋体;font-size:12px;\"";
  // Header row: an empty paragraph, then a TABLE with fixed attributes and the header style on its
  // first TR.
  const std::string table_open =
      "<p/><TABLE border=\"1\" cellspacing=\"0\" cellpadding=\"0\" bgcolor=\"66cccc\" "
      "bordercolor=\"ffffff\"><TR" +
      header_style + ">";
  // The data row iterates the section's row elements by the upper-cased tabID F1.
  const std::string rows_open =
      "<xsl:for-each select=\"ANALYSEREPORT/REPORTCONTENT/SECONDOFREPORT[@tabID='F1']\"><TR" +
      row_style + ">";
  const std::string table_close = "</TR></xsl:for-each></TABLE>";
  struct Case {
    const char* label;
    std::vector<ValueColumn> columns;
    std::string code;
    std::string table;
  };
  // With no value column, the table keeps only the row-title caption and its Z项目 select.
  const std::vector<Case> cases = {
      {"two columns of one group",
       {{"X", "je", "B", {"本年", "", ""}}, {"X", "je", "A", {"上年", "", ""}}},
       "changcomp",
       table_open + "<TD>项目</TD><TD>本年</TD><TD>上年</TD><TD>趋势变化比</TD></TR>" + rows_open +
           "<xsl:apply-templates select=\"Z项目\"/><xsl:apply-templates select=\"ZjeB1\"/>"
           "<xsl:apply-templates select=\"ZjeA2\"/><xsl:apply-templates select=\"Z计算列2\"/>" +
           table_close},
      {"no value column",
       {},
       "BASECOMP",
       table_open + "<TD>项目</TD></TR>" + rows_open + "<xsl:apply-templates select=\"Z项目\"/>" +
           table_close},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Every div with the id gets the table, whatever the case of its id; a
    // DIV is no division.
    LoadedBuilder style(
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:template match=\"/\"><html><head/><body><div id=\"f1\"/><DIV id=\"F1\"/>"
        "<div id=\"F1\"/></body></html></xsl:template></xsl:stylesheet>");
    // The id " f1 " is trimmed and matched to div ids case-insensitively, so f1 and F1 both get
    // the table.
    ASSERT_TRUE(style.builder().AnalysePartForReportFormToXsl(
        " f1 ", ColumnTable("项目", c.columns), c.code));
    // Attributes in the expected save come out as xmlns then version; each matched div's content
    // is replaced by the table.
    EXPECT_EQ(style.SavedMarkup(),
              "<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" version=\"1.0\">"
              "<xsl:template match=\"/\"><html><head/><body><div id=\"f1\">" +
                  c.table + "</div><DIV id=\"F1\"/><div id=\"F1\">" + c.table +
                  "</div></body></html></xsl:template></xsl:stylesheet>");
  }
}

TEST(ReportFormTest, RowNamesAndWhatIsLeftOnTheRecordset) {
  LoadedBuilder data(kSection);
  // The ids and the element name arrive in mixed case here; the expected markup shows how each is
  // normalised.
  Recordset figures = Figures();
  // Row name and tabID are upper-cased, not trimmed; the caption is trimmed.
  ASSERT_TRUE(data.builder().TableToXmlForReportForm(
      "reportcontent", "f1", "secondOfReport", "f1 ", ColumnTable("指标", kFourColumns),
      TextTable({{"", "sr", "lr"}, {"", " 营业收入 ", "利润"}}), "BASECOMP", figures));
  const std::string markup = data.SavedMarkup();
  // The two rows appear in the row table's order, sr before lr, each starting with its trimmed
  // caption.
  EXPECT_TRUE(test_support::ContainsInOrder(
      markup, {"<SECONDOFREPORT tabID=\"F1 \"><Z项目>营业收入</Z项目><ZjeB1>",
               "<SECONDOFREPORT tabID=\"F1 \"><Z项目>利润</Z项目><ZjeB1>"}));
  // The base column's filter is the last one set.
  EXPECT_EQ(figures.Filter(), "RecordClass='A' and code='Y'");
}

TEST(ReportFormTest, CodeWithAnApostropheSelectsItsOwnRecords) {
  Recordset figures = RecordsetBuilder({"RecordClass", "code", "r_v"})
                          .Row({"B", "O'K", 7})
                          .Row({"B", "O", 1})
                          .Build();
  LoadedBuilder data(kSection);
  // The filter quotes the code, so O'K picks its own record (7) and not O's (1).
  ASSERT_TRUE(data.builder().TableToXmlForReportForm(
      "REPORTCONTENT", "F1", "SECONDOFREPORT", "F1", ColumnTable("项目", {{"O'K", "v", "B"}}),
      TextTable({{"", "r"}, {"", "甲"}}), "", figures));
  EXPECT_EQ(SavedRows(data).at(0), (Cells{{"Z项目", "甲"}, {"ZvB1", "7."}}));
  // The apostrophe is doubled inside the quoted filter value.
  EXPECT_EQ(figures.Filter(), "RecordClass='B' and code='O''K'");
}

TEST(ReportFormTest, NothingToWrite) {
  struct Case {
    const char* label;
    std::string section_id;
    Array<std::string> rows;
    std::vector<ValueColumn> columns;
    std::string content;  // what the section holds afterwards
  };
  // A missing section and an empty row table write nothing. Missing value columns still write the
  // row caption cell.
  const std::vector<Case> cases = {
      {"no such section", "F2", TextTable({{"", "r"}, {"", "甲"}}), kFourColumns, ""},
      {"no row", "F1", TextTable({{""}, {""}}), kFourColumns, ""},
      {"no value column",
       "F1",
       TextTable({{"", "r"}, {"", "甲"}}),
       {},
       "<SECONDOFREPORT tabID=\"F1\"><Z项目>甲</Z项目></SECONDOFREPORT>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LoadedBuilder data(kSection);
    Recordset figures = Figures();
    // Each nothing-to-write case is still a success.
    EXPECT_TRUE(data.builder().TableToXmlForReportForm(
        "REPORTCONTENT", c.section_id, "SECONDOFREPORT", "F1", ColumnTable("项目", c.columns),
        c.rows, "CHANGCOMP", figures));
    // An untouched section saves self-closed.
    const std::string section =
        c.content.empty() ? "<REPORTCONTENT name=\"F1\"/>"
                          : "<REPORTCONTENT name=\"F1\">" + c.content + "</REPORTCONTENT>";
    EXPECT_EQ(data.SavedMarkup(), "<ANALYSEREPORT><HEAD/>" + section + "</ANALYSEREPORT>");
  }
  LoadedBuilder style(kStylesheet);
  EXPECT_TRUE(style.builder().AnalysePartForReportFormToXsl("F2", ColumnTable("项目", kFourColumns),
                                                            "BASECOMP"));
  // With no div of id F2, no TABLE is written and the call still returns true.
  EXPECT_EQ(style.SavedMarkup().find("TABLE"), std::string::npos);
}

TEST(ReportFormTest, FailuresKeepWhatWasWritten) {
  // One row, sr, so the failure point shows within a single row element.
  const Array<std::string> one_row = TextTable({{"", "sr"}, {"", "营业收入"}});
  struct Case {
    const char* label;
    Array<std::string> columns;
    Array<std::string> rows;
    Cells written;  // the cells of the one row written before the failure
  };
  // Failure stops at the failing column, keeping the cells before it: a missing sr_nokey field, or
  // a key that makes Zj eA2 an invalid element name. Without a record-class line, only the caption
  // cell is kept.
  const std::vector<Case> cases = {
      {"value field missing",
       ColumnTable("项目", {{"X", "je", "B"}, {"X", "nokey", "A"}}),
       one_row,
       {{"Z项目", "营业收入"}, {"ZjeB1", "1,200."}}},
      {"key makes an invalid name",
       ColumnTable("项目", {{"X", "je", "B"}, {"X", "j e", "A"}}),
       one_row,
       {{"Z项目", "营业收入"}, {"ZjeB1", "1,200."}}},
      {"column table without a record class",
       TextTable({{"", ""}, {"", "X"}, {"", ""}, {"", "je"}}),
       one_row,
       {{"Z项目", "营业收入"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LoadedBuilder data(kSection);
    Recordset figures = Figures();
    EXPECT_FALSE(data.builder().TableToXmlForReportForm(
        "REPORTCONTENT", "F1", "SECONDOFREPORT", "F1", c.columns, c.rows, "CHANGCOMP", figures));
    // The row element stays in the document with its partial cells.
    EXPECT_EQ(SavedRows(data), std::vector<Cells>{c.written});
  }

  // Refused before anything is written: no document, a table of one dimension.
  CXml unloaded;
  Recordset figures = Figures();
  // An unloaded CXml refuses both writers.
  EXPECT_FALSE(unloaded.TableToXmlForReportForm("REPORTCONTENT", "F1", "SECONDOFREPORT", "F1",
                                                ColumnTable("项目", kFourColumns), one_row, "",
                                                figures));
  EXPECT_FALSE(unloaded.AnalysePartForReportFormToXsl("F1", ColumnTable("项目", kFourColumns), ""));
  LoadedBuilder data(kSection);
  // A one-dimensional row table is refused, and the document stays as loaded.
  EXPECT_FALSE(data.builder().TableToXmlForReportForm("REPORTCONTENT", "F1", "SECONDOFREPORT", "F1",
                                                      ColumnTable("项目", kFourColumns),
                                                      Array<std::string>(0, 3), "", figures));
  EXPECT_EQ(data.SavedMarkup(), kSection);

  // A presentation whose column table lacks the caption pieces stops at the
  // header, leaving a table that still renders.
  LoadedBuilder style(kStylesheet);
  // The column table has only four lines, so the caption pieces on later lines are absent.
  EXPECT_FALSE(style.builder().AnalysePartForReportFormToXsl(
      "F1", TextTable({{"", ""}, {"项目", "X"}, {"", "本年"}, {"", "je"}}), ""));
  // The header row is closed and the table ends after the row-title caption.
  EXPECT_TRUE(test_support::ContainsInOrder(style.SavedMarkup(), {"<TD>项目</TD></TR></TABLE>"}));
}

// A figure that is no number fails the call at its cell, as it always did;
// the reason names the field, the recordset and the record (the record
// class and code of the column, trimmed), and the cells before it stay.
TEST(ReportFormTest, AFigureThatIsNoNumberIsNamedWithItsRecord) {
  // None of these texts parses as a number.
  for (const std::string text : {"2024-12-31", "n/a", "", "1.2.3", "12%%"}) {
    SCOPED_TRACE(text);
    LoadedBuilder data(kSection);
    // The text replaces Y's actual lr, read by column 3.
    Recordset figures = Figures(Variant(text));
    CapturedDiagnostics diagnostics;
    EXPECT_FALSE(data.builder().TableToXmlForReportForm(
        "REPORTCONTENT", "F1", "SECONDOFREPORT", "F1", ColumnTable("项目", kFourColumns),
        TextTable({{"", "lr"}, {"", "利润"}}), "CHANGCOMP", figures));
    // The record is named by its class and trimmed code, B and Y, and the field by row key and
    // column key.
    EXPECT_EQ(diagnostics.messages(),
              std::vector<std::string>{"TableToXmlForReportForm: field lr_je in Rst (RecordClass "
                                       "'B', code 'Y') holds \"" +
                                       text + "\", which is not a number (type mismatch)"});
    // Columns 1 and 2 and column 2's comparison were written before the failing column 3, and they
    // stay.
    EXPECT_EQ(SavedRows(data),
              (std::vector<Cells>{
                  {{"Z项目", "利润"}, {"ZjeB1", "10."}, {"ZjeA2", "-20."}, {"Z计算列2", "150.00%"}}}));
  }
}

// The host's two documents, laid out with one report section R1.
struct LaidOutReport {
  // Both documents are laid out from one display-order table before a test writes into them.
  // EXPECT is used because fatal assertions cannot be used in a constructor.
  LaidOutReport() {
    const Array<std::string> display_order =
        TextTable({{"", ""}, {"", "R"}, {"", ""}, {"", "报表分析"}, {"", "利润表"}});
    EXPECT_TRUE(data.builder().AnalyseOrgBlankDataToXml(display_order, "分析"));
    EXPECT_TRUE(style.builder().AnalyseOrgFormatOrderToXsl(display_order));
  }
  // Both documents are saved first, because rendering reads their files.
  std::string Render() {
    data.SavedMarkup();
    style.SavedMarkup();
    return test_support::RenderHtml(data.path(), style.path());
  }
  // The members are initialised from fixture files before the constructor body lays them out.
  LoadedBuilder data{test_support::FixtureFile{"report_data.xml"}};
  LoadedBuilder style{test_support::FixtureFile{"report_style.xsl"}};
};

TEST(ReportFormTest, RendersNextToItsData) {
  LaidOutReport report;
  LoadedBuilder& data = report.data;
  LoadedBuilder& style = report.style;
  Recordset figures = Figures();
  const Array<std::string> columns = ColumnTable("项目", kFourColumns);
  // Lowercase "r1" still finds section R1, as the rendered rows show.
  ASSERT_TRUE(data.builder().TableToXmlForReportForm(
      "REPORTCONTENT", "r1", "SecondOfReport", "r1", columns,
      TextTable({{"", "sr", "lr"}, {"", "营业收入", "利润"}}), "CHANGCOMP", figures));
  ASSERT_TRUE(style.builder().AnalysePartForReportFormToXsl("r1", columns, "CHANGCOMP"));
  const std::string html = report.Render();
  // The comparison follows the second column of each code group. lr shows 150.00% for X, and "-"
  // for Y's missing actual and its comparison.
  EXPECT_TRUE(test_support::ContainsInOrder(
      html, {"<TD>项目</TD><TD>2003年决算数</TD><TD>2003年预算数</TD><TD>趋势变化比</TD>"
             "<TD>2004年决算数</TD><TD>2004年预算数</TD><TD>趋势变化比</TD>",
             "<TD>营业收入</TD><TD>1,200.</TD><TD>1,000.</TD><TD>20.00%</TD><TD>800.</TD>"
             "<TD>-1,000.</TD><TD>180.00%</TD>",
             "<TD>利润</TD><TD>10.</TD><TD>-20.</TD><TD>150.00%</TD><TD>-</TD><TD>0.</TD>"
             "<TD>-</TD>"}))
      << html;
}

TEST(ReportFormTest, RowTitleCaptionsInTheSelect) {
  // Blanks after a name still make a select of that name, so the row titles
  // show under the caption as the host passed it.
  LaidOutReport report;
  Recordset figures = Figures();
  // The row-title caption keeps its trailing blanks in the rendered header.
  const Array<std::string> columns = ColumnTable("项目  ", {kFourColumns[0]});
  ASSERT_TRUE(report.data.builder().TableToXmlForReportForm(
      "REPORTCONTENT", "R1", "SECONDOFREPORT", "R1", columns,
      TextTable({{"", "sr"}, {"", "营业收入"}}), "", figures));
  ASSERT_TRUE(report.style.builder().AnalysePartForReportFormToXsl("R1", columns, ""));
  const std::string html = report.Render();
  EXPECT_TRUE(test_support::ContainsInOrder(
      html, {"<TD>项目  </TD><TD>2003年决算数</TD>", "<TD>营业收入</TD><TD>1,200.</TD>"}))
      << html;

  // A caption with a blank inside makes no select at all: the presentation
  // stops there, and the stylesheet still renders the rest of the report.
  LaidOutReport broken;
  // "项 目" is refused, and the presentation stops there.
  EXPECT_FALSE(broken.style.builder().AnalysePartForReportFormToXsl(
      "R1", ColumnTable("项 目", {kFourColumns[0]}), ""));
  // The stylesheet left behind still renders without throwing.
  EXPECT_NO_THROW(broken.Render());
}

}  // namespace
}  // namespace qvr
