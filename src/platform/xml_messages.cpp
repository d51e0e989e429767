#include "platform/xml_messages.h"

#include <libxml/globals.h>
#include <libxml/threads.h>
#include <libxml/xmlversion.h>

#include <pthread.h>

#include <atomic>
#include <bitset>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/xml_libxml.h"

// libxml2 before 2.12, built with threads (as Debian's is), keeps a state of
// its own for each thread, which the library makes for it; later releases
// keep it their own way and no longer hand it out.
#if LIBXML_VERSION < 21200 && defined(LIBXML_THREAD_ENABLED)
#define QVR_MAKES_LIBXML_THREAD_STATE 1
#else
#define QVR_MAKES_LIBXML_THREAD_STATE 0
#endif

namespace qvr::xml {

namespace {

// A broken file can raise hundreds of messages; the first ones say what is
// wrong.
constexpr std::size_t kKeptMessages = 4;

// The messages of the call that runs on this thread; null outside a call,
// and while the diagnostics sink runs.
thread_local LibxmlMessages* call_messages = nullptr;

// Known once this thread's first call made what every call needs of the
// thread: whether libxml2 takes it for its main thread never changes.
thread_local bool thread_known = false;
thread_local bool libxml_main_thread = false;

#if QVR_MAKES_LIBXML_THREAD_STATE
// libxml2 before 2.12 keeps each thread's state (its error handlers among
// them) under a pthread key of its own, made at the thread's first use with
// malloc. When that malloc fails, libxml2 reports the failure through the
// very state it lacks and recurses until the stack overflows. So the
// library makes the state itself, before the thread first touches libxml2,
// and hands it to libxml2 under its key: a failure is then the library's to
// see, whatever the allocator and whatever other threads allocate
// meanwhile. libxml2 does not name its key; it is learnt once, by finding
// the one key that holds the state libxml2 hands out.
constexpr long kKeyUnknown = -1;
// No key holds the state libxml2 handed out, or more than one does: a C
// library that keeps thread-specific data otherwise. libxml2 then makes the
// state itself, as it always did.
constexpr long kKeyNotFound = -2;
constinit std::atomic<long> libxml_state_key{kKeyUnknown};
#endif

// Makes what this thread needs before its call touches libxml2; false when
// memory is too short for it, and the call must then fail without touching
// libxml2.
bool ThreadReady() noexcept {
  if (!thread_known) {
    // libstdc++ makes its per-thread exception state at a thread's first
    // throw: where libstdc++ was loaded with dlopen, that state is
    // thread-local data that the C library allocates and, when it cannot,
    // ends the process. A memory failure inside a call throws, so the
    // state is made now, on the call that made the library's own.
    volatile int touched = std::uncaught_exceptions();
    (void)touched;
    if (!SetUpLibxml()) return false;
    libxml_main_thread = xmlIsMainThread() != 0;
    thread_known = true;
  }
#if QVR_MAKES_LIBXML_THREAD_STATE
  // libxml2's main thread uses its process-wide state and needs none.
  if (libxml_main_thread) return true;
  long key = libxml_state_key.load(std::memory_order_acquire);
  if (key == kKeyUnknown) {
    SetUpLibxml();
    key = libxml_state_key.load(std::memory_order_acquire);
    if (key == kKeyUnknown) return false;
  }
  if (key == kKeyNotFound) return true;
  // Read each time: libxml2 frees the state when the thread ends, and a
  // host's own key destructor may call the library after that.
  if (pthread_getspecific(static_cast<pthread_key_t>(key)) != nullptr) return true;
  // libxml2 frees the state with free() when the thread ends.
  auto* state = static_cast<xmlGlobalState*>(std::calloc(1, sizeof(xmlGlobalState)));
  if (state == nullptr) return false;
  xmlInitializeGlobalState(state);
  if (pthread_setspecific(static_cast<pthread_key_t>(key), state) != 0) {
    std::free(state);
    return false;
  }
#endif
  return true;
}

}  // namespace

bool LibxmlStateKeyKnown() noexcept {
#if QVR_MAKES_LIBXML_THREAD_STATE
  return libxml_state_key.load(std::memory_order_acquire) != kKeyUnknown;
#else
  return true;
#endif
}

void LearnLibxmlStateKey() noexcept {
#if QVR_MAKES_LIBXML_THREAD_STATE
  if (LibxmlStateKeyKnown()) return;
  // Keys that already held a value before: the state found under one of
  // them was not made here.
  std::bitset<PTHREAD_KEYS_MAX> held_before;
  for (pthread_key_t key = 0; key < PTHREAD_KEYS_MAX; ++key) {
    held_before[key] = pthread_getspecific(key) != nullptr;
  }
  // Makes this thread's state where it has none (the caller made sure of
  // the room for it).
  xmlGlobalState* const state = xmlGetGlobalState();
  if (state == nullptr) return;
  long found = kKeyNotFound;
  for (pthread_key_t key = 0; key < PTHREAD_KEYS_MAX; ++key) {
    if (pthread_getspecific(key) != state) continue;
    if (found != kKeyNotFound) return libxml_state_key.store(kKeyNotFound);
    found = static_cast<long>(key);
  }
  if (found == kKeyNotFound) return libxml_state_key.store(kKeyNotFound);
  // The main thread never uses a state of its own: one made just now for
  // it is given back.
  if (xmlIsMainThread() && !held_before[static_cast<std::size_t>(found)]) {
    pthread_setspecific(static_cast<pthread_key_t>(found), nullptr);
    std::free(state);
  }
  libxml_state_key.store(found, std::memory_order_release);
#endif
}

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
    // An allocation that failed just before the error may be its cause;
    // errno is read now, before later calls can overwrite it. It counts only
    // for a call that failed: glibc also leaves ENOMEM after an allocation
    // it served at a second try.
    if (errno == ENOMEM) messages->enomem_at_an_error_ = true;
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

bool LibxmlMessages::FailedForMemory() const {
  return ran_out_of_memory_ || enomem_at_an_error_ || errno == ENOMEM;
}

LibxmlMessages::~LibxmlMessages() { Uninstall(); }

void LibxmlMessages::Install() noexcept {
  SetUpLibxml();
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
    if (!ThreadReady()) return;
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
