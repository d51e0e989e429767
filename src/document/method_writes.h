#ifndef QVR_DOCUMENT_METHOD_WRITES_H_
#define QVR_DOCUMENT_METHOD_WRITES_H_

#include <optional>
#include <string>

#include "qvr/cxml.h"
#include "qvr/error.h"

namespace qvr::document {

// What one public method of the business object writes through a builder,
// taken as a whole: while it lives, the builder's document records what is
// appended to it and the first text or name it refuses, and the builder
// leaves the reporting of its failures to the method. A builder without a
// document records nothing.
//
// The writers' own checks decide what is refused, so a section is judged by
// exactly the checks that would have cut it short.
class MethodWrites {
 public:
  explicit MethodWrites(CXml& builder);
  // Keeps what was written (unless Undo ran) and stops recording.
  ~MethodWrites();
  MethodWrites(const MethodWrites&) = delete;
  MethodWrites& operator=(const MethodWrites&) = delete;

  // What a builder holds, as a business method needs to know before it
  // writes: a stylesheet is a document whose root is an XSLT stylesheet
  // (cxml_lookup.h), with or without the body the presentations write to;
  // any other document is a data document.
  enum class Held { kNoDocument, kDataDocument, kStylesheet, kStylesheetWithoutBody };
  static Held WhatIsHeld(const CXml& builder);
  // The file the builder's document was loaded from.
  static const std::string& FileName(const CXml& builder) { return builder.lstrFileName; }

  static bool HasDocument(const CXml& builder);

  // The error of the first text or name the document refused.
  std::optional<Error> Refusal() const;

  // Takes everything written out again: the document is as it was.
  void Undo();

 private:
  CXml& builder_;
  xml::Document* document_;
};

}  // namespace qvr::document

#endif  // QVR_DOCUMENT_METHOD_WRITES_H_
