#ifndef QVR_PLATFORM_DIAGNOSTICS_DELIVERY_H_
#define QVR_PLATFORM_DIAGNOSTICS_DELIVERY_H_

#include <initializer_list>
#include <string>
#include <string_view>

// How the library's own reasons reach the host: never lost, never raising,
// also when memory is gone.
namespace qvr {

// Hands `message` to the installed sink as ReportDiagnostic does, but never
// raises: when the sink raises (a sink that allocates throws std::bad_alloc
// while memory is gone), the message goes to standard error instead, so the
// reason still reaches somewhere a host sees.
void DeliverDiagnostic(const std::string& message) noexcept;

// Writes `pieces` (at most 15) and a line feed to standard error as one
// line, in one system call, without allocating.
void WriteLineToStandardError(std::initializer_list<std::string_view> pieces) noexcept;

// True while the installed sink runs on this thread: a reason raised by a
// call the sink makes goes to standard error.
bool SinkRunsOnThisThread();

}  // namespace qvr

#endif  // QVR_PLATFORM_DIAGNOSTICS_DELIVERY_H_
