#ifndef QVR_PLATFORM_XML_LIBXML_H_
#define QVR_PLATFORM_XML_LIBXML_H_

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <string>
#include <string_view>

// What the files of the XML DOM share about libxml2: the one place it is
// included, and the conversions between its strings and ours.
namespace qvr::xml {

namespace internal {
// The error argument of libxml2's structured handler, whose constness
// differs between libxml2 versions.
template <typename Function>
struct SecondParameter;
template <typename Result, typename First, typename Second>
struct SecondParameter<Result (*)(First, Second)> {
  using type = Second;
};
using LibxmlError = SecondParameter<xmlStructuredErrorFunc>::type;
}  // namespace internal

// libxml2 counts in bytes of UTF-8, as std::string does.
inline const xmlChar* XmlChars(const std::string& text) {
  return reinterpret_cast<const xmlChar*>(text.c_str());
}

// The text of `node`: an element's text, an attribute's value. Memory that
// runs out while it is put together raises std::bad_alloc, never passes for
// a node that holds nothing. libxml2 hands back null for it, except for a
// value holding entity references, which it cuts short without a word: such
// a value is put together here instead. errno is not read: glibc's malloc
// can leave ENOMEM behind after an allocation that succeeded at a second
// try, and a text that is whole is never failed.
std::string ContentOf(xmlNode* node);

// The value of `attribute`, read in place where libxml2 holds it as one text
// (as a file or a writer leaves it), so that nothing is copied; otherwise
// put together as ContentOf does, in `scratch`.
std::string_view AttributeValueOf(xmlAttr* attribute, std::string& scratch);

// A text or name as an error message quotes it: cut short, with the bytes
// that are not characters XML allows shown as \xNN, so the message itself
// is always valid text.
std::string QuotedForMessage(std::string_view text);

}  // namespace qvr::xml

#endif  // QVR_PLATFORM_XML_LIBXML_H_
