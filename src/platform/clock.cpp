#include "qvr/clock.h"

#include <ctime>
#include <utility>

namespace qvr {

namespace {

ClockFunction& InstalledClock() {
  static ClockFunction clock;
  return clock;
}

DateTime SystemNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace

DateTime Now() {
  const ClockFunction& clock = InstalledClock();
  return clock ? clock() : SystemNow();
}

ClockFunction SetClock(ClockFunction clock) { return std::exchange(InstalledClock(), std::move(clock)); }

}  // namespace qvr
