// What loading the library does to a host's process before the host's own
// code runs: the data segment it adds counts against the RLIMIT_DATA the
// reference tells a service to set, and glibc must still map a large block
// the host allocates rather than take it from the heap (a block that the
// library's set-up had malloc map and free raised glibc's threshold for
// mapping to its size, for the host's whole run). The same host runs built
// with the library and without it, each as a new process
// (fresh_process/at_main.cpp).
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "memory_limits/exhausted_memory.h"
#include "memory_limits/limited_child.h"
#include "support/report_session.h"

namespace qvr {
namespace {

// How much more of a data segment the library may add at main. Measured
// with Debian 12's glibc 2.36, libxml2 2.9.14 and GCC 12: the host holds
// 92 kB at main without the library and 304 kB with it, 212 kB more. Those
// are the writable pages of the shared libraries it brings (libxml2, ICU,
// libstdc++ and theirs) and the heap's first 132 kB, in which libstdc++'s
// reserve for exceptions and libxml2's set-up fit; the shared build adds
// 252 kB. A set-up that left a 256 kB block in the heap made it 632 kB,
// 540 kB more. The bound is the archive's 212 kB and 64 kB more, less than
// a block of the size that stayed.
constexpr std::size_t kMostAddedData = (212 + 64) * 1024;

struct AtMain {
  std::size_t data = 0;
  bool mapped = false;
  test_support::ChildOutcome outcome;
};

// Runs the host `program` as a new process, with a document to load.
AtMain RunAtMain(const char* program, const std::string& document) {
  AtMain at_main;
  at_main.outcome = test_support::RunProgram(program, {document});
  const std::vector<std::string>& said = at_main.outcome.said;
  if (at_main.outcome.ended.empty() && said.size() >= 2 && said[0].starts_with("VmData ")) {
    at_main.data = std::stoul(said[0].substr(7));
    at_main.mapped = said[1] == "mapped";
  }
  return at_main;
}

class HostAtMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test_support::kShadowMemoryBuild) {
      GTEST_SKIP() << "a sanitizer's shadow memory and allocator change both measures";
    }
    session_.Save();
    bare_ = RunAtMain(QVR_AT_MAIN_BARE_PROGRAM, session_.data_path());
    with_library_ = RunAtMain(QVR_AT_MAIN_PROGRAM, session_.data_path());
    ASSERT_NE(bare_.data, 0u) << bare_.outcome.Describe();
    ASSERT_NE(with_library_.data, 0u) << with_library_.outcome.Describe();
    ASSERT_EQ(with_library_.outcome.said.size(), 3u) << with_library_.outcome.Describe();
    // The host did use the library, so its set-up was linked in and ran.
    ASSERT_EQ(with_library_.outcome.said[2], "loaded") << with_library_.outcome.Describe();
  }

  test_support::ReportSession session_{{{"A", "财务比率分析", "偿债能力分析"}}};
  AtMain bare_;
  AtMain with_library_;
};

TEST_F(HostAtMainTest, LargeBlockIsStillMapped) {
  if (!bare_.mapped) GTEST_SKIP() << "this allocator keeps a block of 200 kB in its heap";
  EXPECT_TRUE(with_library_.mapped)
      << "a block of 200 kB allocated at the first instruction of main came from the heap: "
         "something before main raised glibc's threshold for mapping blocks";
}

TEST_F(HostAtMainTest, AddsLittleToTheDataSegment) {
  EXPECT_LE(with_library_.data, bare_.data + kMostAddedData)
      << "VmData at main: " << bare_.data / 1024 << " kB without the library, "
      << with_library_.data / 1024 << " kB with it";
}

}  // namespace
}  // namespace qvr
