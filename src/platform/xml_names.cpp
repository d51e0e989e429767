#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/xml_dom.h"
#include "platform/xml_libxml.h"
#include "qvr/error.h"
#include "qvr/xml_text.h"

namespace qvr::xml {

namespace {

// How much of a refused text or name a message quotes.
constexpr std::size_t kQuotedBytes = 60;

}  // namespace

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

std::size_t MaxNameBytes(std::string_view name) {
  const bool ascii = std::all_of(name.begin(), name.end(),
                                 [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
  return ascii ? kMaxNameBytes : kMaxNonAsciiNameBytes;
}

bool IsValidName(std::string_view name) {
  // xmlValidateQName takes broken UTF-8 after the first character for a name
  // character, and stops at an embedded NUL: both are refused first.
  if (name.empty() || name.size() > kMaxNameBytes || !IsValidXmlText(name)) return false;
  InitialiseLibxml();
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
    while (length > 0 && (at + length > text.size() || !IsValidXmlText(text.substr(at, length)))) {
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
