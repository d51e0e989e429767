// A process whose first reading of the time comes with memory gone, for the
// memory-limit tests:
//
//   first_time RLIMIT_AS|RLIMIT_DATA <bytes left> <data document> <minutes east of UTC>
//
// It loads the data document (not laid out yet) while memory is there,
// sets the limit, fills the heap and lays the document out, which writes
// the time (the host's first reading of it, in the zone TZ names). It
// says "whole" or "failed" on standard output, written without allocating,
// unless a reading of the time after the layout is not <minutes east of
// UTC> ahead of UTC: a zone glibc could not read for memory would stay UTC
// for every later report.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "memory_limits/exhausted_memory.h"
#include "qvr/array.h"
#include "qvr/clock.h"
#include "qvr/cxml.h"
#include "support/utc_offset.h"

using qvr::test_support::SayLine;

int main(int argc, char** argv) {
  if (argc != 5) return 64;
  const qvr::test_support::LimitKind kind = qvr::test_support::LimitNamed(argv[1]);
  const std::size_t left = std::strtoul(argv[2], nullptr, 10);
  const long expected_minutes = std::strtol(argv[4], nullptr, 10);

  qvr::CXml builder;
  if (!builder.LoadXml(argv[3])) return SayLine("the document does not load");
  // One section, as the host's display order gives it.
  qvr::Array<std::string> order(0, 4, 0, 1);
  order(1, 1) = "A";
  order(3, 1) = "分析";
  order(4, 1) = "说明";
  const std::string no_target;
  if (!qvr::test_support::ExhaustMemory(kind, left)) return SayLine("no limit set");
  const bool result = builder.AnalyseOrgBlankDataToXml(order, no_target);
  const long minutes = qvr::test_support::MinutesAheadOfUtc(qvr::Now(), std::time(nullptr));
  if (minutes != expected_minutes) {
    char line[128];
    std::snprintf(line, sizeof line, "the time read after the layout is %ld minutes ahead of UTC",
                  minutes);
    return SayLine(line);
  }
  return SayLine(result ? "whole" : "failed");
}
