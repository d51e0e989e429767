// Runs qvr-sample-report as a user does and checks what it leaves behind:
// the page of the sample database, and the messages and exit codes of the
// ways a run can go wrong.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "chart_svg.h"
#include "qvr/sqlite_recordset.h"
#include "sample_pages.h"
#include "support/fixtures.h"
#include "support/xslt_render.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;
using test_support::ContainsInOrder;
using test_support::ReadFileBytes;
using test_support::RenderHtml;
using test_support::ScratchDirectory;
using test_support::WriteFileBytes;
using sample_test::CompanyPage;
using sample_test::ExpectSections;
using sample_test::GroupPage;
using sample_test::Page;
using sample_test::RunCommand;
using sample_test::RunResult;
using sample_test::SamplePage;

RunResult RunProgram(const std::vector<std::string>& args, const ScratchDirectory& scratch) {
  return RunCommand(QVR_SAMPLE_REPORT_PROGRAM, args, scratch);
}

// A database file built from the sample SQL, then changed by `change`.
std::string SampleDatabaseFile(const ScratchDirectory& scratch, const std::string& change,
                               bool group = false) {
  const std::vector<const char*> scripts =
      group ? std::vector{"group_schema.sql", "group_figures.sql"}
            : std::vector{"schema.sql", "figures.sql"};
  SqliteDatabase db = SqliteDatabase::OpenInMemory();
  for (const char* script : scripts) {
    db.Execute(ReadFileBytes((fs::path(QVR_SAMPLE_DIR) / script).string()));
  }
  db.Execute(change);
  const std::string path = scratch.File("figures.db");
  db.Execute("VACUUM INTO " + std::string("'") + path + "'");
  return path;
}

class SampleReportTest : public ::testing::Test {
 protected:
  ScratchDirectory scratch_;
  const std::string out_dir_ = scratch_.File("report");
};

// Runs the program for a sample page and checks what it wrote: the summary,
// the page as libxslt renders the saved documents, and every section on it.
// Returns the page.
Page WriteAndCheck(const SamplePage& expected, const std::string& out_dir,
                   const ScratchDirectory& scratch) {
  std::vector<std::string> args = expected.args;
  args.push_back(out_dir);
  RunResult run = RunProgram(args, scratch);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  const std::string data = out_dir + "/report.xml";
  const std::string style = out_dir + "/report.xsl";
  const std::string html = out_dir + "/report.html";
  for (const std::string& file : {data, style, html}) {
    EXPECT_NE(run.out.find(file), std::string::npos)
        << "the summary does not name " << file << ":\n"
        << run.out;
  }
  EXPECT_NE(
      run.out.find("All " + std::to_string(expected.sections.size()) + " sections written."),
      std::string::npos)
      << run.out;
  EXPECT_EQ(run.err, "");

  const std::string page_html = ReadFileBytes(html);
  EXPECT_EQ(page_html, RenderHtml(data, style));
  Page page = Page::Html(page_html);
  ExpectSections(page, expected, out_dir, false);
  return page;
}

TEST_F(SampleReportTest, WritesEverySectionOfTheSampleDatabase) {
  const Page page = WriteAndCheck(CompanyPage(), out_dir_, scratch_);
  EXPECT_EQ(page.parse_errors(), std::vector<std::string>{});
}

// The group page. The consolidated company stands alone in its industry, so
// that industry lists no member and its average row has no figures.
TEST_F(SampleReportTest, WritesEverySectionOfTheGroupDatabase) {
  const Page page = WriteAndCheck(GroupPage(), out_dir_, scratch_);
  EXPECT_EQ(page.parse_errors(), std::vector<std::string>{});
  for (const char* id : {"A3k", "A3l", "A3m", "A3n"}) {
    SCOPED_TRACE(id);
    std::vector<std::string> rows =
        page.Texts("(//div[@id='" + std::string(id) + "']/table//tr)[td][position() > 1]/td[1]");
    const auto industry = std::find(rows.begin(), rows.end(), "综合类");
    ASSERT_LE(industry + 5, rows.end());
    EXPECT_EQ(std::vector<std::string>(industry + 1, industry + 5),
              (std::vector<std::string>{"平均值", "行业平均标准值", "集团合并报表(H00)",
                                        "集团内所有公司平均"}));
    const std::vector<std::string> average = page.Texts(
        "(//div[@id='" + std::string(id) + "']/table//tr)[td][position() > 1][" +
        std::to_string(industry - rows.begin() + 2) + "]/td[position() > 1]");
    ASSERT_EQ(average.size(), std::string(id) == "A3l" ? 4u : 6u) << "asset operation has one ratio";
    EXPECT_TRUE(std::all_of(average.begin(), average.end(),
                            [](const std::string& cell) { return cell == "-"; }))
        << testing::PrintToString(average);
  }
}

// The charts: the graph data the library wrote into the saved data document,
// and the pictures the program drew from it.
TEST_F(SampleReportTest, DrawsEachChartFromItsSavedGraphData) {
  ASSERT_EQ(RunProgram({out_dir_}, scratch_).exit_code, 0);
  const Page data = Page::XmlFile(out_dir_ + "/report.xml");
  const std::string roe = "/ANALYSEREPORT/REPORTCONTENT[@name='G3']";
  EXPECT_EQ(data.Texts(roe + "/@Title"), std::vector<std::string>{"净资产收益率"});
  EXPECT_EQ(data.Texts(roe + "/*/@ChildCount"), (std::vector<std::string>{"3", "3"}));
  // Both charts put the analysis period first, as the tables do.
  EXPECT_EQ(data.Texts(roe + "/*"),
            (std::vector<std::string>{"0.12460.12510.1197", "0.12380.12330.1161"}));
  EXPECT_EQ(data.Texts(roe + "/Z2023年/* | " + roe + "/Z2022年/*"),
            (std::vector<std::string>{"0.1246", "0.1251", "0.1197", "0.1238", "0.1233", "0.1161"}));
  const std::string regions = "/ANALYSEREPORT/REPORTCONTENT[@name='G4']";
  EXPECT_EQ(data.Texts(regions + "/@Title"), std::vector<std::string>{"地区分部营业收入结构分析"});
  EXPECT_EQ(data.Texts(regions + "/Z2023年/Field/@Name"),
            (std::vector<std::string>{"华东地区", "华南地区", "其它"}));
  EXPECT_EQ(data.Texts(regions + "/Z2023年/Field/决算数"),
            (std::vector<std::string>{"0.5033", "0.2982", "0.1985"}));

  // Every label of the series chart: title, axis ticks, values, categories
  // and legend; one bar per value. A ratio reads as the tables show it.
  const Page bars = Page::XmlFile(out_dir_ + "/chart-G3.svg");
  EXPECT_TRUE(ContainsInOrder(
      testing::PrintToString(bars.Texts("//svg:text")),
      {"净资产收益率", "\"0%\"", "\"5%\"", "\"10%\"", "\"15%\"", "12.46%", "12.51%", "11.97%",
       "2023年", "12.38%", "12.33%", "11.61%", "2022年", "决算数", "预算数", "行业平均标准值"}));
  EXPECT_EQ(bars.Texts("//svg:rect[@height > 0 and @width < 100]").size(), 6u + 3u)
      << "six bars and three legend swatches";

  // The pie chart: the shares of both periods as percentages, one slice each.
  const Page pies = Page::XmlFile(out_dir_ + "/chart-G4.svg");
  EXPECT_TRUE(ContainsInOrder(testing::PrintToString(pies.Texts("//svg:text")),
                              {"地区分部营业收入结构分析", "2023年", "50.33%", "29.82%", "19.85%",
                               "2022年", "52.22%", "29.05%", "18.73%", "华东地区", "华南地区", "其它"}));
  EXPECT_EQ(pies.Texts("//svg:path").size(), 6u);
}

// What the chart module draws where the data is not ordinary.
TEST(ChartSvgTest, DrawsWhatTheValuesAllow) {
  using sample::PieChart;
  using sample::SeriesChart;
  // A missing value draws no bar; a negative one hangs below the zero line,
  // which the axis shows; texts are escaped.
  SeriesChart chart = {
      "R&D <比率>", {"甲", "乙"}, {{"决算数", {0.25, std::nullopt}}, {"预算数", {-0.12, 0.3}}}};
  const Page bars = Page::Xml(sample::SeriesChartSvg(chart));
  EXPECT_EQ(bars.Texts("//svg:text[1]"), std::vector<std::string>{"R&D <比率>"});
  EXPECT_EQ(bars.Texts("//svg:rect[@height > 0 and @width < 100]").size(), 3u + 2u);
  const std::vector<std::string> labels = bars.Texts("//svg:text");
  for (const char* label : {"-0.2", "0.0", "0.3", "0.25", "-0.12"}) {
    EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << label;
  }
  // The same values as ratios: percentages on the axis and on the bars.
  chart.ratios = true;
  const std::vector<std::string> percents =
      Page::Xml(sample::SeriesChartSvg(chart)).Texts("//svg:text");
  for (const char* label : {"-20%", "0%", "30%", "25.00%", "-12.00%", "30.00%"}) {
    EXPECT_NE(std::find(percents.begin(), percents.end(), label), percents.end()) << label;
  }

  struct PieCase {
    std::vector<std::optional<double>> shares;
    std::size_t slices;   // paths drawn
    std::size_t circles;  // a whole pie, or the placeholder of one that cannot be drawn
    bool placeholder;
  };
  const PieCase cases[] = {
      {{0.25, 0.75}, 2, 0, false},
      {{1.0, 0.0}, 0, 1, false},
      {{0.4, std::nullopt}, 0, 1, true},
      {{0.0, 0.0}, 0, 1, true},
  };
  for (const PieCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.shares));
    const Page pie = Page::Xml(sample::PieChartSvg({"构成", {{"2023年", {"甲", "其它"}, c.shares}}}));
    EXPECT_EQ(pie.Texts("//svg:path").size(), c.slices);
    EXPECT_EQ(pie.Texts("//svg:circle").size(), c.circles);
    const std::vector<std::string> texts = pie.Texts("//svg:text");
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "无数据") != texts.end(), c.placeholder);
  }
}

TEST_F(SampleReportTest, BadArgumentsShowTheUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--db"},
      {"--verbose", "out"},
      {"out", "again"},
      {"--db", "a.db", "--db", "b.db", "out"},
      {"--group", "--group", "out"},
  };
  for (const std::vector<std::string>& args : cases) {
    RunResult run = RunProgram(args, scratch_);
    EXPECT_EQ(run.exit_code, 2) << testing::PrintToString(args);
    EXPECT_NE(run.err.find("usage: qvr-sample-report [--group] [--db FILE] OUTDIR"), std::string::npos)
        << run.err;
  }
}

TEST_F(SampleReportTest, UnreadableDatabaseStopsTheRun) {
  const std::string not_a_database = scratch_.File("notes.db");
  WriteFileBytes(not_a_database, std::string(1024, 'x'));
  struct Case {
    std::string db;
    std::string message;
  };
  const Case cases[] = {
      {scratch_.File("missing.db"), "unable to open database file"},
      {not_a_database, "file is not a database"},
  };
  for (const Case& c : cases) {
    RunResult run = RunProgram({"--db", c.db, out_dir_}, scratch_);
    EXPECT_EQ(run.exit_code, 1) << c.db;
    EXPECT_NE(run.err.find(c.db), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_FALSE(fs::exists(scratch_.File("missing.db")));
  EXPECT_FALSE(fs::exists(out_dir_)) << "nothing is written for a database that cannot be read";
}

TEST_F(SampleReportTest, MissingFiguresFailTheirSectionsOnly) {
  struct Case {
    std::string change;
    std::vector<std::string> failures;  // summary lines of the sections that fail
    bool group = false;                 // a change of the group database
  };
  const Case cases[] = {
      {"ALTER TABLE analysis_data DROP COLUMN zTMIEN",
       {"A6 AnalyseDebt: ", "no such column: zTMIEN"}},
      {"ALTER TABLE analysis_data DROP COLUMN zor",
       {"A5E BrowseElseAccount: ", "no such column: zor"}},
      {"ALTER TABLE analysis_data DROP COLUMN zrose",
       {"G3 GraphDataToXml: ", "no such column: zrose", "A8 AnalyseRose: "}},
      {"DROP TABLE analysis_data",
       {"R2 TableToXmlForReportForm: ", "no such table: analysis_data", "G3 GraphDataToXml: ",
        "A5A BrowseProfit: ", "A6 AnalyseDebt: "}},
      {"DELETE FROM analysis_data WHERE period = '2023年'", {"A5A BrowseProfit: returned false"}},
      {"DROP TABLE expense_detail",
       {"A11 AnalyseSale: ", "no such table: expense_detail", "A12 AnalyseManager: "}},
      {"DELETE FROM segment_data WHERE kind = '地区'",
       {"A14Q AnalyseFb: returned false", "A14R AnalyseFbRatio: returned false"}},
      {"DELETE FROM total_score", {"A15 EffAssess: returned false"}},
      {"ALTER TABLE evaluation_value DROP COLUMN ATotal_C",
       {"A15 EffAssess: ", "ATotal_C"}},
      {"DROP TABLE member_income",
       {"A2G AnalyseGroupSale1: ", "no such table: member_income", "A2J AnalyseGroupSale4: "},
       true},
      {"ALTER TABLE member_income DROP COLUMN ml",
       {"A2H AnalyseGroupSale2: returned false", "AnalyseGroupSale2 A2H", "ml"},
       true},
      // A text in a legacy encoding (GBK) or holding a control character: the
      // host's own check names where it is, and the other sections go on.
      {"UPDATE member_income SET stock_abbr = CAST(X'B3A4' AS TEXT) WHERE code = 'T02'",
       {"4 of 9 sections failed", "A2G AnalyseGroupSale1: table member_income, field stock_abbr, row 7: ",
        "A2J AnalyseGroupSale4: "},
       true},
      {"UPDATE segment_data SET fbname = '华南' || char(1) WHERE fbname = '华南地区'",
       {"3 of 23 sections failed", "G4 GraphPieDataToXml: table segment_data, field fbname, row 2: ",
        "A14Q AnalyseFb: table segment_data, field fbname, row 2: ", "A14R AnalyseFbRatio: "}},
      {"DROP TABLE group_setup",
       {"A3K AnalyseGroupRatio1: ", "no such table: group_setup", "A3N AnalyseGroupRatio4: "},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    ScratchDirectory scratch;
    const std::string db = SampleDatabaseFile(scratch, c.change, c.group);
    const std::string db_bytes = ReadFileBytes(db);
    std::vector<std::string> args = {"--db", db, scratch.File("report")};
    if (c.group) args.insert(args.begin(), "--group");
    RunResult run = RunProgram(args, scratch);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("sections failed:"), std::string::npos) << run.out;
    EXPECT_TRUE(test_support::ContainsInOrder(run.out, c.failures));
    EXPECT_EQ(run.err, "") << "the library's reasons go to the summary";
    EXPECT_EQ(ReadFileBytes(db), db_bytes) << "the program changed the database";
    EXPECT_NO_THROW(Page::Html(ReadFileBytes(scratch.File("report/report.html"))));
  }
}

// Without standards for the holding company's industry the sample passes a
// closed recordset for them, as the reference asks: the ratio sections are
// written without a group standard or grade, while the contribution
// sections refuse the holding company, whose industry is no longer listed.
TEST_F(SampleReportTest, WithoutGroupStandardsTheRatioSectionsHaveNoGroupGrade) {
  const std::string db =
      SampleDatabaseFile(scratch_, "DELETE FROM industry_standard WHERE class_name = '综合类'", true);
  RunResult run = RunProgram({"--group", "--db", db, out_dir_}, scratch_);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::vector<std::string> failures = {"4 of 9 sections failed"};
  for (const char* section : {"A2G AnalyseGroupSale1", "A2H AnalyseGroupSale2",
                              "A2I AnalyseGroupSale3", "A2J AnalyseGroupSale4"}) {
    failures.push_back(std::string(section) + ": returned false");
    failures.push_back("member '示例控股' (row 13 of RstIS) has industry_class '09', the code of "
                       "no industry listed in RstRatio (invalid argument)");
  }
  EXPECT_TRUE(ContainsInOrder(run.out, failures)) << run.out;
  EXPECT_EQ(run.out.find("AnalyseGroupRatio"), std::string::npos) << run.out;

  const Page page = Page::Html(ReadFileBytes(out_dir_ + "/report.html"));
  for (const char* id : {"A3k", "A3l", "A3m", "A3n"}) {
    SCOPED_TRACE(id);
    const std::string rows = "(//div[@id='" + std::string(id) + "']/table//tr[td])";
    const std::vector<std::string> average = page.Texts(rows + "[last() - 1]/td");
    const std::vector<std::string> standard = page.Texts(rows + "[last()]/td");
    ASSERT_FALSE(average.empty());
    EXPECT_EQ(average.front(), "集团内所有公司平均");
    ASSERT_FALSE(standard.empty());
    EXPECT_EQ(standard.front(), "行业平均标准值");
    // After the name, the score and its grade, each ratio and its grade:
    // no group standard, so no grade of the group's ratio average.
    ASSERT_GE(average.size(), 5u);
    ASSERT_EQ(standard.size(), average.size());
    for (std::size_t ratio = 3; ratio < average.size(); ratio += 2) {
      EXPECT_EQ(standard[ratio], "-") << ratio;
      EXPECT_EQ(average[ratio + 1], "-") << ratio;
    }
  }
}

// The pie chart names the two segments of largest revenue: a revenue given
// as "-" is missing and ranks last, as Null does, not first as a text would.
TEST_F(SampleReportTest, MissingSegmentRevenueRanksLast) {
  const std::string db = SampleDatabaseFile(
      scratch_,
      "UPDATE segment_data SET ZFBYYWSR = '-' WHERE kind = '地区' AND fbname = '境外' AND "
      "period = '2023年' AND RecordClass = 'B'");
  ASSERT_EQ(RunProgram({"--db", db, out_dir_}, scratch_).exit_code, 0);
  const Page data = Page::XmlFile(out_dir_ + "/report.xml");
  EXPECT_EQ(data.Texts("/ANALYSEREPORT/REPORTCONTENT[@name='G4']/Z2023年/Field/@Name"),
            (std::vector<std::string>{"华东地区", "华南地区", "其它"}));
}

TEST_F(SampleReportTest, OutputDirectoryThatCannotBeMadeStopsTheRun) {
  const std::string file = scratch_.File("occupied");
  WriteFileBytes(file, "a file where the directory should go");
  RunResult run = RunProgram({file}, scratch_);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("qvr-sample-report: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(file), std::string::npos) << run.err;
}

}  // namespace
}  // namespace qvr
