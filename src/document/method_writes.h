#ifndef QVR_DOCUMENT_METHOD_WRITES_H_
#define QVR_DOCUMENT_METHOD_WRITES_H_

#include <optional>
#include <string>

#include "qvr/cxml.h"
#include "qvr/error.h"

namespace qvr::document {

// What one public method of the business object writes through a builder,
// taken as a whole: while it lives, the builder's document records what is
// appended to it and the first write that failed (a text or name it
// refuses, or a write cut short by memory that ran out), and the builder
// leaves the reporting of its failures to the method. A builder without a document records nothing.
//
// The writers' own checks decide what is refused, so a section is judged by
// exactly the checks that would have cut it short.
class MethodWrites {
 public:
  // Raises invalid argument when the document already records another
  // call's writes (two threads on one document).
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

  // Whether a business method writes through `builder` now.
  static bool MethodReports(const CXml& builder) { return builder.lblnMethodReports; }
  // Notes that memory ran out in a writer of `builder`, for the method
  // writing through it: the business code need not look at the writer's
  // result for its section to be taken back. (A writer's other errors are
  // the business code's to handle, as a short row of the evaluation is.)
  static void NoteOutOfMemory(CXml& builder) noexcept;

  // The error of the first write that failed.
  std::optional<Error> Failure() const;

  // Takes everything written out again: the document is as it was.
  void Undo() noexcept;

 private:
  CXml& builder_;
  xml::Document* document_;
};

}  // namespace qvr::document

#endif  // QVR_DOCUMENT_METHOD_WRITES_H_
