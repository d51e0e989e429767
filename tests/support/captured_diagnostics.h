#ifndef QVR_TESTS_SUPPORT_CAPTURED_DIAGNOSTICS_H_
#define QVR_TESTS_SUPPORT_CAPTURED_DIAGNOSTICS_H_

#include <string>
#include <vector>

#include "qvr/diagnostics.h"

namespace qvr::test_support {

// Collects the messages sent to the diagnostics sink while it lives, then
// puts the previous sink back.
class CapturedDiagnostics {
 public:
  CapturedDiagnostics()
      : previous_(SetDiagnosticsSink([this](const std::string& m) { messages_.push_back(m); })) {}
  ~CapturedDiagnostics() { SetDiagnosticsSink(previous_); }
  CapturedDiagnostics(const CapturedDiagnostics&) = delete;
  CapturedDiagnostics& operator=(const CapturedDiagnostics&) = delete;

  const std::vector<std::string>& messages() const { return messages_; }

 private:
  std::vector<std::string> messages_;
  DiagnosticsSink previous_;
};

}  // namespace qvr::test_support

#endif  // QVR_TESTS_SUPPORT_CAPTURED_DIAGNOSTICS_H_
