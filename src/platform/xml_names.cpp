#include <algorithm>
#include <string>

#include "platform/xml_dom.h"
#include "platform/xml_libxml.h"
#include "qvr/error.h"

namespace qvr::xml {

void InitialiseLibxml() {
  static const bool initialised = [] {
    xmlInitParser();
    return true;
  }();
  (void)initialised;
}

std::string TakeXmlString(xmlChar* text) {
  if (text == nullptr) return std::string();
  std::string copy(reinterpret_cast<const char*>(text));
  xmlFree(text);
  return copy;
}

bool IsValidName(std::string_view name) {
  // xmlValidateName takes broken UTF-8 after the first character for a name
  // character, and stops at an embedded NUL: both are refused first.
  if (name.empty() || !IsXmlText(name)) return false;
  InitialiseLibxml();
  const std::string copy(name);
  return xmlValidateName(XmlChars(copy), /*space=*/0) == 0;
}

bool IsXmlText(std::string_view text) {
  std::size_t offset = 0;
  while (offset < text.size()) {
    int length = static_cast<int>(std::min<std::size_t>(text.size() - offset, 4));
    const int code = xmlGetUTF8Char(reinterpret_cast<const unsigned char*>(text.data()) + offset,
                                    &length);
    if (code < 0 || !xmlIsCharQ(code)) return false;
    offset += static_cast<std::size_t>(length);
  }
  return true;
}

void RequireXmlText(std::string_view text) {
  if (!IsXmlText(text)) {
    throw Error(ErrorKind::kInvalidArgument,
                "The text holds a character that an XML document cannot carry");
  }
}

}  // namespace qvr::xml
