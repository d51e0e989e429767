// Runs qvr-sample-report as a user does and checks what it leaves behind:
// the page of the sample database, and the messages and exit codes of the
// ways a run can go wrong.

#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "qvr/sqlite_recordset.h"
#include "support/fixtures.h"
#include "support/xslt_render.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;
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

// The rendered page, parsed by libxml2's HTML parser, which must find no error.
class Page {
 public:
  explicit Page(const std::string& html) {
    std::unique_ptr<htmlParserCtxt, decltype(&htmlFreeParserCtxt)> parser(htmlNewParserCtxt(),
                                                                          &htmlFreeParserCtxt);
    doc_.reset(htmlCtxtReadMemory(parser.get(), html.data(), static_cast<int>(html.size()), nullptr,
                                  "UTF-8",
                                  HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING));
    if (!doc_) throw std::runtime_error("the page does not parse as HTML");
    parsed_cleanly_ = parser->errNo == 0;
    xpath_.reset(xmlXPathNewContext(doc_.get()));
  }

  bool parsed_cleanly() const { return parsed_cleanly_; }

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
  std::unique_ptr<xmlDoc, HtmlDocFree> doc_;
  std::unique_ptr<xmlXPathContext, XPathContextFree> xpath_;
  bool parsed_cleanly_ = false;
};

// The sample report's sections: the id of its division on the page (the part
// letter in lower case, as the stylesheet has it), the title the page shows
// for it (the section's own title, or the subheading of its entry when its
// own title is empty), the data rows of each of its tables, and whether its
// introduction and narrative carry text: the segment margin-factor sections
// have no introduction and the value creation section draws no verdict.
struct ExpectedSection {
  std::string id;
  std::string title;
  std::vector<int> table_rows;
  bool introduced = true;
  bool narrated = true;
};

const std::vector<ExpectedSection> kSampleSections = {
    {"T1", "", {}},
    {"A2a", "◇浏览利润结构是否异常", {1}},
    {"A2b", "◇浏览可持续性利润是否异常", {1}},
    {"A2c", "◇浏览经营活动现金流是否异常", {1}},
    {"A2d", "◇浏览往来资金是否异常", {1}},
    {"A2e", "◇浏览其他应收款是否异常", {1, 1}},
    {"A2f", "◇报表异常科目的检查", {5}},
    {"A3", "◆偿债能力分析", {5, 5}},
    {"A4", "◆成长性分析", {5, 10}},
    {"A5", "◆投资报酬分析", {4, 4}},
    {"A6", "◆资产周转率分析", {7, 7}},
    {"A7", "◆销售净利润率分析", {17, 17}},
    {"A8", "◆销售费用分析", {8}},
    {"A9", "◆管理费用分析", {8}},
    {"A10o", "◆业务分部报告的分析", {12}},
    {"A10p", "", {4}, false},
    {"A11q", "◆地区分部报告的分析", {12}},
    {"A11r", "", {4}, false},
    {"A12", "◆效绩评价", {5, 20, 13, 20}},
    {"A13", "◆企业创值评价", {2}, true, false},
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
  Page page(page_html);
  EXPECT_TRUE(page.parsed_cleanly());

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
    EXPECT_NE(page.Texts(division), std::vector<std::string>{""}) << "the section is empty";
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
    if (section.table_rows.empty()) {
      EXPECT_TRUE(narratives.empty());
    } else {
      ASSERT_EQ(narratives.size(), 1u);
      EXPECT_EQ(narratives[0].empty(), !section.narrated) << narratives[0];
    }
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
       {"A3 AnalyseDebt: ", "no such column: zTMIEN"}},
      {"ALTER TABLE analysis_data DROP COLUMN zor",
       {"A2E BrowseElseAccount: ", "no such column: zor"}},
      {"DROP TABLE analysis_data",
       {"A2A BrowseProfit: ", "no such table: analysis_data", "A3 AnalyseDebt: "}},
      {"DELETE FROM analysis_data WHERE period = '2023年'", {"A2A BrowseProfit: returned false"}},
      {"DROP TABLE expense_detail",
       {"A8 AnalyseSale: ", "no such table: expense_detail", "A9 AnalyseManager: "}},
      {"DELETE FROM segment_data WHERE kind = '地区'",
       {"A11Q AnalyseFb: returned false", "A11R AnalyseFbRatio: returned false"}},
      {"DELETE FROM total_score", {"A12 EffAssess: returned false"}},
      {"ALTER TABLE evaluation_value DROP COLUMN ATotal_C",
       {"A12 EffAssess: ", "ATotal_C"}},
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
