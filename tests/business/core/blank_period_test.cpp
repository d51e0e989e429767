// A period text that a sentence of the section would print may not be empty
// or only white space: the sentence would read "2024年的流动比率与相比…". The
// analyses that compare two periods refuse such a call with a reason naming
// the parameter and write nothing; a call whose section prints no period
// text keeps the result it has with the texts given, and every other method
// prints the texts as passed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "qvr/recordset.h"
#include "qvr/report_business.h"
#include "support/captured_diagnostics.h"
#include "support/recordset_builder.h"
#include "support/report_session.h"

namespace qvr {
namespace {

using test_support::CapturedDiagnostics;
using test_support::kNull;
using test_support::RecordsetBuilder;
using test_support::ReportSession;
using test_support::SectionElement;

constexpr char kPeriod[] = "2003年";
constexpr char kPeriodToC[] = "2002年";
// Blanks, and texts of other white space that print as nothing a reader
// sees: tabs, a line break, ideographic and no-break spaces.
const char* const kBlanks[] = {"", "   ", "\t\r\n", "\u3000\u00a0\u2028 "};

// One "B" row per value list, the record class put first.
Recordset Rows(const std::vector<std::string>& fields,
               const std::vector<std::vector<Variant>>& rows) {
  RecordsetBuilder builder(fields);
  for (const std::vector<Variant>& values : rows) {
    std::vector<Variant> row = {"B"};
    row.insert(row.end(), values.begin(), values.end());
    builder.Row(row);
  }
  return builder.Build();
}

// A value for each metric field.
std::vector<Variant> Values(std::size_t count, const Variant& value) {
  return std::vector<Variant>(count, value);
}

using Method = std::function<bool(CReportBusiness&, Recordset&, const std::string&, Recordset&,
                                  const std::string&)>;

// The five comparison analyses share a signature.
using ComparisonMethod = bool (CReportBusiness::*)(const std::string&, Recordset&,
                                                   const std::string&, Recordset&,
                                                   const std::string&, const std::string&,
                                                   const std::string&, std::string&);
Method Comparison(ComparisonMethod method) {
  return [method](CReportBusiness& b, Recordset& rst, const std::string& period, Recordset& rst_toc,
                  const std::string& period_to_c) {
    std::string standard = "G";
    return (b.*method)("R1", rst, period, rst_toc, period_to_c, "B", "B", standard);
  };
}

using ExpenseMethod = bool (CReportBusiness::*)(const std::string&, Recordset&, const std::string&,
                                                Recordset&, const std::string&, const std::string&,
                                                const std::string&);
Method Expenses(ExpenseMethod method) {
  return [method](CReportBusiness& b, Recordset& rst, const std::string& period, Recordset& rst_toc,
                  const std::string& period_to_c) {
    return (b.*method)("R1", rst, period, rst_toc, period_to_c, "B", "B");
  };
}

struct PeriodCase {
  const char* name;
  const char* method;
  Method call;
  std::vector<std::string> fields;
  std::vector<std::vector<Variant>> analysis_rows;
  std::vector<std::vector<Variant>> comparison_rows;
  bool prints_period;
  bool prints_period_to_c;
};

// What a call leaves: its result, the saved section and the reasons given.
struct Outcome {
  bool result;
  std::vector<SectionElement> section;
  std::vector<std::string> messages;
};

Outcome Call(const PeriodCase& c, const std::string& period, const std::string& period_to_c) {
  ReportSession session({{"R", "分析", "分析"}});
  Recordset rst = Rows(c.fields, c.analysis_rows);
  Recordset rst_toc = Rows(c.fields, c.comparison_rows);
  CapturedDiagnostics diagnostics;
  const bool result = c.call(session.business(), rst, period, rst_toc, period_to_c);
  session.Save();
  return {result, session.SavedSection("R1"), diagnostics.messages()};
}

const std::vector<std::string> kSolvency = {"RecordClass", "zCURRTO", "zQKRTO2",
                                            "zCFRTCL",     "zTDR",    "zTMIEN"};
const std::vector<std::string> kGrowth = {"RecordClass", "Zntsl",     "Zpfpoa",    "Zinatx",
                                          "zaeps",       "zTLASS",    "zsga1",     "zsga3",
                                          "zgpga1",      "zgpga3",    "znetinga1", "znetinga3",
                                          "zwaepsga1",   "zwaepsga3", "zTAGWA1",   "zEGA3"};
const std::vector<std::string> kReturn = {"RecordClass", "zrose", "znpm", "ztat", "zfnlr"};
const std::vector<std::string> kTurnover = {"RecordClass", "zTAT", "zcat",    "zFXASTRN",
                                            "zOLTATNOV",   "zart", "zINVTRN", "zAPTNOV"};
const std::vector<std::string> kMargin = {
    "RecordClass", "znpm",      "zGPM",      "zSTNADDR",  "zPFOOAR",  "zsellexr",
    "zADEXR",      "zPFLOINVR", "zFNEXR",    "zINVINR",   "zSUBREVR", "zNNOPAR",
    "zNNOPEXR",    "zINTXR",    "zDADJUSTR", "zMININTTR", "zNPADNOIR"};
const std::vector<std::string> kExpenses = {"RecordClass", "fyname", "fymx", "ntsl"};

std::vector<PeriodCase> Cases() {
  using B = CReportBusiness;
  std::vector<PeriodCase> cases;
  // Each comparison analysis with values to compare (every metric tells its
  // change, the decompositions follow) and with none (the comparison row
  // holds no value: no period sentence, only the missing list).
  const struct {
    const char* method;
    ComparisonMethod call;
    const std::vector<std::string>* fields;
  } comparisons[] = {
      {"AnalyseDebt", &B::AnalyseDebt, &kSolvency}, {"AnalyseGrowth", &B::AnalyseGrowth, &kGrowth},
      {"AnalyseRose", &B::AnalyseRose, &kReturn},   {"AnalyseTat", &B::AnalyseTat, &kTurnover},
      {"AnalyseNpm", &B::AnalyseNpm, &kMargin},
  };
  for (const auto& m : comparisons) {
    const std::size_t count = m.fields->size() - 1;
    cases.push_back({"compared",
                     m.method,
                     Comparison(m.call),
                     *m.fields,
                     {Values(count, 0.5)},
                     {Values(count, 0.4)},
                     true,
                     true});
    cases.push_back({"nothing to compare",
                     m.method,
                     Comparison(m.call),
                     *m.fields,
                     {Values(count, 0.5)},
                     {Values(count, kNull)},
                     false,
                     false});
  }
  // A first year: the growth analysis has no comparison row at all.
  cases.push_back({"first year",
                   "AnalyseGrowth",
                   Comparison(&B::AnalyseGrowth),
                   kGrowth,
                   {Values(kGrowth.size() - 1, 0.5)},
                   {},
                   false,
                   false});

  for (const auto& [method, call] : {std::pair{"AnalyseSale", &B::AnalyseSale},
                                     std::pair{"AnalyseManager", &B::AnalyseManager}}) {
    // Totals and amounts compared: both periods are named.
    cases.push_back({"compared",
                     method,
                     Expenses(call),
                     kExpenses,
                     {{"运输费", 400, 10000}, {"广告费", 300, 10000}},
                     {{"运输费", 200, 8000}, {"广告费", 300, 8000}},
                     true,
                     true});
    // Nothing spent in the comparison period: no total or amount change, only
    // the expense rates' change, which names the analysis period alone.
    cases.push_back({"rates compared",
                     method,
                     Expenses(call),
                     kExpenses,
                     {{"运输费", 400, 10000}},
                     {{"运输费", 0, 8000}},
                     true,
                     false});
    // No comparison row: only the main items are told.
    cases.push_back({"nothing to compare",
                     method,
                     Expenses(call),
                     kExpenses,
                     {{"运输费", 400, 10000}},
                     {},
                     false,
                     false});
  }
  return cases;
}

// One period text blanked; the other is given, as a year or, for the
// comparison period, beside the same-period marker "zxg", under which the
// sentences still print PeriodToC ("与2002年同期相比").
struct Blanking {
  bool blanks_period;
  const char* other;  // the text of the other parameter
};
constexpr Blanking kBlankings[] = {{true, kPeriodToC}, {false, kPeriod}, {false, "zxg"}};

TEST(BlankPeriodTest, RefusedWhereASentencePrintsItElseKeptAsWithTheTexts) {
  for (const PeriodCase& c : Cases()) {
    for (const char* blank : kBlanks) {
      for (const Blanking& b : kBlankings) {
        const char* parameter = b.blanks_period ? "Period" : "PeriodToC";
        SCOPED_TRACE(std::string(c.method) + ", " + c.name + ", " + parameter + " \"" + blank +
                     "\" beside \"" + b.other + "\"");
        const Outcome outcome = b.blanks_period ? Call(c, blank, b.other) : Call(c, b.other, blank);
        if (b.blanks_period ? c.prints_period : c.prints_period_to_c) {
          EXPECT_FALSE(outcome.result);
          EXPECT_TRUE(outcome.section.empty());
          EXPECT_EQ(outcome.messages,
                    std::vector<std::string>{std::string(c.method) + " R1: " + parameter +
                                             " is empty or only white space, and a sentence of the "
                                             "section prints it (invalid argument)"});
        } else {
          const Outcome given =
              b.blanks_period ? Call(c, kPeriod, b.other) : Call(c, b.other, kPeriodToC);
          EXPECT_EQ(outcome.result, given.result);
          EXPECT_EQ(outcome.section, given.section);
          EXPECT_EQ(outcome.messages, given.messages);
        }
      }
    }
  }
}

// Every other method, and the presentations, print the texts as passed: an
// empty period leaves its place in the sentence or caption empty, as before.
TEST(BlankPeriodTest, OtherMethodsPrintTheTextsAsPassed) {
  ReportSession session({{"R", "分析", "分析"}});
  Recordset profit = RecordsetBuilder({"RecordClass", "zPFPOA", "zOPPF", "zINATX"})
                         .Row({"B", 500, 400, 300})
                         .Build();
  std::string anomaly;
  CapturedDiagnostics diagnostics;
  ASSERT_TRUE(session.business().BrowseProfit("R1", profit, "", "B", anomaly, true));
  session.UseStyleBuilder();
  EXPECT_TRUE(session.business().AnalyseDebtXSL("R1", "", "  ", "B", "B", "G"));
  EXPECT_TRUE(diagnostics.messages().empty());

  session.Save();
  const std::vector<SectionElement> section = session.SavedSection("R1");
  ASSERT_FALSE(section.empty());
  EXPECT_EQ(section.back().text.rfind("该公司的主营业务利润为500.00元，", 0), 0u)
      << section.back().text;
  EXPECT_NE(session.SavedDivision("R1").find("(公司决算值)与  (公司决算值)比较"),
            std::string::npos);
}

}  // namespace
}  // namespace qvr
