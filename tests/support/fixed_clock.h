#ifndef QVR_TESTS_SUPPORT_FIXED_CLOCK_H_
#define QVR_TESTS_SUPPORT_FIXED_CLOCK_H_

#include "qvr/clock.h"

namespace qvr::test_support {

// Fixes the time the component reads (the generation time of a report) while
// it lives, then puts the previous clock back.
class FixedClock {
 public:
  explicit FixedClock(DateTime time) : previous_(SetClock([time] { return time; })) {}
  ~FixedClock() { SetClock(previous_); }
  FixedClock(const FixedClock&) = delete;
  FixedClock& operator=(const FixedClock&) = delete;

 private:
  ClockFunction previous_;
};

}  // namespace qvr::test_support

#endif  // QVR_TESTS_SUPPORT_FIXED_CLOCK_H_
