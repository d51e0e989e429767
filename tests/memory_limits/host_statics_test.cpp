// A host's namespace-scope object that calls the library before main (its
// constructor runs before the library's own statics are made) or after main
// (its destructor runs after they would be destroyed), with memory there
// and with memory gone at those calls: each call is whole or fails with its
// one reason on standard error, and the process ends normally.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "memory_limits/exhausted_memory.h"
#include "memory_limits/limited_child.h"
#include "support/report_session.h"

namespace qvr {
namespace {

using test_support::ChildOutcome;

struct When {
  const char* name;
  const char* setting;  // as the program reads it
};
void PrintTo(const When& when, std::ostream* out) { *out << when.name; }

const When kWhens[] = {
    {"BeforeMain", "before-main"},
    {"AfterMainAfterACallInMain", "after-main"},
    {"AfterMainAsTheOnlyCalls", "only-after-main"},
};

struct Memory {
  const char* name;
  const char* setting;
};
void PrintTo(const Memory& memory, std::ostream* out) { *out << memory.name; }

const Memory kMemories[] = {
    {"MemoryThere", "there"},
    {"MemoryGone_AddressSpace", "RLIMIT_AS"},
    {"MemoryGone_Data", "RLIMIT_DATA"},
};

// The reason a call that failed gives: with memory there, only the load of
// a missing file fails, for that; with memory gone any call may fail for
// memory, and a write or save after a load that failed finds no document.
bool RightReason(const std::string& call, const std::string& reason, bool memory_gone) {
  if (reason == "LoadXml: Cannot open /nonexistent/report.xml: No such file or directory (file error)") {
    return call == "LoadXml";
  }
  return memory_gone && (test_support::OutOfMemoryReason(call + ":")(reason) ||
                         reason == call + ": No document is loaded (file error)");
}

using Case = std::tuple<When, Memory>;

class HostStaticsTest : public ::testing::TestWithParam<Case> {};

TEST_P(HostStaticsTest, EachCallWholeOrFailedWithItsReason) {
  const auto& [when, memory] = GetParam();
  const bool memory_gone = std::string(memory.setting) != "there";
  if (memory_gone && test_support::kShadowMemoryBuild) {
    GTEST_SKIP() << "shadow memory cannot live under a limit";
  }
  test_support::ReportSession session({{"A", "财务比率分析", "偿债能力分析"}});
  session.Save();
  const ChildOutcome outcome = test_support::RunProgram(
      QVR_HOST_STATICS_PROGRAM, {},
      {std::string("QVR_HOST_STATICS=") + when.setting + " " + memory.setting + " " +
       session.data_path()});
  ASSERT_EQ(outcome.ended, "") << outcome.Describe();
  std::vector<std::string> said = outcome.said;
  if (std::string(when.setting) == "after-main") {
    ASSERT_GE(said.size(), 2u) << outcome.Describe();
    EXPECT_EQ(said[0], "main's LoadXml whole");
    EXPECT_EQ(said[1], "main's StrToXml whole");
    said.erase(said.begin(), said.begin() + 2);
  }
  ASSERT_EQ(said.size(), 5u) << outcome.Describe();
  const std::vector<std::string> reasons = outcome.Reasons();
  std::size_t next_reason = 0;
  for (std::size_t at = 0; at < said.size(); ++at) {
    const std::string call = said[at].substr(0, said[at].find(' '));
    const std::string result = said[at].substr(call.size() + 1);
    const bool whole = result == "whole";
    if (!memory_gone) {
      // Only the last call, the load of the missing file, fails.
      EXPECT_EQ(whole, at + 1 != said.size()) << said[at] << "; " << outcome.Describe();
    }
    if (whole) continue;
    EXPECT_EQ(result, call == "lobjCxml" ? "raised overflow" : "failed") << outcome.Describe();
    ASSERT_LT(next_reason, reasons.size()) << said[at] << " without a reason; "
                                           << outcome.Describe();
    EXPECT_TRUE(RightReason(call, reasons[next_reason], memory_gone))
        << said[at] << ": \"" << reasons[next_reason] << "\"";
    ++next_reason;
  }
  EXPECT_EQ(next_reason, reasons.size()) << "reasons beyond the failed calls: "
                                         << outcome.Describe();
}

INSTANTIATE_TEST_SUITE_P(Calls, HostStaticsTest,
                         ::testing::Combine(::testing::ValuesIn(kWhens),
                                            ::testing::ValuesIn(kMemories)),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace qvr
