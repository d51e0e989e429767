#ifndef QVR_PLATFORM_FAILURE_REASON_H_
#define QVR_PLATFORM_FAILURE_REASON_H_

#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/diagnostics_delivery.h"
#include "qvr/error.h"

// The words of the reasons that public operations send to the diagnostics
// sink when they fail, and the error of memory that runs out.
namespace qvr {

// Memory that ran out, where the library knows more than std::bad_alloc says
// ("out of memory while writing an element"). It is an overflow qvr::Error,
// so a host that catches qvr::Error catches it; the library tells it apart
// from the errors of the host's data by its type.
class OutOfMemory : public Error {
 public:
  explicit OutOfMemory(const std::string& description) : Error(ErrorKind::kOverflow, description) {}

  const char* what() const noexcept override;

 private:
  friend OutOfMemory OutOfMemoryError() noexcept;
  // "out of memory", made without allocating: an empty description takes
  // no memory, and what() gives the words from a constant. A copy kept as
  // a plain qvr::Error loses them; only a call made before memory ever
  // allowed preparing the error gets this one.
  struct Bare {};
  explicit OutOfMemory(Bare) noexcept : Error(ErrorKind::kOverflow, std::string()), bare_(true) {}

  bool bare_ = false;
};

// "description (kind)", the kind in plain words: "item not found".
std::string WithKind(const std::string& description, ErrorKind kind);

// Overflow "out of memory": the error of memory that ran out. It is a copy
// of one prepared when the library is loaded (or at the first call memory
// allows, for a host's static initialiser that calls first) and never
// destroyed; copying it allocates nothing, so it can be thrown when memory
// is gone.
OutOfMemory OutOfMemoryError() noexcept;

// Throws OutOfMemory, "out of memory while " and the `doing` parts ("saving
// out/report.xml", libxml2's messages), or OutOfMemoryError() when memory is
// too short for those words.
[[noreturn]] void RaiseOutOfMemoryWhile(std::initializer_list<std::string_view> doing);

// True when `error` is memory that ran out: std::bad_alloc, or OutOfMemory.
bool IsOutOfMemory(const std::exception_ptr& error);

// Called inside a catch block that implements a rule of the host's data (a
// short row, a "-" share): memory that ran out is never such an error, so
// it is thrown on to the method's boundary; every other error returns.
void RethrowIfOutOfMemory();

// The reason for `error`: WithKind for a qvr::Error, and for memory that ran
// out that of OutOfMemoryError; what() for another exception. `details`
// (": " and libxml2's messages, say) follow the description, before the kind.
std::string DescribeException(const std::exception_ptr& error, const std::string& details = "");

// What a public call's reasons start with: the operation's name and, after
// a blank, the section id when the call has one ("AnalyseDebt A1",
// "SaveXml").
struct Operation {
  const char* name;
  std::string_view section_id;
};

// Makes room on this thread, before a public call's work starts, for the
// reason it sends when memory runs out so far that not even the words of
// its failure can be made: "<operation>: out of memory (overflow)". It
// allocates only when the room is smaller than this call needs (the room is
// kept from call to call), and quietly fails when that allocation does.
void ReserveFallbackReason(const Operation& operation) noexcept;

// Makes this thread's room at its least size where the thread has none yet,
// so that a thread prepared by any public call, a free function's too,
// reports a later call's failure for memory with that call's name. A room
// already made is left as it is: its words may be what is being reported.
void MakeFallbackRoom() noexcept;

// "<operation>: <reason>", the line a failure sends to the diagnostics sink.
// It is put together in one step, so that memory running out anywhere in
// the words makes the whole failure one of memory: the line, the error
// raised and the documents then agree.
std::string FailureLine(const Operation& operation, std::string_view reason);

// Sends the fallback reason, put together without allocating in the room
// ReserveFallbackReason made: "<operation>: out of memory (overflow)".
// Without room for the section id the operation's name stands alone, and
// without room even for that, "out of memory (overflow)". A call the sink
// makes writes its fallback to standard error directly, since the sink may
// still be reading the room.
void ReportOutOfMemory(const Operation& operation) noexcept;

// Sends the line of the failure whose reason `words` makes, or
// ReportOutOfMemory when memory runs out while the line is put together.
template <typename Words>
void ReportWordedFailure(const Operation& operation, const Words& words) noexcept {
  std::string line;
  try {
    line = FailureLine(operation, words());
  } catch (...) {
    return ReportOutOfMemory(operation);
  }
  DeliverDiagnostic(line);
}

}  // namespace qvr

#endif  // QVR_PLATFORM_FAILURE_REASON_H_
