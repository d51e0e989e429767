/*
 * Scopes one business method's writes through a CXml builder. The constructor starts recording on
 * the builder's document, if one is loaded, and sets lblnMethodReports; the destructor clears the
 * flag and stops recording. While the flag is set, SettleFailure leaves failures to the method and
 * only records an out-of-memory error on the document. Failure reads the first recorded error, and
 * Undo takes back what was recorded.
 */
#include "document/method_writes.h"

#include "document/cxml_lookup.h"
#include "document/cxml_trap.h"
#include "platform/failure_reason.h"
#include "platform/xml_dom.h"

namespace qvr::document {

MethodWrites::MethodWrites(CXml& builder)
    : builder_(builder), document_(HasDocument(builder) ? builder.lobjXmlDoc.get() : nullptr) {
  if (document_ != nullptr) document_->StartRecording();
  builder_.lblnMethodReports = true;
}

MethodWrites::~MethodWrites() {
  builder_.lblnMethodReports = false;
  if (document_ != nullptr) document_->StopRecording();
}

MethodWrites::Held MethodWrites::WhatIsHeld(const CXml& builder) {
  if (!HasDocument(builder)) return Held::kNoDocument;
  xml::Document& doc = *builder.lobjXmlDoc;
  if (!IsStylesheet(doc)) return Held::kDataDocument;
  return FindStylesheetBody(doc) ? Held::kStylesheet : Held::kStylesheetWithoutBody;
}

bool MethodWrites::HasDocument(const CXml& builder) {
  return builder.lblnLoaded && builder.lobjXmlDoc != nullptr;
}

void MethodWrites::NoteOutOfMemory(CXml& builder) noexcept {
  if (HasDocument(builder)) builder.lobjXmlDoc->RecordFailure(OutOfMemoryError());
}

std::optional<Error> MethodWrites::Failure() const {
  if (document_ == nullptr) return std::nullopt;
  return document_->RecordedFailure();
}

void MethodWrites::Undo() noexcept {
  if (document_ != nullptr) document_->UndoRecorded();
}

void SettleFailure(const char* operation, CXml& builder, const std::exception_ptr& error,
                   const xml::CallMessages& messages) noexcept {
  if (MethodWrites::MethodReports(builder)) {
    // The messages are the method's too: its reason carries them.
    if (IsOutOfMemory(error)) MethodWrites::NoteOutOfMemory(builder);
    return;
  }
  // Outside a method the failure is reported here, worded from the exception and the call's
  // messages.
  ReportWordedFailure({operation, {}},
                      [&] { return DescribeException(error, messages.Reason()); });
}

}  // namespace qvr::document
