// A process whose very first library call comes with memory gone, and whose
// default diagnostics sink was never installed: the call is whole or fails
// with its one reason on standard error, and the process ends normally.
// The test program has called the library long before, so each run is a
// new process (fresh_process/first_call.cpp).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

#include "memory_limits/exhausted_memory.h"
#include "memory_limits/limited_child.h"
#include "support/report_session.h"

namespace qvr {
namespace {

using test_support::LimitKind;

struct FirstCall {
  const char* name;
  // What its reason starts with when memory runs out.
  const char* reason_prefix;
  // Before the limit the process has made a builder, loaded the document
  // (all but for LoadXml) and the figures, and made no other call.
  const char* what_came_before;
};
void PrintTo(const FirstCall& tested, std::ostream* out) { *out << tested.name; }

const FirstCall kFirstCalls[] = {
    {"LoadXml", "LoadXml: ", "nothing: the load is the process's first call"},
    {"StrToXml", "StrToXml: ", "one load"},
    {"AnalyseDebt", "AnalyseDebt A1: ", "one load"},
};

using Case = std::tuple<FirstCall, LimitKind>;

class FreshProcessTest : public ::testing::TestWithParam<Case> {};

TEST_P(FreshProcessTest, WholeOrFailedWithItsReasonOnStandardError) {
  if (test_support::kShadowMemoryBuild) GTEST_SKIP() << "shadow memory cannot live under a limit";
  const auto [call, kind] = GetParam();
  // A laid-out report with the solvency section A1, saved for the process.
  test_support::ReportSession session({{"A", "财务比率分析", "偿债能力分析"}});
  session.Save();
  test_support::SweepFindings wrong;
  for (const std::size_t left : test_support::BytesLeft()) {
    const test_support::ChildOutcome outcome = test_support::RunProgram(
        QVR_FIRST_CALL_PROGRAM,
        {call.name, test_support::LimitName(kind), std::to_string(left), session.data_path()});
    const std::string verdict = test_support::WrongWholeOrFailed(
        outcome, test_support::OutOfMemoryReason(call.reason_prefix));
    wrong.Add(left, verdict);
  }
  EXPECT_TRUE(wrong.empty()) << call.name << " in a new process after " << call.what_came_before
                             << ", with memory gone under " << test_support::LimitName(kind) << ":"
                             << wrong.Text();
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  const auto [call, kind] = info.param;
  return std::string(call.name) + test_support::LimitCaseSuffix(kind);
}

INSTANTIATE_TEST_SUITE_P(Calls, FreshProcessTest,
                         ::testing::Combine(::testing::ValuesIn(kFirstCalls),
                                            ::testing::Values(LimitKind::kAddressSpace,
                                                              LimitKind::kData)),
                         CaseName);

}  // namespace
}  // namespace qvr
