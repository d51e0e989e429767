#include "platform/xml_messages.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include <libxml/globals.h>

namespace qvr::xml {

namespace {

// A broken file can raise hundreds of messages; the first ones say what is
// wrong.
constexpr std::size_t kKeptMessages = 4;

}  // namespace

LibxmlMessages::LibxmlMessages()
    // These names are per-thread in libxml2: the current thread's handlers.
    : previous_structured_(xmlStructuredError),
      previous_structured_context_(xmlStructuredErrorContext),
      previous_generic_(xmlGenericError),
      previous_generic_context_(xmlGenericErrorContext) {
  xmlSetStructuredErrorFunc(this, &LibxmlMessages::OnError);
  // Everything libxml2 raises goes to the structured handler; a few places
  // print through the generic one directly.
  xmlSetGenericErrorFunc(this, &LibxmlMessages::OnGenericMessage);
}

LibxmlMessages::~LibxmlMessages() {
  xmlSetStructuredErrorFunc(previous_structured_context_, previous_structured_);
  xmlSetGenericErrorFunc(previous_generic_context_, previous_generic_);
}

std::string LibxmlMessages::Reason() const {
  if (messages_.empty()) return "";
  std::string reason = ": ";
  for (std::size_t i = 0; i < messages_.size(); ++i) {
    if (i > 0) reason += "; ";
    reason += messages_[i];
  }
  if (dropped_ > 0) reason += "; and " + std::to_string(dropped_) + " more";
  return reason;
}

void LibxmlMessages::OnError(void* self, internal::LibxmlError error) {
  auto* messages = static_cast<LibxmlMessages*>(self);
  if (error->level >= XML_ERR_ERROR) messages->has_error_ = true;
  std::string text = error->line > 0 ? "line " + std::to_string(error->line) + ": " : "";
  text += error->message != nullptr ? error->message : "unknown error";
  messages->Add(std::move(text));
}

void LibxmlMessages::OnGenericMessage(void* self, const char* format, ...) {
  char buffer[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  static_cast<LibxmlMessages*>(self)->Add(buffer);
}

void LibxmlMessages::Add(std::string message) {
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  if (message.empty()) return;
  for (const std::string& kept : messages_) {
    if (kept == message) return;
  }
  if (messages_.size() < kKeptMessages) {
    messages_.push_back(std::move(message));
  } else {
    ++dropped_;
  }
}

}  // namespace qvr::xml
