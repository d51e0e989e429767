#ifndef QVR_PLATFORM_XML_WELLFORMED_H_
#define QVR_PLATFORM_XML_WELLFORMED_H_

#include <string>
#include <string_view>

#include "platform/xml_libxml.h"

namespace qvr::xml {

// The library's own look at a file libxml2 parses, for the faults some
// releases let through as well-formed. Once libxml2 has reported a
// namespace error (a prefix no declaration binds, which the library's
// writers accept, or `xmlns:p=""`), 2.12 reports neither an element left
// open at the end of the file nor what follows the root, and 2.14 not what
// follows the root: they raise those only while the parser's last error
// number is still "none", which a namespace error sets without failing the
// document. Before 2.12 libxml2 takes a NUL byte after the root for the end
// of the input. And it misses an attribute written twice: from 2.13 under a
// prefix no declaration binds, before 2.13 one written a third time after a
// namespace error about the second. What libxml2 reports itself fails the
// parse as before; this check finds what it let through.
class WellFormedCheck {
 public:
  // Puts handlers of its own before the parser's handlers of a start tag
  // and of the end of the document (its own copy, set up before this), and
  // itself in the handlers' `_private`, where they find it. `unread` is what
  // the parser has not yet been handed of the file; it must outlive the
  // parse, as this object must.
  WellFormedCheck(xmlParserCtxt* parser, const std::string_view& unread);
  WellFormedCheck(const WellFormedCheck&) = delete;
  WellFormedCheck& operator=(const WellFormedCheck&) = delete;

  // After the parse: true when the document is at fault, or the parse did
  // not reach the end of the document.
  bool Refuses() const { return refused_ || !ended_; }
  // ": " and what is at fault, for the reason of a refused load; "" when
  // memory was too short to say it.
  std::string Fault() const;

 private:
  struct Handlers;

  // Keeps the first fault found: `what`, then the name `prefix`:`name`
  // where `name` is not null.
  void Refuse(const xmlParserCtxt* parser, const char* what, const xmlChar* prefix,
              const xmlChar* name) noexcept;

  const std::string_view& unread_;
  startElementNsSAX2Func start_element_;
  endDocumentSAXFunc end_document_;
  bool ended_ = false;
  bool refused_ = false;
  std::string fault_;
};

}  // namespace qvr::xml

#endif  // QVR_PLATFORM_XML_WELLFORMED_H_
