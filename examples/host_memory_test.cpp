// The sample host's reads of what a report is made from, under a real
// memory limit: the sample SQL read into a database, the written report's
// chart data, and its stylesheet checked and applied. Each is whole, as
// with memory there, or fails with one line saying that memory ran out:
// never a fault of what it read (an SQL error of a script cut short, a valid
// stylesheet called invalid, a chart value taken for missing), and without
// libxml2's or libxslt's messages on standard error. With memory there, an
// input at fault is told as such, not as memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "chart_svg.h"
#include "graph_data.h"
#include "host_input.h"
#include "html_page.h"
#include "memory_limits/exhausted_memory.h"
#include "memory_limits/limited_child.h"
#include "qvr/recordset.h"
#include "qvr/sqlite_recordset.h"
#include "qvr/variant.h"
#include "sample_database.h"
#include "sample_pages.h"
#include "support/fixtures.h"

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
