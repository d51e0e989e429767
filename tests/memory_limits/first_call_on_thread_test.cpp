// A thread whose first library call comes when memory is already gone: the
// thread's own state (the room for its fallback reason, glibc's record of
// what to destroy when it ends, libxml2's per-thread globals) cannot be
// made, and the call is still whole or fails with its one reason, however
// few bytes are left.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdlib>
#include <semaphore>
#include <string>
#include <thread>
#include <tuple>

#include "memory_limits/exhausted_memory.h"
#include "memory_limits/limited_child.h"
#include "memory_limits/report_calls.h"

namespace qvr {
namespace {

using test_support::ChildOutcome;
using test_support::LimitedCall;
using test_support::LimitKind;

// A call that recurses until the stack runs out, failing an allocation at
// each step, takes seconds to get through a thread's default 8 MB: the
// threads here get a stack of their own size, which the calls fit in.
constexpr std::size_t kThreadStack = 256 * 1024;

using Case = std::tuple<const LimitedCall*, LimitKind>;

class FirstCallOnThreadTest : public ::testing::TestWithParam<Case> {};

TEST_P(FirstCallOnThreadTest, WholeOrFailedWithItsReason) {
  if (test_support::kShadowMemoryBuild) GTEST_SKIP() << "shadow memory cannot live under a limit";
  // No structured binding: the child's lambda captures these, which clang 14
  // refuses for one.
  const LimitedCall* call = std::get<0>(GetParam());
  const LimitKind kind = std::get<1>(GetParam());
  // Made here: the main thread has used the library and libxml2 is set up.
  test_support::ReportObjects objects;
  test_support::SweepFindings wrong;
  for (const std::size_t left : test_support::BytesLeft()) {
    const ChildOutcome outcome = test_support::RunInChild([&] {
      test_support::InstallForwardingSink();
      pthread_attr_t stack;
      pthread_attr_init(&stack);
      pthread_attr_setstacksize(&stack, kThreadStack);
      pthread_setattr_default_np(&stack);
      std::binary_semaphore arena_made(0);
      std::binary_semaphore memory_gone(0);
      std::thread thread([&] {
        // Taken before the limit, which also gives the thread its arena.
        void* const kept = std::malloc(left);
        arena_made.release();
        memory_gone.acquire();
        if (!test_support::FillThreadArena(kept)) return test_support::Say("the fill did not end");
        call->make(objects);
      });
      arena_made.acquire();
      if (!test_support::ExhaustMemory(kind, 0)) test_support::Say("no limit set");
      memory_gone.release();
      thread.join();
    });
    const std::string verdict = test_support::WrongWholeOrFailed(outcome, call->reason);
    wrong.Add(left, verdict);
  }
  EXPECT_TRUE(wrong.empty()) << call->name << " as a thread's first call with memory gone under "
                             << test_support::LimitName(kind) << ":" << wrong.Text();
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  const auto [call, kind] = info.param;
  return std::string(call->name) + test_support::LimitCaseSuffix(kind);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, FirstCallOnThreadTest,
    ::testing::Combine(::testing::Values(&test_support::kAnalyseDebt, &test_support::kStrToXml,
                                         &test_support::kLobjCxml),
                       ::testing::Values(LimitKind::kAddressSpace, LimitKind::kData)),
    CaseName);

}  // namespace
}  // namespace qvr
