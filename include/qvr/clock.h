#ifndef QVR_CLOCK_H_
#define QVR_CLOCK_H_

#include <functional>
#include <memory>

namespace qvr {

struct DateTime {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
  int second = 0;
};

// The current local date and time, from the installed clock. The system
// clock reads it in the zone TZ names (or /etc/localtime), read anew when
// TZ has changed; it raises std::bad_alloc where glibc could not read that
// zone for lack of memory, rather than give the time of another zone.
DateTime Now();

// Installs the clock that Now() reads; an empty function restores the system
// clock. Returns the clock that was installed before. Tests use it to fix the
// time written into a report.
//
// Safe at any time, also while reports run on other threads: each reading of
// the time uses either the old clock or the new one, and a clock may still be
// called for a moment after it was replaced, by a reading that began before.
// The clock itself is called on the thread that reads the time, so a clock
// shared by threads must be safe to call from several at once.
// Raises std::bad_alloc, replacing nothing, when memory runs out: to put a
// clock back where memory may be gone (in a destructor), use ScopedClock.
using ClockFunction = std::function<DateTime()>;
ClockFunction SetClock(ClockFunction clock);

// Installs a clock for as long as it lives, as SetClock does, and puts back
// the clock installed before when it ends. Putting back never fails and
// allocates nothing, so the guard may end while memory is gone.
class ScopedClock {
 public:
  // Raises std::bad_alloc, installing nothing, when memory runs out.
  explicit ScopedClock(ClockFunction clock);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  // The clock installed before, as the library holds it.
  std::shared_ptr<const ClockFunction> previous_;
};

}  // namespace qvr

#endif  // QVR_CLOCK_H_
