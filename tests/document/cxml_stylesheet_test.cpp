/*
 * Checks the presentation writers that fill a stylesheet division with XSLT. AnalysePartTableToXsl
 * writes a section head, one TABLE per table (title caption, caption row, and a for-each data row
 * over SECONDOFREPORT rows whose tabID is the section id plus the table number), then a tail.
 * AnalysePartStrToXsl writes only the introduction. AnalysePartToXslForOutput writes the table
 * layout into a sub-division, with an xsl:if row filter. The helpers rebuild the expected markup
 * piece by piece, and Filled puts it into the division that should receive it. The render fixture
 * runs the result over rows written by TableToXmlNew to check what the page shows.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qvr/array.h"
#include "qvr/collection.h"
#include "qvr/cxml.h"
#include "qvr/report_business.h"
#include "qvr/variant.h"
#include "support/captured_diagnostics.h"
#include "support/fixtures.h"
#include "support/loaded_builder.h"
#include "support/report_session.h"
#include "support/xslt_render.h"

namespace qvr {
namespace {

using test_support::ContainsInOrder;
using test_support::FixtureFile;
using test_support::LoadedBuilder;
using test_support::MakeDisplayOrder;

const std::string kXslNamespace = "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"";

// A stylesheet whose body holds, before the divisions, a comment and an
// attribute-less div, then a division whose id has a leading blank and two
// divisions R2.
std::string Stylesheet(const std::string& body) {
  // A minimal stylesheet: one main template whose html holds a head, then the body under test.
  return "<xsl:stylesheet " + kXslNamespace + " version=\"1.0\"><xsl:template match=\"/\">"
         "<html><head/><body>" + body + "</body></html></xsl:template></xsl:stylesheet>";
}
// The blank-prefixed " R9" and the repeated R2 let tests show how ids are matched and that only
// the first match is filled.
const std::string kBody =
    "<!--sections--><div/><div id=\" R9\"/><div id=\"A5c\"/><div id=\"R2\"/><div id=\"R2\"/>";

// `markup` with the first `element` (an empty element) given `content`.
std::string Filled(std::string markup, const std::string& element, const std::string& content) {
  // The tag runs from after '<' to the first blank, so "<div id=\"R2\"/>" gives "div". The element
  // must contain a blank. Its closing "/>" is cut, then content and an end tag are added.
  const std::string tag = element.substr(1, element.find(' ') - 1);
  return markup.replace(markup.find(element), element.size(),
                        element.substr(0, element.size() - 2) + ">" + content + "</" + tag + ">");
}

// The pieces of a section's presentation, as the writers save them.
std::string Head(const std::string& id) {
  // A paragraph, then a loop over the section's REPORTCONTENT that applies templates to its title
  // and, indented, to its ONEOFREPORT introduction.
  return "<p/><xsl:for-each select=\"ANALYSEREPORT/REPORTCONTENT[@name='" + id + "']\">"
         "<xsl:apply-templates select=\"REPORTCONTENTTITLE\"/>"
         "<div style=\"text-indent: 24px;\"><xsl:apply-templates select=\"ONEOFREPORT\"/></div>"
         "</xsl:for-each>";
}
const std::string kTableOpen =
    "<TABLE border=\"1\" cellspacing=\"0\" cellpadding=\"0\" bgcolor=\"66cccc\" "
    "bordercolor=\"ffffff\">";
// A table whose title was refused: nothing was written into it.
const std::string kEmptyTable = kTableOpen.substr(0, kTableOpen.size() - 1) + "/>";
std::string Title(const std::string& title) {
  return "<CAPTION style=\"text-align:right;color:red;font-family:宋体;font-size:12px;\">" + title +
         "</CAPTION>";
}
std::string Captions(const std::vector<std::string>& captions) {
  std::string row =
      "<TR style=\"background-color:#000000;font-family:宋体;font-size:12px;color:#ffffff\">";
  for (const std::string& caption : captions) row += "<TD>" + caption + "</TD>";
  return row + "</TR>";
}
// The data row of table `table_id`, inside `xsl:if test=filter` when a filter is given.
std::string DataRows(const std::string& table_id, const std::vector<std::string>& keys,
                     const std::string& filter = "") {
  std::string row = "<TR style=\"background-color:#66cccc;font-family:宋体;font-size:12px;\">";
  // One apply-templates per key, in key order; a cell only exists if the data row has an element
  // of that name.
  for (const std::string& key : keys) row += "<xsl:apply-templates select=\"" + key + "\"/>";
  row += "</TR>";
  // The filter wraps each row inside the loop, so it is evaluated row by row.
  if (!filter.empty()) row = "<xsl:if test=\"" + filter + "\">" + row + "</xsl:if>";
  // The table id is the section id plus the table's number, for example "R21" for table 1 of R2.
  return "<xsl:for-each select=\"ANALYSEREPORT/REPORTCONTENT/SECONDOFREPORT[@tabID='" +
         table_id + "']\">" + row + "</xsl:for-each>";
}
// The section's THIRDOFREPORT content, in an indented div after an empty paragraph.
std::string Tail(const std::string& id) {
  return "<xsl:for-each select=\"ANALYSEREPORT/REPORTCONTENT[@name='" + id + "']\">"
         "<div style=\"text-indent: 24px;\"><p/><xsl:apply-templates select=\"THIRDOFREPORT\"/>"
         "</div></xsl:for-each>";
}

// Tables of a section, written out in a test.
struct Tables {
  Array<Collection> keys;
  Array<Collection> captions;
  Collection titles;
};
Tables MakeTables(const std::vector<Collection>& keys, const std::vector<Collection>& captions,
                  Collection titles) {
  // Each array has lower bound 0 and upper bound equal to the count, and tables are numbered from
  // 1. With no tables, the array is Array(0, 0) and holds only the unused slot 0.
  Tables tables{Array<Collection>(0, static_cast<int>(keys.size())),
                Array<Collection>(0, static_cast<int>(captions.size())), std::move(titles)};
  for (std::size_t f = 0; f < keys.size(); ++f) tables.keys(static_cast<int>(f) + 1) = keys[f];
  for (std::size_t f = 0; f < captions.size(); ++f) {
    tables.captions(static_cast<int>(f) + 1) = captions[f];
  }
  return tables;
}
// Two tables; the second has more captions than keys.
const Tables kTwoTables = MakeTables({{"指标名称", "值1"}, {"指标名称", "值2", "差值"}},
                                     {{"指标", "本期"}, {"指标", "上期", "差额", "多余", "多余"}},
                                     {"表一", "表二"});
const std::string kTwoTablesMarkup =
    kTableOpen + Title("表一") + Captions({"指标", "本期"}) +
    DataRows("R21", {"指标名称", "值1"}) + "</TABLE>" + kTableOpen + Title("表二") +
    Captions({"指标", "上期", "差额"}) + DataRows("R22", {"指标名称", "值2", "差值"}) + "</TABLE>";

bool WriteTables(CXml& builder, const std::string& id, const Tables& tables) {
  return builder.AnalysePartTableToXsl(id, tables.keys, tables.captions, tables.titles);
}

TEST(CxmlStylesheetTest, TableLayoutGoesIntoTheFirstMatchingDivision) {
  LoadedBuilder style(Stylesheet(kBody));
  // Of the two R2 divisions, only the first receives the content.
  EXPECT_TRUE(WriteTables(style.builder(), "R2", kTwoTables));
  EXPECT_EQ(style.SavedMarkup(), Stylesheet(Filled(kBody, "<div id=\"R2\"/>",
                                                   Head("R2") + kTwoTablesMarkup + Tail("R2"))));
}

TEST(CxmlStylesheetTest, SectionIdIsTrimmedAndUpperCased) {
  LoadedBuilder style(Stylesheet(kBody));
  const Tables one = MakeTables({{"值1"}}, {{"本期"}}, {"表"});
  // " a5c " becomes A5C in the select and the tabID. It still finds the division "A5c", so
  // division ids are compared without regard to case.
  EXPECT_TRUE(WriteTables(style.builder(), " a5c ", one));
  EXPECT_EQ(style.SavedMarkup(),
            Stylesheet(Filled(kBody, "<div id=\"A5c\"/>",
                              Head("A5C") + kTableOpen + Title("表") + Captions({"本期"}) +
                                  DataRows("A5C1", {"值1"}) + "</TABLE>" + Tail("A5C"))));
}

TEST(CxmlStylesheetTest, ZeroTablesAndRepeatedCalls) {
  LoadedBuilder style(Stylesheet(kBody));
  const Tables none = MakeTables({}, {}, {});
  // With zero tables the head and tail are still written, and a second call appends after the
  // first instead of replacing it.
  EXPECT_TRUE(WriteTables(style.builder(), "R2", none));
  EXPECT_TRUE(WriteTables(style.builder(), "R2", none));
  EXPECT_EQ(style.SavedMarkup(), Stylesheet(Filled(kBody, "<div id=\"R2\"/>",
                                                   Head("R2") + Tail("R2") + Head("R2") +
                                                       Tail("R2"))));
}

TEST(CxmlStylesheetTest, IntroductionAlone) {
  LoadedBuilder style(Stylesheet(kBody));
  // The lower-case id still finds R2. Only the introduction is written: no title, no tables, no
  // tail.
  EXPECT_TRUE(style.builder().AnalysePartStrToXsl("r2"));
  EXPECT_EQ(style.SavedMarkup(),
            Stylesheet(Filled(kBody, "<div id=\"R2\"/>",
                              "<p/><xsl:for-each select=\"ANALYSEREPORT/REPORTCONTENT[@name='R2']\">"
                              "<div style=\"text-indent: 24px;\"><xsl:apply-templates "
                              "select=\"ONEOFREPORT\"/></div></xsl:for-each>")));
}

TEST(CxmlStylesheetTest, NoMatchingDivisionWritesNothing) {
  LoadedBuilder style(Stylesheet(kBody));
  // The division " R9" keeps its leading blank, so "R9" does not find it.
  EXPECT_TRUE(WriteTables(style.builder(), "R9", kTwoTables));
  EXPECT_TRUE(style.builder().AnalysePartStrToXsl("R9"));
  EXPECT_TRUE(style.builder().AnalysePartToXslForOutput("R9", "R9", Collection{}, kTwoTables.keys,
                                                        kTwoTables.captions, kTwoTables.titles));
  EXPECT_EQ(style.SavedMarkup(), Stylesheet(kBody));
}

// Each case fails part-way. The division keeps everything written up to that point but gets no
// tail.
TEST(CxmlStylesheetTest, FailuresKeepWhatWasWrittenBefore) {
  Tables short_captions = kTwoTables;
  short_captions.captions(1) = Collection{"指标"};
  Tables null_title = kTwoTables;
  null_title.titles = Collection{"表一", Variant::Null()};
  Tables unnamed_key = kTwoTables;
  unnamed_key.keys(2) = Collection{"指标名称", "a b"};
  Tables prefixed_key = kTwoTables;
  prefixed_key.keys(2) = Collection{"指标名称", "x:值2"};
  const std::string table_one =
      kTableOpen + Title("表一") + Captions({"指标", "本期"}) + DataRows("R21", {"指标名称", "值1"}) +
      "</TABLE>";
  struct Case {
    const char* label;
    Tables tables;
    std::string content;  // the division afterwards
  };
  // A missing or Null title leaves the second table as an empty self-closing element. Too few
  // captions stop after the caption row, with no data row. With no captions at all, only the title
  // remains. A key that is no plain element name (a blank or a prefix) ends the data row after the
  // preceding keys.
  const std::vector<Case> cases = {
      {"fewer titles than tables", MakeTables({{"a"}, {"b"}}, {{"A"}, {"B"}}, {"表一"}),
       Head("R2") + kTableOpen + Title("表一") + Captions({"A"}) + DataRows("R21", {"a"}) +
           "</TABLE>" + kEmptyTable},
      {"Null title", null_title, Head("R2") + table_one + kEmptyTable},
      {"fewer captions than keys", short_captions,
       Head("R2") + kTableOpen + Title("表一") + Captions({"指标"}) + "</TABLE>"},
      {"no captions for table 2", MakeTables({{"a"}, {"b"}}, {{"A"}}, {"表一", "表二"}),
       Head("R2") + kTableOpen + Title("表一") + Captions({"A"}) + DataRows("R21", {"a"}) +
           "</TABLE>" + kTableOpen + Title("表二") + "</TABLE>"},
      {"key that is no element name", unnamed_key,
       Head("R2") + table_one + kTableOpen + Title("表二") + Captions({"指标", "上期"}) +
           DataRows("R22", {"指标名称"}) + "</TABLE>"},
      {"key with a prefix", prefixed_key,
       Head("R2") + table_one + kTableOpen + Title("表二") + Captions({"指标", "上期"}) +
           DataRows("R22", {"指标名称"}) + "</TABLE>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LoadedBuilder style(Stylesheet(kBody));
    EXPECT_FALSE(WriteTables(style.builder(), "R2", c.tables));
    EXPECT_EQ(style.SavedMarkup(), Stylesheet(Filled(kBody, "<div id=\"R2\"/>", c.content)));
  }
}

TEST(CxmlStylesheetTest, StylesheetWithoutBodyIsRefused) {
  const std::string no_body = "<xsl:stylesheet " + kXslNamespace +
                              "><xsl:template><html><head/></html></xsl:template></xsl:stylesheet>";
  LoadedBuilder style(no_body);
  // All three writers refuse a stylesheet without a body and save it unchanged.
  EXPECT_FALSE(WriteTables(style.builder(), "R2", kTwoTables));
  EXPECT_FALSE(style.builder().AnalysePartStrToXsl("R2"));
  EXPECT_FALSE(style.builder().AnalysePartToXslForOutput("R2", "R2", Collection{}, kTwoTables.keys,
                                                         kTwoTables.captions, kTwoTables.titles));
  EXPECT_EQ(style.SavedMarkup(), no_body);
}

// The body is the root's first child element, its first child element and
// that one's second child element, and they must be an xsl:template, html and
// body (HTML names in any case). Anything else is refused by the layout and
// every presentation, with the reason, instead of written where no page shows
// it; an accepted stylesheet shows the layout and a presentation on the page.
TEST(CxmlStylesheetTest, BodyIsTheDocumentedPathCheckedByName) {
  // The main template matches the root; kIntroduction renders each ONEOFREPORT as a paragraph of
  // its text.
  const std::string kMain = "<xsl:template match=\"/\"><html><head/><body/></html></xsl:template>";
  const std::string kIntroduction =
      "<xsl:template match=\"ONEOFREPORT\"><p><xsl:value-of select=\".\"/></p></xsl:template>";
  struct Case {
    const char* label;
    std::string templates;  // the children of the root
    bool accepted;
  };
  // The first case appears under a different name because the XSLT prefix can be anything bound to
  // the XSLT namespace, and HTML names match in any case. In the refused cases the path exists but
  // its names or positions differ: a template with a p whose second child is not body, an
  // xsl:output first, a template outside the namespace, no html, body not second, or a div in
  // second place.
  const std::vector<Case> cases = {
      {"the main template first", kMain + kIntroduction, true},
      {"legacy upper-case HTML and BODY",
       "<xsl:template match=\"/\"><HTML><HEAD/><BODY/></HTML></xsl:template>" + kIntroduction,
       true},
      {"another XSLT prefix",
       "<t:template xmlns:t=\"http://www.w3.org/1999/XSL/Transform\" match=\"/\"><html><head/>"
       "<body/></html></t:template>" + kIntroduction,
       true},
      {"another template before the main one, its first element with a second child",
       "<xsl:template match=\"ONEOFREPORT\"><p><xsl:value-of select=\".\"/><i/></p>"
       "</xsl:template>" + kMain,
       false},
      {"xsl:output before the main template", "<xsl:output method=\"html\"/>" + kMain, false},
      {"a template outside the XSLT namespace",
       "<template match=\"/\"><html><head/><body/></html></template>" + kIntroduction, false},
      {"no html element", "<xsl:template match=\"/\"><page><head/><body/></page></xsl:template>",
       false},
      {"the body not second", "<xsl:template match=\"/\"><html><body/></html></xsl:template>",
       false},
      {"a division in place of the body",
       "<xsl:template match=\"/\"><html><head/><div/><body/></html></xsl:template>", false},
  };
  const Array<std::string> order = MakeDisplayOrder({{"R", "盈利能力", "利润分析"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test_support::ScratchDirectory dir;
    const std::string style_path = dir.File("style.xsl");
    const std::string stylesheet =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xsl:stylesheet " + kXslNamespace +
        " version=\"1.0\">" + c.templates + "</xsl:stylesheet>\n";
    test_support::WriteFileBytes(style_path, stylesheet);
    // Separate builders on disk let the real skeleton, introduction and presentation writers run
    // in the same order a report uses.
    auto data = std::make_shared<CXml>();
    auto style = std::make_shared<CXml>();
    ASSERT_TRUE(data->LoadXml(dir.CopyFixture("report_data.xml")));
    ASSERT_TRUE(style->LoadXml(style_path));
    ASSERT_TRUE(data->AnalyseOrgBlankDataToXml(order, ""));
    CReportBusiness business;
    business.setObjCxml(data);
    // BrowsPs puts the introduction text into section R1 of the data document, which is saved
    // before the stylesheet is written.
    ASSERT_TRUE(business.BrowsPs("R1", "说明文字"));
    ASSERT_TRUE(data->SaveXml());

    test_support::CapturedDiagnostics diagnostics;
    EXPECT_EQ(style->AnalyseOrgFormatOrderToXsl(order), c.accepted);
    // setObjCxml switches the business object to the stylesheet builder before it writes R1's
    // presentation.
    business.setObjCxml(style);
    EXPECT_EQ(business.BrowsPstoXsl("R1"), c.accepted);
    ASSERT_TRUE(style->SaveXml());
    if (!c.accepted) {
      EXPECT_EQ(diagnostics.messages(),
                (std::vector<std::string>{
                    "AnalyseOrgFormatOrderToXsl: The stylesheet has no body where the report goes "
                    "(item not found)",
                    "BrowsPstoXsl R1: the builder holds the stylesheet " + style_path +
                        ", which has no body where the report goes (file error)"}));
      // A refused stylesheet is saved back byte for byte, including its declaration and trailing
      // newline.
      EXPECT_EQ(test_support::ReadFileBytes(style_path), stylesheet);
      continue;
    }
    EXPECT_TRUE(diagnostics.messages().empty());
    std::string page;
    EXPECT_NO_THROW(page = test_support::RenderHtml(dir.File("report_data.xml"), style_path));
    // The page must show, in order, the heading, the subheading, the division and the introduction
    // written through BrowsPs.
    EXPECT_TRUE(ContainsInOrder(page, {"1.盈利能力", "◆利润分析", "<div id=\"R1\">", "说明文字"}))
        << page;
  }
}

TEST(CxmlStylesheetTest, OutputLayoutGoesIntoTheSubDivisionWithARowFilter) {
  // The first division R2 has no sub-division; in the second, a comment, a
  // text and an attribute-less p stand before it. Its name is not looked at.
  const std::string body =
      "<div id=\"R2\"><div id=\"R2Y\"/></div>"
      "<div id=\"r2\"><!--parts-->note<p/><span id=\"R2x\"/><div id=\"R2X\"/></div>";
  struct Case {
    const char* label;
    Collection names;
    std::string filter;  // as saved in the test attribute
  };
  // Names are trimmed and upper-cased, then joined with " or ". No names gives false(), which
  // keeps no row. A name containing an apostrophe is quoted with double quotes. A name containing
  // both quote kinds is built with concat. Double quotes appear as &quot; in the saved attribute.
  const std::vector<Case> cases = {
      {"names trimmed and upper-cased", Collection{" abc ", "营业收入"},
       "指标名称='ABC' or 指标名称='营业收入'"},
      {"no name keeps no row", Collection{}, "false()"},
      {"name with an apostrophe", Collection{"O'Neil"}, "指标名称=&quot;O'NEIL&quot;"},
      {"name with both quotes", Collection{"O'Neil \"Jr\""},
       "指标名称=concat('O', &quot;'&quot;, 'NEIL &quot;JR&quot;')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LoadedBuilder style(Stylesheet(body));
    const Tables one = MakeTables({{"指标名称"}}, {{"指标"}}, {"表"});
    // Both ids are trimmed and upper-cased to R2X for the select and the tabID.
    EXPECT_TRUE(style.builder().AnalysePartToXslForOutput(" r2 ", " r2x ", c.names, one.keys,
                                                          one.captions, one.titles));
    EXPECT_EQ(style.SavedMarkup(),
              Stylesheet(Filled(body, "<span id=\"R2x\"/>",
                                Head("R2X") + kTableOpen + Title("表") + Captions({"指标"}) +
                                    DataRows("R2X1", {"指标名称"}, c.filter) + "</TABLE>" +
                                    Tail("R2X"))));
  }
}

// The presentation written by the writers, applied by libxslt to rows written
// by the content writer.
class CxmlStylesheetRenderTest : public ::testing::Test {
 protected:
  // Writes a one-entry skeleton into both documents and four data rows for table R1X1, then
  // inserts a sub-division R1x into R1's division and reloads the stylesheet from that file.
  void SetUp() override {
    const Array<std::string> order = MakeDisplayOrder({{"R", "盈利能力", "利润分析"}});
    ASSERT_TRUE(data_.builder().AnalyseOrgBlankDataToXml(order, ""));
    ASSERT_TRUE(style_.builder().AnalyseOrgFormatOrderToXsl(order));
    Array<Collection> rows(0, 4);
    rows(1) = Collection{"营业收入", 100};
    rows(2) = Collection{"净利润", 20};
    rows(3) = Collection{"abc", 1};
    // Rows "abc" and "ABC" show the filter compares exact upper-cased names.
    rows(4) = Collection{"ABC", 2};
    ASSERT_TRUE(data_.builder().TableToXmlNew("REPORTCONTENT", "R1", "SECONDOFREPORT", "R1X1",
                                              Collection{"指标名称", "值1"}, rows));
    // Called for its effect: the data document's file must hold the rows before rendering.
    data_.SavedMarkup();
    // The host places a sub-division in the section's division.
    style_.SavedMarkup();
    std::string markup = test_support::ReadFileBytes(style_.path());
    // 14 is the length of the placeholder "<div id=\"R1\"/>", which is replaced by a division
    // holding the sub-division.
    markup.replace(markup.find("<div id=\"R1\"/>"), 14, "<div id=\"R1\"><div id=\"R1x\"/></div>");
    test_support::WriteFileBytes(style_.path(), markup);
    // Reloading makes the builder work on the edited file rather than its earlier in-memory
    // document.
    ASSERT_TRUE(style_.builder().LoadXml(style_.path()));
  }

  std::string Render() {
    // Saves the stylesheet first, so the rendering sees every write made since SetUp.
    style_.SavedMarkup();
    return test_support::RenderHtml(data_.path(), style_.path());
  }

  const Tables table_ = MakeTables({{"指标名称", "值1"}}, {{"指标", "本期"}}, {"表"});
  LoadedBuilder data_{FixtureFile{"report_data.xml"}};
  LoadedBuilder style_{FixtureFile{"report_style.xsl"}};
};

TEST_F(CxmlStylesheetRenderTest, RowFilterShowsExactlyTheNamedRows) {
  ASSERT_TRUE(style_.builder().AnalysePartToXslForOutput(
      "R1", "R1x", Collection{" abc ", "营业收入", "O'Neil \"Jr\""}, table_.keys, table_.captions,
      table_.titles));
  const std::string html = Render();
  // " abc " keeps only ABC's row. The name with both quotes matches no row, and the unnamed 净利润
  // row is hidden.
  EXPECT_TRUE(ContainsInOrder(html, {"<TD>指标</TD><TD>本期</TD>", "<TD>营业收入</TD><TD>100</TD>",
                                     "<TD>ABC</TD><TD>2</TD>"}));
  EXPECT_EQ(html.find("净利润"), std::string::npos);
  EXPECT_EQ(html.find("<TD>abc</TD>"), std::string::npos);
}

TEST_F(CxmlStylesheetRenderTest, EmptyNameListShowsNoRow) {
  ASSERT_TRUE(style_.builder().AnalysePartToXslForOutput("R1", "R1x", Collection{}, table_.keys,
                                                         table_.captions, table_.titles));
  const std::string html = Render();
  // The caption row is written outside the filtered loop, so it still appears when no row passes.
  EXPECT_NE(html.find("<TD>指标</TD><TD>本期</TD>"), std::string::npos);
  EXPECT_EQ(html.find("营业收入"), std::string::npos);
}

TEST_F(CxmlStylesheetRenderTest, RefusedKeyLeavesAStylesheetThatStillRenders) {
  Array<Collection> rows(0, 1);
  rows(1) = Collection{"营业收入", 100};
  // Table R11 matches the tabID that AnalysePartTableToXsl gives table 1 of section R1.
  ASSERT_TRUE(data_.builder().TableToXmlNew("REPORTCONTENT", "R1", "SECONDOFREPORT", "R11",
                                            Collection{"指标名称", "值1"}, rows));
  data_.SavedMarkup();
  const Tables bad = MakeTables({{"指标名称", "a b"}}, {{"指标", "本期"}}, {"表"});
  EXPECT_FALSE(WriteTables(style_.builder(), "R1", bad));
  // The refused key ends the data row after 指标名称. The markup is still well-formed, so rendering
  // succeeds and shows that one cell.
  EXPECT_TRUE(ContainsInOrder(Render(), {"<TD>指标</TD><TD>本期</TD>", "<TD>营业收入</TD>"}));
}

}  // namespace
}  // namespace qvr
