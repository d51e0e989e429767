// The reason a failure keeps when memory stays exhausted: it is written in
// room the thread reserved before the call's work started, names the
// section however long its id, and stays whole while the sink that gets it
// calls the library again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "memory_faults/allocators.h"
#include "memory_faults/forked_child.h"
#include "qvr/diagnostics.h"
#include "qvr/report_business.h"
#include "support/solvency_figures.h"
#include "support/report_session.h"

namespace qvr {
namespace {

using test_support::FaultMode;
using test_support::InChild;
using test_support::NewAllocations;

// A section id far longer than any before it on the thread: the room grows
// for it when its call starts, so a later call with memory gone from its
// first allocation names it whole.
TEST(FallbackReasonTest, NamesALongSectionId) {
  const std::string id(300, 'A');
  test_support::ReportSession session({{"A", "财务比率分析", "偿债能力分析"}});
  Recordset figures = test_support::SolvencyFigures();
  std::string standard = "G";
  const auto call = [&] {
    return session.business().AnalyseDebt(id, figures, "2023年", figures, "2022年", "B", "B",
                                          standard);
  };
  ASSERT_TRUE(call());  // a section the document does not hold: true, nothing written
  const std::string said = InChild([&] {
    test_support::RecordedReasons reasons;
    NewAllocations().Arm(1, FaultMode::kFromThenOn);
    const bool result = call();
    NewAllocations().Disarm();
    if (result) return std::string("true");
    return reasons.messages().size() == 1 ? reasons.messages()[0] : std::string("reasons: ") +
                                                                         std::to_string(reasons.messages().size());
  });
  EXPECT_EQ(said, "AnalyseDebt " + id + ": out of memory (overflow)");
}

// While the sink has the reason, it calls the library, which fails with
// memory gone too: its reason goes to standard error, and the one the sink
// holds stays as it was.
TEST(FallbackReasonTest, StaysWholeWhileTheSinkCallsTheLibrary) {
  test_support::ReportSession session({{"A", "财务比率分析", "偿债能力分析"}});
  Recordset figures = test_support::SolvencyFigures();
  std::string standard = "G";
  const std::string said = InChild([&] {
    std::FILE* standard_error = std::tmpfile();
    if (standard_error == nullptr || dup2(fileno(standard_error), 2) < 0) return std::string("no file");
    CXml unloaded;
    static char received[256];
    static bool unchanged = false;
    static bool nested_result = true;
    const DiagnosticsSink previous = SetDiagnosticsSink([&](const std::string& message) {
      std::snprintf(received, sizeof received, "%s", message.c_str());
      nested_result = unloaded.StrToXml("REPORTCONTENT", "A1", "ONEOFREPORT", "x");
      unchanged = message == received;
    });
    NewAllocations().Arm(1, FaultMode::kFromThenOn);
    const bool result = session.business().AnalyseDebt("A1", figures, "2023年", figures, "2022年",
                                                       "B", "B", standard);
    NewAllocations().Disarm();
    SetDiagnosticsSink(previous);
    std::fflush(stderr);
    char printed[256] = {};
    std::rewind(standard_error);
    const std::size_t got = std::fread(printed, 1, sizeof printed - 1, standard_error);
    return std::string(result ? "true" : "false") + "|" + received + "|" +
           (unchanged ? "unchanged" : "changed") + "|" + (nested_result ? "true" : "false") + "|" +
           std::string(printed, got);
  });
  EXPECT_EQ(said,
            "false|AnalyseDebt A1: out of memory (overflow)|unchanged|false|"
            "StrToXml: out of memory (overflow)\n");
}

}  // namespace
}  // namespace qvr
