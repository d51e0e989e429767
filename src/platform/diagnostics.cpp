#include "qvr/diagnostics.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "platform/installed_function.h"

namespace qvr {

namespace {

InstalledFunction<DiagnosticsSink>& InstalledSink() {
  static InstalledFunction<DiagnosticsSink> sink;
  return sink;
}

}  // namespace

DiagnosticsSink SetDiagnosticsSink(DiagnosticsSink sink) {
  return InstalledSink().Replace(std::move(sink));
}

void ReportDiagnostic(const std::string& message) {
  std::shared_ptr<const DiagnosticsSink> sink = InstalledSink().Current();
  if (*sink) {
    (*sink)(message);
  } else {
    std::fprintf(stderr, "%s\n", message.c_str());
  }
}

}  // namespace qvr
