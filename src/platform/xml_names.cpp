#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "platform/xml_dom.h"
#include "platform/xml_libxml.h"
#include "qvr/error.h"

namespace qvr::xml {

namespace {

// How much of a refused text or name a message quotes.
constexpr std::size_t kQuotedBytes = 60;

// Appends the text of the nodes of `list`, an attribute's value or an
// entity's text, as libxml2's xmlNodeListGetString puts it together: texts
// and CDATA sections as they are, an entity reference by its entity's text,
// or by its own content where the document declares no such entity. libxml2
// would go on past an allocation that failed and hand back a value cut
// short; a std::string raises std::bad_alloc instead.
void AppendValueText(xmlDoc* doc, const xmlNode* list, std::string& value) {
  for (const xmlNode* node = list; node != nullptr; node = node->next) {
    const xmlChar* text = nullptr;
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
      text = node->content;
    } else if (node->type == XML_ENTITY_REF_NODE) {
      if (const xmlEntity* entity = xmlGetDocEntity(doc, node->name)) {
        AppendValueText(doc, entity->children, value);
      } else {
        text = node->content;
      }
    }
    if (text != nullptr) value += reinterpret_cast<const char*>(text);
  }
}

// True when libxml2 hands back a text for `node` whenever memory allows: an
// element's is put together in a buffer, and the others are copies of a
// content (none when the node has no content, whose text is empty). Other
// kinds of node (a document type, say) have no text.
bool HasText(const xmlNode* node) {
  switch (node->type) {
    case XML_ELEMENT_NODE:
      return true;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      return node->content != nullptr;
    default:
      return false;
  }
}

}  // namespace

std::string ContentOf(xmlNode* node) {
  if (node->type == XML_ATTRIBUTE_NODE) {
    std::string value;
    AppendValueText(node->doc, node->children, value);
    return value;
  }
  const std::unique_ptr<xmlChar, xmlFreeFunc> text(xmlNodeGetContent(node), xmlFree);
  if (text == nullptr && HasText(node)) throw std::bad_alloc();
  return text != nullptr ? reinterpret_cast<const char*>(text.get()) : "";
}

std::string_view AttributeValueOf(xmlAttr* attribute, std::string& scratch) {
  const xmlNode* value = attribute->children;
  if (value == nullptr) return std::string_view();
  if (value->type == XML_TEXT_NODE && value->next == nullptr && value->content != nullptr) {
    return reinterpret_cast<const char*>(value->content);
  }
  scratch.clear();
  AppendValueText(attribute->doc, value, scratch);
  return scratch;
}

std::size_t MaxNameBytes(std::string_view name) {
  const bool ascii = std::all_of(name.begin(), name.end(),
                                 [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
  return ascii ? kMaxNameBytes : kMaxNonAsciiNameBytes;
}

bool IsValidName(std::string_view name) {
  // xmlValidateQName takes broken UTF-8 after the first character for a name
  // character, and stops at an embedded NUL: both are refused first.
  if (name.empty() || name.size() > kMaxNameBytes || !IsXmlText(name)) return false;
  const std::string copy(name);
  // Any XML name could be written, but libxml2 reads files namespace-aware:
  // a name with a second colon, or a part after a colon that starts with a
  // digit, "-" or ".", stops the file from loading ("A:B:1") or comes back
  // as another name. A qualified name reads back as it was written.
  return xmlValidateQName(XmlChars(copy), /*space=*/0) == 0;
}

std::string QuotedForMessage(std::string_view text) {
  std::string quoted = "\"";
  std::size_t at = 0;
  while (at < text.size() && quoted.size() < kQuotedBytes) {
    // Take the longest run of up to four bytes that is valid on its own.
    std::size_t length = 4;
    while (length > 0 && (at + length > text.size() || !IsXmlText(text.substr(at, length)))) {
      --length;
    }
    if (length == 0) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[at]));
      quoted += escaped;
      ++at;
    } else {
      quoted += text.substr(at, length);
      at += length;
    }
  }
  quoted += at < text.size() ? "\"..." : "\"";
  return quoted;
}

}  // namespace qvr::xml
