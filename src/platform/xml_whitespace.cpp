#include "platform/xml_whitespace.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/xml_libxml.h"

namespace qvr::xml {

namespace {

constexpr const char* kXsltNamespace = "http://www.w3.org/1999/XSL/Transform";

bool IsWhiteSpaceOnly(const xmlChar* text) {
  for (; text != nullptr && *text != 0; ++text) {
    if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') return false;
  }
  return true;
}

// The default a document type declares for an attribute that an element
// leaves out.
std::string_view DeclaredDefault(const xmlAttribute* declaration) {
  return declaration->defaultValue != nullptr
             ? reinterpret_cast<const char*>(declaration->defaultValue)
             : "";
}

bool IsXslText(const xmlNode* element) {
  const char* name = reinterpret_cast<const char*>(element->name);
  if (element->ns != nullptr) {
    return std::strcmp(name, "text") == 0 && element->ns->href != nullptr &&
           std::strcmp(reinterpret_cast<const char*>(element->ns->href), kXsltNamespace) == 0;
  }
  // A prefix the file never declared stays part of the name.
  return std::strcmp(name, "xsl:text") == 0;
}

// Whether white space inside `element` is kept, given whether it is kept
// around it. The xml:space value is read in place: a copy that failed for
// memory would pass for no xml:space at all, and the white space it keeps
// would be removed from a load that succeeds.
bool KeepsWhiteSpace(const xmlNode* element, bool inherited) {
  if (IsXslText(element)) return true;
  xmlAttr* space = xmlHasNsProp(element, BAD_CAST "space", XML_XML_NAMESPACE);
  if (space == nullptr) return inherited;
  std::string scratch;
  const std::string_view value =
      space->type == XML_ATTRIBUTE_DECL
          ? DeclaredDefault(reinterpret_cast<const xmlAttribute*>(space))
          : AttributeValueOf(space, scratch);
  return value == "preserve" || (inherited && value != "default");
}

void RemoveIndentationUnder(xmlNode* element, bool keep_white_space) {
  for (xmlNode* child = element->children; child != nullptr;) {
    xmlNode* next = child->next;
    if (child->type == XML_TEXT_NODE && !keep_white_space && IsWhiteSpaceOnly(child->content)) {
      xmlUnlinkNode(child);
      xmlFreeNode(child);
    } else if (child->type == XML_ELEMENT_NODE) {
      RemoveIndentationUnder(child, KeepsWhiteSpace(child, keep_white_space));
    }
    child = next;
  }
}

}  // namespace

void RemoveIndentation(xmlNode* element) {
  RemoveIndentationUnder(element, KeepsWhiteSpace(element, false));
}

}  // namespace qvr::xml
