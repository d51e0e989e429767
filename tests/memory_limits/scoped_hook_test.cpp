// A guard that installs a diagnostics sink or a clock and ends while memory
// is gone, as a host's guard ends in a destructor whatever memory there is:
// it puts back what was installed before it, so the host's later calls find
// the old sink or clock, and the process never ends for it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "memory_limits/exhausted_memory.h"
#include "memory_limits/limited_child.h"
#include "qvr/clock.h"
#include "qvr/diagnostics.h"

namespace qvr {
namespace {

using test_support::LimitKind;
using test_support::Say;

struct Hook {
  const char* name;
  // In the child: installs the old hook, ends a guard of a new one once
  // memory is gone, then asks the hook installed now.
  void (*run)(LimitKind kind);
  const char* answer;  // what the old hook says then
};
void PrintTo(const Hook& hook, std::ostream* out) { *out << hook.name; }

void RunSinkGuard(LimitKind kind) {
  SetDiagnosticsSink(
      [](const std::string& message) { Say("the old sink got %s", message.c_str()); });
  const std::string message = "a message";
  {
    const ScopedDiagnosticsSink guard([](const std::string&) { Say("the guard's sink"); });
    if (!test_support::ExhaustMemory(kind, 0)) return Say("no limit set");
  }
  ReportDiagnostic(message);
}

void RunClockGuard(LimitKind kind) {
  SetClock([] { return DateTime{2001, 1, 1}; });
  {
    const ScopedClock guard([] { return DateTime{2002, 1, 1}; });
    if (!test_support::ExhaustMemory(kind, 0)) return Say("no limit set");
  }
  Say("the clock says %d", Now().year);
}

const Hook kHooks[] = {
    {"DiagnosticsSink", RunSinkGuard, "the old sink got a message"},
    {"Clock", RunClockGuard, "the clock says 2001"},
};

using Case = std::tuple<Hook, LimitKind>;

class ScopedHookTest : public ::testing::TestWithParam<Case> {};

TEST_P(ScopedHookTest, EndsWithMemoryGoneAndPutsTheOldOneBack) {
  if (test_support::kShadowMemoryBuild) GTEST_SKIP() << "shadow memory cannot live under a limit";
  const Hook& hook = std::get<0>(GetParam());
  const LimitKind kind = std::get<1>(GetParam());
  const test_support::ChildOutcome outcome = test_support::RunInChild([&] { hook.run(kind); });
  EXPECT_EQ(outcome.ended, "") << outcome.Describe();
  EXPECT_EQ(outcome.said, std::vector<std::string>{hook.answer}) << outcome.Describe();
  EXPECT_EQ(outcome.standard_error, "") << outcome.Describe();
}

INSTANTIATE_TEST_SUITE_P(Hooks, ScopedHookTest,
                         ::testing::Combine(::testing::ValuesIn(kHooks),
                                            ::testing::Values(LimitKind::kAddressSpace,
                                                              LimitKind::kData)),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  test_support::LimitCaseSuffix(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace qvr
