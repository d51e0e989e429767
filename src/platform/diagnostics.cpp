#include "qvr/diagnostics.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "platform/diagnostics_delivery.h"
#include "platform/installed_function.h"
#include "platform/xml_messages.h"

namespace qvr {

namespace {

InstalledFunction<DiagnosticsSink>& InstalledSink() {
  static InstalledFunction<DiagnosticsSink> sink;
  return sink;
}

// The holder is made when the library is loaded, not at its first use: a
// reason sent while memory is gone could not make it, and would be lost.
[[maybe_unused]] const InstalledFunction<DiagnosticsSink>& kSinkHeldFromLoad = InstalledSink();

// True on a thread while the installed sink runs there. A message raised by
// a call the sink makes goes to standard error instead: a sink whose own
// call fails would otherwise be sent that failure, call again and recurse
// until the stack runs out.
thread_local bool sink_running = false;

}  // namespace

void WriteLineToStandardError(std::initializer_list<std::string_view> pieces) noexcept {
  // One write for a line that fits on the stack, so that lines of several
  // threads or processes do not interleave.
  char line[1024];
  std::size_t size = 0;
  for (std::string_view piece : pieces) size += piece.size();
  flockfile(stderr);
  if (size < sizeof line) {
    char* at = line;
    for (std::string_view piece : pieces) at = std::copy(piece.begin(), piece.end(), at);
    *at = '\n';
    fwrite_unlocked(line, 1, size + 1, stderr);
  } else {
    for (std::string_view piece : pieces) fwrite_unlocked(piece.data(), 1, piece.size(), stderr);
    fputc_unlocked('\n', stderr);
  }
  funlockfile(stderr);
}

DiagnosticsSink SetDiagnosticsSink(DiagnosticsSink sink) {
  return InstalledSink().Replace(std::move(sink));
}

void ReportDiagnostic(const std::string& message) {
  std::shared_ptr<const DiagnosticsSink> sink = InstalledSink().Current();
  if (!*sink || sink_running) return WriteLineToStandardError({message});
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
