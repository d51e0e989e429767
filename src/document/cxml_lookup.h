#ifndef QVR_DOCUMENT_CXML_LOOKUP_H_
#define QVR_DOCUMENT_CXML_LOOKUP_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/xml_dom.h"

// How the document builder finds its way in the host's two documents. Every
// lookup passes over nodes that are not elements and elements without
// attributes (a comment before a section, an attribute-less element), so they
// never stop a walk.
namespace qvr::document {

// How the first attribute's value of a candidate is read before it is
// compared: as it stands (upper-cased), or also trimmed of blanks.
enum class IdMatch { kAsIs, kTrimmed };

// An id or a tag as lookups compare it: trimmed and upper-cased.
std::string NormalisedId(std::string_view id);

// The children of `parent` that are elements with at least one attribute, in
// document order.
std::vector<xml::Node> AttributedChildElements(xml::Node parent);

// True when the first attribute's value of `element`, upper-cased (and
// trimmed for kTrimmed), equals `id` trimmed and upper-cased. False for an
// element without attributes. Neither text is copied, so a long id costs no
// more than reading it once per element that could match.
bool FirstAttributeMatches(xml::Node element, std::string_view id, IdMatch how);

// Data document: the first direct child of `root` whose name, trimmed and
// upper-cased, equals `tag` trimmed and upper-cased, and whose first
// attribute matches `id`. Null when there is none.
xml::Node FindSection(xml::Node root, std::string_view tag, std::string_view id, IdMatch how);

// True when `name`, trimmed and lower-cased, is "analysereport": a content
// writer then appends to the root element itself, with no lookup.
bool NamesRootParent(std::string_view name);

// Stylesheet document: the direct children of the body named exactly "div"
// whose first attribute's value, upper-cased and untrimmed, equals `id`
// trimmed and upper-cased, in document order.
std::vector<xml::Node> FindSectionDivisions(xml::Node body, std::string_view id);
// The first of them; null when there is none.
xml::Node FindSectionDivision(xml::Node body, std::string_view id);

// The root element; raises item not found when the document has none.
xml::Node RootElement(xml::Document& doc);

// Data document: the header block, the root's first child element; raises
// item not found when the root has no child element.
xml::Node HeaderBlock(xml::Document& doc);

// True when the root element is an XSLT stylesheet: `stylesheet` or
// `transform` in the XSLT namespace.
bool IsStylesheet(xml::Document& doc);

// Stylesheet document: the body, reached from the root through its first
// child element (the template), that one's first child element (the html
// element) and that one's second child element. Null when the document has
// no such path or its elements are not an xsl:template (in the XSLT
// namespace), an html and a body element (names compared ignoring ASCII
// case).
xml::Node FindStylesheetBody(xml::Document& doc);
// The same; raises item not found when there is no such path.
xml::Node StylesheetBody(xml::Document& doc);

}  // namespace qvr::document

#endif  // QVR_DOCUMENT_CXML_LOOKUP_H_
