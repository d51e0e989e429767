#include "qvr/clock.h"

#include <ctime>
#include <memory>
#include <utility>

#include "platform/installed_function.h"
#include "platform/libxml_setup.h"
#include "platform/process_wide.h"

namespace qvr {

namespace {

QVR_NEVER_DESTROYED constinit NeverDestroyed<InstalledFunction<ClockFunction>> installed_clock;

DateTime SystemNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace

DateTime Now() {
  xml::PrepareThread();
  std::shared_ptr<const ClockFunction> clock = installed_clock->Current();
  return clock ? (*clock)() : SystemNow();
}

ClockFunction SetClock(ClockFunction clock) {
  xml::PrepareThread();
  return installed_clock->Replace(std::move(clock));
}

ScopedClock::ScopedClock(ClockFunction clock)
    : previous_(installed_clock->Install(std::move(clock))) {}

ScopedClock::~ScopedClock() { installed_clock->PutBack(std::move(previous_)); }

}  // namespace qvr
