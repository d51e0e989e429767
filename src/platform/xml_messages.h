#ifndef QVR_PLATFORM_XML_MESSAGES_H_
#define QVR_PLATFORM_XML_MESSAGES_H_

#include <optional>
#include <string>
#include <vector>

// libxml2 prints what goes wrong on the process's standard error unless the
// thread has its own handlers. The classes here put handlers of ours in their
// place, so that libxml2's messages become part of the failure they explain.
// This header names no libxml2 type: the document and business code use it.
namespace qvr::xml {

// The messages libxml2 raises on this thread while an object of this class
// lives. The handlers the thread had before (another libxml2 user's, maybe)
// are put back at the end, and other threads are not touched.
class LibxmlMessages {
 public:
  LibxmlMessages() noexcept;
  ~LibxmlMessages();
  LibxmlMessages(const LibxmlMessages&) = delete;
  LibxmlMessages& operator=(const LibxmlMessages&) = delete;

  // True when one of the messages reports an error, not only a warning.
  bool HasError() const { return has_error_; }
  // True when libxml2 reported that memory ran out, also as an encoding it
  // found no converter for where that was for lack of memory.
  bool RanOutOfMemory() const;
  // True when libxml2 refused a prefixed namespace declaration as empty
  // ("xmlns:p: Empty XML namespace is not allowed"), which it also says,
  // before 2.12, where its dictionary could not keep the declaration's URI.
  bool RefusedEmptyNamespace() const { return refused_empty_namespace_; }
  // For a libxml2 call that failed: true when memory ran out since these
  // messages began, reported or not. libxml2 does not always report the
  // failure as such: it calls a name its dictionary could not keep
  // "invalid", and a converter it could not open for memory "unknown", with
  // no message at all; errno, which the C library's malloc sets to ENOMEM,
  // tells those apart. Never for a call that succeeded: glibc also leaves
  // ENOMEM after an allocation it served at a second try.
  bool FailedForMemory() const;

  // ": " and the messages for a failure's reason, the first few of them
  // joined by "; "; "" when there is none, or when memory is too short for
  // them: the failure is told all the same.
  std::string Reason() const noexcept;

 private:
  friend class SinkRunning;
  // libxml2's callbacks, which only the source file can declare.
  struct Handlers;

  // Takes the thread's handlers as the previous ones and puts ours in.
  void Install() noexcept;
  // Puts the previous handlers back.
  void Uninstall() noexcept;
  void Add(std::string message);

  // The previous handlers, kept under a type this header can name; each is
  // converted back to its own type before it is put back.
  using AnyFunction = void (*)();
  AnyFunction previous_structured_ = nullptr;
  void* previous_structured_context_ = nullptr;
  AnyFunction previous_generic_ = nullptr;
  void* previous_generic_context_ = nullptr;
  std::vector<std::string> messages_;
  int dropped_ = 0;
  bool has_error_ = false;
  bool ran_out_of_memory_ = false;
  bool refused_empty_namespace_ = false;
  bool enomem_at_an_error_ = false;
  // The last encoding libxml2 refused, kept without allocating; "" for
  // none, or one whose name does not fit.
  char refused_encoding_[64] = {};
};

// libxml2's messages of one public call of the library on this thread. The
// handlers are swapped once, by the outermost call: a document operation that
// a business method makes is part of the method's call and adds its messages
// to the method's (a swap costs a few hundred instructions, too many to pay
// for each write).
class CallMessages {
 public:
  CallMessages() noexcept;
  ~CallMessages();
  CallMessages(const CallMessages&) = delete;
  CallMessages& operator=(const CallMessages&) = delete;

  // False when libxml2 could not make its state for this thread (memory is
  // gone at the thread's first call): the call must not touch libxml2, and
  // fails as memory that ran out.
  bool Ready() const { return messages_ != nullptr; }

  // The Reason of the messages of the whole call so far.
  std::string Reason() const noexcept { return Ready() ? messages_->Reason() : std::string(); }

 private:
  std::optional<LibxmlMessages> own_;
  LibxmlMessages* messages_;
};

// While an object of this class lives, the thread has back the handlers it had
// before the call that runs on it: the diagnostics sink is the host's code,
// and what libxml2 says to the host there is not the call's to take.
class SinkRunning {
 public:
  SinkRunning() noexcept;
  ~SinkRunning();
  SinkRunning(const SinkRunning&) = delete;
  SinkRunning& operator=(const SinkRunning&) = delete;

 private:
  LibxmlMessages* paused_;
};

}  // namespace qvr::xml

#endif  // QVR_PLATFORM_XML_MESSAGES_H_
