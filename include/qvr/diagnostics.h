#ifndef QVR_DIAGNOSTICS_H_
#define QVR_DIAGNOSTICS_H_

#include <functional>
#include <memory>
#include <string>

namespace qvr {

// Where the component reports an error it has recovered from but that the
// user should know of. The default sink writes the message to standard
// error; a host or a test installs its own.
//
// The sink is called synchronously, on the thread that runs the report, before
// the call that reports the message returns. A host that writes reports on
// several threads tells their messages apart by the calling thread (a
// thread_local naming the report, for example); its sink must be safe to call
// from several threads at once. When the sink raises, the library writes the
// reason it was given to standard error instead, so that no reason is lost
// (a sink that allocates raises std::bad_alloc when memory is gone).
using DiagnosticsSink = std::function<void(const std::string& message)>;

// Installs a sink (an empty function restores the default) and returns the
// one installed before. Safe at any time, also while reports run on other
// threads: each message goes whole to either the old sink or the new one,
// and a message sent while the sink is replaced may still reach the old one
// after this returns. Raises std::bad_alloc, replacing nothing, when memory
// runs out: to put a sink back where memory may be gone (in a destructor),
// use ScopedDiagnosticsSink.
DiagnosticsSink SetDiagnosticsSink(DiagnosticsSink sink);

// Installs a sink for as long as it lives, as SetDiagnosticsSink does, and
// puts back the sink installed before when it ends. Putting back never
// fails and allocates nothing, so the guard may end while memory is gone,
// and a sink that keeps a reference to the host's objects is never left
// installed after them.
class ScopedDiagnosticsSink {
 public:
  // Raises std::bad_alloc, installing nothing, when memory runs out.
  explicit ScopedDiagnosticsSink(DiagnosticsSink sink);
  ~ScopedDiagnosticsSink();
  ScopedDiagnosticsSink(const ScopedDiagnosticsSink&) = delete;
  ScopedDiagnosticsSink& operator=(const ScopedDiagnosticsSink&) = delete;

 private:
  // The sink installed before, as the library holds it.
  std::shared_ptr<const DiagnosticsSink> previous_;
};

// Sends one message to the installed sink. A message raised while the
// installed sink runs on this thread (by a call the sink makes) goes to the
// default sink instead, so a sink whose own call fails cannot recurse.
void ReportDiagnostic(const std::string& message);

}  // namespace qvr

#endif  // QVR_DIAGNOSTICS_H_
