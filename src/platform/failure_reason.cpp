#include "platform/failure_reason.h"

#include <pthread.h>

#include <algorithm>
#include <new>
#include <utility>

#include "platform/diagnostics_delivery.h"
#include "platform/process_wide.h"
#include "platform/text.h"

namespace qvr {

namespace {

// The words of the bare fallback and of the error of memory that ran out.
constexpr std::string_view kBareFallback = "out of memory (overflow)";
constexpr char kOutOfMemoryWords[] = "out of memory";

// What follows the operation in the fallback reason.
constexpr std::string_view kFallbackWords = ": out of memory (overflow)";

// The least room a thread reserves: enough for every operation's name with a
// section id of a hundred bytes or more, so most threads reserve once.
constexpr std::size_t kLeastFallbackRoom = 160;

// The room for this thread's fallback reason, kept from call to call and
// released when the thread ends. Thread-local storage holds only a pointer:
// a thread_local object with a destructor registers it with the C library at
// its first use on a thread, and that registration ends the process when
// memory is gone. A key's destructor releases the room instead; it runs after
// the thread's thread_local destructors, so a host's own thread_local
// destructor may still call the library, and leaves the pointer null, so a
// call after it starts afresh. Where the key could not be made, no room is
// kept, and the fallback is the shortest one.
thread_local std::string* fallback_room = nullptr;

void ReleaseRoom(void* room) {
  delete static_cast<std::string*>(room);
  fallback_room = nullptr;
}

// The fallback of a thread that has no room, as the sink takes it, and the
// error of memory that ran out, whose copies share its words (so it is
// thrown without allocating, and a copy kept as a plain qvr::Error keeps
// them). Both are made when the library is loaded, or at the first call
// memory allows, for a host's static initialiser that calls first.
constinit MadeOnceKept<std::string> bare_fallback;
constinit MadeOnceKept<OutOfMemory> prepared_error;

pthread_key_t room_key;

bool SetUpFallbackAtLoad() {
  prepared_error.Get(kOutOfMemoryWords);
  bare_fallback.Get(kBareFallback);
  return pthread_key_create(&room_key, &ReleaseRoom) == 0;
}

// Made when the library is loaded, while memory is there.
QVR_SET_UP_AT_LOAD(kRoomKeyMade, SetUpFallbackAtLoad());

// This thread's room, made on its first call; null when memory or the key
// is lacking.
std::string* Room() noexcept {
  if (fallback_room != nullptr || !kRoomKeyMade) return fallback_room;
  std::string* room = new (std::nothrow) std::string;
  if (room == nullptr) return nullptr;
  if (pthread_setspecific(room_key, room) != 0) {
    delete room;
    return nullptr;
  }
  return fallback_room = room;
}

std::size_t FallbackSize(const Operation& operation) {
  const std::size_t id = operation.section_id.empty() ? 0 : 1 + operation.section_id.size();
  return std::string_view(operation.name).size() + id + kFallbackWords.size();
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

OutOfMemory OutOfMemoryError() noexcept {
  if (const OutOfMemory* prepared = prepared_error.Get(kOutOfMemoryWords)) return *prepared;
  // Memory was gone ever since the process started: only a host's static
  // initialiser can call that early.
  return OutOfMemory(OutOfMemory::Bare{});
}

const char* OutOfMemory::what() const noexcept { return bare_ ? kOutOfMemoryWords : Error::what(); }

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
    return WithKind(kOutOfMemoryWords + details, ErrorKind::kOverflow);
  } catch (const Error& qvr_error) {
    return WithKind(qvr_error.what() + details, qvr_error.kind());
  } catch (const std::exception& other) {
    return other.what() + details;
  } catch (...) {
    return "unknown error" + details;
  }
}

void ReserveFallbackReason(const Operation& operation) noexcept {
  // While the sink runs it may be reading the room.
  if (SinkRunsOnThisThread()) return;
  std::string* room = Room();
  const std::size_t needed = FallbackSize(operation);
  if (room == nullptr || room->capacity() >= needed) return;
  try {
    room->reserve(std::max(needed, kLeastFallbackRoom));
  } catch (...) {
    // The fallback is shortened to the room there is.
  }
}

void MakeFallbackRoom() noexcept {
  if (fallback_room != nullptr) return;
  std::string* room = Room();
  if (room == nullptr) return;
  try {
    room->reserve(kLeastFallbackRoom);
  } catch (...) {
    // Made at a later call's reservation.
  }
}

std::string FailureLine(const Operation& operation, std::string_view reason) {
  return Concat({operation.name, operation.section_id.empty() ? "" : " ", operation.section_id,
                 ": ", reason});
}

void ReportOutOfMemory(const Operation& operation) noexcept {
  const std::string_view name = operation.name;
  const std::string_view space = operation.section_id.empty() ? "" : " ";
  // A call the sink makes reports to standard error, not to the sink: it
  // writes its words there directly and leaves the room to the sink, which
  // may be reading it.
  if (SinkRunsOnThisThread()) {
    return WriteLineToStandardError({name, space, operation.section_id, kFallbackWords});
  }
  std::string* room = fallback_room;
  const std::size_t capacity = room != nullptr ? room->capacity() : 0;
  if (capacity < name.size() + kFallbackWords.size()) {
    const std::string* bare = bare_fallback.Get(kBareFallback);
    if (bare == nullptr) return WriteLineToStandardError({kBareFallback});
    return DeliverDiagnostic(*bare);
  }
  // Appending within the capacity allocates nothing.
  room->clear();
  room->append(name);
  if (capacity >= FallbackSize(operation)) room->append(space).append(operation.section_id);
  room->append(kFallbackWords);
  DeliverDiagnostic(*room);
}

}  // namespace qvr
