#include "platform/failure_reason.h"

#include <new>

#include "qvr/diagnostics.h"

namespace qvr {

namespace {

const Error kOutOfMemory(ErrorKind::kOverflow, "out of memory");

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

const Error& OutOfMemoryError() { return kOutOfMemory; }

bool IsOutOfMemory(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return true;
  } catch (...) {
    return false;
  }
}

std::string DescribeException(const std::exception_ptr& error, const std::string& details) {
  if (IsOutOfMemory(error)) {
    return WithKind(kOutOfMemory.description() + details, kOutOfMemory.kind());
  }
  try {
    std::rethrow_exception(error);
  } catch (const Error& qvr_error) {
    return WithKind(qvr_error.description() + details, qvr_error.kind());
  } catch (const std::exception& other) {
    return other.what() + details;
  } catch (...) {
    return "unknown error" + details;
  }
}

void ReportFailure(const std::string& operation, const std::string& reason) noexcept {
  try {
    ReportDiagnostic(operation + ": " + reason);
  } catch (...) {
  }
}

}  // namespace qvr
