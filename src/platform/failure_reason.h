#ifndef QVR_PLATFORM_FAILURE_REASON_H_
#define QVR_PLATFORM_FAILURE_REASON_H_

#include <exception>
#include <string>

#include "qvr/error.h"

// The words of the reasons that public operations send to the diagnostics
// sink when they fail.
namespace qvr {

// "description (kind)", the kind in plain words: "item not found".
std::string WithKind(const std::string& description, ErrorKind kind);

// Overflow "out of memory": the error of memory that ran out. It is made
// before it is needed, and copying it allocates nothing.
const Error& OutOfMemoryError();

// True when `error` is memory that ran out (std::bad_alloc).
bool IsOutOfMemory(const std::exception_ptr& error);

// The reason for `error`: WithKind for a qvr::Error, and for memory that ran
// out that of OutOfMemoryError; what() for another exception. `details`
// (": " and libxml2's messages, say) follow the description, before the kind.
std::string DescribeException(const std::exception_ptr& error, const std::string& details = "");

// Sends "operation: reason" to the diagnostics sink; a sink that fails is
// not the operation's concern, so this never raises.
void ReportFailure(const std::string& operation, const std::string& reason) noexcept;

}  // namespace qvr

#endif  // QVR_PLATFORM_FAILURE_REASON_H_
