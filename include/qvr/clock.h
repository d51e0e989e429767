#ifndef QVR_CLOCK_H_
#define QVR_CLOCK_H_

#include <functional>

namespace qvr {

struct DateTime {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
  int second = 0;
};

// The current local date and time, from the installed clock.
DateTime Now();

// Installs the clock that Now() reads; an empty function restores the system
// clock. Returns the clock that was installed before. Tests use it to fix the
// time written into a report.
using ClockFunction = std::function<DateTime()>;
ClockFunction SetClock(ClockFunction clock);

}  // namespace qvr

#endif  // QVR_CLOCK_H_
