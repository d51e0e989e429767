#include "qvr/clock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <utility>

#include "platform/installed_function.h"
#include "platform/libxml_setup.h"
#include "platform/process_wide.h"

namespace qvr {

namespace {

QVR_NEVER_DESTROYED constinit NeverDestroyed<InstalledFunction<ClockFunction>> installed_clock;

// What glibc leaves in place of a zone it could not read: where TZ is
// unset, UTC named "UTC"; where TZ names a zone file, a rule read from the
// name itself, which has no offset and so no name for summer time.
bool LooksUnread(const char* tz) {
  if (tz == nullptr) return timezone == 0 && daylight == 0 && std::strcmp(tzname[0], "UTC") == 0;
  return tzname[1][0] == '\0';
}

// The local time zone as glibc holds it. glibc reads the zone (TZ, or
// /etc/localtime where TZ is unset) at a process's first localtime_r, and
// again at a tzset() only when TZ has changed since; a read whose
// allocation fails leaves UTC in place, and of a TZ that is set, for good.
// So the zone is read when the library is loaded, while memory is there,
// and again when the host has changed TZ since; a read that failed for
// memory fails the reading of the time until a read of another TZ (or of
// /etc/localtime, which glibc reads at every tzset) succeeds.
class LocalZone {
 public:
  constexpr LocalZone() = default;

  // Reads the zone where TZ changed since the last read, or where that read
  // failed. False while the zone in place is one glibc could not read for
  // lack of memory. errno is left as it was.
  bool Read() noexcept {
    const std::lock_guard<std::mutex> lock(mutex_);
    const char* tz = std::getenv("TZ");
    const std::size_t digest = tz != nullptr ? std::hash<std::string_view>()(tz) : 0;
    const bool changed = !read_ || (tz == nullptr) != unset_ || digest != digest_;
    if (!changed && !failed_) return true;
    const int saved_errno = errno;
    errno = 0;
    tzset();
    // glibc's malloc sets errno when it fails (and, rarely, when it found
    // memory at a second try: the next reading reads such a zone again).
    // A zone that looks unread where memory was not short is what TZ
    // names: UTC, or a rule glibc cannot parse.
    const bool short_of_memory = errno == ENOMEM;
    const bool still_unread = failed_ && !changed && tz != nullptr;
    failed_ = LooksUnread(tz) && (short_of_memory || still_unread);
    errno = saved_errno;
    read_ = true;
    unset_ = tz == nullptr;
    digest_ = digest;
    return !failed_;
  }

 private:
  std::mutex mutex_;
  bool read_ = false;
  bool unset_ = false;      // TZ was unset at the last read
  std::size_t digest_ = 0;  // of TZ at the last read
  bool failed_ = false;     // the last read failed for memory
};

QVR_NEVER_DESTROYED constinit NeverDestroyed<LocalZone> local_zone;

QVR_SET_UP_AT_LOAD(kLocalZoneReadAtLoad, local_zone->Read());

DateTime SystemNow() {
  if (!local_zone->Read()) throw std::bad_alloc();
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
