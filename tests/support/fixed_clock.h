#ifndef QVR_TESTS_SUPPORT_FIXED_CLOCK_H_
#define QVR_TESTS_SUPPORT_FIXED_CLOCK_H_

#include "qvr/clock.h"

namespace qvr::test_support {

// Fixes the time the component reads (the generation time of a report) while
// it lives, then puts the previous clock back.
class FixedClock {
 public:
  explicit FixedClock(DateTime time) : clock_([time] { return time; }) {}

 private:
  ScopedClock clock_;
};

}  // namespace qvr::test_support

#endif  // QVR_TESTS_SUPPORT_FIXED_CLOCK_H_
