#ifndef QVR_TESTS_SUPPORT_UTC_OFFSET_H_
#define QVR_TESTS_SUPPORT_UTC_OFFSET_H_

#include <ctime>

#include "qvr/clock.h"

namespace qvr::test_support {

// How far ahead of UTC the local time `now` is, read at `utc`, in minutes:
// rounded, as the clock may tick between the two readings. Allocates
// nothing, so that it can be read with memory gone.
inline long MinutesAheadOfUtc(const DateTime& now, std::time_t utc) {
  std::tm local{};
  local.tm_year = now.year - 1900;
  local.tm_mon = now.month - 1;
  local.tm_mday = now.day;
  local.tm_hour = now.hour;
  local.tm_min = now.minute;
  local.tm_sec = now.second;
  const std::time_t ahead = timegm(&local) - utc;
  return (ahead + (ahead >= 0 ? 30 : -30)) / 60;
}

}  // namespace qvr::test_support

#endif  // QVR_TESTS_SUPPORT_UTC_OFFSET_H_
