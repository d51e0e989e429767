#include "document/method_writes.h"

#include "document/cxml_lookup.h"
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

std::optional<Error> MethodWrites::Refusal() const {
  if (document_ == nullptr) return std::nullopt;
  return document_->RecordedRefusal();
}

void MethodWrites::Undo() {
  if (document_ != nullptr) document_->UndoRecorded();
}

}  // namespace qvr::document
