// What a document refuses to hold, and the recording that lets a caller take
// back everything it wrote once one of its texts or names was refused.
#include <string>
#include <utility>

#include "platform/failure_reason.h"
#include "platform/xml_dom.h"
#include "platform/xml_libxml.h"

namespace qvr::xml {

namespace {

bool InTree(xmlNode* node) {
  while (node->parent != nullptr) node = node->parent;
  return node->type == XML_DOCUMENT_NODE;
}

}  // namespace

void Document::Refuse(ErrorKind kind, std::string description) {
  Error refusal(kind, std::move(description));
  RecordFailure(refusal);
  throw refusal;
}

void Document::RecordFailure(const Error& failure) noexcept {
  if (recording_ && !recorded_failure_) recorded_failure_ = failure;
}

void Document::RaiseOutOfMemory(const char* what) {
  try {
    RaiseOutOfMemoryWhile({"writing ", what});
  } catch (const OutOfMemory& failure) {
    RecordFailure(failure);
    throw;
  }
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
  if (!IsXmlText(text)) {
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
  // Two threads writing into one document is a misuse; when it is seen it
  // fails the second call rather than mixing the two calls' recordings.
  if (recording_.exchange(true)) {
    throw Error(ErrorKind::kInvalidArgument,
                "the document is already in a call; a document serves one call at a time");
  }
  ++recordings_;
  recorded_.clear();
  recorded_failure_.reset();
}

// libxml2 leaves an element's _private to its user; ours holds the number
// of the recording that appended it, so an element appended earlier and
// kept counts as one that was there before.
void* Document::RecordingMark() const { return reinterpret_cast<void*>(recordings_); }

void Document::ReserveRecord() {
  if (recording_ && recorded_.size() == recorded_.capacity()) {
    recorded_.reserve(recorded_.empty() ? 8 : 2 * recorded_.size());
  }
}

void Document::RecordAppend(xmlNode* parent, xmlNode* child) noexcept {
  if (!recording_) return;
  // An element appended inside one that came in during this recording, or
  // inside one that is not in the tree yet, goes in, and comes out, with it.
  if (parent->_private == RecordingMark()) {
    child->_private = RecordingMark();
    return;
  }
  for (auto note = recorded_.rbegin(); note != recorded_.rend(); ++note) {
    if (note->parent == parent) {
      child->_private = RecordingMark();
      return;
    }
  }
  if (!InTree(parent)) return;
  child->_private = RecordingMark();
  recorded_.push_back({parent, child->prev});
}

void Document::UndoRecorded() noexcept {
  // Newest first: an element written to inside another's new children
  // loses its own new children before it goes with them.
  for (auto note = recorded_.rbegin(); note != recorded_.rend(); ++note) {
    xmlNode* added =
        note->last_before != nullptr ? note->last_before->next : note->parent->children;
    while (added != nullptr) {
      xmlNode* next = added->next;
      xmlUnlinkNode(added);
      xmlFreeNode(added);
      added = next;
    }
  }
  StopRecording();
}

void Document::StopRecording() noexcept {
  recording_ = false;
  recorded_.clear();
  recorded_failure_.reset();
}

}  // namespace qvr::xml
