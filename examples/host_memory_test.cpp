// The sample host's reads of what a report is made from, under a real
// memory limit: the sample SQL read into a database, the written report's
// chart data, and its stylesheet checked and applied. Each is whole, as
// with memory there, or fails with one line saying that memory ran out:
// never a fault of what it read (an SQL error of a script cut short, a valid
// stylesheet called invalid, a chart value taken for missing), and without
// libxml2's or libxslt's messages on standard error. With memory there, an
// input at fault is told as such, not as memory.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <latch>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "chart_svg.h"
#include "graph_data.h"
#include "host_input.h"
#include "html_page.h"
#include "memory_limits/exhausted_memory.h"
#include "memory_limits/limited_child.h"
#include "qvr/diagnostics.h"
#include "qvr/error.h"
#include "qvr/recordset.h"
#include "qvr/sqlite_recordset.h"
#include "qvr/variant.h"
#include "report_writer.h"
#include "sample_database.h"
#include "sample_pages.h"
#include "support/fixtures.h"
#include "whole_report.h"

namespace qvr {
namespace {

using test_support::ChildOutcome;
using test_support::LimitKind;

// The files of a report the sample host wrote with memory there.
struct WrittenReport {
  std::string data;
  std::string style;
  std::string page;
};

const WrittenReport& Report() {
  static const test_support::ScratchDirectory scratch;
  static const WrittenReport report = [] {
    const std::string out_dir = scratch.File("report");
    const sample_test::RunResult run =
        sample_test::RunCommand(QVR_SAMPLE_REPORT_PROGRAM, {out_dir}, scratch);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return WrittenReport{out_dir + "/report.xml", out_dir + "/report.xsl",
                         out_dir + "/report.html"};
  }();
  return report;
}

// ---- Memory running out ---------------------------------------------------

// A read of the host's, as its program makes it; raises as the host's code
// does. It returns a count of what it read, which a whole read gives as
// with memory there.
struct HostRead {
  const char* name;
  std::size_t (*read)();
};
void PrintTo(const HostRead& read, std::ostream* out) { *out << read.name; }

// The captions, titles' bytes and values both charts of the report show,
// counted without allocating.
std::size_t ChartContent() {
  const sample::SeriesChart bars = sample::ReadSeriesChart(Report().data, "G3");
  const sample::PieChart pies = sample::ReadPieChart(Report().data, "G4");
  std::size_t count = bars.title.size() + bars.categories.size() + pies.title.size();
  for (const sample::SeriesChart::Series& series : bars.series) {
    count += std::count_if(series.values.begin(), series.values.end(),
                           [](const std::optional<double>& value) { return value.has_value(); });
  }
  for (const sample::PieChart::Pie& pie : pies.pies) {
    count += pie.slices.size() + std::count_if(pie.shares.begin(), pie.shares.end(),
                                               [](const auto& share) { return share.has_value(); });
  }
  return count;
}

// The columns of every table and the rows of the database the sample SQL
// builds: a script cut short where a statement ends still runs, and builds
// less.
std::size_t DatabaseContent(const sample::SampleScripts& scripts) {
  SqliteDatabase db = sample::OpenReportDatabase(std::nullopt, QVR_SAMPLE_DIR, scripts);
  std::string count = "SELECT (SELECT COUNT(*) FROM sqlite_master AS m, pragma_table_info(m.name))";
  for (Recordset tables = db.Load("SELECT name FROM sqlite_master WHERE type = 'table'");
       !tables.Eof(); tables.MoveNext()) {
    count += " + (SELECT COUNT(*) FROM \"" + CatText(tables.Field("name")) + "\")";
  }
  return static_cast<std::size_t>(db.Load(count + " AS n").Field("n").ToInt());
}

const HostRead kReads[] = {
    {"CompanyDatabase", [] { return DatabaseContent(sample::kCompanyScripts); }},
    {"GroupDatabase", [] { return DatabaseContent(sample::kGroupScripts); }},
    {"ChartData", ChartContent},
    // The stylesheet is checked (compiled), then applied to the data.
    {"Stylesheet",
     [] {
       sample::RenderHtmlPage(Report().data, Report().style, Report().page);
       return std::size_t{0};
     }},
};

// The read in a child with `left` bytes left: it says "whole" and its count,
// or "failed:" and the reason the host prints.
ChildOutcome RunRead(const HostRead& read, LimitKind kind, std::size_t left) {
  return test_support::RunInChild([&] {
    if (!test_support::ExhaustMemory(kind, left)) return test_support::Say("no limit set");
    try {
      const std::size_t count = read.read();
      test_support::Say("whole %zu", count);
    } catch (const std::exception& error) {
      test_support::Say("failed: %s", sample::ReasonOf(error));
    }
  });
}

bool Said(const ChildOutcome& outcome, const std::string& line) {
  return outcome.said == std::vector<std::string>{line};
}

// What is wrong with a read's run: "" when it said `whole` (as the read says
// with memory there), or failed with a reason of memory, and nothing
// reached standard error.
std::string Wrong(const ChildOutcome& outcome, const std::string& whole) {
  if (!outcome.ended.empty() || outcome.said.size() != 1) {
    return "no single result: " + outcome.Describe();
  }
  const std::string& said = outcome.said[0];
  if (said.starts_with("whole") && said != whole) {
    return "whole, but not as with memory there (" + whole + "): " + outcome.Describe();
  }
  if (said != whole && (!said.starts_with("failed: ") ||
                        said.find("out of memory") == std::string::npos)) {
    return "failed, not for memory: " + outcome.Describe();
  }
  if (!outcome.standard_error.empty()) return "standard error held more: " + outcome.Describe();
  return "";
}

constexpr std::size_t kStep = 2048;
constexpr std::size_t kMostLeft = 8u << 20;

// The fewest bytes left, in steps of kStep up to kMostLeft, at which the
// read says `whole`.
std::size_t LeastWhole(const HostRead& read, LimitKind kind, const std::string& whole) {
  if (Said(RunRead(read, kind, 0), whole)) return 0;
  std::size_t low = 0;                   // in steps: not whole at it
  std::size_t high = kMostLeft / kStep;  // whole at it
  while (high - low > 1) {
    const std::size_t middle = (low + high) / 2;
    (Said(RunRead(read, kind, middle * kStep), whole) ? high : low) = middle;
  }
  return high * kStep;
}

// The bytes left at which a read is run: twice as many at each level up to
// what it needs to be whole, and every kStep in the 64 kB below that, where
// a read cut short by memory used to pass for a whole one.
std::vector<std::size_t> Levels(std::size_t least_whole) {
  std::vector<std::size_t> levels;
  for (std::size_t left = 0; left < least_whole; left = left == 0 ? 1024 : left * 2) {
    levels.push_back(left);
  }
  for (std::size_t below = 64 * 1024; below >= kStep; below -= kStep) {
    if (below <= least_whole) levels.push_back(least_whole - below);
  }
  levels.push_back(least_whole);
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  return levels;
}

using Case = std::tuple<HostRead, LimitKind>;

class HostMemoryTest : public ::testing::TestWithParam<Case> {};

TEST_P(HostMemoryTest, WholeOrFailedForMemory) {
  if (test_support::kShadowMemoryBuild) GTEST_SKIP() << "shadow memory cannot live under a limit";
  const HostRead read = std::get<0>(GetParam());
  const LimitKind kind = std::get<1>(GetParam());
  Report();  // written here, with memory there
  const ChildOutcome roomy = RunRead(read, kind, kMostLeft);
  ASSERT_TRUE(roomy.ended.empty() && roomy.said.size() == 1 && roomy.said[0].starts_with("whole"))
      << read.name << " with " << kMostLeft << " bytes left: " << roomy.Describe();
  const std::string whole = roomy.said[0];
  test_support::SweepFindings wrong;
  for (const std::size_t left : Levels(LeastWhole(read, kind, whole))) {
    wrong.Add(left, Wrong(RunRead(read, kind, left), whole));
  }
  EXPECT_TRUE(wrong.empty()) << read.name << " under " << test_support::LimitName(kind) << ":"
                             << wrong.Text();
}

// ---- Memory there, the input at fault ------------------------------------

// The reads fail for their input, and say so, not for memory; libxml2's and
// libxslt's details still reach standard error.
struct BadInput {
  const char* name;
  const char* content;                   // of the file the read is given
  void (*read)(const std::string& path);  // raises as the host's code does
  const char* reason;                    // a part of what the failure says
  bool details;                          // the libraries say more on standard error
};
void PrintTo(const BadInput& input, std::ostream* out) { *out << input.name; }

void ReadScript(const std::string& path) {
  const std::filesystem::path file = path;
  const std::string name = file.filename().string();
  sample::OpenReportDatabase(std::nullopt, file.parent_path(), {name.c_str(), name.c_str()});
}
void RenderWithStylesheet(const std::string& path) {
  sample::RenderHtmlPage(Report().data, path, path + ".html");
}
void RenderWithData(const std::string& path) {
  sample::RenderHtmlPage(path, Report().style, path + ".html");
}
void ReadChart(const std::string& path) { sample::ReadSeriesChart(path, "G3"); }

constexpr char kBadExpression[] =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
    "<xsl:template match='/'><xsl:value-of select='((('/></xsl:template></xsl:stylesheet>";

const BadInput kBadInputs[] = {
    {"ScriptNotSql", "CREATE TABLE (", ReadScript, "SQL error", false},
    {"StylesheetNotXml", "<xsl:stylesheet", RenderWithStylesheet, "cannot parse", true},
    {"StylesheetNotXslt", "<page/>", RenderWithStylesheet, "is not a valid stylesheet", true},
    {"StylesheetBadExpression", kBadExpression, RenderWithStylesheet, "is not a valid stylesheet",
     true},
    {"DataNotXml", "<ANALYSEREPORT>", RenderWithData, "cannot parse", true},
    {"ChartDataNotXml", "<ANALYSEREPORT>", ReadChart, "cannot parse", true},
};

class HostBadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(HostBadInputTest, FailsForItsInput) {
  const BadInput& input = GetParam();
  Report();
  const test_support::ScratchDirectory scratch;
  const std::string path = scratch.File("input");
  test_support::WriteFileBytes(path, input.content);
  // In a child, for its standard error.
  const ChildOutcome outcome = test_support::RunInChild([&] {
    try {
      input.read(path);
      test_support::Say("whole");
    } catch (const std::exception& error) {
      test_support::Say("failed: %s", sample::ReasonOf(error));
    }
  });
  ASSERT_EQ(outcome.said.size(), 1u) << outcome.Describe();
  EXPECT_NE(outcome.said[0].find(input.reason), std::string::npos) << outcome.Describe();
  EXPECT_EQ(outcome.said[0].find("out of memory"), std::string::npos) << outcome.Describe();
  EXPECT_EQ(!outcome.standard_error.empty(), input.details) << outcome.Describe();
}

INSTANTIATE_TEST_SUITE_P(Inputs, HostBadInputTest, ::testing::ValuesIn(kBadInputs),
                         [](const ::testing::TestParamInfo<BadInput>& info) {
                           return std::string(info.param.name);
                         });

// ---- A library call that failed, as the host raises it ---------------------

// The host raises a library call's false with the kind its reason tells:
// overflow where memory ran out, so that a layout or a load that failed for
// memory is never told as a fault of the host's files.
struct FailedCall {
  const char* name;
  const char* reason;  // what the library sends the sink
  ErrorKind kind;
};
void PrintTo(const FailedCall& call, std::ostream* out) { *out << call.name; }

const FailedCall kFailedCalls[] = {
    {"ForMemory", "AnalyseOrgFormatOrderToXsl: out of memory (overflow)", ErrorKind::kOverflow},
    {"ForItsFile", "LoadXml: Cannot open in.xml: No such file or directory (file error)",
     ErrorKind::kFileError},
};

class RequireCallTest : public ::testing::TestWithParam<FailedCall> {};

TEST_P(RequireCallTest, RaisesTheKindItsReasonTells) {
  const FailedCall& failed = GetParam();
  try {
    sample::RequireCall(
        [&] {
          ReportDiagnostic(failed.reason);
          return false;
        },
        "cannot lay out");
    ADD_FAILURE() << "nothing raised";
  } catch (const Error& error) {
    EXPECT_EQ(error.kind(), failed.kind);
    EXPECT_EQ(std::string(error.what()), std::string("cannot lay out: ") + failed.reason);
  }
}

INSTANTIATE_TEST_SUITE_P(Calls, RequireCallTest, ::testing::ValuesIn(kFailedCalls),
                         [](const ::testing::TestParamInfo<FailedCall>& info) {
                           return std::string(info.param.name);
                         });

// ---- Inputs that are no regular file ---------------------------------------

// What the host is given to read may be no regular file. A directory is
// refused as a file that cannot be read, never taken for memory that ran
// out; a pipe and a /proc file, which state no size, are read whole, as
// the library reads its documents.
struct SpecialInput {
  const char* name;
  // The input, made in `scratch`: its path.
  std::string (*make)(const test_support::ScratchDirectory& scratch);
  void (*read)(const std::string& path);  // raises as the host's code does
  const char* said;                       // the start of what the child says
  // What a pipe carries: a file's bytes, the written report's data document
  // without one.
  const char* carried = nullptr;
};
void PrintTo(const SpecialInput& input, std::ostream* out) { *out << input.name; }

std::string Directory(const test_support::ScratchDirectory& scratch) {
  const std::string path = scratch.File("input");
  std::filesystem::create_directory(path);
  return path;
}
std::string Pipe(const test_support::ScratchDirectory& scratch) {
  const std::string path = scratch.File("input");
  if (mkfifo(path.c_str(), 0600) != 0) return "";
  return path;
}
std::string ProcFile(const test_support::ScratchDirectory&) { return "/proc/self/status"; }

// The sample's figures read from `path`, after its schema.
void ReadFigures(const std::string& path) {
  const std::filesystem::path file = path;
  const std::string schema = std::string(QVR_SAMPLE_DIR) + "/" + sample::kCompanyScripts.schema;
  const std::string figures = file.filename().string();
  sample::OpenReportDatabase(std::nullopt, file.parent_path(), {schema.c_str(), figures.c_str()});
}

const SpecialInput kSpecialInputs[] = {
    {"DirectoryAsScript", Directory, ReadScript, "failed: cannot read "},
    {"DirectoryAsChartData", Directory, ReadChart, "failed: cannot parse "},
    {"PipeAsFigures", Pipe, ReadFigures, "whole", QVR_SAMPLE_DIR "/figures.sql"},
    {"PipeAsChartData", Pipe, ReadChart, "whole"},
    // Read whole, and so given to SQLite, which finds no SQL in it.
    {"ProcFileAsScript", ProcFile, ReadScript, "failed: SQL error"},
};

class HostSpecialInputTest : public ::testing::TestWithParam<SpecialInput> {};

TEST_P(HostSpecialInputTest, ReadWholeOrRefusedAsUnreadable) {
  const SpecialInput& input = GetParam();
  const test_support::ScratchDirectory scratch;
  const std::string path = input.make(scratch);
  ASSERT_FALSE(path.empty()) << "no pipe made";
  const bool pipe = std::filesystem::is_fifo(path);
  const std::string carried =
      test_support::ReadFileBytes(input.carried != nullptr ? input.carried : Report().data);
  const ChildOutcome outcome = test_support::RunInChild([&] {
    // A pipe's writer blocks until the read opens it.
    std::thread writer([&] {
      if (pipe) std::ofstream(path, std::ios::binary) << carried;
    });
    try {
      input.read(path);
      test_support::Say("whole");
    } catch (const std::exception& error) {
      test_support::Say("failed: %s", sample::ReasonOf(error));
    }
    writer.join();
  });
  ASSERT_EQ(outcome.said.size(), 1u) << outcome.Describe();
  EXPECT_TRUE(outcome.said[0].starts_with(input.said)) << outcome.Describe();
  EXPECT_EQ(outcome.said[0].find("out of memory"), std::string::npos) << outcome.Describe();
}

INSTANTIATE_TEST_SUITE_P(Inputs, HostSpecialInputTest, ::testing::ValuesIn(kSpecialInputs),
                         [](const ::testing::TestParamInfo<SpecialInput>& info) {
                           return std::string(info.param.name);
                         });

// ---- The whole report on a worker of a pool --------------------------------

// A service writes its reports on the threads of a pool, started before
// memory ran short. The sample host's whole report, so written under an
// address-space limit, is written, or fails with one reason of memory,
// at every 16 kB from 256 kB below the least headroom it is written with;
// the process never ends for it (the host's guards put the previous
// diagnostics sink back without allocating).

// The company report written on a worker started before the limit, which
// leaves `headroom` bytes above what the process holds: the child says
// "written", "written, N sections failed" or "failed: <reason>".
ChildOutcome RunReportOnWorker(std::size_t headroom, const std::string& out_dir) {
  return test_support::RunInChild([&] {
    // The pool's threads share the process's heap, as where a service sets
    // MALLOC_ARENA_MAX=1: an arena of the worker's own would reserve 64 MB
    // of address space at a time, and under a limit glibc then serves each
    // allocation by a mapping of its own, too slowly for a report.
    mallopt(M_ARENA_MAX, 1);
    std::latch limited(1);
    std::thread worker([&] {
      limited.wait();
      try {
        const sample::WrittenReport report =
            sample::WriteWholeReport(std::nullopt, false, QVR_SAMPLE_DIR, out_dir);
        if (report.failures.empty()) return test_support::Say("written");
        test_support::Say("written, %zu sections failed", report.failures.size());
      } catch (const std::exception& error) {
        test_support::Say("failed: %s", sample::ReasonOf(error));
      }
    });
    if (!test_support::SetLimitAbove(LimitKind::kAddressSpace, headroom)) {
      test_support::Say("no limit set");
    }
    limited.count_down();
    worker.join();
  });
}

// What is wrong with a run of the report on the worker: "" when it was
// written, or failed for memory, with one line and nothing on standard
// error.
std::string WrongReportRun(const ChildOutcome& outcome) {
  if (!outcome.ended.empty() || outcome.said.size() != 1 || !outcome.standard_error.empty()) {
    return "not one line: " + outcome.Describe();
  }
  const std::string& said = outcome.said[0];
  if (said.starts_with("written") ||
      (said.starts_with("failed: ") && said.find("out of memory") != std::string::npos)) {
    return "";
  }
  return "failed, not for memory: " + outcome.Describe();
}

constexpr std::size_t kReportStep = 16 * 1024;

TEST(SampleReportOnWorkerTest, WrittenOrFailedForMemory) {
  if (test_support::kShadowMemoryBuild) GTEST_SKIP() << "shadow memory cannot live under a limit";
  const test_support::ScratchDirectory scratch;
  const std::string out_dir = scratch.File("report");
  // The least headroom, in steps, at which the whole report is written.
  std::size_t low = 0;                           // not written
  std::size_t high = (64u << 20) / kReportStep;  // written
  ASSERT_EQ(RunReportOnWorker(high * kReportStep, out_dir).said,
            std::vector<std::string>{"written"});
  while (high - low > 1) {
    const std::size_t middle = (low + high) / 2;
    const std::vector<std::string> said = RunReportOnWorker(middle * kReportStep, out_dir).said;
    (said == std::vector<std::string>{"written"} ? high : low) = middle;
  }
  test_support::SweepFindings wrong;
  constexpr std::size_t kBelow = 256 * 1024 / kReportStep;
  for (std::size_t step = high > kBelow ? high - kBelow : 0; step <= high; ++step) {
    wrong.Add(step * kReportStep, WrongReportRun(RunReportOnWorker(step * kReportStep, out_dir)));
  }
  EXPECT_TRUE(wrong.empty()) << "the sample report on a worker under RLIMIT_AS, written with "
                             << high * kReportStep << " bytes of headroom (the counts are "
                             << "bytes of headroom):" << wrong.Text();
}

// ---- The program under a limit, as a user runs it --------------------------

// qvr-sample-report started under `ulimit <option> <kb>`: the limit holds
// from its start, as where a service's limit is set.
ChildOutcome RunLimitedProgram(const char* option, std::size_t kb,
                               const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {"-c",
                                      std::string("ulimit ") + option + " \"$0\" && exec \"$@\"",
                                      std::to_string(kb), QVR_SAMPLE_REPORT_PROGRAM};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return test_support::RunProgram("/bin/sh", command, {}, 60);
}

constexpr std::size_t kStepKb = 64;

// The least limit in kB, a multiple of kStepKb up to 1 GB, at which `holds`
// does, or 0 when it does not even there.
std::size_t LeastKb(const std::function<bool(std::size_t)>& holds) {
  std::size_t low = 0;                        // in steps: does not hold at it
  std::size_t high = (1024 * 1024) / kStepKb;  // holds at it
  if (!holds(high * kStepKb)) return 0;
  while (high - low > 1) {
    const std::size_t middle = (low + high) / 2;
    (holds(middle * kStepKb) ? high : low) = middle;
  }
  return high * kStepKb;
}

// What is wrong with a run of the program: "" when it wrote the report, or
// ended with one line on standard error that says memory ran out.
std::string WrongProgramRun(const ChildOutcome& outcome) {
  const std::string& error = outcome.standard_error;
  if (outcome.ended.empty() && error.empty()) return "";
  const bool one_line = !error.empty() && error.find('\n') == error.size() - 1;
  if (outcome.ended == "exited with status 1" && one_line &&
      error.find("out of memory") != std::string::npos) {
    return "";
  }
  return (outcome.ended.empty() ? "ended normally" : outcome.ended) + ", standard error: " + error;
}

class SampleProgramLimitTest : public ::testing::TestWithParam<const char*> {};

// Every 64 kB from 4 MB below the least limit at which the report is
// written, up to it; not below the least limit at which the program gets to
// print its usage (below it the loader or the C++ run-time fails to start
// it, before any of its code runs).
TEST_P(SampleProgramLimitTest, WritesTheReportOrSaysMemoryRanOut) {
  if (test_support::kShadowMemoryBuild) GTEST_SKIP() << "shadow memory cannot live under a limit";
  const char* option = GetParam();
  const test_support::ScratchDirectory scratch;
  const std::string out_dir = scratch.File("report");
  const std::size_t least_started = LeastKb([&](std::size_t kb) {
    return RunLimitedProgram(option, kb, {}).ended == "exited with status 2";
  });
  const std::size_t least_written = LeastKb([&](std::size_t kb) {
    const ChildOutcome outcome = RunLimitedProgram(option, kb, {out_dir});
    return outcome.ended.empty() && outcome.standard_error.empty();
  });
  ASSERT_NE(least_written, 0u) << "no report even under ulimit " << option << " 1 GB";
  test_support::SweepFindings wrong;
  constexpr std::size_t kBandKb = 4096;
  const std::size_t lowest =
      std::max(least_started, least_written > kBandKb ? least_written - kBandKb : 0);
  for (std::size_t kb = lowest; kb <= least_written; kb += kStepKb) {
    wrong.Add(kb, WrongProgramRun(RunLimitedProgram(option, kb, {out_dir})));
  }
  EXPECT_TRUE(wrong.empty()) << "qvr-sample-report under ulimit " << option
                             << " (the counts are kB, not bytes):" << wrong.Text();
}

// Every 16 kB from the least limit at which the loader starts the program
// (below it, the loader ends it with status 127 before any code of the
// program runs) to 256 kB above: there the program has next to no memory
// from its first instruction on, and still ends with one line that says
// so, never an abort (a constant made before main, or the C++ run-time's
// raise without its reserve, used to end it so).
TEST_P(SampleProgramLimitTest, OneLineFromTheLeastLimitThatLoadsIt) {
  if (test_support::kShadowMemoryBuild) GTEST_SKIP() << "shadow memory cannot live under a limit";
  const char* option = GetParam();
  const test_support::ScratchDirectory scratch;
  const std::string out_dir = scratch.File("report");
  constexpr std::size_t kFineStepKb = 16;
  std::size_t low = 0;                             // in steps: the loader fails at it
  std::size_t high = (1024 * 1024) / kFineStepKb;  // in steps: loaded at it
  while (high - low > 1) {
    const std::size_t middle = (low + high) / 2;
    const bool loaded = RunLimitedProgram(option, middle * kFineStepKb, {out_dir}).ended !=
                        "exited with status 127";
    (loaded ? high : low) = middle;
  }
  test_support::SweepFindings wrong;
  for (std::size_t kb = high * kFineStepKb; kb <= high * kFineStepKb + 256; kb += kFineStepKb) {
    wrong.Add(kb, WrongProgramRun(RunLimitedProgram(option, kb, {out_dir})));
  }
  EXPECT_TRUE(wrong.empty()) << "qvr-sample-report under ulimit " << option << " from "
                             << high * kFineStepKb
                             << " kB, the least that loads it (the counts are kB, not bytes):"
                             << wrong.Text();
}

INSTANTIATE_TEST_SUITE_P(Limits, SampleProgramLimitTest, ::testing::Values("-d", "-v"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param[1] == 'd' ? "Data" : "AddressSpace");
                         });

INSTANTIATE_TEST_SUITE_P(
    Reads, HostMemoryTest,
    ::testing::Combine(::testing::ValuesIn(kReads),
                       ::testing::Values(LimitKind::kAddressSpace, LimitKind::kData)),
    [](const ::testing::TestParamInfo<Case>& info) {
      return std::string(std::get<0>(info.param).name) +
             test_support::LimitCaseSuffix(std::get<1>(info.param));
    });

}  // namespace
}  // namespace qvr
