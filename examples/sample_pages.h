#ifndef QVR_EXAMPLES_SAMPLE_PAGES_H_
#define QVR_EXAMPLES_SAMPLE_PAGES_H_

// What the tests of the sample host expect of its two pages, and the checks
// they share: the page libxslt renders and the page as a browser builds it.

#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <memory>
#include <string>
#include <vector>

namespace qvr::test_support {
class ScratchDirectory;
}

namespace qvr::sample_test {

// How a program ran: its exit code and what it printed.
struct RunResult {
  int exit_code;
  std::string out;
  std::string err;
};

// Runs `program` with `args` as a user does from a shell, its output and
// errors captured in files of `scratch`.
RunResult RunCommand(const std::string& program, const std::vector<std::string>& args,
                     const test_support::ScratchDirectory& scratch);

// A parsed document and the texts its XPath expressions select: a page
// (through libxml2's HTML parser, which notes every error it meets), or a
// saved XML file (the data document, a chart's picture; "svg:" names SVG).
class Page {
 public:
  static Page Html(const std::string& html);
  static Page Xml(const std::string& text);
  static Page XmlFile(const std::string& path);

  const std::vector<std::string>& parse_errors() const { return parse_errors_; }

  // The text of every node the expression selects, in document order.
  std::vector<std::string> Texts(const std::string& expression) const;

 private:
  struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
  };
  struct ContextFree {
    void operator()(xmlXPathContext* context) const { xmlXPathFreeContext(context); }
  };
  Page(xmlDoc* doc, std::vector<std::string> parse_errors);

  std::unique_ptr<xmlDoc, DocFree> doc_;
  std::unique_ptr<xmlXPathContext, ContextFree> xpath_;
  std::vector<std::string> parse_errors_;
};

// One section of a sample page: the id of its division (the part letter in
// lower case, as the stylesheet has it), the title the page shows for it
// (its own title, the subheading of its entry, or its first table's title),
// the data rows of each of its tables, and whether its introduction and
// narrative carry text. Only analysis sections (kind "A") have a narrative;
// a chart section shows its picture, a file beside the page.
struct ExpectedSection {
  std::string id;
  std::string title;
  std::vector<int> table_rows;
  bool introduced = true;
  bool narrated = true;
  std::string picture = "";
};

// A sample page: the arguments of the run that writes it (before OUTDIR),
// its header lines and its sections in display order.
struct SamplePage {
  std::vector<std::string> args;
  std::vector<std::string> header;
  std::vector<ExpectedSection> sections;
};
const SamplePage& CompanyPage();
const SamplePage& GroupPage();

// Checks every section of `expected` on the page that stands in `out_dir`
// with its pictures: its title, introduction, tables (each with its title
// inside it), narrative and pictures. `picture_loaded` says whether each
// picture must also carry the natural width the browser gave it
// (data-natural-width, above 0).
void ExpectSections(const Page& page, const SamplePage& expected, const std::string& out_dir,
                    bool picture_loaded);

}  // namespace qvr::sample_test

#endif  // QVR_EXAMPLES_SAMPLE_PAGES_H_
