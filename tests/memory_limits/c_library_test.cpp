// What the C library allocates on the library's behalf, under a limit with
// the heap filled: the working directory it reads to make a relative file
// name absolute, and the time zone it reads for the first reading of the
// time. A call is whole or fails for memory, never as a fault of the file,
// and the zone is never left UTC for the reports that follow.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "memory_limits/exhausted_memory.h"
#include "memory_limits/limited_child.h"
#include "memory_limits/report_calls.h"
#include "support/fixtures.h"

namespace qvr {
namespace {

using test_support::LimitKind;

class CLibraryTest : public ::testing::TestWithParam<LimitKind> {
 protected:
  void SetUp() override {
    if (test_support::kShadowMemoryBuild) GTEST_SKIP() << "shadow memory cannot live under a limit";
  }
};

// The load of a name relative to the working directory, on a thread that
// has called the library before.
TEST_P(CLibraryTest, RelativeLoadWholeOrFailedForMemory) {
  const LimitKind kind = GetParam();
  test_support::ReportObjects objects;
  test_support::SweepFindings wrong;
  for (const std::size_t left : test_support::BytesLeft()) {
    const test_support::ChildOutcome outcome = test_support::RunInChild([&] {
      test_support::InstallForwardingSink();
      if (!test_support::ExhaustMemory(kind, left)) return test_support::Say("no limit set");
      test_support::kRelativeLoad.make(objects);
    });
    wrong.Add(left, test_support::WrongWholeOrFailed(outcome, test_support::kRelativeLoad.reason));
  }
  EXPECT_TRUE(wrong.empty()) << "LoadXml of a relative name with memory gone under "
                             << test_support::LimitName(kind) << ":" << wrong.Text();
}

// A new process in Asia/Shanghai (UTC+8 all year) whose first reading of
// the time, in a layout, comes with memory gone: the layout is whole or
// fails for memory, and the time read after it is UTC+8.
TEST_P(CLibraryTest, FirstReadingOfTheTimeKeepsTheZone) {
  const LimitKind kind = GetParam();
  const test_support::ScratchDirectory folder;
  const std::string document = folder.CopyFixture("report_data.xml");
  test_support::SweepFindings wrong;
  for (const std::size_t left : test_support::BytesLeft()) {
    const test_support::ChildOutcome outcome = test_support::RunProgram(
        QVR_FIRST_TIME_PROGRAM,
        {test_support::LimitName(kind), std::to_string(left), document, "480"},
        {"TZ=Asia/Shanghai"});
    wrong.Add(left, test_support::WrongWholeOrFailed(
                        outcome, test_support::OutOfMemoryReason("AnalyseOrgBlankDataToXml: ")));
  }
  EXPECT_TRUE(wrong.empty()) << "a layout as the first reading of the time with memory gone under "
                             << test_support::LimitName(kind) << ":" << wrong.Text();
}

INSTANTIATE_TEST_SUITE_P(Limits, CLibraryTest,
                         ::testing::Values(LimitKind::kAddressSpace, LimitKind::kData),
                         [](const ::testing::TestParamInfo<LimitKind>& info) {
                           return std::string(test_support::LimitCaseSuffix(info.param) + 1);
                         });

}  // namespace
}  // namespace qvr
