#ifndef QVR_PLATFORM_XML_LIBXML_H_
#define QVR_PLATFORM_XML_LIBXML_H_

#include <string>
#include <string_view>

#include <libxml/chvalid.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

// What the files of the XML DOM share about libxml2: the one place it is
// included, and the conversions between its strings and ours.
namespace qvr::xml {

// libxml2 must be set up once before its first use.
void InitialiseLibxml();

// libxml2 counts in bytes of UTF-8, as std::string does.
inline const xmlChar* XmlChars(const std::string& text) {
  return reinterpret_cast<const xmlChar*>(text.c_str());
}

// A string libxml2 allocated for us, copied and freed; null gives "".
std::string TakeXmlString(xmlChar* text);

// True when `text` is UTF-8 made only of characters XML can carry.
bool IsXmlText(std::string_view text);

// Raises invalid argument unless IsXmlText(text).
void RequireXmlText(std::string_view text);

}  // namespace qvr::xml

#endif  // QVR_PLATFORM_XML_LIBXML_H_
