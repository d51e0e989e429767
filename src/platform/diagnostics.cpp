#include "qvr/diagnostics.h"

#include <cstdio>
#include <utility>

namespace qvr {

namespace {

DiagnosticsSink& InstalledSink() {
  static DiagnosticsSink sink;
  return sink;
}

}  // namespace

DiagnosticsSink SetDiagnosticsSink(DiagnosticsSink sink) {
  return std::exchange(InstalledSink(), std::move(sink));
}

void ReportDiagnostic(const std::string& message) {
  const DiagnosticsSink& sink = InstalledSink();
  if (sink) {
    sink(message);
  } else {
    std::fprintf(stderr, "%s\n", message.c_str());
  }
}

}  // namespace qvr
