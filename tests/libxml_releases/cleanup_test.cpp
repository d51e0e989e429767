// libxml2's clean-up, which a host may call (xmlCleanupParser): it deletes
// the pthread key under which libxml2 keeps each thread's state and resets
// its set-up, so that its next use makes a new key and takes the thread
// that first uses it for its main thread. The library's calls go on after
// it on every thread, with memory there or gone, and never write into a key
// the host makes after the clean-up (the same number, as the key libxml2
// gave up is free again). Each run is a child of its own: the clean-up is
// for the whole process.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "libxml_releases/release_documents.h"
#include "memory_limits/exhausted_memory.h"
#include "memory_limits/limited_child.h"
#include "qvr/cxml.h"

namespace qvr {
namespace {

using test_support::ChildOutcome;
using test_support::LimitKind;
using test_support::Say;

// What the host does right after the clean-up, before any other call.
enum class HostKey {
  kNone,               // nothing
  kMadeEmpty,          // makes a key of its own and stores nothing on the worker
  kMadeHoldingAValue,  // makes a key and stores a value of its own on the worker
};

struct CleanupCase {
  const char* name;
  HostKey key;
};
void PrintTo(const CleanupCase& tested, std::ostream* out) { *out << tested.name; }

// The value the host stores on the worker.
int host_value;

void* StoredOnWorker(HostKey key) {
  return key == HostKey::kMadeHoldingAValue ? &host_value : nullptr;
}

// The bytes left to a call once memory is gone: every 256 bytes up to 2 kB,
// where the thread's own state is made (or not), then a page apart up to
// 64 kB, where the call's work fails at one step or another.
std::vector<std::size_t> BytesLeft() {
  std::vector<std::size_t> sizes;
  for (std::size_t left = 0; left <= 2048; left += 256) sizes.push_back(left);
  for (std::size_t left = 4096; left <= 64 * 1024; left += 4096) sizes.push_back(left);
  return sizes;
}

// In a child: tells the parent how a round of LoadWriteSave went.
void SayRound(const char* who, const std::string& wrong) {
  Say("%s: %s", who, wrong.empty() ? "true" : wrong.c_str());
}

// In a child: tells the parent whether `key` holds `expected` on this thread.
void SayHostKey(const char* where, pthread_key_t key, const void* expected) {
  const void* held = pthread_getspecific(key);
  if (held == expected) return Say("host key on %s: as the host left it", where);
  Say("host key on %s: holds %p, not %p", where, held, expected);
}

// ---- Memory there ----------------------------------------------------------

class CleanupTest : public ::testing::TestWithParam<CleanupCase> {};

// The main thread and a worker each write a document; the main thread cleans
// libxml2 up (and the host makes its key); the worker writes twice more,
// then the main thread once more. Every round is true, no reason is given,
// and the host's key holds what the host stored on each thread.
TEST_P(CleanupTest, EveryThreadGoesOnWriting) {
  const CleanupCase& tested = GetParam();
  test_support::ScratchFolder folder;
  const std::string main_file = folder.SectionDocument("main.xml");
  const std::string worker_file = folder.SectionDocument("worker.xml");
  const ChildOutcome outcome = test_support::RunInChild([&] {
    test_support::InstallForwardingSink();
    test_support::SmallThreadStacks();
    CXml main_builder;
    SayRound("main", test_support::LoadWriteSave(main_builder, main_file, "main1"));
    pthread_key_t host_key{};
    std::binary_semaphore worker_wrote(0);
    std::binary_semaphore cleaned_up(0);
    std::thread worker([&] {
      CXml builder;
      SayRound("worker", test_support::LoadWriteSave(builder, worker_file, "worker1"));
      worker_wrote.release();
      cleaned_up.acquire();
      if (tested.key == HostKey::kMadeHoldingAValue) pthread_setspecific(host_key, &host_value);
      SayRound("worker after the clean-up",
               test_support::LoadWriteSave(builder, worker_file, "worker2"));
      SayRound("worker again", test_support::LoadWriteSave(builder, worker_file, "worker3"));
      if (tested.key != HostKey::kNone)
        SayHostKey("the worker", host_key, StoredOnWorker(tested.key));
    });
    worker_wrote.acquire();
    xmlCleanupParser();
    if (tested.key != HostKey::kNone && pthread_key_create(&host_key, nullptr) != 0) {
      Say("no host key");
    }
    cleaned_up.release();
    worker.join();
    SayRound("main after the clean-up",
             test_support::LoadWriteSave(main_builder, main_file, "main2"));
    if (tested.key != HostKey::kNone) SayHostKey("the main thread", host_key, nullptr);
  });
  std::vector<std::string> expected = {"main: true", "worker: true",
                                       "worker after the clean-up: true", "worker again: true"};
  if (tested.key != HostKey::kNone)
    expected.push_back("host key on the worker: as the host left it");
  expected.push_back("main after the clean-up: true");
  if (tested.key != HostKey::kNone)
    expected.push_back("host key on the main thread: as the host left it");
  EXPECT_EQ(outcome.said, expected) << outcome.Describe();
  EXPECT_TRUE(outcome.ended.empty() && outcome.Reasons().empty()) << outcome.Describe();
}

const CleanupCase kCleanupCases[] = {
    {"NoHostKey", HostKey::kNone},
    {"HostKeyEmpty", HostKey::kMadeEmpty},
    {"HostKeyHoldingAValue", HostKey::kMadeHoldingAValue},
};

std::string CaseName(const ::testing::TestParamInfo<CleanupCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(HostKeys, CleanupTest, ::testing::ValuesIn(kCleanupCases), CaseName);

// ---- Memory gone on the worker ---------------------------------------------

struct MemoryGoneCase {
  const char* name;
  HostKey key;
  // The main thread writes (memory there) between the host's key and the
  // worker's call, so that libxml2, set up again, takes it for its main
  // thread and the worker needs a state of its own; else the worker is the
  // first to use libxml2 after the clean-up and is taken for the main one.
  bool main_writes_first;
  // The worker wrote before the clean-up; else its first call ever comes
  // after it, a load.
  bool worker_wrote_before = true;
};
void PrintTo(const MemoryGoneCase& tested, std::ostream* out) { *out << tested.name; }

const MemoryGoneCase kMemoryGoneCases[] = {
    {"HostKeyEmpty_WorkerFirst", HostKey::kMadeEmpty, false},
    {"HostKeyHoldingAValue_WorkerFirst", HostKey::kMadeHoldingAValue, false},
    {"HostKeyEmpty_MainFirst", HostKey::kMadeEmpty, true},
    {"HostKeyHoldingAValue_MainFirst", HostKey::kMadeHoldingAValue, true},
    {"HostKeyEmpty_MainFirst_WorkersFirstCall", HostKey::kMadeEmpty, true, false},
    {"HostKeyHoldingAValue_MainFirst_WorkersFirstCall", HostKey::kMadeHoldingAValue, true, false},
    {"HostKeyHoldingAValue_WorkersFirstCall", HostKey::kMadeHoldingAValue, false, false},
};

class CleanupWithMemoryGoneTest : public ::testing::TestWithParam<MemoryGoneCase> {};

// As above, the host making its key right after the clean-up (and storing
// its value on the worker); then memory runs out and the worker, left
// `left` bytes, makes its first call after the clean-up (or its first call
// ever, a load): whole or failed with its one reason, the host's key as the
// host left it. The worker has a malloc arena from its earlier allocation,
// inside space RLIMIT_AS counts already, so a limit alone would leave it
// memory: its arena is filled too (as in memory_limits' first-call tests).
TEST_P(CleanupWithMemoryGoneTest, WorkerWholeOrFailedWithItsReason) {
  if (test_support::kShadowMemoryBuild) GTEST_SKIP() << "shadow memory cannot live under a limit";
  const MemoryGoneCase& tested = GetParam();
  test_support::ScratchFolder folder;
  test_support::SweepFindings wrong;
  for (const std::size_t left : BytesLeft()) {
    const ChildOutcome outcome = test_support::RunInChild([&] {
      const std::string main_file = folder.SectionDocument("main.xml");
      const std::string worker_file = folder.SectionDocument("worker.xml");
      test_support::InstallForwardingSink();
      test_support::SmallThreadStacks();
      CXml main_builder;
      const std::string main_wrote = test_support::LoadWriteSave(main_builder, main_file, "main1");
      if (!main_wrote.empty()) return SayRound("main", main_wrote);
      pthread_key_t host_key{};
      std::binary_semaphore worker_ready(0);
      std::binary_semaphore key_made(0);
      std::binary_semaphore memory_gone(0);
      std::thread worker([&] {
        CXml builder;
        const std::string wrote = tested.worker_wrote_before
                                      ? test_support::LoadWriteSave(builder, worker_file, "worker1")
                                      : "";
        // Taken before the limit, and freed once the arena is full.
        void* const kept = std::malloc(left);
        worker_ready.release();
        if (!wrote.empty()) return SayRound("worker", wrote);
        key_made.acquire();
        if (tested.key == HostKey::kMadeHoldingAValue) pthread_setspecific(host_key, &host_value);
        memory_gone.acquire();
        if (!test_support::FillThreadArena(kept)) return Say("the fill did not end");
        const bool written = tested.worker_wrote_before
                                 ? builder.StrToXml("SECTION", "A1", "P", "text")
                                 : builder.LoadXml(worker_file);
        const void* const expected = StoredOnWorker(tested.key);
        if (pthread_getspecific(host_key) != expected) {
          return SayHostKey("the worker", host_key, expected);
        }
        Say(written ? "whole" : "failed");
      });
      worker_ready.acquire();
      xmlCleanupParser();
      if (pthread_key_create(&host_key, nullptr) != 0) Say("no host key");
      key_made.release();
      if (tested.main_writes_first) {
        const std::string wrote = test_support::LoadWriteSave(main_builder, main_file, "main2");
        if (!wrote.empty()) SayRound("main after the clean-up", wrote);
      }
      if (!test_support::ExhaustMemory(LimitKind::kAddressSpace, 0)) Say("no limit set");
      memory_gone.release();
      worker.join();
    });
    wrong.Add(left, test_support::WrongWholeOrFailed(
                        outcome, test_support::OutOfMemoryReason(
                                     tested.worker_wrote_before ? "StrToXml: " : "LoadXml: ")));
  }
  EXPECT_TRUE(wrong.empty()) << tested.name
                             << ", the worker's call after the clean-up:" << wrong.Text();
}

INSTANTIATE_TEST_SUITE_P(HostKeys, CleanupWithMemoryGoneTest, ::testing::ValuesIn(kMemoryGoneCases),
                         [](const ::testing::TestParamInfo<MemoryGoneCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- Memory gone on the thread that is no longer libxml2's main thread ------

// The main thread writes; libxml2 is cleaned up; a new thread writes (and
// libxml2, set up again, takes it for its main thread); then memory runs out
// on the main thread, left `left` bytes, and it writes: whole or failed with
// its one reason. libxml2 now needs a state of the main thread's own.
TEST(CleanupThenNewMainThreadTest, OldMainThreadWholeOrFailedWithItsReason) {
  if (test_support::kShadowMemoryBuild) GTEST_SKIP() << "shadow memory cannot live under a limit";
  test_support::ScratchFolder folder;
  test_support::SweepFindings wrong;
  for (const std::size_t left : BytesLeft()) {
    const ChildOutcome outcome = test_support::RunInChild([&] {
      const std::string main_file = folder.SectionDocument("main.xml");
      const std::string thread_file = folder.SectionDocument("thread.xml");
      test_support::InstallForwardingSink();
      test_support::SmallThreadStacks();
      CXml main_builder;
      const std::string main_wrote = test_support::LoadWriteSave(main_builder, main_file, "main1");
      if (!main_wrote.empty()) return SayRound("main", main_wrote);
      xmlCleanupParser();
      std::thread([&] {
        CXml builder;
        const std::string wrote = test_support::LoadWriteSave(builder, thread_file, "thread1");
        if (!wrote.empty()) SayRound("new thread", wrote);
      }).join();
      if (!test_support::ExhaustMemory(LimitKind::kAddressSpace, left)) return Say("no limit set");
      test_support::WriteWithMemoryGone(main_builder);
    });
    wrong.Add(left, test_support::WrongWholeOrFailed(
                        outcome, test_support::OutOfMemoryReason("StrToXml: ")));
  }
  EXPECT_TRUE(wrong.empty()) << "the main thread's call after the clean-up and a new thread's:"
                             << wrong.Text();
}

}  // namespace
}  // namespace qvr
