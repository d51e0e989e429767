#include "platform/failure_reason.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/text.h"
#include "qvr/diagnostics.h"

namespace qvr {

namespace {

// Made when the library is loaded: memory may be gone when they are needed.
const OutOfMemory kOutOfMemory("out of memory");
const std::string kOutOfMemoryReason = "out of memory (overflow)";

// What follows the operation in the fallback reason.
constexpr std::string_view kFallbackWords = ": out of memory (overflow)";

// The least room a thread reserves: enough for every operation's name with a
// section id of a hundred bytes or more, so most threads reserve once.
constexpr std::size_t kLeastFallbackRoom = 160;

// The room for this thread's fallback reason, kept from call to call, and a
// spare that takes its place while the sink is handed the reason written in
// it: a call the sink makes has room of its own and cannot write over it.
thread_local std::string fallback_room;
thread_local std::string spare_room;

std::size_t FallbackSize(const Operation& operation) {
  const std::size_t id = operation.section_id.empty() ? 0 : 1 + operation.section_id.size();
  return std::string_view(operation.name).size() + id + kFallbackWords.size();
}

// Hands `message` to the sink; what the sink raises is not the operation's
// concern.
void Deliver(const std::string& message) noexcept {
  try {
    ReportDiagnostic(message);
  } catch (...) {
  }
}

const char* KindWords(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::kTypeMismatch:
      return "type mismatch";
    case ErrorKind::kInvalidUseOfNull:
      return "invalid use of Null";
    case ErrorKind::kDivisionByZero:
      return "division by zero";
    case ErrorKind::kOverflow:
      return "overflow";
    case ErrorKind::kSubscriptOutOfRange:
      return "subscript out of range";
    case ErrorKind::kItemNotFound:
      return "item not found";
    case ErrorKind::kNoCurrentRecord:
      return "no current record";
    case ErrorKind::kRecordsetClosed:
      return "recordset closed";
    case ErrorKind::kBadFilter:
      return "bad filter";
    case ErrorKind::kInvalidXmlName:
      return "invalid XML name";
    case ErrorKind::kFileError:
      return "file error";
    case ErrorKind::kInvalidArgument:
      return "invalid argument";
  }
  return "error";
}

}  // namespace

std::string WithKind(const std::string& description, ErrorKind kind) {
  return description + " (" + KindWords(kind) + ")";
}

const OutOfMemory& OutOfMemoryError() { return kOutOfMemory; }

void RaiseOutOfMemoryWhile(std::initializer_list<std::string_view> doing) {
  std::string description;
  try {
    description = "out of memory while ";
    AppendAll(description, doing);
  } catch (...) {
    throw OutOfMemoryError();
  }
  throw OutOfMemory(description);
}

bool IsOutOfMemory(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return true;
  } catch (const OutOfMemory&) {
    return true;
  } catch (...) {
    return false;
  }
}

void RethrowIfOutOfMemory() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const OutOfMemory&) {
    throw;
  } catch (...) {
  }
}

std::string DescribeException(const std::exception_ptr& error, const std::string& details) {
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return WithKind(kOutOfMemory.what() + details, kOutOfMemory.kind());
  } catch (const Error& qvr_error) {
    return WithKind(qvr_error.what() + details, qvr_error.kind());
  } catch (const std::exception& other) {
    return other.what() + details;
  } catch (...) {
    return "unknown error" + details;
  }
}

void ReserveFallbackReason(const Operation& operation) noexcept {
  const std::size_t needed = FallbackSize(operation);
  if (fallback_room.capacity() >= needed) return;
  try {
    fallback_room.reserve(std::max(needed, kLeastFallbackRoom));
    if (spare_room.capacity() < kLeastFallbackRoom) spare_room.reserve(kLeastFallbackRoom);
  } catch (...) {
    // The fallback is shortened to the room there is.
  }
}

void ReportFailure(const Operation& operation, const std::string& reason) noexcept {
  std::string message;
  try {
    message = Concat({operation.name, operation.section_id.empty() ? "" : " ",
                      operation.section_id, ": ", reason});
  } catch (...) {
    return ReportOutOfMemory(operation);
  }
  Deliver(message);
}

void ReportOutOfMemory(const Operation& operation) noexcept {
  // Moving the rooms about allocates nothing.
  std::string message = std::move(fallback_room);
  fallback_room = std::move(spare_room);
  message.clear();
  const std::string_view name = operation.name;
  // Appending within the capacity allocates nothing.
  if (message.capacity() >= FallbackSize(operation)) {
    message.append(name);
    if (!operation.section_id.empty()) message.append(" ").append(operation.section_id);
    Deliver(message.append(kFallbackWords));
  } else if (message.capacity() >= name.size() + kFallbackWords.size()) {
    Deliver(message.append(name).append(kFallbackWords));
  } else {
    Deliver(kOutOfMemoryReason);
  }
  spare_room = std::move(fallback_room);
  fallback_room = std::move(message);
}

}  // namespace qvr
