#include "qvr/diagnostics.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "platform/installed_function.h"
#include "platform/xml_messages.h"

namespace qvr {

namespace {

InstalledFunction<DiagnosticsSink>& InstalledSink() {
  static InstalledFunction<DiagnosticsSink> sink;
  return sink;
}

// True on a thread while the installed sink runs there. A message raised by
// a call the sink makes goes to standard error instead: a sink whose own
// call fails would otherwise be sent that failure, call again and recurse
// until the stack runs out.
thread_local bool sink_running = false;

void WriteToStandardError(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
}

}  // namespace

DiagnosticsSink SetDiagnosticsSink(DiagnosticsSink sink) {
  return InstalledSink().Replace(std::move(sink));
}

void ReportDiagnostic(const std::string& message) {
  std::shared_ptr<const DiagnosticsSink> sink = InstalledSink().Current();
  if (!*sink || sink_running) return WriteToStandardError(message);
  struct Running {
    Running() { sink_running = true; }
    ~Running() { sink_running = false; }
  } running;
  const xml::SinkRunning host_handlers;
  (*sink)(message);
}

}  // namespace qvr
