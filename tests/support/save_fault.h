#ifndef QVR_TESTS_SUPPORT_SAVE_FAULT_H_
#define QVR_TESTS_SUPPORT_SAVE_FAULT_H_

#include <signal.h>

#include <cerrno>
#include <optional>

#include "platform/xml_file.h"

// Faults injected into the steps of a save, and a look at each step.
namespace qvr::test_support {

// What the injected fault does. Plain globals: a fault is a plain function.
struct FaultPlan {
  std::optional<xml::SaveStep> step;  // the step that fails; none when empty
  bool kill = false;                  // die by SIGKILL instead of failing the step
  bool no_unnamed_files = false;      // the first open fails as on a file system without them
  void (*observe)(xml::SaveStep) = nullptr;  // called before every step
  int opens = 0;
};
inline FaultPlan plan;

inline int PlannedFault(xml::SaveStep step) {
  if (plan.observe != nullptr) plan.observe(step);
  if (step == xml::SaveStep::kOpen && plan.no_unnamed_files && plan.opens++ == 0) {
    return EOPNOTSUPP;
  }
  if (step != plan.step) return 0;
  if (plan.kill) ::raise(SIGKILL);
  return EIO;
}

// Installs PlannedFault with `faults` while it lives; for one save, as the
// first open is counted from its start.
class InjectedFault {
 public:
  explicit InjectedFault(FaultPlan faults) : previous_(xml::SetSaveFault(&PlannedFault)) {
    plan = faults;
  }
  ~InjectedFault() { xml::SetSaveFault(previous_); }

 private:
  xml::SaveFault previous_;
};

}  // namespace qvr::test_support

#endif  // QVR_TESTS_SUPPORT_SAVE_FAULT_H_
