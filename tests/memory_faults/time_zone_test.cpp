// The local time zone read while memory runs out. glibc reads the zone
// again only when TZ has changed, and a read that ran out of memory leaves
// UTC in place: the reading of the time after the host changed TZ is run
// with each allocation of the C library failing in turn (glibc allocates
// to read the zone), and it, and a reading after it with memory back, give
// the time in the zone TZ names or fail as memory, never another zone's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <new>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>

#include "memory_faults/allocators.h"
#include "memory_faults/forked_child.h"
#include "qvr/clock.h"
#include "support/utc_offset.h"

namespace qvr {
namespace {

using test_support::FaultMode;

struct ZoneChange {
  const char* name;
  const char* before;  // TZ read before, with memory there
  const char* after;   // TZ the host sets then; null: unset (/etc/localtime)
};
void PrintTo(const ZoneChange& change, std::ostream* out) { *out << change.name; }

// Where /etc/localtime is UTC (as in most containers), the second shows only
// that a reading failed for memory does not make the next one fail too.
const ZoneChange kChanges[] = {
    {"SetByTheHost", "UTC0", "Asia/Shanghai"},
    {"UnsetByTheHost", "Asia/Shanghai", nullptr},
};

// How far from UTC a reading of the time is, in minutes ("+480"), or
// "out-of-memory".
std::string Reading() {
  try {
    const long minutes = test_support::MinutesAheadOfUtc(Now(), std::time(nullptr));
    return (minutes >= 0 ? "+" : "") + std::to_string(minutes);
  } catch (const std::bad_alloc&) {
    return "out-of-memory";
  }
}

// In a child: the host reads the time under `change.before`, sets
// `change.after` and reads it with the `fail_at`-th allocation failing (none
// for 0), then once more with memory back. Says both readings and how many
// allocations the first counted.
std::string ReadAfterTheChange(const ZoneChange& change, long fail_at, FaultMode mode) {
  return test_support::InChild([&] {
    setenv("TZ", change.before, 1);
    Now();
    if (change.after != nullptr) {
      setenv("TZ", change.after, 1);
    } else {
      unsetenv("TZ");
    }
    test_support::CLibraryAllocations().Arm(fail_at, mode);
    const std::string first = Reading();
    const long counted = test_support::CLibraryAllocations().Disarm();
    return first + " " + Reading() + " " + std::to_string(counted);
  });
}

using Case = std::tuple<ZoneChange, FaultMode>;

class TimeZoneTest : public ::testing::TestWithParam<Case> {};

TEST_P(TimeZoneTest, TheNewZoneOrOutOfMemory) {
  if (!test_support::CLibraryAllocatorReplaced()) {
    GTEST_SKIP() << "the sanitizer keeps the C library's allocator for itself";
  }
  const auto [change, mode] = GetParam();
  std::string offset, again;
  long allocations = 0;
  std::istringstream(ReadAfterTheChange(change, 0, mode)) >> offset >> again >> allocations;
  ASSERT_EQ(offset, again) << "without a fault";
  if (change.after != nullptr) {
    ASSERT_EQ(offset, "+480") << "Asia/Shanghai is UTC+8";
  }
  ASSERT_GT(allocations, 0) << "the new zone is read without allocating: nothing to fail";
  for (long k = 1; k <= allocations; ++k) {
    std::string first, second;
    std::istringstream(ReadAfterTheChange(change, k, mode)) >> first >> second;
    // glibc reads /etc/localtime again at the next reading, but no TZ it
    // read before.
    const bool read_again = change.after == nullptr;
    EXPECT_TRUE((first == offset || first == "out-of-memory") &&
                (second == offset || (second == "out-of-memory" && !read_again)))
        << "allocation " << k << " of " << allocations << " (" << ::testing::PrintToString(mode)
        << "): read " << first << " then " << second << ", not " << offset
        << (read_again ? " or out of memory, then " + offset : " or out of memory");
  }
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  const auto [change, mode] = info.param;
  return std::string(change.name) + test_support::FaultModeSuffix(mode);
}

INSTANTIATE_TEST_SUITE_P(Changes, TimeZoneTest,
                         ::testing::Combine(::testing::ValuesIn(kChanges),
                                            ::testing::Values(FaultMode::kOne,
                                                              FaultMode::kFromThenOn)),
                         CaseName);

}  // namespace
}  // namespace qvr
