/*
 * Prepares a report on copies of a data document and a stylesheet, then reads back what was saved.
 * The laying-out constructor loads both copies and builds an order array from the display entries.
 * Under a fixed clock it lays out the stylesheet and then the data document from that array, and
 * finally hands the data builder to the business object. The other constructor only loads both
 * copies and hands over the data builder. After Save, SavedSection and SavedDivision re-parse the
 * saved files with libxml2, and Render turns the pair into HTML.
 */
#include "support/report_session.h"

#include <ostream>
#include <stdexcept>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include "platform/text.h"
#include "support/fixed_clock.h"
#include "support/xslt_render.h"

namespace qvr::test_support {

namespace {

std::string Name(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

// The qualified name as written in the file ("xsl:for-each").
std::string QualifiedName(const xmlNode* node) {
  // Without a prefix only the local name is returned, so an unprefixed element compares as plain
  // "div".
  if (node->ns != nullptr && node->ns->prefix != nullptr) {
    return reinterpret_cast<const char*>(node->ns->prefix) + (":" + Name(node));
  }
  return Name(node);
}

std::string Attribute(const xmlNode* node, const char* name) {
  // xmlGetProp returns a copy that the caller must release with xmlFree, so it is copied into a
  // string first. A missing attribute gives "", the same as an empty one.
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return "";
  std::string text = reinterpret_cast<const char*>(value);
  xmlFree(value);
  return text;
}

std::string Content(const xmlNode* node) {
  // xmlNodeGetContent joins the text of all descendants, so a cell with nested elements yields
  // their text run together.
  xmlChar* value = xmlNodeGetContent(node);
  if (value == nullptr) return "";
  std::string text = reinterpret_cast<const char*>(value);
  xmlFree(value);
  return text;
}

// The text of the element's own text and CDATA children, not of its elements.
std::string OwnText(const xmlNode* node) {
  std::string text;
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
      // Only direct text and CDATA children count, so an element holding only child elements gives
      // "".
      text += reinterpret_cast<const char*>(child->content);
    }
  }
  return text;
}

// A parsed file, freed with the holder.
class ParsedFile {
 public:
  explicit ParsedFile(const std::string& path)
      : doc_(xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET)) {
    if (doc_ == nullptr) throw std::runtime_error("cannot parse " + path);
  }
  ~ParsedFile() { xmlFreeDoc(doc_); }
  // Copying is deleted so each document is freed exactly once.
  ParsedFile(const ParsedFile&) = delete;
  ParsedFile& operator=(const ParsedFile&) = delete;

  xmlNode* root() const {
    xmlNode* root = xmlDocGetRootElement(doc_);
    if (root == nullptr) throw std::runtime_error("document without a root element");
    return root;
  }
  xmlDoc* doc() const { return doc_; }

 private:
  xmlDoc* doc_;
};

// The first element at or under `node`, in document order, that `matches`.
template <typename Predicate>
const xmlNode* FindElement(const xmlNode* node, const Predicate& matches) {
  // Depth-first: a match is looked for under each element before its next sibling, so the first
  // match in document order wins. Non-element nodes are skipped without descending into them.
  for (; node != nullptr; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    if (matches(node)) return node;
    if (const xmlNode* found = FindElement(node->children, matches)) return found;
  }
  return nullptr;
}

// The generation time written while a session lays out its report.
constexpr DateTime kLayoutTime{2004, 1, 2, 3, 4, 5};

void Require(bool ok, const std::string& step) {
  if (!ok) throw std::runtime_error("ReportSession: " + step + " failed");
}

}  // namespace

Array<std::string> MakeDisplayOrder(const std::vector<DisplayEntry>& entries) {
  // Entry k fills index k + 1 of the second dimension, in first-dimension slots 1, 3 and 4. Slot 2
  // and index 0 stay unset; with two entries, indices 1 and 2 are filled.
  Array<std::string> order(0, 4, 0, static_cast<int>(entries.size()));
  for (std::size_t k = 0; k < entries.size(); ++k) {
    int i = static_cast<int>(k) + 1;
    order(1, i) = entries[k].kind;
    order(3, i) = entries[k].heading;
    order(4, i) = entries[k].title;
  }
  return order;
}

void PrintTo(const SectionElement& element, std::ostream* out) {
  *out << element.name;
  if (!element.tab_id.empty()) *out << "[tabID=" << element.tab_id << "]";
  // Text is shown when present, or when there are no cells, so an empty text element prints ""
  // while a row of cells leaves it out.
  if (!element.text.empty() || element.cells.empty()) *out << " \"" << element.text << "\"";
  for (const auto& [name, text] : element.cells) *out << " <" << name << ">" << text;
}

SectionElement TextElement(std::string name, std::string text) {
  return SectionElement{std::move(name), "", std::move(text), {}};
}

SectionElement RowElement(std::string tab_id,
                          std::vector<std::pair<std::string, std::string>> cells) {
  return SectionElement{"SECONDOFREPORT", std::move(tab_id), "", std::move(cells)};
}

ReportSession::ReportSession(const std::vector<DisplayEntry>& entries,
                             const std::string& data_fixture, const std::string& style_fixture)
    : data_path_(scratch_.CopyFixture(data_fixture)),
      style_path_(scratch_.CopyFixture(style_fixture)) {
  Require(data_->LoadXml(data_path_), "LoadXml of the data document");
  Require(style_->LoadXml(style_path_), "LoadXml of the stylesheet");
  // The clock stays fixed only until the constructor returns, which covers both layout calls.
  FixedClock clock(kLayoutTime);
  Array<std::string> order = MakeDisplayOrder(entries);
  // Each step throws through Require on a false return, so a session that fails to lay out is
  // never constructed.
  Require(style_->AnalyseOrgFormatOrderToXsl(order), "AnalyseOrgFormatOrderToXsl");
  Require(data_->AnalyseOrgBlankDataToXml(order, ""), "AnalyseOrgBlankDataToXml");
  business_.setObjCxml(data_);
}

// Uses the standard fixtures without laying them out, so the business object works on an
// unprepared document.
ReportSession::ReportSession(NotLaidOut)
    : data_path_(scratch_.CopyFixture("report_data.xml")),
      style_path_(scratch_.CopyFixture("report_style.xsl")) {
  Require(data_->LoadXml(data_path_), "LoadXml of the data document");
  Require(style_->LoadXml(style_path_), "LoadXml of the stylesheet");
  business_.setObjCxml(data_);
}

void ReportSession::Save() {
  // A failed data save throws before the stylesheet is saved.
  Require(data_->SaveXml(), "SaveXml of the data document");
  Require(style_->SaveXml(), "SaveXml of the stylesheet");
}

std::vector<SectionElement> ReportSession::SavedSection(const std::string& section_id) const {
  // Each call re-reads the file from disk, so edits made after the last Save are not seen.
  ParsedFile file(data_path_);
  const std::string wanted = UCase(section_id);
  // Only direct children of the root are searched, and the first REPORTCONTENT whose name matches
  // wins. A missing section throws, while a matching empty one gives an empty list.
  for (const xmlNode* node = file.root()->children; node != nullptr; node = node->next) {
    if (node->type != XML_ELEMENT_NODE || Name(node) != "REPORTCONTENT") continue;
    if (UCase(Attribute(node, "name")) != wanted) continue;
    std::vector<SectionElement> elements;
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
      if (child->type != XML_ELEMENT_NODE) continue;
      // A missing tabID gives "", and each element child becomes a cell holding its full text
      // content.
      SectionElement element{Name(child), Attribute(child, "tabID"), OwnText(child), {}};
      for (const xmlNode* cell = child->children; cell != nullptr; cell = cell->next) {
        if (cell->type == XML_ELEMENT_NODE) element.cells.emplace_back(Name(cell), Content(cell));
      }
      elements.push_back(std::move(element));
    }
    return elements;
  }
  throw std::runtime_error("the saved data document has no section " + section_id);
}

std::string ReportSession::SavedDivision(const std::string& section_id) const {
  ParsedFile file(style_path_);
  const std::string wanted = UCase(section_id);
  const xmlNode* division = FindElement(file.root(), [&](const xmlNode* node) {
    // The match is on the literal qualified name, so a prefixed "html:div" is not found; the id is
    // compared without regard to case.
    return QualifiedName(node) == "div" && UCase(Attribute(node, "id")) == wanted;
  });
  if (division == nullptr) {
    throw std::runtime_error("the saved stylesheet has no division " + section_id);
  }
  xmlBuffer* buffer = xmlBufferCreate();
  // Each child is dumped unindented and unformatted, one after another, giving the division's
  // inner markup without its own tags.
  for (xmlNode* child = division->children; child != nullptr; child = child->next) {
    xmlNodeDump(buffer, file.doc(), child, 0, 0);
  }
  std::string xml(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                  static_cast<std::size_t>(xmlBufferLength(buffer)));
  xmlBufferFree(buffer);
  return xml;
}

std::string ReportSession::Render() const {
  // The transform reads the files on disk, so Save must come first for the current state to show.
  return RenderHtml(data_path_, style_path_);
}

}  // namespace qvr::test_support
