#include "qvr/diagnostics.h"

#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <utility>

#include "platform/diagnostics_delivery.h"
#include "platform/installed_function.h"
#include "platform/libxml_setup.h"
#include "platform/process_wide.h"
#include "platform/xml_messages.h"

namespace qvr {

namespace {

// Made at compile time and never destroyed: a reason sent before the
// library's own statics are made, after they would be destroyed, or while
// memory is gone still finds it.
QVR_NEVER_DESTROYED constinit NeverDestroyed<InstalledFunction<DiagnosticsSink>> installed_sink;

// True on a thread while the installed sink runs there. A message raised by
// a call the sink makes goes to standard error instead: a sink whose own
// call fails would otherwise be sent that failure, call again and recurse
// until the stack runs out.
thread_local bool sink_running = false;

// The most pieces a line is written from in one system call.
constexpr std::size_t kMostPieces = 15;

// Writes `pieces` in one system call, then what a partial write left.
void WriteAll(iovec* pieces, int count) {
  while (count > 0) {
    const ssize_t written = ::writev(STDERR_FILENO, pieces, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    auto left = static_cast<std::size_t>(written);
    while (count > 0 && left >= pieces->iov_len) {
      left -= pieces->iov_len;
      ++pieces;
      --count;
    }
    if (count > 0) {
      pieces->iov_base = static_cast<char*>(pieces->iov_base) + left;
      pieces->iov_len -= left;
    }
  }
}

}  // namespace

bool SinkRunsOnThisThread() { return sink_running; }

void WriteLineToStandardError(std::initializer_list<std::string_view> pieces) noexcept {
  // One system call for the whole line, so that lines of several threads or
  // processes do not interleave, and nothing allocated.
  iovec line[kMostPieces + 1];
  int count = 0;
  for (std::string_view piece : pieces) {
    if (count == kMostPieces) break;
    line[count++] = {const_cast<char*>(piece.data()), piece.size()};
  }
  static constexpr char kLineFeed[] = "\n";
  line[count++] = {const_cast<char*>(kLineFeed), 1};
  // What the host's own writes left in the stream goes first.
  flockfile(stderr);
  fflush_unlocked(stderr);
  WriteAll(line, count);
  funlockfile(stderr);
}

DiagnosticsSink SetDiagnosticsSink(DiagnosticsSink sink) {
  xml::PrepareThread();
  return installed_sink->Replace(std::move(sink));
}

ScopedDiagnosticsSink::ScopedDiagnosticsSink(DiagnosticsSink sink)
    : previous_(installed_sink->Install(std::move(sink))) {}

// Touches no thread-local storage: a host may end the guard on a thread
// that never called the library, with memory gone.
ScopedDiagnosticsSink::~ScopedDiagnosticsSink() { installed_sink->PutBack(std::move(previous_)); }

void ReportDiagnostic(const std::string& message) {
  xml::PrepareThread();
  std::shared_ptr<const DiagnosticsSink> sink = installed_sink->Current();
  if (sink == nullptr || sink_running) return WriteLineToStandardError({message});
  struct Running {
    Running() { sink_running = true; }
    ~Running() { sink_running = false; }
  } running;
  const xml::SinkRunning host_handlers;
  (*sink)(message);
}

void DeliverDiagnostic(const std::string& message) noexcept {
  try {
    ReportDiagnostic(message);
  } catch (...) {
    WriteLineToStandardError({message});
  }
}

}  // namespace qvr
