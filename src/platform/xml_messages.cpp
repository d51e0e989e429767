#include "platform/xml_messages.h"

#include <libxml/encoding.h>
#include <libxml/globals.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/libxml_setup.h"
#include "platform/xml_libxml.h"

namespace qvr::xml {

namespace {

// A broken file can raise hundreds of messages; the first ones say what is
// wrong.
constexpr std::size_t kKeptMessages = 4;

// The messages of the call that runs on this thread; null outside a call,
// and while the diagnostics sink runs.
thread_local LibxmlMessages* call_messages = nullptr;

// For an encoding libxml2 found no converter for: true when that was for
// lack of memory. The C library reports a converter whose module it could
// not load for memory as unknown, so the converter is opened once more: it
// opens now, or fails for memory again. errno is left as it was.
bool ConverterMissingForMemory(const char* encoding) {
  const int saved_errno = errno;
  errno = 0;
  xmlCharEncodingHandler* handler = xmlFindCharEncodingHandler(encoding);
  const bool for_memory = handler != nullptr || errno == ENOMEM;
  xmlCharEncCloseFunc(handler);
  errno = saved_errno;
  return for_memory;
}

}  // namespace

// libxml2 calls these from its C code: no exception may leave them. Memory
// that runs out while a message is kept (the message may say just that)
// loses the message, not its count. An error that came without its text
// (memory ran out while libxml2 made it) adds nothing to the reason, which
// says what failed all the same.
struct LibxmlMessages::Handlers {
  static void OnError(void* self, internal::LibxmlError error) {
    auto* messages = static_cast<LibxmlMessages*>(self);
    if (error->level >= XML_ERR_ERROR) messages->has_error_ = true;
    if (error->code == XML_ERR_NO_MEMORY) messages->ran_out_of_memory_ = true;
    // Of the errors of its code, only this refusal names the prefix.
    if (error->domain == XML_FROM_NAMESPACE && error->code == XML_NS_ERR_XML_NAMESPACE &&
        error->str1 != nullptr) {
      messages->refused_empty_namespace_ = true;
    }
    // An allocation that failed just before the error may be its cause;
    // errno is read now, before later calls can overwrite it. It counts only
    // for a call that failed: glibc also leaves ENOMEM after an allocation
    // it served at a second try.
    if (errno == ENOMEM) messages->enomem_at_an_error_ = true;
    // An encoding libxml2 found no converter for is asked about again when
    // the call fails (RanOutOfMemory); its name is kept without allocating.
    if ((error->code == XML_ERR_UNSUPPORTED_ENCODING || error->code == XML_SAVE_UNKNOWN_ENCODING) &&
        error->str1 != nullptr && std::strlen(error->str1) < sizeof messages->refused_encoding_) {
      std::strcpy(messages->refused_encoding_, error->str1);
    }
    if (error->message == nullptr) return;
    try {
      std::string text = error->line > 0 ? "line " + std::to_string(error->line) + ": " : "";
      text += error->message;
      messages->Add(std::move(text));
    } catch (...) {
      ++messages->dropped_;
    }
  }

  static void OnGenericMessage(void* self, const char* format, ...) {
    char buffer[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    auto* messages = static_cast<LibxmlMessages*>(self);
    try {
      messages->Add(buffer);
    } catch (...) {
      ++messages->dropped_;
    }
  }
};

LibxmlMessages::LibxmlMessages() noexcept {
  // Only an allocation that fails from here on counts.
  errno = 0;
  Install();
}

bool LibxmlMessages::RanOutOfMemory() const {
  return ran_out_of_memory_ ||
         (refused_encoding_[0] != '\0' && ConverterMissingForMemory(refused_encoding_));
}

bool LibxmlMessages::FailedForMemory() const {
  return RanOutOfMemory() || enomem_at_an_error_ || errno == ENOMEM;
}

LibxmlMessages::~LibxmlMessages() { Uninstall(); }

void LibxmlMessages::Install() noexcept {
  // These names are per-thread in libxml2: the current thread's handlers.
  previous_structured_ = reinterpret_cast<AnyFunction>(xmlStructuredError);
  previous_structured_context_ = xmlStructuredErrorContext;
  previous_generic_ = reinterpret_cast<AnyFunction>(xmlGenericError);
  previous_generic_context_ = xmlGenericErrorContext;
  xmlSetStructuredErrorFunc(this, &Handlers::OnError);
  // Everything libxml2 raises goes to the structured handler; a few places
  // print through the generic one directly.
  xmlSetGenericErrorFunc(this, &Handlers::OnGenericMessage);
}

void LibxmlMessages::Uninstall() noexcept {
  xmlSetStructuredErrorFunc(previous_structured_context_,
                            reinterpret_cast<xmlStructuredErrorFunc>(previous_structured_));
  xmlSetGenericErrorFunc(previous_generic_context_,
                         reinterpret_cast<xmlGenericErrorFunc>(previous_generic_));
}

std::string LibxmlMessages::Reason() const noexcept {
  if (messages_.empty()) return "";
  try {
    std::string reason = ": ";
    for (std::size_t i = 0; i < messages_.size(); ++i) {
      if (i > 0) reason += "; ";
      reason += messages_[i];
    }
    if (dropped_ > 0) reason += "; and " + std::to_string(dropped_) + " more";
    return reason;
  } catch (...) {
    return "";
  }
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

CallMessages::CallMessages() noexcept : messages_(nullptr) {
  if (call_messages == nullptr) {
    if (!LibxmlReady()) return;
    own_.emplace();
    call_messages = &*own_;
  }
  messages_ = call_messages;
}

CallMessages::~CallMessages() {
  if (own_) call_messages = nullptr;
}

SinkRunning::SinkRunning() noexcept : paused_(call_messages) {
  if (paused_ == nullptr) return;
  paused_->Uninstall();
  call_messages = nullptr;
}

SinkRunning::~SinkRunning() {
  if (paused_ == nullptr) return;
  // The sink may have given the thread other handlers: they are the ones the
  // call puts back at its end.
  paused_->Install();
  call_messages = paused_;
}

}  // namespace qvr::xml
