// Every public call on a thread with the stack size the reference names for
// hosts that run many threads with small stacks: each gives what it gives on
// the main thread, including a load and a save of a document nested as
// deep as libxml2 reads one.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "memory_faults/public_calls.h"
#include "memory_limits/exhausted_memory.h"
#include "qvr/cxml.h"
#include "support/captured_diagnostics.h"
#include "support/fixtures.h"

namespace qvr {
namespace {

using test_support::PreparedCall;
using test_support::PublicCall;

// The stack size docs/README.md names. The deepest call took about 19 kB
// in the default build and 23 kB with UndefinedBehaviorSanitizer.
constexpr std::size_t kSmallStack = 64 * 1024;

// Deeper than any limit libxml2 sets (2048 levels under XML_PARSE_HUGE).
constexpr int kNestingCap = 10000;

// What a call gave: its result or what it raised, and its reasons.
struct Outcome {
  bool result = false;
  std::string raised;  // what() of the exception; "" when the call returned
  std::vector<std::string> reasons;
  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
  *out << (outcome.raised.empty() ? (outcome.result ? "true" : "false")
                                  : "raised \"" + outcome.raised + "\"");
  for (const std::string& reason : outcome.reasons) *out << "\n  reason: " << reason;
}

Outcome OutcomeOf(const PreparedCall& prepared) {
  Outcome outcome;
  test_support::CapturedDiagnostics reasons;
  try {
    outcome.result = prepared.call();
  } catch (const std::exception& error) {
    outcome.raised = error.what();
  }
  outcome.reasons = reasons.messages();
  return outcome;
}

// Runs the call on a new thread whose stack is `stack_size` bytes, set as a
// host sets it.
Outcome OutcomeOnThreadWithStack(const PreparedCall& prepared, std::size_t stack_size) {
  struct Job {
    const PreparedCall* prepared;
    Outcome outcome;
  } job{&prepared, {}};
  pthread_attr_t attributes;
  EXPECT_EQ(pthread_attr_init(&attributes), 0);
  EXPECT_EQ(pthread_attr_setstacksize(&attributes, stack_size), 0);
  pthread_t thread;
  const int created = pthread_create(
      &thread, &attributes,
      [](void* context) -> void* {
        auto* job = static_cast<Job*>(context);
        job->outcome = OutcomeOf(*job->prepared);
        return nullptr;
      },
      &job);
  pthread_attr_destroy(&attributes);
  if (created != 0) {
    ADD_FAILURE() << "no thread with a stack of " << stack_size << " bytes: " << std::strerror(created);
  } else {
    pthread_join(thread, nullptr);
  }
  return job.outcome;
}

// `depth` elements each inside the one before, indented as a person writes
// them, each with an attribute, the innermost with a text.
std::string NestedDocument(int depth) {
  std::string bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  for (int level = 0; level < depth; ++level) {
    bytes += std::string(level % 8, ' ') + "<level n=\"" + std::to_string(level) + "\">\n";
  }
  bytes += "最深处";
  for (int level = depth - 1; level >= 0; --level) bytes += "</level>\n";
  return bytes;
}

// The deepest nesting the library loads: libxml2 refuses a deeper document
// (without XML_PARSE_HUGE, which the library does not pass); kNestingCap
// when it loads every nesting up to that.
int DeepestNesting() {
  static const int deepest = [] {
    test_support::ScratchDirectory directory;
    const std::string path = directory.File("deep.xml");
    test_support::CapturedDiagnostics refusal;
    const auto loads = [&](int depth) {
      test_support::WriteFileBytes(path, NestedDocument(depth));
      return CXml().LoadXml(path);
    };
    int loaded = 1;
    int refused = kNestingCap + 1;
    while (refused - loaded > 1) {
      const int depth = (loaded + refused) / 2;
      (loads(depth) ? loaded : refused) = depth;
    }
    return loaded;
  }();
  return deepest;
}

// A builder that loads (`load`) or saves the deepest document.
PreparedCall DeepestDocumentCall(bool load) {
  auto directory = std::make_shared<test_support::ScratchDirectory>();
  const std::string path = directory->File("deep.xml");
  test_support::WriteFileBytes(path, NestedDocument(DeepestNesting()));
  auto builder = std::make_shared<CXml>();
  PreparedCall prepared;
  if (load) {
    prepared.call = [directory, builder, path] { return builder->LoadXml(path); };
  } else {
    if (!builder->LoadXml(path)) throw std::runtime_error("the deepest document does not load");
    prepared.call = [directory, builder] { return builder->SaveXml(); };
  }
  return prepared;
}

// The public calls, and the load and save of the deepest document.
const std::vector<PublicCall>& CallsToRun() {
  static const std::vector<PublicCall> calls = [] {
    std::vector<PublicCall> all = test_support::PublicCalls();
    all.push_back({"LoadXml of the deepest document", [] { return DeepestDocumentCall(true); }});
    all.push_back({"SaveXml of the deepest document", [] { return DeepestDocumentCall(false); }});
    return all;
  }();
  return calls;
}

// A load's stack grows with the nesting; libxml2's limit bounds it.
TEST(SmallStackTest, LibxmlRefusesDeeplyNestedDocuments) {
  EXPECT_LT(DeepestNesting(), kNestingCap);
}

class SmallStackCallTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(SmallStackCallTest, GivesWhatItGivesOnTheMainThread) {
  if (test_support::kShadowMemoryBuild) {
    GTEST_SKIP() << "AddressSanitizer and ThreadSanitizer put far more on the stack than the "
                    "size the reference names allows for";
  }
  const PublicCall& call = CallsToRun()[GetParam()];
  const Outcome on_main_thread = OutcomeOf(call.prepare());
  EXPECT_EQ(OutcomeOnThreadWithStack(call.prepare(), kSmallStack), on_main_thread);
}

INSTANTIATE_TEST_SUITE_P(EveryCall, SmallStackCallTest,
                         ::testing::Range<std::size_t>(0, CallsToRun().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return test_support::TestNameOf(CallsToRun()[info.param]);
                         });

}  // namespace
}  // namespace qvr
