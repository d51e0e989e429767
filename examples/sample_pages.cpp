/*
 * Test helpers for the sample program. RunCommand runs it through the shell and returns its exit
 * code and output. Page parses its HTML or XML output and answers XPath queries with node texts.
 * ExpectSections checks a page against a SamplePage, section by section in display order, using
 * only Texts. CompanyPage and GroupPage hold the expected layouts of the two reports.
 */
#include "sample_pages.h"

#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/xpathInternals.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/xml_libxml.h"
#include "support/fixtures.h"

namespace qvr::sample_test {

namespace {

namespace fs = std::filesystem;

// Installed by Page::Html as the structured error handler; `errors` is the vector passed with it.
void NoteError(void* errors, xml::internal::LibxmlError error) {
  static_cast<std::vector<std::string>*>(errors)->push_back(error->message);
}

std::string Division(const std::string& id) { return "//div[@id='" + id + "']"; }

// The title of a division's table, which stands inside its own table.
std::string TableTitle(const std::string& division, std::size_t table) {
  // TableTitle("//div[@id='A6']", 2) is "//div[@id='A6']/table[2]/caption"; XPath counts tables
  // from 1.
  return division + "/table[" + std::to_string(table) + "]/caption";
}

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  // POSIX single-quoting: each quote closes the string, adds an escaped quote and reopens it, so
  // it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

RunResult RunCommand(const std::string& program, const std::vector<std::string>& args,
                     const test_support::ScratchDirectory& scratch) {
  std::string command = ShellQuoted(program);
  for (const std::string& arg : args) command += " " + ShellQuoted(arg);
  const std::string out = scratch.File("stdout.txt");
  const std::string err = scratch.File("stderr.txt");
  // Both streams go to files in the scratch directory and are read back after the program ends. If
  // it was killed rather than exiting, the expectation above fails the test and shows the command.
  int status = std::system((command + " >" + ShellQuoted(out) + " 2>" + ShellQuoted(err)).c_str());
  EXPECT_TRUE(WIFEXITED(status)) << command;
  return {WEXITSTATUS(status), test_support::ReadFileBytes(out), test_support::ReadFileBytes(err)};
}

Page::Page(xmlDoc* doc, std::vector<std::string> parse_errors)
    : doc_(doc), xpath_(xmlXPathNewContext(doc)), parse_errors_(std::move(parse_errors)) {
  // Registers the svg prefix, so queries can reach SVG elements written inside the page.
  xmlXPathRegisterNs(xpath_.get(), reinterpret_cast<const xmlChar*>("svg"),
                     reinterpret_cast<const xmlChar*>("http://www.w3.org/2000/svg"));
}

Page Page::Html(const std::string& html) {
  std::unique_ptr<htmlParserCtxt, decltype(&htmlFreeParserCtxt)> parser(htmlNewParserCtxt(),
                                                                        &htmlFreeParserCtxt);
  std::vector<std::string> errors;
  // The handler is global, so it is removed right after the read; later libxml2 errors would
  // otherwise go into this soon-gone vector. Collected errors do not fail the parse; only a null
  // document throws.
  xmlSetStructuredErrorFunc(&errors, &NoteError);
  xmlDoc* doc = htmlCtxtReadMemory(parser.get(), html.data(), static_cast<int>(html.size()),
                                   nullptr, "UTF-8", HTML_PARSE_NONET | HTML_PARSE_NOWARNING);
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  if (!doc) throw std::runtime_error("the page does not parse as HTML");
  return Page(doc, std::move(errors));
}

Page Page::Xml(const std::string& text) {
  xmlDoc* doc =
      xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET);
  // The message includes the whole text, so a failing test shows what did not parse.
  if (!doc) throw std::runtime_error("does not parse as XML:\n" + text);
  return Page(doc, {});
}

Page Page::XmlFile(const std::string& path) { return Xml(test_support::ReadFileBytes(path)); }

std::vector<std::string> Page::Texts(const std::string& expression) const {
  std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> result(
      xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression.c_str()), xpath_.get()),
      &xmlXPathFreeObject);
  std::vector<std::string> texts;
  if (!result || !result->nodesetval) return texts;
  // Gives each matched node's text content, or an attribute's value. An expression that fails, or
  // yields a number rather than nodes, gives an empty list.
  for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
    xmlChar* text = xmlNodeGetContent(result->nodesetval->nodeTab[i]);
    texts.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    xmlFree(text);
  }
  return texts;
}

const SamplePage& CompanyPage() {
  // Built once on first call. Each entry gives id, title and rows per table; then, where written,
  // whether the section is introduced, whether it is narrated, and its picture file. The first
  // member is empty here, while the group page holds "--group".
  static const SamplePage page = {
      {},
      {"分析公司：示例精工股份有限公司", "分析期间：2023年", "对比期间：2022年",
       "比较标准：行业平均标准值", "分析模板：年度财务分析"},
      {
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
          // The segment margin-factor sections have no introduction.
          {"A13o", "◆业务分部报告的分析", {12}},
          {"A13p", "", {4}, false},
          {"A14q", "◆地区分部报告的分析", {12}},
          {"A14r", "", {4}, false},
          {"A15", "◆效绩评价", {5, 20, 13, 20}},
          // The value creation section draws no verdict.
          {"A16", "◆企业创值评价", {2}, true, false},
      }};
  return page;
}

// Four industries (the consolidated company's alone) of twelve members and
// the consolidated company: the contribution table lists every industry and
// company and the group; the distribution table every industry with its
// members, average and standard, then the consolidated statement and the
// group's average and standard. Only the first distribution section has an
// introduction.
const SamplePage& GroupPage() {
  static const SamplePage page = {
      {"--group"},
      {"分析公司：示例控股集团", "分析期间：2023年", "对比期间：2022年", "比较标准：行业平均标准值",
       "分析模板：集团年度分析"},
      {
          {"T1", "", {}},
          {"A2g", "集团各行业和成员公司销售贡献一览表", {18}},
          {"A2h", "集团各行业和成员公司毛利贡献一览表", {18}},
          {"A2i", "集团各行业和成员公司经营利润贡献一览表", {18}},
          {"A2j", "集团各行业和成员公司净利润贡献一览表", {18}},
          {"A3k", "从财务效益状况方面分析集团情况", {27}},
          {"A3l", "从资产营运状况方面分析集团情况", {27}, false},
          {"A3m", "从偿债能力状况方面分析集团情况", {27}, false},
          {"A3n", "从发展能力状况方面分析集团情况", {27}, false},
      }};
  return page;
}

void ExpectSections(const Page& page, const SamplePage& expected, const std::string& out_dir,
                    bool picture_loaded) {
  // The header paragraphs must match exactly, in order.
  EXPECT_EQ(page.Texts("//div[@class='report-header']/p"), expected.header);

  std::vector<std::string> ids;
  for (const ExpectedSection& section : expected.sections) ids.push_back(section.id);
  // Every div with an id counts, so an extra, missing or reordered section fails here.
  EXPECT_EQ(page.Texts("//div[@id]/@id"), ids)
      << "the page's sections differ from the display order";

  for (const ExpectedSection& section : expected.sections) {
    SCOPED_TRACE(section.id);
    const std::string division = Division(section.id);
    if (!section.title.empty()) {
      // The title may stand in an h4 inside the section, in the paragraph of the div just before
      // it, or in its first table's caption. It only has to be among them.
      std::vector<std::string> titles =
          page.Texts(division + "//h4 | " + division + "/preceding-sibling::div[1]/p | " +
                     TableTitle(division, 1));
      EXPECT_NE(std::find(titles.begin(), titles.end(), section.title), titles.end())
          << section.title << " is not among: " << testing::PrintToString(titles);
    }
    if (section.picture.empty()) {
      // A single empty text means the division holds no text. Chart sections are exempt, since
      // they may hold only an image.
      EXPECT_NE(page.Texts(division), std::vector<std::string>{""}) << "the section is empty";
    }
    for (const std::string& introduction : page.Texts(division + "//p[@class='introduction']")) {
      // Checks every introduction paragraph; a section with none passes.
      EXPECT_EQ(introduction.empty(), !section.introduced) << introduction;
    }

    // Browsers put a table's rows in a body of their own; libxslt does not.
    const std::vector<std::string> tables = page.Texts(division + "/table");
    // An ASSERT returns from ExpectSections, so a table count that differs leaves the later
    // sections unchecked.
    ASSERT_EQ(tables.size(), section.table_rows.size());
    for (std::size_t t = 0; t < tables.size(); ++t) {
      const std::string rows_of_table =
          "(" + division + "/table[" + std::to_string(t + 1) + "]//tr)";
      // A report form's table has no title; every other table has one,
      // inside it.
      const std::vector<std::string> title = page.Texts(TableTitle(division, t + 1));
      EXPECT_EQ(title.size(), section.id[0] == 'R' ? 0u : 1u) << "table " << t + 1;
      for (const std::string& text : title) EXPECT_NE(text, "") << "table " << t + 1;
      // The parentheses make position() count over all of the table's rows, whether or not they
      // sit in a body element. The first row with cells is skipped: 7 such rows count as 6.
      std::vector<std::string> rows = page.Texts(rows_of_table + "[td][position() > 1]");
      EXPECT_EQ(static_cast<int>(rows.size()), section.table_rows[t]) << "table " << t + 1;
      for (const std::string& row : rows) EXPECT_NE(row, "") << "table " << t + 1;
    }

    std::vector<std::string> narratives = page.Texts(division + "//p[@class='narrative']");
    // Only analysis sections carry a narrative, exactly one, empty exactly when the section is not
    // narrated.
    if (section.id[0] != 'A') {
      EXPECT_TRUE(narratives.empty());
    } else {
      ASSERT_EQ(narratives.size(), 1u);
      EXPECT_EQ(narratives[0].empty(), !section.narrated) << narratives[0];
    }

    // A picture is referenced relative to the page, beside which it stands,
    // and its text is its chart's title.
    std::vector<std::string> pictures;
    if (!section.picture.empty()) {
      pictures.push_back(section.picture);
      EXPECT_TRUE(fs::is_regular_file(fs::path(out_dir) / section.picture)) << section.picture;
    }
    // No image for a section without a picture, exactly its one picture otherwise.
    EXPECT_EQ(page.Texts(division + "//img/@src"), pictures);
    for (const std::string& text : page.Texts(division + "//img/@alt")) EXPECT_NE(text, "");
    if (picture_loaded) {
      const std::vector<std::string> widths = page.Texts(division + "//img/@data-natural-width");
      ASSERT_EQ(widths.size(), pictures.size());
      // A width that is not a number makes std::stoi throw.
      for (const std::string& width : widths) EXPECT_GT(std::stoi(width), 0) << "not loaded";
    }
  }
}

}  // namespace qvr::sample_test
