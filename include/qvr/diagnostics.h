#ifndef QVR_DIAGNOSTICS_H_
#define QVR_DIAGNOSTICS_H_

#include <functional>
#include <string>

namespace qvr {

// Where the component reports an error it has recovered from but that the
// user should know of. The default sink writes the message to standard
// error; a host or a test installs its own.
using DiagnosticsSink = std::function<void(const std::string& message)>;

// Installs a sink (an empty function restores the default) and returns the
// one installed before.
DiagnosticsSink SetDiagnosticsSink(DiagnosticsSink sink);

// Sends one message to the installed sink.
void ReportDiagnostic(const std::string& message);

}  // namespace qvr

#endif  // QVR_DIAGNOSTICS_H_
