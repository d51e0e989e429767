#include "document/cxml_lookup.h"

#include "platform/text.h"
#include "qvr/error.h"

namespace qvr::document {

namespace {

[[noreturn]] void RaiseMissing(const std::string& what) {
  throw Error(ErrorKind::kItemNotFound, what);
}

// Child element `index` (0-based) of `parent`; raises when there is none.
xml::Node ChildElementAt(xml::Node parent, std::size_t index, const std::string& what) {
  const std::vector<xml::Node> elements = parent.ChildElements();
  if (index >= elements.size()) RaiseMissing(what);
  return elements[index];
}

}  // namespace

std::string NormalisedId(std::string_view id) { return UCase(Trim(id)); }

std::vector<xml::Node> AttributedChildElements(xml::Node parent) {
  std::vector<xml::Node> found;
  for (const xml::Node& child : parent.ChildElements()) {
    if (child.AttributeCount() > 0) found.push_back(child);
  }
  return found;
}

bool FirstAttributeMatches(xml::Node element, std::string_view id, IdMatch how) {
  if (element.AttributeCount() == 0) return false;
  const std::string value = element.AttributeValue(0);
  const std::string_view compared = how == IdMatch::kTrimmed ? TrimmedView(value) : value;
  return EqualIgnoringCase(compared, TrimmedView(id));
}

xml::Node FindSection(xml::Node root, std::string_view tag, std::string_view id, IdMatch how) {
  const std::string_view wanted_tag = TrimmedView(tag);
  for (const xml::Node& child : AttributedChildElements(root)) {
    if (EqualIgnoringCase(TrimmedView(child.Name()), wanted_tag) &&
        FirstAttributeMatches(child, id, how)) {
      return child;
    }
  }
  return xml::Node();
}

bool NamesRootParent(std::string_view name) {
  return EqualIgnoringCase(TrimmedView(name), "analysereport");
}

std::vector<xml::Node> FindSectionDivisions(xml::Node body, std::string_view id) {
  std::vector<xml::Node> divisions;
  for (const xml::Node& child : AttributedChildElements(body)) {
    if (child.Name() == "div" && FirstAttributeMatches(child, id, IdMatch::kAsIs)) {
      divisions.push_back(child);
    }
  }
  return divisions;
}

xml::Node FindSectionDivision(xml::Node body, std::string_view id) {
  const std::vector<xml::Node> divisions = FindSectionDivisions(body, id);
  return divisions.empty() ? xml::Node() : divisions.front();
}

xml::Node RootElement(xml::Document& doc) {
  xml::Node root = doc.Root();
  if (!root) RaiseMissing("The document has no root element");
  return root;
}

xml::Node HeaderBlock(xml::Document& doc) {
  return ChildElementAt(RootElement(doc), 0, "The data document has no header block");
}

xml::Node StylesheetBody(xml::Document& doc) {
  const std::string missing = "The stylesheet has no body where the report goes";
  const xml::Node template_element = ChildElementAt(RootElement(doc), 0, missing);
  const xml::Node html = ChildElementAt(template_element, 0, missing);
  return ChildElementAt(html, 1, missing);
}

}  // namespace qvr::document
