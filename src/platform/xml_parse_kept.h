#ifndef QVR_PLATFORM_XML_PARSE_KEPT_H_
#define QVR_PLATFORM_XML_PARSE_KEPT_H_

#include "platform/xml_libxml.h"

namespace qvr::xml {

// libxml2 builds a document node by node as its parser reads the file, and
// before 2.13 it leaves out, without a word, what an allocation that failed
// on the way should have held: a namespace declaration or its prefix, the
// `xml` namespace, a comment, a processing instruction's text, a CDATA
// section, an entity reference, a declaration of the internal subset, the
// declared encoding. Such a load would hand back a document that saves as
// another one (a stylesheet whose literal elements move into the XSLT
// namespace, white space under xml:space="preserve" removed).
//
// Puts handlers into `parser`'s own copy of libxml2's, each of which calls
// libxml2's and then compares what it made with what the parser read,
// allocating nothing. Where they differ, the parse stops and Lost() is true:
// the load fails as out of memory. The check must live while the parser
// reads.
class KeptCheck {
 public:
  explicit KeptCheck(xmlParserCtxt* parser);
  KeptCheck(const KeptCheck&) = delete;
  KeptCheck& operator=(const KeptCheck&) = delete;

  bool Lost() const { return lost_; }

 private:
  // libxml2's callbacks, which only the source file can declare.
  struct Handlers;

  const xmlParserCtxt* parser_;
  bool lost_ = false;
};

// libxml2 before 2.12 refuses a prefixed namespace declaration whose URI its
// dictionary cannot keep as if it were empty, and loads the document without
// it. An empty URI the file gives is in that dictionary, which `doc` shares.
// True when `doc`, loaded with such a refusal, holds no empty URI: memory ran
// out there.
bool LostAsEmptyNamespace(const xmlDoc* doc);

}  // namespace qvr::xml

#endif  // QVR_PLATFORM_XML_PARSE_KEPT_H_
