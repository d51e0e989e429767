// A document in GB2312 loaded by a process that has not opened the C
// library's converter for that encoding before: the C library then loads
// the converter's module, and where memory runs out there it calls the
// encoding unknown, which libxml2 passes on. The test process does not
// load such a document itself, so each forked run opens the converter
// first, with each allocation of the C library failing in turn: the load
// holds what a load without a fault holds, or fails for memory.
#include <gtest/gtest.h>

#include <string>

#include "memory_faults/allocators.h"
#include "memory_faults/forked_child.h"
#include "qvr/cxml.h"
#include "support/fixtures.h"
#include "support/same_document.h"

namespace qvr {
namespace {

using test_support::FaultMode;

// In a child: the document at `path` loaded with the `fail_at`-th
// allocation failing (none for 0), then saved with memory back. Says how
// many allocations the load counted, then "saved" and the file's bytes, or
// the reasons of a failed load.
std::string LoadInAFreshChild(const std::string& path, long fail_at, FaultMode mode) {
  return test_support::InChild([&] {
    const std::string original = test_support::ReadFileBytes(path);
    CXml loader;
    bool loaded = false;
    long counted = 0;
    std::string said;
    {
      test_support::RecordedReasons reasons;
      test_support::CLibraryAllocations().Arm(fail_at, mode);
      loaded = loader.LoadXml(path);
      counted = test_support::CLibraryAllocations().Disarm();
      for (const std::string& reason : reasons.messages()) said += "\n" + reason;
    }
    if (loaded && loader.SaveXml()) {
      said = "\nsaved\n" + test_support::ReadFileBytes(path);
      test_support::WriteFileBytes(path, original);
    }
    return std::to_string(counted) + said;
  });
}

class FirstConverterTest : public ::testing::TestWithParam<FaultMode> {};

// True when the process has loaded glibc's module for GB2312 (EUC-CN),
// which stays loaded once used.
bool ConverterLoaded() {
  return test_support::ReadFileBytes("/proc/self/maps").find("/EUC-CN.so") != std::string::npos;
}

TEST_P(FirstConverterTest, LoadWholeOrFailedForMemory) {
  if (!test_support::CLibraryAllocatorReplaced()) {
    GTEST_SKIP() << "the sanitizer keeps the C library's allocator for itself";
  }
  // ctest runs each test in a process of its own; a run of several tests
  // may have loaded it before.
  if (ConverterLoaded()) GTEST_SKIP() << "a test before this one opened the converter";
  const test_support::ScratchDirectory folder;
  const std::string path = folder.CopyFixture("report_data_gb2312.xml");
  const std::string clean = LoadInAFreshChild(path, 0, GetParam());
  const std::size_t end_of_count = clean.find('\n');
  ASSERT_EQ(clean.compare(end_of_count, 7, "\nsaved\n"), 0) << "without a fault: " << clean;
  const std::string saved = clean.substr(end_of_count + 7);
  const long allocations = std::stol(clean.substr(0, end_of_count));
  int wrong = 0;
  for (long k = 1; k <= allocations && wrong < 5; ++k) {
    const std::string run = LoadInAFreshChild(path, k, GetParam());
    const std::string said = run.substr(std::min(run.size(), run.find('\n')));
    const bool whole =
        said.starts_with("\nsaved\n") && test_support::SameDocument(said.substr(7), saved);
    // The process's first call: with memory gone from the start, the
    // thread has no room for more than the bare reason.
    const bool failed_for_memory =
        said.find('\n', 1) == std::string::npos &&
        (said == "\nout of memory (overflow)" ||
         (said.starts_with("\nLoadXml: out of memory") && said.ends_with(" (overflow)")));
    if (whole || failed_for_memory) continue;
    ++wrong;
    ADD_FAILURE() << "allocation " << k << " of " << allocations << " ("
                  << ::testing::PrintToString(GetParam()) << "): " << said;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, FirstConverterTest,
                         ::testing::Values(FaultMode::kOne, FaultMode::kFromThenOn),
                         [](const ::testing::TestParamInfo<FaultMode>& info) {
                           // The suffix without its leading "_".
                           return std::string(test_support::FaultModeSuffix(info.param) + 1);
                         });

}  // namespace
}  // namespace qvr
