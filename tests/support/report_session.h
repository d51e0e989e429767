#ifndef QVR_TESTS_SUPPORT_REPORT_SESSION_H_
#define QVR_TESTS_SUPPORT_REPORT_SESSION_H_

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "qvr/array.h"
#include "qvr/cxml.h"
#include "qvr/report_business.h"
#include "support/fixtures.h"

// A report as the host makes one, for tests of analysis and presentation
// methods on the real document builder:
//
//   ReportSession session({{"T", "概述", "说明"}, {"R", "盈利能力", "利润结构"}});
//   session.business().BrowseProfit("R2", rst, ...);   // writes the data document
//   session.UseStyleBuilder();
//   session.business().BrowseProfitXSL("R2");          // writes the stylesheet
//   session.Save();
//   EXPECT_EQ(session.SavedSection("R2"), (std::vector<SectionElement>{...}));
//   std::string html = session.Render();
//
// Each session works on its own copies of the fixture documents in a fresh
// scratch directory, removed when the session ends. The layout runs with the
// clock fixed at 2004-01-02 03:04:05, so the generation time in the header
// (and in the rendered HTML) is always the same.
namespace qvr::test_support {

// One entry of the host's display order.
struct DisplayEntry {
  std::string kind;     // section kind: "T", "R", "G" or "A"
  std::string heading;  // heading text
  std::string title;    // title text (for "A" it also decides the part letters)
};

// The two-dimensional display order the skeleton writers read: rows 0 to 4,
// entries 1 to n in the second dimension, entry i holding its kind in row 1,
// its heading in row 3 and its title in row 4. Entry 0 and rows 0 and 2 stay
// empty.
Array<std::string> MakeDisplayOrder(const std::vector<DisplayEntry>& entries);

// One child element of a report section, as saved in the data document.
struct SectionElement {
  std::string name;    // element name: REPORTCONTENTTITLE, ONEOFREPORT, SECONDOFREPORT, ...
  std::string tab_id;  // the tabID attribute; "" when there is none
  std::string text;    // the element's own text (its direct text nodes); "" for a row
  std::vector<std::pair<std::string, std::string>> cells;  // a row's (cell name, cell text)

  bool operator==(const SectionElement&) const = default;
};
// Readable failure messages in gtest.
void PrintTo(const SectionElement& element, std::ostream* out);

// Shorthands for expected section content.
SectionElement TextElement(std::string name, std::string text);
SectionElement RowElement(std::string tab_id,
                          std::vector<std::pair<std::string, std::string>> cells);

class ReportSession {
 public:
  // Copies `data_fixture` and `style_fixture` (names inside tests/fixtures/)
  // into a fresh scratch directory, loads one builder from each copy, lays
  // out `entries` (AnalyseOrgFormatOrderToXsl on the stylesheet,
  // AnalyseOrgBlankDataToXml on the data document) and hands the data
  // builder to the business object. Throws when a step fails.
  explicit ReportSession(const std::vector<DisplayEntry>& entries,
                         const std::string& data_fixture = "report_data.xml",
                         const std::string& style_fixture = "report_style.xsl");
  // Both documents loaded, nothing laid out: for tests of the layout itself.
  struct NotLaidOut {};
  explicit ReportSession(NotLaidOut);
  ReportSession(const ReportSession&) = delete;
  ReportSession& operator=(const ReportSession&) = delete;

  CXml& data() { return *data_; }
  CXml& style() { return *style_; }
  const std::shared_ptr<CXml>& data_builder() const { return data_; }
  const std::shared_ptr<CXml>& style_builder() const { return style_; }

  // The business object, wired to the data builder until told otherwise.
  CReportBusiness& business() { return business_; }
  // Hand the business object the data builder (analysis methods) or the
  // stylesheet builder (presentation methods), as the host does.
  void UseDataBuilder() { business_.setObjCxml(data_); }
  void UseStyleBuilder() { business_.setObjCxml(style_); }

  // SaveXml on both builders; throws when either fails.
  void Save();

  // The children of the data document's REPORTCONTENT whose name is
  // `section_id` (compared upper-cased), read from the file as last saved.
  // Throws when the saved document has no such section.
  std::vector<SectionElement> SavedSection(const std::string& section_id) const;

  // The children of the stylesheet division whose id is `section_id`
  // (compared upper-cased), serialised without added formatting, read from
  // the file as last saved. Throws when there is no such division.
  std::string SavedDivision(const std::string& section_id) const;

  // The HTML of the saved data document rendered with the saved stylesheet
  // through libxslt. Throws when rendering fails.
  std::string Render() const;

  const std::filesystem::path& directory() const { return scratch_.path(); }
  const std::string& data_path() const { return data_path_; }
  const std::string& style_path() const { return style_path_; }

 private:
  ScratchDirectory scratch_;
  std::string data_path_;
  std::string style_path_;
  std::shared_ptr<CXml> data_ = std::make_shared<CXml>();
  std::shared_ptr<CXml> style_ = std::make_shared<CXml>();
  CReportBusiness business_;
};

}  // namespace qvr::test_support

#endif  // QVR_TESTS_SUPPORT_REPORT_SESSION_H_
