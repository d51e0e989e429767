// A host written in C that loads the library with dlopen, inside a plugin,
// and prepares each thread with one call while memory is there, as the
// reference advises such a host, whichever public call that is: a builder's
// method, a business method or any of the public functions the reference
// says prepare a thread. A call on that thread once memory is gone for good
// is whole or fails with its one reason, which names the call: the
// preparation made the thread's room for it. The process ends normally. The
// C++ runtime came in with the plugin, so its per-thread state, like the
// library's, is made at the thread's first use of it, and a state first
// needed once memory is gone ends the process: glibc exits with status 127,
// "cannot allocate memory for thread-local data" (dlopen_host/host.c,
// dlopen_host/plugin.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>

#include "memory_limits/exhausted_memory.h"
#include "memory_limits/limited_child.h"
#include "support/report_session.h"

namespace qvr {
namespace {

using test_support::LimitKind;

struct Preparation {
  const char* name;  // the call's, as the plugin knows it
  // A line the preparation itself writes to standard error, which is no
  // reason of the later call.
  const char* own_line = nullptr;
};
void PrintTo(const Preparation& preparation, std::ostream* out) { *out << preparation.name; }

const Preparation kPreparations[] = {
    {"StrToXml"},
    {"BrowsPs"},  // on the loaded document
    {"IsValidXmlText"},
    {"Now"},
    {"SetClock"},
    {"SetDiagnosticsSink"},
    {"ReportDiagnostic", "the host's own diagnostic"},
    {"SqliteDatabase"},  // OpenInMemory
};

// `text` without the lines that are `line`.
std::string WithoutLines(const std::string& text, const std::string& line) {
  std::string kept;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (text.compare(start, end - start, line) != 0) kept.append(text, start, end + 1 - start);
    start = end + 1;
  }
  return kept;
}

// The threads that meet the limit and the call each makes then.
struct Threads {
  const char* name;
  LimitKind kind;
  int count;
  // One thread runs out of memory itself and writes into the document it
  // was prepared on; workers with 64 kB stacks share a limit set after all
  // were prepared and each loads a document into a builder of its own.
  const char* call;
};
void PrintTo(const Threads& threads, std::ostream* out) { *out << threads.name; }

const Threads kThreads[] = {
    {"OneThread_AddressSpace", LimitKind::kAddressSpace, 1, "StrToXml"},
    {"OneThread_Data", LimitKind::kData, 1, "StrToXml"},
    {"FourWorkers_Data", LimitKind::kData, 4, "LoadXml"},
};

// The plugin: linked with a shared build of the library, or with the
// archive itself, which a plugin can link as it is.
struct Plugin {
  const char* name;
  const char* path;
};
void PrintTo(const Plugin& plugin, std::ostream* out) { *out << plugin.name; }

#ifdef QVR_DLOPEN_HOST_PROGRAM
const Plugin kPlugins[] = {
    {"Shared", QVR_DLOPEN_PLUGIN},
#ifdef QVR_DLOPEN_ARCHIVE_PLUGIN
    {"Archive", QVR_DLOPEN_ARCHIVE_PLUGIN},
#endif
};
#else
const Plugin kPlugins[] = {{"Shared", ""}};
#endif

using Case = std::tuple<Preparation, Threads, Plugin>;

class DlopenHostTest : public ::testing::TestWithParam<Case> {};

TEST_P(DlopenHostTest, CallAfterMemoryWentWholeOrFailedWithItsReason) {
  if (test_support::kShadowMemoryBuild) GTEST_SKIP() << "shadow memory cannot live under a limit";
#ifndef QVR_DLOPEN_HOST_PROGRAM
  GTEST_SKIP() << "the build has no C compiler for the host, or is a sanitizer build, whose "
                  "plugin needs a C++ run-time that a host in C does not carry";
#else
  const auto& [preparation, threads, plugin] = GetParam();
  test_support::ReportSession session({{"A", "财务比率分析", "偿债能力分析"}});
  session.Save();
  // Never the bare "out of memory (overflow)" of a thread without room.
  const std::string call_prefix = std::string(threads.call) + ": ";
  const test_support::ReasonForm named_reason =
      [call_prefix, form = test_support::OutOfMemoryReason(call_prefix)](
          const std::string& reason) { return reason.starts_with(call_prefix) && form(reason); };
  test_support::SweepFindings wrong;
  for (const std::size_t left : test_support::BytesLeft()) {
    test_support::ChildOutcome outcome = test_support::RunProgram(
        QVR_DLOPEN_HOST_PROGRAM,
        {plugin.path, preparation.name, test_support::LimitName(threads.kind), std::to_string(left),
         session.data_path(), std::to_string(threads.count)});
    if (preparation.own_line != nullptr) {
      outcome.standard_error = WithoutLines(outcome.standard_error, preparation.own_line);
    }
    wrong.Add(left, test_support::WrongWholeOrFailed(outcome, named_reason,
                                                     static_cast<std::size_t>(threads.count)));
  }
  EXPECT_TRUE(wrong.empty()) << threads.call << " in a plugin (" << plugin.name
                             << " library) loaded with dlopen, on " << threads.count
                             << " thread(s) prepared with a " << preparation.name
                             << " call before memory ran out under "
                             << test_support::LimitName(threads.kind) << ":" << wrong.Text();
#endif
}

INSTANTIATE_TEST_SUITE_P(Preparations, DlopenHostTest,
                         ::testing::Combine(::testing::ValuesIn(kPreparations),
                                            ::testing::ValuesIn(kThreads),
                                            ::testing::ValuesIn(kPlugins)),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name + "_" +
                                  std::get<2>(info.param).name;
                         });

}  // namespace
}  // namespace qvr
