// A host's thread_local, or a value under a pthread key of the host's,
// whose destructor calls the library on a thread that called it before:
// when the thread ends, what the library keeps for the thread (the number
// patterns it read, the room for a reason) and libxml2's own state for it
// may have been destroyed first, and the call still gives what the first
// one gave, or with memory gone fails with its one reason.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "memory_limits/exhausted_memory.h"
#include "memory_limits/limited_child.h"
#include "memory_limits/report_calls.h"

namespace qvr {
namespace {

using test_support::LimitKind;

enum class Destructor {
  kThreadLocal,            // a thread_local's, on a std::thread
  kThreadLocalAtExit,      // a thread_local's, on the main thread through exit()
  kKeyOfTheHost,           // a pthread key's, made after the library's and libxml2's
};

struct ExitCase {
  const char* name;
  Destructor destructor;
  // Set: the destructor runs memory out under this limit before it calls.
  std::optional<LimitKind> memory_gone;
};
void PrintTo(const ExitCase& tested, std::ostream* out) { *out << tested.name; }

// The call made on the thread and again in the destructor: a writer whose
// figure takes a number pattern, which the library reads once per thread
// and keeps for the thread's later calls.
const test_support::LimitedCall& kCall = test_support::kReportForm;

// In the child: what the destructor works on.
const ExitCase* exit_case = nullptr;
test_support::ReportObjects* objects = nullptr;

void CallAgain() {
  if (exit_case->memory_gone && !test_support::ExhaustMemory(*exit_case->memory_gone, 0)) {
    test_support::Say("no limit set");
  } else {
    kCall.make(*objects);
  }
}

// The host's object, made at the start of the thread's work, before the
// thread's first call: it is destroyed after what that call made for the
// thread.
struct CallsAgainWhenDestroyed {
  ~CallsAgainWhenDestroyed() { CallAgain(); }
};

// The host's key: glibc runs key destructors in the order the keys were
// made, so this one runs after libxml2 freed its state for the thread.
pthread_key_t host_key;

void ThreadWork() {
  if (exit_case->destructor == Destructor::kKeyOfTheHost) {
    pthread_setspecific(host_key, &host_key);
  } else {
    thread_local CallsAgainWhenDestroyed calls_again;
  }
  kCall.make(*objects);
}

class ThreadExitTest : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ThreadExitTest, ADestructorsCallGivesWhatTheFirstGave) {
  const ExitCase& tested = GetParam();
  if (tested.memory_gone && test_support::kShadowMemoryBuild) {
    GTEST_SKIP() << "shadow memory cannot live under a limit";
  }
  test_support::ReportObjects made;
  const test_support::ChildOutcome outcome = test_support::RunInChild([&] {
    exit_case = &tested;
    objects = &made;
    test_support::InstallForwardingSink();
    if (pthread_key_create(&host_key, [](void*) { CallAgain(); }) != 0) {
      return test_support::Say("no key");
    }
    if (tested.destructor == Destructor::kThreadLocalAtExit) {
      ThreadWork();
      std::exit(0);  // runs the main thread's thread_local destructors
    }
    std::thread(ThreadWork).join();
  });
  ASSERT_EQ(outcome.ended, "") << outcome.Describe();
  ASSERT_EQ(outcome.said.size(), 2u) << outcome.Describe();
  EXPECT_EQ(outcome.said[0], "whole") << outcome.Describe();
  if (!tested.memory_gone) {
    EXPECT_EQ(outcome.said[1], outcome.said[0]) << outcome.Describe();
    EXPECT_EQ(outcome.Reasons(), std::vector<std::string>{}) << outcome.Describe();
    return;
  }
  // The first call aside, the destructor's is whole or fails for memory
  // with one reason.
  test_support::ChildOutcome in_destructor = outcome;
  in_destructor.said.erase(in_destructor.said.begin());
  EXPECT_EQ(test_support::WrongWholeOrFailed(in_destructor, kCall.reason), "")
      << "under " << test_support::LimitName(*tested.memory_gone);
}

INSTANTIATE_TEST_SUITE_P(
    Threads, ThreadExitTest,
    ::testing::Values(
        ExitCase{"AThread", Destructor::kThreadLocal, std::nullopt},
        ExitCase{"TheMainThreadAtExit", Destructor::kThreadLocalAtExit, std::nullopt},
        ExitCase{"AThreadWithMemoryGone_AddressSpace", Destructor::kThreadLocal,
                 LimitKind::kAddressSpace},
        ExitCase{"AThreadWithMemoryGone_Data", Destructor::kThreadLocal, LimitKind::kData},
        ExitCase{"AHostKey", Destructor::kKeyOfTheHost, std::nullopt},
        ExitCase{"AHostKeyWithMemoryGone_AddressSpace", Destructor::kKeyOfTheHost,
                 LimitKind::kAddressSpace},
        ExitCase{"AHostKeyWithMemoryGone_Data", Destructor::kKeyOfTheHost, LimitKind::kData}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvr
