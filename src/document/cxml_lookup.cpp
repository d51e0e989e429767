/*
 * Finds the nodes that the writers append to, in the host's data document and in its stylesheet
 * document. Section lookups scan only the direct children of one element. They keep the elements
 * that have attributes and compare each one's first attribute value with an id, ignoring case. The
 * stylesheet body is reached by checking one fixed path from the root, element by element. The
 * Find functions return a null node when nothing matches, while RootElement, HeaderBlock and
 * StylesheetBody raise item not found, so each caller chooses whether a missing node is an error.
 */
#include "document/cxml_lookup.h"

#include "platform/text.h"
#include "qvr/error.h"

namespace qvr::document {

namespace {

// Every missing node is raised as kItemNotFound, so a caller sees the same error kind whichever
// lookup failed.
[[noreturn]] void RaiseMissing(const std::string& what) {
  throw Error(ErrorKind::kItemNotFound, what);
}

constexpr char kXsltNamespace[] = "http://www.w3.org/1999/XSL/Transform";

// Child element `index` (0-based) of `parent`; null when there is none (or
// `parent` is null).
xml::Node ChildElementAt(xml::Node parent, std::size_t index) {
  if (!parent) return xml::Node();
  xml::Node element = parent.FirstChildElement();
  // The loop ends as soon as the siblings run out, so an index past the last child element yields
  // the null node: index 1 under a parent with one child element ends with element null.
  for (std::size_t i = 0; element && i < index; ++i) element = element.NextSiblingElement();
  return element;
}

}  // namespace

std::string NormalisedId(std::string_view id) { return UCase(Trim(id)); }

std::vector<xml::Node> AttributedChildElements(xml::Node parent) {
  std::vector<xml::Node> found;
  for (xml::Node child = parent.FirstChildElement(); child; child = child.NextSiblingElement()) {
    if (child.HasAttributes()) found.push_back(child);
  }
  return found;
}

bool FirstAttributeMatches(xml::Node element, std::string_view id, IdMatch how) {
  if (!element.HasAttributes()) return false;
  std::string scratch;
  const std::string_view value = element.AttributeValueView(0, scratch);
  // Only attribute 0 is compared, and the id is trimmed in both modes, so kAsIs leaves only the
  // candidate's value untrimmed: an attribute value " A1" fails kAsIs against id "a1" but passes
  // kTrimmed.
  const std::string_view compared = how == IdMatch::kTrimmed ? TrimmedView(value) : value;
  return EqualIgnoringCase(compared, TrimmedView(id));
}

xml::Node FindSection(xml::Node root, std::string_view tag, std::string_view id, IdMatch how) {
  const std::string_view wanted_tag = TrimmedView(tag);
  std::string scratch;
  for (xml::Node child = root.FirstChildElement(); child; child = child.NextSiblingElement()) {
    if (child.HasAttributes() &&
        EqualIgnoringCase(TrimmedView(child.NameView(scratch)), wanted_tag) &&
        FirstAttributeMatches(child, id, how)) {
      return child;
    }
  }
  return xml::Node();
}

bool NamesRootParent(std::string_view name) {
  return EqualIgnoringCase(TrimmedView(name), "analysereport");
}

namespace {

// The first division of the section `id` among `child` and its following
// siblings; null when there is none.
xml::Node NextSectionDivision(xml::Node child, std::string_view id) {
  std::string scratch;
  for (; child; child = child.NextSiblingElement()) {
    // Unlike FindSection, the name test here is exact and case-sensitive, so an element named
    // "DIV" is never a division.
    if (child.HasAttributes() && child.NameView(scratch) == "div" &&
        FirstAttributeMatches(child, id, IdMatch::kAsIs)) {
      return child;
    }
  }
  return xml::Node();
}

}  // namespace

std::vector<xml::Node> FindSectionDivisions(xml::Node body, std::string_view id) {
  std::vector<xml::Node> divisions;
  // Each search restarts at the sibling after the last match, so every matching division is
  // collected once and the loop ends when the search returns null.
  for (xml::Node division = NextSectionDivision(body.FirstChildElement(), id); division;
       division = NextSectionDivision(division.NextSiblingElement(), id)) {
    divisions.push_back(division);
  }
  return divisions;
}

xml::Node FindSectionDivision(xml::Node body, std::string_view id) {
  return NextSectionDivision(body.FirstChildElement(), id);
}

xml::Node RootElement(xml::Document& doc) {
  xml::Node root = doc.Root();
  if (!root) RaiseMissing("The document has no root element");
  return root;
}

xml::Node HeaderBlock(xml::Document& doc) {
  const xml::Node header = ChildElementAt(RootElement(doc), 0);
  if (!header) RaiseMissing("The data document has no header block");
  return header;
}

bool IsStylesheet(xml::Document& doc) {
  const xml::Node root = doc.Root();
  // The namespace is checked first, so a root named "stylesheet" outside the XSLT namespace is not
  // a stylesheet.
  if (!root || root.NamespaceUri() != kXsltNamespace) return false;
  const std::string local_name = root.LocalName();
  return local_name == "stylesheet" || local_name == "transform";
}

namespace {

bool IsXsltTemplate(xml::Node element) {
  return element && element.NamespaceUri() == kXsltNamespace && element.LocalName() == "template";
}

// HTML names ignore case: older templates write "HTML" and "BODY".
bool IsHtmlElement(xml::Node element, std::string_view name) {
  return element && EqualIgnoringCase(element.Name(), name);
}

}  // namespace

xml::Node FindStylesheetBody(xml::Document& doc) {
  // Each step is checked by name: a stylesheet that puts another template
  // first would otherwise have the report written where no page shows it.
  const xml::Node template_element = ChildElementAt(doc.Root(), 0);
  if (!IsXsltTemplate(template_element)) return xml::Node();
  const xml::Node html = ChildElementAt(template_element, 0);
  if (!IsHtmlElement(html, "html")) return xml::Node();
  // The body is taken at index 1, not 0, so a body placed as the html element's first child fails
  // this step and the result is null.
  const xml::Node body = ChildElementAt(html, 1);
  return IsHtmlElement(body, "body") ? body : xml::Node();
}

xml::Node StylesheetBody(xml::Document& doc) {
  const xml::Node body = FindStylesheetBody(doc);
  if (!body) RaiseMissing("The stylesheet has no body where the report goes");
  return body;
}

}  // namespace qvr::document
