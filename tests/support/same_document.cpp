#include "support/same_document.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/xmlversion.h>

#include <cstdlib>

namespace qvr::test_support {

namespace {

// The encoding a document declares and its canonical form (entities
// expanded, comments kept); a text that says so for bytes that hold none.
std::string Canonical(const std::string& bytes) {
  xmlDoc* doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOENT);
  xmlChar* canonical = nullptr;
  const int size = doc != nullptr ? xmlC14NDocDumpMemory(doc, nullptr, XML_C14N_1_0, nullptr,
                                                         /*with_comments=*/1, &canonical)
                                  : -1;
  const char* encoding = doc != nullptr && doc->encoding != nullptr
                             ? reinterpret_cast<const char*>(doc->encoding)
                             : "";
  std::string text = size >= 0 ? std::string(encoding) + "\n" +
                                     std::string(reinterpret_cast<const char*>(canonical),
                                                 static_cast<std::size_t>(size))
                               : "no canonical form of:\n" + bytes;
  xmlFree(canonical);
  xmlFreeDoc(doc);
  return text;
}

}  // namespace

bool SameDocument(const std::string& saved, const std::string& expected) {
  if (saved == expected) return true;
  // The release of the libxml2 loaded, not of the headers built against.
  return std::atoi(xmlParserVersion) >= 21100 && Canonical(saved) == Canonical(expected);
}

}  // namespace qvr::test_support
