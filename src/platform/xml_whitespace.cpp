#include "platform/xml_whitespace.h"

#include <cstring>

namespace qvr::xml {

namespace {

constexpr const char* kXsltNamespace = "http://www.w3.org/1999/XSL/Transform";

bool IsWhiteSpaceOnly(const xmlChar* text) {
  for (; text != nullptr && *text != 0; ++text) {
    if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') return false;
  }
  return true;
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
// around it.
bool KeepsWhiteSpace(const xmlNode* element, bool inherited) {
  if (IsXslText(element)) return true;
  xmlChar* space = xmlGetNsProp(element, reinterpret_cast<const xmlChar*>("space"),
                                XML_XML_NAMESPACE);
  if (space == nullptr) return inherited;
  const bool preserve = std::strcmp(reinterpret_cast<const char*>(space), "preserve") == 0;
  const bool reset = std::strcmp(reinterpret_cast<const char*>(space), "default") == 0;
  xmlFree(space);
  return preserve || (inherited && !reset);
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
