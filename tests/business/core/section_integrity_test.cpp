// A section is complete or untouched: when the document refuses one of its
// texts or names, every family of methods leaves its section as it was, the
// call fails, and the report still saves and renders.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "qvr/error.h"
#include "qvr/recordset.h"
#include "qvr/report_business.h"
#include "support/captured_diagnostics.h"
#include "support/recordset_builder.h"
#include "support/report_session.h"

namespace qvr {
namespace {

using test_support::CapturedDiagnostics;
using test_support::RecordsetBuilder;
using test_support::ReportSession;

// Bytes a legacy database gives for a GBK character: not UTF-8.
constexpr char kGbk[] = "\xb3\xa4";

// Records whether a refused call returned false or raised an Error.
enum class Outcome { kFalse, kRaised };

// One method under test, how to lay out its section, and how it is expected to fail.
struct RefusalCase {
  // The single diagnostic must begin with this name followed by a space.
  const char* method;
  // The loop below builds the section id it inspects as kind + "1".
  const char* kind;  // the section kind laid out; its id is kind + "1"
  // When true, the session switches to the style builder before the call, as the presentation
  // methods need it.
  bool presentation;
  std::function<bool(CReportBusiness&)> call;
  // Of the cases listed, only BrowseElseAccountXSL overrides this and expects an Error to be
  // raised.
  Outcome outcome = Outcome::kFalse;
};

// Called twice so that AnalyseDebt gets separate recordsets for the period and the comparison
// period.
Recordset Solvency() {
  return RecordsetBuilder({"RecordClass", "zCURRTO", "zQKRTO2", "zCFRTCL", "zTDR", "zTMIEN"})
      .Row({"B", 1.5, 0.9, 0.2, 0.6, 3.2})
      .Row({"G", 1.8, 0.9, 0.25, 0.5, 2.5})
      .Build();
}

TEST(SectionIntegrityTest, RefusedTextLeavesTheSectionUntouched) {
  Recordset profit = RecordsetBuilder({"RecordClass", "zPFPOA", "zOPPF", "zINATX"})
                         .Row({"B", 500, -100, 50})
                         .Build();
  Recordset solvency = Solvency();
  Recordset solvency_toc = Solvency();
  // The second expense name carries kGbk, which the document refuses, so AnalyseSale fails on its
  // data rather than on its period.
  Recordset expenses = RecordsetBuilder({"RecordClass", "fyname", "fymx", "ntsl"})
                           .Row({"B", "运输费", 400, 10000})
                           .Row({"B", std::string("广告") + kGbk, 300, 10000})
                           .Build();
  Recordset expenses_toc = RecordsetBuilder({"RecordClass", "fyname", "fymx", "ntsl"})
                               .Row({"B", "运输费", 200, 8000})
                               .Build();
  // Five record classes, C1 to C5, each holding one row for industry "01".
  RecordsetBuilder industry_rows({"recordclass", "code", "class_name"});
  for (const char* record_class : {"C1", "C2", "C3", "C4", "C5"}) {
    industry_rows.Row({record_class, "01", "制造业"});
  }
  Recordset industries = industry_rows.Build();
  // The second member's abbreviation carries kGbk. It is the refused text for AnalyseGroupSale1.
  Recordset members =
      RecordsetBuilder({"stock_abbr", "industry_class", "ntsl", "ml", "jjlr", "INATX"})
          .Row({"甲", "01", 1000000, 1, 1, 1})
          .Row({std::string(kGbk) + "城", "01", 500000, 1, 1, 1})
          .Build();
  std::string anomaly;
  std::string standard = "G";
  // Ends in a control byte. Every case that takes this period hands it to the document as refused
  // text.
  const std::string bad_period = std::string("2003年") + "\x01";

  using B = CReportBusiness;
  const RefusalCase cases[] = {
      {"BrowseProfit", "R", false,
       [&](B& b) { return b.BrowseProfit("R1", profit, bad_period, "B", anomaly, true); }},
      {"AnalyseDebt", "R", false,
       [&](B& b) {
         return b.AnalyseDebt("R1", solvency, bad_period, solvency_toc, "2002年", "B", "B",
                              standard);
       }},
      {"AnalyseSale", "R", false,
       [&](B& b) {
         return b.AnalyseSale("R1", expenses, "2004年", expenses_toc, "2003年", "B", "B");
       }},
      {"AnalyseGroupSale1", "G", false,
       [&](B& b) { return b.AnalyseGroupSale1("G1", industries, members, "", ""); }},
      {"BrowsPs", "R", false, [&](B& b) { return b.BrowsPs("R1", "说明" + bad_period); }},
      {"BrowseElseAccountXSL", "R", true,
       [&](B& b) { return b.BrowseElseAccountXSL("R1", bad_period, "2002年", "B"); },
       Outcome::kRaised},
      {"AnalyseDebtXSL", "R", true,
       [&](B& b) { return b.AnalyseDebtXSL("R1", bad_period, "2002年", "B", "B", "G"); }},
      {"AnalyseSaleXSL", "R", true,
       [&](B& b) { return b.AnalyseSaleXSL("R1", bad_period, "2003年", "B", "B"); }},
      {"EvaAssessXSL", "R", true,
       [&](B& b) { return b.EvaAssessXSL("R1", bad_period, "2003年", "B", "B"); }},
  };
  // Each case gets a fresh session, so one case's writes cannot hide another's.
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.method);
    const std::string id = std::string(c.kind) + "1";
    ReportSession session({{c.kind, "分析", "分析"}});
    if (c.presentation) session.UseStyleBuilder();
    // Collects every diagnostic emitted during the call.
    CapturedDiagnostics diagnostics;
    Outcome outcome = Outcome::kFalse;
    try {
      EXPECT_FALSE(c.call(session.business()));
    } catch (const Error& error) {
      outcome = Outcome::kRaised;
      // A raised failure must be of the invalid-argument kind.
      EXPECT_EQ(error.kind(), ErrorKind::kInvalidArgument);
    }
    EXPECT_EQ(outcome, c.outcome);
    // Exactly one diagnostic per refused call.
    ASSERT_EQ(diagnostics.messages().size(), 1u);
    // rfind anchored at 0 tests for a prefix, so the message must begin with the method name.
    EXPECT_EQ(diagnostics.messages()[0].rfind(std::string(c.method) + " ", 0), 0u)
        << diagnostics.messages()[0];

    session.Save();
    // After saving, both the section and its division must be empty, which proves no partial write
    // survived.
    EXPECT_TRUE(session.SavedSection(id).empty());
    EXPECT_EQ(session.SavedDivision(id), "");
    // The report must still render with the refused section left empty.
    EXPECT_NO_THROW(session.Render());
  }
}

// The same calls with texts the document can carry write their sections, so
// the cases above do reach the writers.
TEST(SectionIntegrityTest, TheSameSectionsWriteWithGoodTexts) {
  // Same profit data as the refusal case. Only the period text differs.
  Recordset profit = RecordsetBuilder({"RecordClass", "zPFPOA", "zOPPF", "zINATX"})
                         .Row({"B", 500, -100, 50})
                         .Build();
  ReportSession session({{"R", "分析", "分析"}});
  std::string anomaly;
  // With a good period the call succeeds, so the refusal above did reach the writer.
  EXPECT_TRUE(session.business().BrowseProfit("R1", profit, "2003年", "B", anomaly, true));
  session.UseStyleBuilder();
  EXPECT_FALSE(session.business().BrowseElseAccountXSL("R1", "2003年", "2002年", "B"));
  session.Save();
  // Four elements: title, introduction, table and verdict.
  EXPECT_EQ(session.SavedSection("R1").size(), 4u);
  // The presentation call returns false, yet it writes a non-empty division with a good period.
  EXPECT_NE(session.SavedDivision("R1"), "");
}

}  // namespace
}  // namespace qvr
