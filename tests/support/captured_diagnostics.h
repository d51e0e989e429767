#ifndef QVR_TESTS_SUPPORT_CAPTURED_DIAGNOSTICS_H_
#define QVR_TESTS_SUPPORT_CAPTURED_DIAGNOSTICS_H_

#include <string>
#include <vector>

#include "qvr/diagnostics.h"

namespace qvr::test_support {

// Nothing to do around keeping a message.
struct NothingAround {};

// Collects the messages sent to the diagnostics sink while it lives, then
// puts the previous sink back. An `Around` lives while each message is kept
// (the memory-fault tests pause their failing allocators there).
template <typename Around>
class CapturedDiagnosticsWith {
 public:
  const std::vector<std::string>& messages() const { return messages_; }

 private:
  std::vector<std::string> messages_;
  // Last, so that the previous sink is back before the messages go.
  ScopedDiagnosticsSink sink_{[this](const std::string& m) {
    [[maybe_unused]] const Around around{};
    messages_.push_back(m);
  }};
};

using CapturedDiagnostics = CapturedDiagnosticsWith<NothingAround>;

}  // namespace qvr::test_support

#endif  // QVR_TESTS_SUPPORT_CAPTURED_DIAGNOSTICS_H_
