// Runs qvr-sample-report as a user does and checks what it leaves behind:
// the page of the sample database, and the messages and exit codes of the
// ways a run can go wrong.

#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "chart_svg.h"
#include "qvr/sqlite_recordset.h"
#include "support/fixtures.h"
#include "support/xslt_render.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;
using test_support::ContainsInOrder;
using test_support::ReadFileBytes;
using test_support::RenderHtml;
using test_support::ScratchDirectory;
using test_support::WriteFileBytes;

struct RunResult {
  int exit_code;
  std::string out;
  std::string err;
};

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

RunResult RunProgram(const std::vector<std::string>& args, const ScratchDirectory& scratch) {
  std::string command = ShellQuoted(QVR_SAMPLE_REPORT_PROGRAM);
  for (const std::string& arg : args) command += " " + ShellQuoted(arg);
  const std::string out = scratch.File("stdout.txt");
  const std::string err = scratch.File("stderr.txt");
  int status = std::system((command + " >" + ShellQuoted(out) + " 2>" + ShellQuoted(err)).c_str());
  EXPECT_TRUE(WIFEXITED(status)) << command;
  return {WEXITSTATUS(status), ReadFileBytes(out), ReadFileBytes(err)};
}

// A database file built from the sample SQL, then changed by `change`.
std::string SampleDatabaseFile(const ScratchDirectory& scratch, const std::string& change) {
  SqliteDatabase db = SqliteDatabase::OpenInMemory();
  for (const char* script : {"schema.sql", "figures.sql"}) {
    db.Execute(ReadFileBytes((fs::path(QVR_SAMPLE_DIR) / script).string()));
  }
  db.Execute(change);
  const std::string path = scratch.File("figures.db");
  db.Execute("VACUUM INTO " + std::string("'") + path + "'");
  return path;
}

struct HtmlDocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct XPathContextFree {
  void operator()(xmlXPathContext* context) const { xmlXPathFreeContext(context); }
};
struct XPathObjectFree {
  void operator()(xmlXPathObject* object) const { xmlXPathFreeObject(object); }
};

// A parsed document and the texts its XPath expressions select: the rendered
// page (through libxml2's HTML parser, which notes every error it meets), or
// a saved XML file (the data document, a chart's picture).
class Page {
 public:
  explicit Page(const std::string& html) {
    std::unique_ptr<htmlParserCtxt, decltype(&htmlFreeParserCtxt)> parser(htmlNewParserCtxt(),
                                                                          &htmlFreeParserCtxt);
    xmlSetStructuredErrorFunc(&parse_errors_, &NoteError);
    doc_.reset(htmlCtxtReadMemory(parser.get(), html.data(), static_cast<int>(html.size()), nullptr,
                                  "UTF-8", HTML_PARSE_NONET | HTML_PARSE_NOWARNING));
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    if (!doc_) throw std::runtime_error("the page does not parse as HTML");
    xpath_.reset(xmlXPathNewContext(doc_.get()));
  }

  static Page XmlFile(const std::string& path) { return Xml(ReadFileBytes(path)); }
  static Page Xml(const std::string& text) {
    xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                XML_PARSE_NONET);
    if (!doc) throw std::runtime_error("does not parse as XML:\n" + text);
    return Page(doc);
  }

  const std::vector<std::string>& parse_errors() const { return parse_errors_; }

  // The text of every node the expression selects, in document order.
  std::vector<std::string> Texts(const std::string& expression) const {
    std::unique_ptr<xmlXPathObject, XPathObjectFree> result(
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression.c_str()), xpath_.get()));
    std::vector<std::string> texts;
    if (!result || !result->nodesetval) return texts;
    for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
      xmlChar* text = xmlNodeGetContent(result->nodesetval->nodeTab[i]);
      texts.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
      xmlFree(text);
    }
    return texts;
  }

 private:
  static void NoteError(void* errors, xmlError* error) {
    static_cast<std::vector<std::string>*>(errors)->push_back(error->message);
  }

  explicit Page(xmlDoc* doc) : doc_(doc) {
    xpath_.reset(xmlXPathNewContext(doc_.get()));
    // SVG elements live in the SVG namespace.
    xmlXPathRegisterNs(xpath_.get(), reinterpret_cast<const xmlChar*>("svg"),
                       reinterpret_cast<const xmlChar*>("http://www.w3.org/2000/svg"));
  }

  std::unique_ptr<xmlDoc, HtmlDocFree> doc_;
  std::unique_ptr<xmlXPathContext, XPathContextFree> xpath_;
  std::vector<std::string> parse_errors_;
};

// The sample report's sections: the id of its division on the page (the part
// letter in lower case, as the stylesheet has it), the title the page shows
// for it (the section's own title, or the subheading of its entry when its
// own title is empty), the data rows of each of its tables, and whether its
// introduction and narrative carry text: the segment margin-factor sections
// have no introduction and the value creation section draws no verdict. Only
// analysis sections (kind "A") have a narrative; a chart section shows its
// picture.
struct ExpectedSection {
  std::string id;
  std::string title;
  std::vector<int> table_rows;
  bool introduced = true;
  bool narrated = true;
  std::string picture = "";
};

const std::vector<ExpectedSection> kSampleSections = {
    {"T1", "", {}},
    {"R2", "◆主要财务数据（元）", {6}},
    {"G3", "◆净资产收益率对比图", {}, true, true, "chart-G3.svg"},
    {"G4", "◆地区分部营业收入构成图", {}, true, true, "chart-G4.svg"},
    {"A5a", "◇浏览利润结构是否异常", {1}},
    {"A5b", "◇浏览可持续性利润是否异常", {1}},
    {"A5c", "◇浏览经营活动现金流是否异常", {1}},
    {"A5d", "◇浏览往来资金是否异常", {1}},
    {"A5e", "◇浏览其他应收款是否异常", {1, 1}},
    {"A5f", "◇报表异常科目的检查", {5}},
    {"A6", "◆偿债能力分析", {5, 5}},
    {"A7", "◆成长性分析", {5, 10}},
    {"A8", "◆投资报酬分析", {4, 4}},
    {"A9", "◆资产周转率分析", {7, 7}},
    {"A10", "◆销售净利润率分析", {17, 17}},
    {"A11", "◆销售费用分析", {8}},
    {"A12", "◆管理费用分析", {8}},
    {"A13o", "◆业务分部报告的分析", {12}},
    {"A13p", "", {4}, false},
    {"A14q", "◆地区分部报告的分析", {12}},
    {"A14r", "", {4}, false},
    {"A15", "◆效绩评价", {5, 20, 13, 20}},
    {"A16", "◆企业创值评价", {2}, true, false},
};

std::string Division(const std::string& id) { return "//div[@id='" + id + "']"; }

class SampleReportTest : public ::testing::Test {
 protected:
  ScratchDirectory scratch_;
  const std::string out_dir_ = scratch_.File("report");
};

TEST_F(SampleReportTest, WritesEverySectionOfTheSampleDatabase) {
  RunResult run = RunProgram({out_dir_}, scratch_);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string data = out_dir_ + "/report.xml";
  const std::string style = out_dir_ + "/report.xsl";
  const std::string html = out_dir_ + "/report.html";
  for (const std::string& file : {data, style, html}) {
    EXPECT_NE(run.out.find(file), std::string::npos)
        << "the summary does not name " << file << ":\n"
        << run.out;
  }
  EXPECT_NE(run.out.find("All " + std::to_string(kSampleSections.size()) + " sections written."),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.err, "");

  // The page is what libxslt makes of the saved documents, and is clean HTML.
  const std::string page_html = ReadFileBytes(html);
  EXPECT_EQ(page_html, RenderHtml(data, style));
  // Clean HTML but for one thing: the library puts a report form's table in
  // a paragraph, which HTML closes before the table, so the paragraph's end
  // tag stands alone (browsers ignore it).
  Page page(page_html);
  EXPECT_EQ(page.parse_errors(), std::vector<std::string>{"Unexpected end tag : p\n"});

  EXPECT_EQ(page.Texts("//div[@class='report-header']/p"),
            (std::vector<std::string>{"分析公司：示例精工股份有限公司", "分析期间：2023年",
                                      "对比期间：2022年", "比较标准：行业平均标准值",
                                      "分析模板：年度财务分析"}));

  std::vector<std::string> ids;
  for (const ExpectedSection& section : kSampleSections) ids.push_back(section.id);
  EXPECT_EQ(page.Texts("//div[@id]/@id"), ids)
      << "the page's sections differ from the display order";

  for (const ExpectedSection& section : kSampleSections) {
    SCOPED_TRACE(section.id);
    const std::string division = Division(section.id);
    if (!section.title.empty()) {
      std::vector<std::string> titles =
          page.Texts(division + "//h4 | " + division + "/preceding-sibling::div[1]/p");
      EXPECT_NE(std::find(titles.begin(), titles.end(), section.title), titles.end())
          << section.title << " is not among: " << testing::PrintToString(titles);
    }
    if (section.picture.empty()) {
      EXPECT_NE(page.Texts(division), std::vector<std::string>{""}) << "the section is empty";
    }
    for (const std::string& introduction : page.Texts(division + "//p[@class='introduction']")) {
      EXPECT_EQ(introduction.empty(), !section.introduced) << introduction;
    }

    const std::vector<std::string> tables = page.Texts(division + "/table");
    ASSERT_EQ(tables.size(), section.table_rows.size());
    for (std::size_t t = 0; t < tables.size(); ++t) {
      const std::string table = division + "/table[" + std::to_string(t + 1) + "]";
      EXPECT_NE(page.Texts(table + "/tr[1]"), std::vector<std::string>{""})
          << "table " << t + 1 << " has no title";
      std::vector<std::string> rows = page.Texts(table + "/tr[td][position() > 1]");
      EXPECT_EQ(static_cast<int>(rows.size()), section.table_rows[t]) << "table " << t + 1;
      for (const std::string& row : rows) EXPECT_NE(row, "") << "table " << t + 1;
    }

    std::vector<std::string> narratives = page.Texts(division + "//p[@class='narrative']");
    if (section.id[0] != 'A') {
      EXPECT_TRUE(narratives.empty());
    } else {
      ASSERT_EQ(narratives.size(), 1u);
      EXPECT_EQ(narratives[0].empty(), !section.narrated) << narratives[0];
    }

    std::vector<std::string> pictures;
    if (!section.picture.empty()) {
      const fs::path picture = fs::absolute(fs::path(out_dir_) / section.picture);
      pictures.push_back("file://" + picture.string());
      EXPECT_TRUE(fs::is_regular_file(picture)) << picture;
    }
    EXPECT_EQ(page.Texts(division + "//img/@src"), pictures);
  }
}

// The charts: the graph data the library wrote into the saved data document,
// and the pictures the program drew from it.
TEST_F(SampleReportTest, DrawsEachChartFromItsSavedGraphData) {
  ASSERT_EQ(RunProgram({out_dir_}, scratch_).exit_code, 0);
  const Page data = Page::XmlFile(out_dir_ + "/report.xml");
  const std::string roe = "/ANALYSEREPORT/REPORTCONTENT[@name='G3']";
  EXPECT_EQ(data.Texts(roe + "/@Title"), std::vector<std::string>{"净资产收益率"});
  EXPECT_EQ(data.Texts(roe + "/*/@ChildCount"), (std::vector<std::string>{"3", "3"}));
  EXPECT_EQ(data.Texts(roe + "/Z2022年/* | " + roe + "/Z2023年/*"),
            (std::vector<std::string>{"0.1238", "0.1233", "0.1161", "0.1246", "0.1251", "0.1197"}));
  const std::string regions = "/ANALYSEREPORT/REPORTCONTENT[@name='G4']";
  EXPECT_EQ(data.Texts(regions + "/@Title"), std::vector<std::string>{"地区分部营业收入结构分析"});
  EXPECT_EQ(data.Texts(regions + "/Z2023年/Field/@Name"),
            (std::vector<std::string>{"华东地区", "华南地区", "其它"}));
  EXPECT_EQ(data.Texts(regions + "/Z2023年/Field/决算数"),
            (std::vector<std::string>{"0.5033", "0.2982", "0.1985"}));

  // Every label of the series chart: title, axis ticks, values, categories
  // and legend; one bar per value.
  const Page bars = Page::XmlFile(out_dir_ + "/chart-G3.svg");
  EXPECT_TRUE(ContainsInOrder(
      testing::PrintToString(bars.Texts("//svg:text")),
      {"净资产收益率", "0.00", "0.15", "0.1238", "0.1233", "0.1161", "2022年", "0.1246", "2023年",
       "决算数", "预算数", "行业平均标准值"}));
  EXPECT_EQ(bars.Texts("//svg:rect[@height > 0 and @width < 100]").size(), 6u + 3u)
      << "six bars and three legend swatches";

  // The pie chart: the shares of both periods as percentages, one slice each.
  const Page pies = Page::XmlFile(out_dir_ + "/chart-G4.svg");
  EXPECT_TRUE(ContainsInOrder(testing::PrintToString(pies.Texts("//svg:text")),
                              {"地区分部营业收入结构分析", "2023年", "50.33%", "29.82%", "19.85%",
                               "2022年", "52.22%", "29.05%", "18.73%", "华东地区", "华南地区", "其它"}));
  EXPECT_EQ(pies.Texts("//svg:path").size(), 6u);
}

// What the chart module draws where the data is not ordinary.
TEST(ChartSvgTest, DrawsWhatTheValuesAllow) {
  using sample::PieChart;
  using sample::SeriesChart;
  // A missing value draws no bar; a negative one hangs below the zero line,
  // which the axis shows; texts are escaped.
  const Page bars = Page::Xml(sample::SeriesChartSvg(
      {"R&D <比率>", {"甲", "乙"}, {{"决算数", {0.25, std::nullopt}}, {"预算数", {-0.12, 0.3}}}}));
  EXPECT_EQ(bars.Texts("//svg:text[1]"), std::vector<std::string>{"R&D <比率>"});
  EXPECT_EQ(bars.Texts("//svg:rect[@height > 0 and @width < 100]").size(), 3u + 2u);
  const std::vector<std::string> labels = bars.Texts("//svg:text");
  for (const char* label : {"-0.2", "0.0", "0.3", "0.25", "-0.12"}) {
    EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << label;
  }

  struct PieCase {
    std::vector<std::optional<double>> shares;
    std::size_t slices;   // paths drawn
    std::size_t circles;  // a whole pie, or the placeholder of one that cannot be drawn
    bool placeholder;
  };
  const PieCase cases[] = {
      {{0.25, 0.75}, 2, 0, false},
      {{1.0, 0.0}, 0, 1, false},
      {{0.4, std::nullopt}, 0, 1, true},
      {{0.0, 0.0}, 0, 1, true},
  };
  for (const PieCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.shares));
    const Page pie = Page::Xml(sample::PieChartSvg({"构成", {{"2023年", {"甲", "其它"}, c.shares}}}));
    EXPECT_EQ(pie.Texts("//svg:path").size(), c.slices);
    EXPECT_EQ(pie.Texts("//svg:circle").size(), c.circles);
    const std::vector<std::string> texts = pie.Texts("//svg:text");
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "无数据") != texts.end(), c.placeholder);
  }
}

TEST_F(SampleReportTest, BadArgumentsShowTheUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {}, {"--db"}, {"--verbose", "out"}, {"out", "again"}, {"--db", "a.db", "--db", "b.db", "out"},
  };
  for (const std::vector<std::string>& args : cases) {
    RunResult run = RunProgram(args, scratch_);
    EXPECT_EQ(run.exit_code, 2) << testing::PrintToString(args);
    EXPECT_NE(run.err.find("usage: qvr-sample-report [--db FILE] OUTDIR"), std::string::npos)
        << run.err;
  }
}

TEST_F(SampleReportTest, UnreadableDatabaseStopsTheRun) {
  const std::string not_a_database = scratch_.File("notes.db");
  WriteFileBytes(not_a_database, std::string(1024, 'x'));
  struct Case {
    std::string db;
    std::string message;
  };
  const Case cases[] = {
      {scratch_.File("missing.db"), "unable to open database file"},
      {not_a_database, "file is not a database"},
  };
  for (const Case& c : cases) {
    RunResult run = RunProgram({"--db", c.db, out_dir_}, scratch_);
    EXPECT_EQ(run.exit_code, 1) << c.db;
    EXPECT_NE(run.err.find(c.db), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_FALSE(fs::exists(scratch_.File("missing.db")));
  EXPECT_FALSE(fs::exists(out_dir_)) << "nothing is written for a database that cannot be read";
}

TEST_F(SampleReportTest, MissingFiguresFailTheirSectionsOnly) {
  struct Case {
    std::string change;
    std::vector<std::string> failures;  // summary lines of the sections that fail
  };
  const Case cases[] = {
      {"ALTER TABLE analysis_data DROP COLUMN zTMIEN",
       {"A6 AnalyseDebt: ", "no such column: zTMIEN"}},
      {"ALTER TABLE analysis_data DROP COLUMN zor",
       {"A5E BrowseElseAccount: ", "no such column: zor"}},
      {"ALTER TABLE analysis_data DROP COLUMN zrose",
       {"G3 GraphDataToXml: ", "no such column: zrose", "A8 AnalyseRose: "}},
      {"DROP TABLE analysis_data",
       {"R2 TableToXmlForReportForm: ", "no such table: analysis_data", "G3 GraphDataToXml: ",
        "A5A BrowseProfit: ", "A6 AnalyseDebt: "}},
      {"DELETE FROM analysis_data WHERE period = '2023年'", {"A5A BrowseProfit: returned false"}},
      {"DROP TABLE expense_detail",
       {"A11 AnalyseSale: ", "no such table: expense_detail", "A12 AnalyseManager: "}},
      {"DELETE FROM segment_data WHERE kind = '地区'",
       {"A14Q AnalyseFb: returned false", "A14R AnalyseFbRatio: returned false"}},
      {"DELETE FROM total_score", {"A15 EffAssess: returned false"}},
      {"ALTER TABLE evaluation_value DROP COLUMN ATotal_C",
       {"A15 EffAssess: ", "ATotal_C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    ScratchDirectory scratch;
    const std::string db = SampleDatabaseFile(scratch, c.change);
    const std::string db_bytes = ReadFileBytes(db);
    RunResult run = RunProgram({"--db", db, scratch.File("report")}, scratch);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("sections failed:"), std::string::npos) << run.out;
    EXPECT_TRUE(test_support::ContainsInOrder(run.out, c.failures));
    EXPECT_EQ(ReadFileBytes(db), db_bytes) << "the program changed the database";
    EXPECT_NO_THROW(Page(ReadFileBytes(scratch.File("report/report.html"))));
  }
}

TEST_F(SampleReportTest, OutputDirectoryThatCannotBeMadeStopsTheRun) {
  const std::string file = scratch_.File("occupied");
  WriteFileBytes(file, "a file where the directory should go");
  RunResult run = RunProgram({file}, scratch_);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("qvr-sample-report: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(file), std::string::npos) << run.err;
}

}  // namespace
}  // namespace qvr
