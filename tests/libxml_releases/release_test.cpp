// The library with the libxml2 release it runs with: the release is the one
// a run expects, and worker threads and the main thread write their
// documents with memory there, each call true and no reason on the sink.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlversion.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "libxml_releases/release_documents.h"
#include "memory_limits/limited_child.h"
#include "qvr/cxml.h"

namespace qvr {
namespace {

// The release loaded, as a number ("21207"), and the one built against:
// a program built against Debian's 2.9.14 runs with a later release in the
// loader's path. QVR_EXPECTED_LIBXML_VERSION, where a run sets it (CI's
// release step does), names the release it must be.
TEST(LibxmlReleaseTest, RunsWithTheExpectedRelease) {
  const std::string loaded = xmlParserVersion;
  std::printf("built against libxml2 %s, running with %s\n", LIBXML_DOTTED_VERSION, loaded.c_str());
  RecordProperty("libxml2", loaded);
  if (const char* expected = std::getenv("QVR_EXPECTED_LIBXML_VERSION")) {
    EXPECT_EQ(loaded, expected) << "the loader found another libxml2 than the run expects";
  }
}

// Four workers at once, each with its own builder and file, then the main
// thread: the same round of load, write and save is true everywhere and no
// reason is given (with libxml2 2.12 and 2.13 under a library built against
// 2.9.14 every call off libxml2's main thread once failed as out of
// memory). In a child, as every case here: the workers' malloc arenas, kept
// by glibc for later threads, would give the idle workers of the other
// cases memory they are meant to lack.
TEST(WorkersWithMemoryTest, EachThreadLoadsWritesAndSaves) {
  constexpr int kWorkers = 4;
  test_support::ScratchFolder folder;
  const test_support::ChildOutcome outcome = test_support::RunInChild([&] {
    test_support::InstallForwardingSink();
    std::vector<std::thread> workers;
    for (int worker = 0; worker < kWorkers; ++worker) {
      workers.emplace_back([&, worker] {
        const std::string name = "worker " + std::to_string(worker);
        CXml builder;
        const std::string wrong =
            test_support::LoadWriteSave(builder, folder.SectionDocument(name + ".xml"), "text");
        test_support::Say("%s: %s", name.c_str(), wrong.empty() ? "true" : wrong.c_str());
      });
    }
    for (std::thread& worker : workers) worker.join();
    CXml builder;
    const std::string wrong =
        test_support::LoadWriteSave(builder, folder.SectionDocument("main.xml"), "text");
    test_support::Say("main: %s", wrong.empty() ? "true" : wrong.c_str());
  });
  std::vector<std::string> said = outcome.said;
  std::sort(said.begin(), said.end());
  const std::vector<std::string> expected = {"main: true", "worker 0: true", "worker 1: true",
                                             "worker 2: true", "worker 3: true"};
  EXPECT_EQ(said, expected) << outcome.Describe();
  EXPECT_TRUE(outcome.ended.empty() && outcome.Reasons().empty()) << outcome.Describe();
}

}  // namespace
}  // namespace qvr
