// A worker's first call once memory is gone: the main thread loaded the
// documents and started the workers, which wait without allocating (glibc
// has no arena for them) while the address-space limit comes down to what
// the process holds plus a few pages. Each worker's first call is whole or
// fails with its one reason, with every release: from 2.12 on libxml2 ends
// the process where it cannot make a thread's state, unless the thread
// asked for that state first.
#include <gtest/gtest.h>

#include <array>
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

constexpr int kMostWorkers = 4;

struct Pool {
  const char* name;
  int workers;  // all released at once
};
void PrintTo(const Pool& pool, std::ostream* out) { *out << pool.name; }

const Pool kPools[] = {{"OneWorker", 1}, {"FourWorkers", kMostWorkers}};

class FirstCallWithMemoryGoneTest : public ::testing::TestWithParam<Pool> {};

TEST_P(FirstCallWithMemoryGoneTest, WholeOrFailedWithItsReason) {
  if (test_support::kShadowMemoryBuild) GTEST_SKIP() << "shadow memory cannot live under a limit";
  const Pool& pool = GetParam();
  test_support::ScratchFolder folder;
  std::array<std::string, kMostWorkers> files;
  for (int worker = 0; worker < pool.workers; ++worker) {
    files[worker] = folder.SectionDocument("worker" + std::to_string(worker) + ".xml");
  }
  test_support::SweepFindings wrong;
  for (std::size_t headroom = 0; headroom <= 64 * 1024; headroom += 4096) {
    const ChildOutcome outcome = test_support::RunInChild([&] {
      test_support::InstallForwardingSink();
      test_support::SmallThreadStacks();
      std::array<CXml, kMostWorkers> builders;
      for (int worker = 0; worker < pool.workers; ++worker) {
        if (!builders[worker].LoadXml(files[worker])) return test_support::Say("no document");
      }
      std::counting_semaphore<kMostWorkers> go(0);
      std::vector<std::thread> workers;
      for (int worker = 0; worker < pool.workers; ++worker) {
        workers.emplace_back([&, worker] {
          go.acquire();
          test_support::WriteWithMemoryGone(builders[worker]);
        });
      }
      if (!test_support::SetLimitAbove(LimitKind::kAddressSpace, headroom)) {
        test_support::Say("no limit set");
      }
      go.release(pool.workers);
      for (std::thread& worker : workers) worker.join();
    });
    wrong.Add(headroom, test_support::WrongWholeOrFailed(
                            outcome, test_support::OutOfMemoryReason("StrToXml: "),
                            static_cast<std::size_t>(pool.workers)));
  }
  EXPECT_TRUE(wrong.empty()) << pool.name << ", first calls under RLIMIT_AS:" << wrong.Text();
}

INSTANTIATE_TEST_SUITE_P(Pools, FirstCallWithMemoryGoneTest, ::testing::ValuesIn(kPools),
                         [](const ::testing::TestParamInfo<Pool>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace qvr
