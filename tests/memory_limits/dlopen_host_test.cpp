// A host written in C that loads the library with dlopen, inside a plugin,
// and makes one call on its thread while memory is there, as the reference
// advises such a host: a second call on that thread, once memory is gone for
// good, is whole or fails with its one reason, and the process ends
// normally. The C++ runtime came in with the plugin, so its per-thread
// state, like the library's, is made at the thread's first use of it, and a
// state first needed once memory is gone would end the process
// (dlopen_host/host.c, dlopen_host/plugin.cpp). The plugin links a shared
// build of the library, or carries the archive inside.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "memory_limits/exhausted_memory.h"
#include "memory_limits/limited_child.h"
#include "support/report_session.h"

namespace qvr {
namespace {

using test_support::LimitKind;

// What the plugin links: a shared build of the library, or the archive.
enum class PluginLibrary { kShared, kArchive };

class DlopenHostTest : public ::testing::TestWithParam<std::tuple<LimitKind, PluginLibrary>> {};

TEST_P(DlopenHostTest, SecondCallOnThreadWholeOrFailedWithItsReason) {
  if (test_support::kShadowMemoryBuild) GTEST_SKIP() << "shadow memory cannot live under a limit";
#ifndef QVR_DLOPEN_HOST_PROGRAM
  GTEST_SKIP() << "the build has no C compiler for the host, or is a sanitizer build, whose "
                  "plugin needs a C++ run-time that a host in C does not carry";
#else
  const auto [kind, library] = GetParam();
  const char* plugin = QVR_DLOPEN_PLUGIN;
  if (library == PluginLibrary::kArchive) {
#ifdef QVR_DLOPEN_ARCHIVE_PLUGIN
    plugin = QVR_DLOPEN_ARCHIVE_PLUGIN;
#else
    GTEST_SKIP() << "the library is the shared build: there is no archive to carry";
#endif
  }
  test_support::ReportSession session({{"A", "财务比率分析", "偿债能力分析"}});
  session.Save();
  test_support::SweepFindings wrong;
  for (const std::size_t left : test_support::BytesLeft()) {
    const test_support::ChildOutcome outcome = test_support::RunProgram(
        QVR_DLOPEN_HOST_PROGRAM,
        {plugin, test_support::LimitName(kind), std::to_string(left), session.data_path()});
    wrong.Add(left, test_support::WrongWholeOrFailed(
                        outcome, test_support::OutOfMemoryReason("StrToXml: ")));
  }
  EXPECT_TRUE(wrong.empty()) << "StrToXml in a plugin loaded with dlopen (" << plugin
                             << "), on a thread that called once before memory ran out under "
                             << test_support::LimitName(kind) << ":" << wrong.Text();
#endif
}

std::string CaseName(const ::testing::TestParamInfo<DlopenHostTest::ParamType>& info) {
  const auto [kind, library] = info.param;
  return std::string(test_support::LimitCaseSuffix(kind)).substr(1) +
         (library == PluginLibrary::kArchive ? "_Archive" : "_Shared");
}

INSTANTIATE_TEST_SUITE_P(Limits, DlopenHostTest,
                         ::testing::Combine(::testing::Values(LimitKind::kAddressSpace,
                                                              LimitKind::kData),
                                            ::testing::Values(PluginLibrary::kShared,
                                                              PluginLibrary::kArchive)),
                         CaseName);

}  // namespace
}  // namespace qvr
