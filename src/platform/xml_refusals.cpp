// What a document refuses to hold, and the recording that lets a caller take
// back everything it wrote once one of its texts or names was refused.
#include <string>
#include <utility>

#include "platform/xml_dom.h"
#include "platform/xml_libxml.h"
#include "qvr/xml_text.h"

namespace qvr::xml {

namespace {

bool InTree(xmlNode* node) {
  while (node->parent != nullptr) node = node->parent;
  return node->type == XML_DOCUMENT_NODE;
}

}  // namespace

void Document::Refuse(ErrorKind kind, std::string description) {
  Error refusal(kind, std::move(description));
  if (recording_ && !recorded_refusal_) recorded_refusal_ = refusal;
  throw refusal;
}

void Document::RefuseName(std::string_view reason, std::string_view name) {
  Refuse(ErrorKind::kInvalidXmlName, std::string(reason) + ": " + QuotedForMessage(name));
}

void Document::RequireText(std::string_view text, std::size_t max_bytes) {
  if (text.size() > max_bytes) {
    Refuse(ErrorKind::kInvalidArgument,
           "A text of " + std::to_string(text.size()) +
               " bytes is longer than an XML document can carry here (" +
               std::to_string(max_bytes) + " bytes)");
  }
  if (!IsValidXmlText(text)) {
    Refuse(ErrorKind::kInvalidArgument,
           "The text " + QuotedForMessage(text) +
               " is not UTF-8 or holds a character an XML document cannot carry");
  }
}

void Document::RequireName(std::string_view name, const char* what) {
  const std::size_t max_bytes = MaxNameBytes(name);
  if (name.size() > max_bytes) {
    Refuse(ErrorKind::kInvalidXmlName,
           std::string("An ") + what + " name of " + std::to_string(name.size()) +
               " bytes is longer than an XML document can carry (" + std::to_string(max_bytes) +
               (max_bytes == kMaxNameBytes ? " bytes)" : " bytes for a name not all ASCII)"));
  }
  if (!IsValidName(name)) {
    Refuse(ErrorKind::kInvalidXmlName,
           std::string("Invalid ") + what + " name: " + QuotedForMessage(name));
  }
}

void Document::StartRecording() {
  if (recording_) throw Error(ErrorKind::kInvalidArgument, "The document is already recording");
  recording_ = true;
  recorded_.clear();
  recorded_refusal_.reset();
}

void Document::RecordAppend(xmlNode* parent, xmlNode* child) {
  // An element appended inside one that is not in the tree yet goes in, and
  // comes out, with that one.
  if (recording_ && InTree(parent)) recorded_.push_back(child);
}

void Document::UndoRecorded() {
  for (auto element = recorded_.rbegin(); element != recorded_.rend(); ++element) {
    xmlUnlinkNode(*element);
    xmlFreeNode(*element);
  }
  StopRecording();
}

void Document::StopRecording() {
  recording_ = false;
  recorded_.clear();
  recorded_.shrink_to_fit();
  recorded_refusal_.reset();
}

}  // namespace qvr::xml
