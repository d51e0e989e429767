// The diagnostics sink while memory is gone, on a thread that has called
// the library before: a reason the installed sink cannot take (keeping it
// allocates and runs out, or the sink throws) reaches standard error
// instead, and so does one for the default sink, never installed.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "memory_limits/exhausted_memory.h"
#include "memory_limits/limited_child.h"
#include "memory_limits/report_calls.h"
#include "qvr/diagnostics.h"

namespace qvr {
namespace {

using test_support::LimitKind;

struct SinkCase {
  const char* name;
  // Installs the sink in the child, before memory runs out; nothing for the
  // default sink.
  void (*install)();
};
void PrintTo(const SinkCase& tested, std::ostream* out) { *out << tested.name; }

// The sink of the reference's own example: each reason kept in a vector,
// which grows (and allocates) for it.
void InstallKeepingSink() {
  static std::vector<std::string> reasons;
  SetDiagnosticsSink([](const std::string& message) { reasons.push_back(message); });
}

// A host's sink that refuses a reason with an exception, made while memory
// is there (copying it allocates nothing).
void InstallThrowingSink() {
  static const std::runtime_error refusal("the host's sink refuses the reason");
  SetDiagnosticsSink([](const std::string&) { throw refusal; });
}

const SinkCase kSinks[] = {
    {"KeepsInAVector", &InstallKeepingSink},
    {"Throws", &InstallThrowingSink},
    {"NeverInstalled", nullptr},
};

using Case = std::tuple<SinkCase, LimitKind>;

class SinkWithMemoryGoneTest : public ::testing::TestWithParam<Case> {};

TEST_P(SinkWithMemoryGoneTest, TheReasonReachesStandardError) {
  if (test_support::kShadowMemoryBuild) GTEST_SKIP() << "shadow memory cannot live under a limit";
  // No structured binding: the child's lambda captures these, which clang 14
  // refuses for one.
  const SinkCase& sink = std::get<0>(GetParam());
  const LimitKind kind = std::get<1>(GetParam());
  test_support::ReportObjects objects;
  const test_support::ChildOutcome outcome = test_support::RunInChild([&] {
    if (sink.install != nullptr) sink.install();
    // The thread has made its room for a reason in an earlier call.
    if (!objects.session.data().StrToXml("REPORTCONTENT", "A1", "ONEOFREPORT", "before")) {
      return test_support::Say("the call before the limit failed");
    }
    if (!test_support::ExhaustMemory(kind, 0)) return test_support::Say("no limit set");
    test_support::kStrToXml.make(objects);
  });
  EXPECT_EQ(outcome.said, std::vector<std::string>{"failed"}) << outcome.Describe();
  EXPECT_EQ(outcome.ended, "") << outcome.Describe();
  const std::vector<std::string> reasons = outcome.Reasons();
  EXPECT_TRUE(reasons.size() == 1 && test_support::kStrToXml.reason(reasons[0]))
      << "a StrToXml that ran out of memory under " << test_support::LimitName(kind)
      << ", its sink " << sink.name
      << ", is to leave one out-of-memory reason on standard error: " << outcome.Describe();
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  const auto [sink, kind] = info.param;
  return std::string(sink.name) + test_support::LimitCaseSuffix(kind);
}

INSTANTIATE_TEST_SUITE_P(Sinks, SinkWithMemoryGoneTest,
                         ::testing::Combine(::testing::ValuesIn(kSinks),
                                            ::testing::Values(LimitKind::kAddressSpace,
                                                              LimitKind::kData)),
                         CaseName);

}  // namespace
}  // namespace qvr
