// The boundary every public method of the business object runs in: a
// builder without a document, and the reason every failure reports.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qvr/error.h"
#include "qvr/recordset.h"
#include "qvr/report_business.h"
#include "support/captured_diagnostics.h"
#include "support/fixtures.h"
#include "support/loaded_builder.h"
#include "support/recordset_builder.h"
#include "support/report_session.h"

namespace qvr {
namespace {

using test_support::CapturedDiagnostics;
using test_support::LoadedBuilder;
using test_support::RecordsetBuilder;
using test_support::ReportSession;

// Kept apart so a test can tell a false result from an Error thrown out of the call.
enum class Outcome { kTrue, kFalse, kRaised };

// What a call gave: its result, or the kind of the error it raised.
struct Result {
  Outcome outcome;
  // Set only when the outcome is kRaised.
  std::optional<ErrorKind> raised;
};

// Only qvr::Error is caught. Any other exception escapes and fails the test as an error.
Result Call(const std::function<bool()>& call) {
  try {
    return {call() ? Outcome::kTrue : Outcome::kFalse, std::nullopt};
  } catch (const Error& error) {
    return {Outcome::kRaised, error.kind()};
  }
}

// The method name is also the prefix that the expected diagnostic must start with.
struct UnloadedCase {
  const char* method;
  std::function<bool(CReportBusiness&, Recordset&)> call;
  Outcome outcome;
};

// Every method that would write, called on a builder that never loaded a
// document with closed recordsets: none of them reads a recordset, writes
// or succeeds, and each says why.
TEST(MethodBoundaryTest, UnloadedBuilderFailsEveryMethodThatWouldWrite) {
  using B = CReportBusiness;
  using R = Recordset;
  // Every case uses section R1, and every expected message names it after the method.
  const std::string id = "R1";
  // These are handed to the methods as writable strings. After each call they must still hold
  // these values, which proves the refusal happened before anything was written to them.
  std::string text = "untouched";
  std::string standard = "G";
  // Every case expects false except EffAssess and EffAssessXSL. Those two raise a file error
  // instead, because they trap nothing.
  const UnloadedCase cases[] = {
      {"BrowsPs", [&](B& b, R&) { return b.BrowsPs(id, "说明"); }, Outcome::kFalse},
      {"BrowsPstoXsl", [&](B& b, R&) { return b.BrowsPstoXsl(id); }, Outcome::kFalse},
      {"BrowseProfit", [&](B& b, R& r) { return b.BrowseProfit(id, r, "", "B", text, true); },
       Outcome::kFalse},
      {"BrowseProfitXSL", [&](B& b, R&) { return b.BrowseProfitXSL(id); }, Outcome::kFalse},
      {"BrowseDurProfit", [&](B& b, R& r) { return b.BrowseDurProfit(id, r, "", "B", text, true); },
       Outcome::kFalse},
      {"BrowseDurProfitXSL", [&](B& b, R&) { return b.BrowseDurProfitXSL(id); }, Outcome::kFalse},
      {"BrowseCashFlow", [&](B& b, R& r) { return b.BrowseCashFlow(id, r, "", "B", text, true); },
       Outcome::kFalse},
      {"BrowseCashFlowXSL", [&](B& b, R&) { return b.BrowseCashFlowXSL(id); }, Outcome::kFalse},
      {"BrowseCash", [&](B& b, R& r) { return b.BrowseCash(id, r, "", "B", text, true); },
       Outcome::kFalse},
      {"BrowseCashXSL", [&](B& b, R&) { return b.BrowseCashXSL(id); }, Outcome::kFalse},
      {"BrowseElseAccount",
       [&](B& b, R& r) { return b.BrowseElseAccount(id, r, r, "", "B", text, true); },
       Outcome::kFalse},
      {"BrowseElseAccountXSL", [&](B& b, R&) { return b.BrowseElseAccountXSL(id, "", "", "B"); },
       Outcome::kFalse},
      {"BrowseErrorItem", [&](B& b, R& r) { return b.BrowseErrorItem(id, r, "", "B", text, true); },
       Outcome::kFalse},
      {"BrowseErrorItemXSL", [&](B& b, R&) { return b.BrowseErrorItemXSL(id); }, Outcome::kFalse},
      {"AnalyseGrowth",
       [&](B& b, R& r) { return b.AnalyseGrowth(id, r, "", r, "", "B", "B", standard); },
       Outcome::kFalse},
      {"AnalyseDebt",
       [&](B& b, R& r) { return b.AnalyseDebt(id, r, "", r, "", "B", "B", standard); },
       Outcome::kFalse},
      {"AnalyseRose",
       [&](B& b, R& r) { return b.AnalyseRose(id, r, "", r, "", "B", "B", standard); },
       Outcome::kFalse},
      {"AnalyseTat", [&](B& b, R& r) { return b.AnalyseTat(id, r, "", r, "", "B", "B", standard); },
       Outcome::kFalse},
      {"AnalyseNpm", [&](B& b, R& r) { return b.AnalyseNpm(id, r, "", r, "", "B", "B", standard); },
       Outcome::kFalse},
      {"AnalyseGrowthXSL", [&](B& b, R&) { return b.AnalyseGrowthXSL(id, "", "", "B", "B", "G"); },
       Outcome::kFalse},
      {"AnalyseDebtXSL", [&](B& b, R&) { return b.AnalyseDebtXSL(id, "", "", "B", "B", "G"); },
       Outcome::kFalse},
      {"AnalyseRoseXSL", [&](B& b, R&) { return b.AnalyseRoseXSL(id, "", "", "B", "B", "G"); },
       Outcome::kFalse},
      {"AnalyseTatXSL", [&](B& b, R&) { return b.AnalyseTatXSL(id, "", "", "B", "B", "G"); },
       Outcome::kFalse},
      {"AnalyseNpmXSL", [&](B& b, R&) { return b.AnalyseNpmXSL(id, "", "", "B", "B", "G"); },
       Outcome::kFalse},
      {"AnalyseGraphXSL", [&](B& b, R&) { return b.AnalyseGraphXSL(id, ""); }, Outcome::kFalse},
      {"AnalyseSale", [&](B& b, R& r) { return b.AnalyseSale(id, r, "", r, "", "B", "B"); },
       Outcome::kFalse},
      {"AnalyseManager", [&](B& b, R& r) { return b.AnalyseManager(id, r, "", r, "", "B", "B"); },
       Outcome::kFalse},
      {"AnalyseSaleXSL", [&](B& b, R&) { return b.AnalyseSaleXSL(id, "", "", "B", "B"); },
       Outcome::kFalse},
      {"AnalyseManagerXSL", [&](B& b, R&) { return b.AnalyseManagerXSL(id, "", "", "B", "B"); },
       Outcome::kFalse},
      {"AnalyseFb", [&](B& b, R& r) { return b.AnalyseFb(id, r, "", r, "", "B", "B", 0); },
       Outcome::kFalse},
      {"AnalyseFbRatio",
       [&](B& b, R& r) { return b.AnalyseFbRatio(id, r, "", r, "", "B", "B", 1); },
       Outcome::kFalse},
      {"AnalyseFbXSL", [&](B& b, R& r) { return b.AnalyseFbXSL(id, "", "", "B", "B", r, 0); },
       Outcome::kFalse},
      {"AnalyseFbRatioXSL",
       [&](B& b, R& r) { return b.AnalyseFbRatioXSL(id, "", "", "B", "B", r, 1); },
       Outcome::kFalse},
      {"EffAssess",
       [&](B& b, R& r) {
         // The four weights and the two codes are passed as given. The call is refused before any
         // of them is used.
         return b.EffAssess(id, r, r, r, r, "", text, true, 25, 25, 30, 20, "I1", "S1");
       },
       Outcome::kRaised},
      {"EffAssessXSL", [&](B& b, R&) { return b.EffAssessXSL(id); }, Outcome::kRaised},
      {"EvaAssess", [&](B& b, R& r) { return b.EvaAssess(id, r, "", r, "", "B", "B"); },
       Outcome::kFalse},
      {"EvaAssessXSL", [&](B& b, R&) { return b.EvaAssessXSL(id, "", "", "B", "B"); },
       Outcome::kFalse},
      {"AnalyseGroupSale1", [&](B& b, R& r) { return b.AnalyseGroupSale1(id, r, r, "", ""); },
       Outcome::kFalse},
      {"AnalyseGroupSale2", [&](B& b, R& r) { return b.AnalyseGroupSale2(id, r, r, "", ""); },
       Outcome::kFalse},
      {"AnalyseGroupSale3", [&](B& b, R& r) { return b.AnalyseGroupSale3(id, r, r, "", ""); },
       Outcome::kFalse},
      {"AnalyseGroupSale4", [&](B& b, R& r) { return b.AnalyseGroupSale4(id, r, r, "", ""); },
       Outcome::kFalse},
      {"AnalyseGroupSaleXSL1", [&](B& b, R&) { return b.AnalyseGroupSaleXSL1(id); },
       Outcome::kFalse},
      {"AnalyseGroupSaleXSL2", [&](B& b, R&) { return b.AnalyseGroupSaleXSL2(id); },
       Outcome::kFalse},
      {"AnalyseGroupSaleXSL3", [&](B& b, R&) { return b.AnalyseGroupSaleXSL3(id); },
       Outcome::kFalse},
      {"AnalyseGroupSaleXSL4", [&](B& b, R&) { return b.AnalyseGroupSaleXSL4(id); },
       Outcome::kFalse},
      {"AnalyseGroupRatio1",
       [&](B& b, R& r) {
         // The four group-ratio analyses take the same arguments, and only the method called
         // differs.
         return b.AnalyseGroupRatio1(id, r, r, r, r, "", r, text, true, 25, 25, 25, 25, "H", "");
       },
       Outcome::kFalse},
      {"AnalyseGroupRatio2",
       [&](B& b, R& r) {
         return b.AnalyseGroupRatio2(id, r, r, r, r, "", r, text, true, 25, 25, 25, 25, "H", "");
       },
       Outcome::kFalse},
      {"AnalyseGroupRatio3",
       [&](B& b, R& r) {
         return b.AnalyseGroupRatio3(id, r, r, r, r, "", r, text, true, 25, 25, 25, 25, "H", "");
       },
       Outcome::kFalse},
      {"AnalyseGroupRatio4",
       [&](B& b, R& r) {
         return b.AnalyseGroupRatio4(id, r, r, r, r, "", r, text, true, 25, 25, 25, 25, "H", "");
       },
       Outcome::kFalse},
      {"AnalyseGroupRatioXSL1", [&](B& b, R&) { return b.AnalyseGroupRatioXSL1(id); },
       Outcome::kFalse},
      {"AnalyseGroupRatioXSL2", [&](B& b, R&) { return b.AnalyseGroupRatioXSL2(id); },
       Outcome::kFalse},
      {"AnalyseGroupRatioXSL3", [&](B& b, R&) { return b.AnalyseGroupRatioXSL3(id); },
       Outcome::kFalse},
      {"AnalyseGroupRatioXSL4", [&](B& b, R&) { return b.AnalyseGroupRatioXSL4(id); },
       Outcome::kFalse},
  };
  // Each case runs twice: with no builder handed over at all, and with a builder whose load
  // failed. Both must give the same single message.
  for (const UnloadedCase& c : cases) {
    SCOPED_TRACE(c.method);
    for (bool handed_over : {false, true}) {
      // A new business object for each run, so a builder created in one run cannot carry over to
      // the next.
      CReportBusiness business;
      // A builder whose LoadXml failed holds no document either.
      if (handed_over) {
        auto failed = std::make_shared<CXml>();
        // The path does not exist, so LoadXml returns false and the builder stays empty.
        EXPECT_FALSE(failed->LoadXml("/nonexistent/report.xml"));
        business.setObjCxml(failed);
      }
      // A default Recordset is closed. If a method read it before checking the builder, it would
      // send a closed-recordset reason instead of the expected one.
      Recordset closed;
      // It is made just before the call, so messages() holds only what this call sends.
      CapturedDiagnostics diagnostics;
      const Result result = Call([&] { return c.call(business, closed); });
      EXPECT_EQ(result.outcome, c.outcome);
      if (c.outcome == Outcome::kRaised) {
        // Only the raising cases check the error kind, and it must match the "(file error)" in the
        // message.
        EXPECT_EQ(result.raised, ErrorKind::kFileError);
      }
      // The out-parameters stayed as they were, so no method wrote a result before refusing.
      EXPECT_EQ(text, "untouched");
      EXPECT_EQ(standard, "G");
      // Exactly one message: method, section id, reason, and the error kind in parentheses.
      EXPECT_EQ(diagnostics.messages(),
                std::vector<std::string>{std::string(c.method) +
                                         " R1: no document is loaded in the builder (file error)"});
    }
  }
}

// A call that writes nothing by design needs no document: it reads, and
// keeps the result its rules give it.
TEST(MethodBoundaryTest, CallThatWritesNothingNeedsNoDocument) {
  // No builder is ever handed over here.
  CReportBusiness business;
  // One row of class B, the class passed as the record class below.
  Recordset rst = RecordsetBuilder({"RecordClass", "zPFPOA", "zOPPF", "zINATX"})
                      .Row({"B", 500, -100, 50})
                      .Build();
  std::string anomaly = "untouched";
  CapturedDiagnostics diagnostics;
  // With the last argument false, the check only gives its verdict. It succeeds without a document
  // and overwrites anomaly with an empty verdict for these numbers.
  EXPECT_TRUE(business.BrowseProfit("R1", rst, "2003年", "B", anomaly, false));
  EXPECT_EQ(anomaly, "");

  // The two checks that read the balances directly keep their verdict too.
  Recordset balances = RecordsetBuilder({"RecordClass", "zor", "zTCA"}).Row({"B", 30, 100}).Build();
  Recordset previous = RecordsetBuilder({"Recordclass", "zor"}).Row({"B", 20}).Build();
  std::string else_account;
  // This call also reads the previous year's recordset, and its verdict text is written even
  // though nothing goes into a document.
  EXPECT_TRUE(business.BrowseElseAccount("R3", balances, previous, "2003年", "B", else_account,
                                         false));
  EXPECT_EQ(else_account, "其他应收款可能有问题");
  Recordset error_items =
      RecordsetBuilder({"RecordClass", "zNLCAT", "zNLFATD", "zPRYEX", "zDFFA", "zSFPY"})
          .Row({"B", 0, 0, 500, 0, 0})
          .Build();
  std::string error_item;
  // Only zPRYEX is non-zero here (500). This gives the verdict that an item is anomalous.
  EXPECT_TRUE(business.BrowseErrorItem("R4", error_items, "2003年", "B", error_item, false));
  EXPECT_EQ(error_item, "报表存在异常的科目");
  // None of the three calls sends a diagnostic, because each returned its normal result.
  EXPECT_TRUE(diagnostics.messages().empty());

  // The evaluation reads its recordsets: a closed one raises its own error.
  Recordset closed;
  // grade is given a value first, so the raising call can be checked against a known string.
  std::string grade = "untouched";
  // With the flag false, no document is needed, but EffAssess still reads its recordsets. A closed
  // one raises kRecordsetClosed, not a file error.
  EXPECT_EQ(Call([&] {
              return business.EffAssess("R2", closed, closed, closed, closed, "", grade, false, 25,
                                        25, 30, 20, "I1", "S1");
            }).raised,
            ErrorKind::kRecordsetClosed);
}

// One failure kind per case, run against a loaded session, with the messages expected in the order
// sent.
struct ReasonCase {
  const char* what;
  std::function<bool(ReportSession&)> call;
  Outcome outcome;
  // The messages the sink receives; none for a normal result.
  std::vector<std::string> messages;
};

// Without the flag the row lacks zCURRTO. The debt analysis then fails on a missing field in
// whichever recordset came from here.
Recordset Solvency(bool with_current_ratio) {
  std::vector<std::string> fields = {"RecordClass", "zQKRTO2", "zCFRTCL", "zTDR", "zTMIEN"};
  std::vector<Variant> row = {"B", 0.9, 0.2, 0.6, 3.2};
  if (with_current_ratio) {
    // Both inserts go at position 1, so the field name and its value stay aligned right after
    // RecordClass.
    fields.insert(fields.begin() + 1, "zCURRTO");
    row.insert(row.begin() + 1, 1.5);
  }
  return RecordsetBuilder(fields).Row(row).Build();
}

// Five industry rows, C1 to C5, all with code 01. The member below carries code 01 too.
Recordset Industries() {
  RecordsetBuilder builder({"recordclass", "code", "class_name"});
  for (const char* record_class : {"C1", "C2", "C3", "C4", "C5"}) {
    builder.Row({record_class, "01", "制造业"});
  }
  return builder.Build();
}

// Every numeric field holds the same value, so a single text value makes them all non-numeric. The
// expected message names ntsl.
Recordset Members(const Variant& sales) {
  return RecordsetBuilder({"stock_abbr", "industry_class", "ntsl", "ml", "jjlr", "INATX"})
      .Row({"甲", "01", sales, sales, sales, sales})
      .Build();
}

// The reason each kind of failure sends to the sink, naming the method, the
// section, the recordset parameter and field where there is one; a guard's
// false says which recordset holds no row; a normal true and the fixed false
// of a statement-check presentation send none.
TEST(MethodBoundaryTest, EveryFailureSendsItsReason) {
  // standard is handed to AnalyseDebt as a writable string, like the out-parameters above.
  std::string standard = "G";
  std::string anomaly;
  Recordset closed;
  const ReasonCase cases[] = {
      {"a missing field, named with its parameter",
       [&](ReportSession& s) {
         // Only the first recordset lacks zCURRTO, so the message names the parameter Rst. The
         // next case swaps the two and gets RstToc.
         Recordset rst = Solvency(false);
         Recordset rst_toc = Solvency(true);
         return s.business().AnalyseDebt("R1", rst, "2003年", rst_toc, "2002年", "B", "B",
                                         standard);
       },
       Outcome::kFalse,
       {"AnalyseDebt R1: field zCURRTO not found in Rst (item not found)"}},
      {"a missing field of the comparison recordset",
       [&](ReportSession& s) {
         Recordset rst = Solvency(true);
         Recordset rst_toc = Solvency(false);
         return s.business().AnalyseDebt("R1", rst, "2003年", rst_toc, "2002年", "B", "B",
                                         standard);
       },
       Outcome::kFalse,
       {"AnalyseDebt R1: field zCURRTO not found in RstToc (item not found)"}},
      {"a closed recordset",
       [&](ReportSession& s) {
         Recordset industries = Industries();
         // The closed recordset is passed second, and the method calls that parameter RstIS.
         return s.business().AnalyseGroupSale3("R1", industries, closed, "", "");
       },
       Outcome::kFalse,
       {"AnalyseGroupSale3 R1: operation is not allowed: RstIS is closed (recordset closed)"}},
      {"a text in a number field",
       [&](ReportSession& s) {
         Recordset industries = Industries();
         // The sales field holds Chinese text rather than a number. The message quotes it and
         // names the field and the parameter.
         Recordset members = Members("一百万");
         return s.business().AnalyseGroupSale1("R1", industries, members, "", "");
       },
       Outcome::kFalse,
       {"AnalyseGroupSale1 R1: field ntsl in RstIS holds \"一百万\", which is not a number (type "
        "mismatch)"}},
      {"an error in a method that traps nothing reaches the host after its reason",
       [&](ReportSession& s) {
         // EffAssess traps nothing, so the reason is sent first and then the Error is thrown on to
         // the caller.
         return s.business().EffAssess("R1", closed, closed, closed, closed, "", anomaly, true, 25,
                                       25, 30, 20, "I1", "S1");
       },
       Outcome::kRaised,
       {"EffAssess R1: operation is not allowed: RstTotalScore is closed (recordset closed)"}},
      {"a text the document cannot carry",
       [&](ReportSession& s) { return s.business().BrowsPs("R1", "坏\x01"); },
       Outcome::kFalse,
       {"BrowsPs R1: The text \"坏\\x01\" is not UTF-8 or holds a character an XML document "
        "cannot carry (invalid argument)"}},
      {"a guard's false says which recordset holds no row",
       [&](ReportSession& s) {
         Recordset industries = Industries();
         // The fields exist but there is no row, so the guard returns false and names RstIS as the
         // empty one.
         Recordset no_members = RecordsetBuilder({"stock_abbr", "industry_class", "ntsl"}).Build();
         return s.business().AnalyseGroupSale1("R1", industries, no_members, "", "");
       },
       Outcome::kFalse,
       {"AnalyseGroupSale1 R1: RstIS holds no row"}},
      {"a normal true: the document has no such section",
       [&](ReportSession& s) { return s.business().BrowsPs("R9", "说明"); },
       Outcome::kTrue,
       {}},
      {"the fixed false of a statement-check presentation",
       [&](ReportSession& s) {
         // The statement-check presentation returns false with no message, even on the right
         // document.
         s.UseStyleBuilder();
         return s.business().BrowseProfitXSL("R1");
       },
       Outcome::kFalse,
       {}},
  };
  for (const ReasonCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new session for each case, whose single R entry provides section R1.
    ReportSession session({{"R", "分析", "分析"}});
    CapturedDiagnostics diagnostics;
    EXPECT_EQ(Call([&] { return c.call(session); }).outcome, c.outcome);
    EXPECT_EQ(diagnostics.messages(), c.messages);
  }
}

// The document a slip case hands the business object.
enum class Held { kData, kStyle, kStyleWithoutBody };

struct SlipCase {
  const char* what;
  Held held;
  std::function<bool(CReportBusiness&, Recordset&)> call;
  Outcome outcome;
  // The one message the sink receives, "<file>" standing for the held
  // document's path; empty for a normal result.
  std::string message;
};

// A stylesheet rooted in xsl:transform whose xsl:output stands before the
// template, so the body the presentations write to is not where they look.
constexpr char kStyleWithoutBody[] =
    "<xsl:transform version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    "<xsl:output method=\"html\"/><xsl:template match=\"/\"><html><head/><body>"
    "<div id=\"r1\"/></body></html></xsl:template></xsl:transform>";

// A host's slips: an analysis handed a stylesheet's builder, a presentation
// handed the data document's builder or a stylesheet without its body, and a
// standard code nothing can name. Each fails with a reason that says what
// the builder holds or what the code lacks, writes nothing into any document,
// leaves the host's filters and texts as they were (it is refused before
// anything is read), and raises where the method traps nothing. A call that
// writes nothing by design, and a section id the right document lacks, keep
// their normal result.
TEST(MethodBoundaryTest, HostSlipsFailWithAReasonAndWriteNothing) {
  using B = CReportBusiness;
  using R = Recordset;
  // The loop resets these before each case, because a case ending in true may overwrite them.
  std::string text = "untouched";
  // U01 matches none of the fixed codes, so a call that got as far as reading the standard would
  // fail for another reason.
  std::string standard = "U01";
  Recordset closed;
  // The last two cases succeed, and so skip the checks that nothing changed.
  const SlipCase cases[] = {
      {"an analysis on the stylesheet",
       Held::kStyle,
       [&](B& b, R& r) {
         // The same recordset is passed as both years. The call is refused on the document before
         // either is read.
         return b.AnalyseDebt("R1", r, "2003年", r, "2002年", "B", "B", standard);
       },
       Outcome::kFalse,
       "AnalyseDebt R1: the builder holds the stylesheet <file>, not a data document (file error)"},
      {"an analysis on an xsl:transform",
       Held::kStyleWithoutBody,
       [&](B& b, R&) { return b.BrowsPs("R1", "说明"); },
       Outcome::kFalse,
       "BrowsPs R1: the builder holds the stylesheet <file>, not a data document (file error)"},
      {"a statement check on the stylesheet",
       Held::kStyle,
       [&](B& b, R& r) { return b.BrowseProfit("R1", r, "2003年", "B", text, true); },
       Outcome::kFalse,
       "BrowseProfit R1: the builder holds the stylesheet <file>, not a data document "
       "(file error)"},
      {"the evaluation on the stylesheet raises",
       Held::kStyle,
       [&](B& b, R& r) {
         // Even on the stylesheet, the evaluation raises a file error after sending its reason.
         return b.EffAssess("R1", r, r, r, r, "2003年", text, true, 25, 25, 30, 20, "I1", "S1");
       },
       Outcome::kRaised,
       "EffAssess R1: the builder holds the stylesheet <file>, not a data document (file error)"},
      {"a presentation on the data document",
       Held::kData,
       [&](B& b, R&) { return b.AnalyseDebtXSL("R1", "2003年", "2002年", "B", "B", "G"); },
       Outcome::kFalse,
       "AnalyseDebtXSL R1: the builder holds the data document <file>, not a stylesheet "
       "(file error)"},
      {"a presentation reading a recordset, on the data document",
       Held::kData,
       [&](B& b, R& r) { return b.AnalyseFbXSL("R1", "2003年", "2002年", "B", "B", r, 0); },
       Outcome::kFalse,
       "AnalyseFbXSL R1: the builder holds the data document <file>, not a stylesheet "
       "(file error)"},
      {"the evaluation's presentation on the data document raises",
       Held::kData,
       [&](B& b, R&) { return b.EffAssessXSL("R1"); },
       Outcome::kRaised,
       "EffAssessXSL R1: the builder holds the data document <file>, not a stylesheet "
       "(file error)"},
      {"a statement-check presentation on the data document keeps its false",
       Held::kData,
       [&](B& b, R&) { return b.BrowseProfitXSL("R1"); },
       Outcome::kFalse,
       "BrowseProfitXSL R1: the builder holds the data document <file>, not a stylesheet "
       "(file error)"},
      {"a presentation on a stylesheet without its body",
       Held::kStyleWithoutBody,
       [&](B& b, R&) { return b.AnalyseGroupSaleXSL1("R1"); },
       Outcome::kFalse,
       "AnalyseGroupSaleXSL1 R1: the builder holds the stylesheet <file>, which has no body "
       "where the report goes (file error)"},
      {"the free text's presentation on a stylesheet without its body",
       Held::kStyleWithoutBody,
       [&](B& b, R&) { return b.BrowsPstoXsl("R1"); },
       Outcome::kFalse,
       "BrowsPstoXsl R1: the builder holds the stylesheet <file>, which has no body where the "
       "report goes (file error)"},
      {"a standard code no fixed code names, without a self-defined standard",
       Held::kStyle,
       [&](B& b, R&) { return b.AnalyseRoseXSL("R1", "2003年", "2002年", "B", "B", "IND"); },
       Outcome::kFalse,
       "AnalyseRoseXSL R1: IndusStandard holds \"IND\", which is none of the fixed codes (A-H, Z, "
       "C1-C5, X, Y), and no open self-defined standard recordset was handed over to name it "
       "(recordset closed)"},
      {"a compared standard no fixed code names, without a self-defined standard",
       Held::kStyle,
       [&](B& b, R&) { return b.AnalyseManagerXSL("R1", "2003年", "2002年", "B", "U"); },
       Outcome::kFalse,
       "AnalyseManagerXSL R1: CompareStandard holds \"U\", which is none of the fixed codes (A-H, "
       "Z, C1-C5, X, Y), and no open self-defined standard recordset was handed over to name "
       "it (recordset closed)"},
      {"a verdict alone needs no document of either kind",
       Held::kStyle,
       [&](B& b, R& r) { return b.BrowseProfit("R1", r, "2003年", "B", text, false); },
       Outcome::kTrue,
       ""},
      {"a section id the stylesheet does not hold",
       Held::kStyle,
       [&](B& b, R&) { return b.AnalyseDebtXSL("R9", "2003年", "2002年", "B", "B", "G"); },
       Outcome::kTrue,
       ""},
  };
  for (const SlipCase& c : cases) {
    SCOPED_TRACE(c.what);
    text = "untouched";
    standard = "U01";
    ReportSession session({{"R", "分析", "分析"}});
    // The bodyless stylesheet is written into the session's directory and loaded. ASSERT stops the
    // case if loading itself failed.
    const std::string bodyless_path = (session.directory() / "bodyless.xsl").string();
    test_support::WriteFileBytes(bodyless_path, kStyleWithoutBody);
    auto bodyless = std::make_shared<CXml>();
    ASSERT_TRUE(bodyless->LoadXml(bodyless_path));
    const std::shared_ptr<CXml>& held = c.held == Held::kData    ? session.data_builder()
                                        : c.held == Held::kStyle ? session.style_builder()
                                                                 : bodyless;
    const std::string& held_path = c.held == Held::kData    ? session.data_path()
                                   : c.held == Held::kStyle ? session.style_path()
                                                            : bodyless_path;
    session.business().setObjCxml(held);
    // The row holds every field these calls name, so a missing field can never be the reason a
    // call fails.
    Recordset rst = RecordsetBuilder({"RecordClass", "zCURRTO", "zQKRTO2", "zCFRTCL", "zTDR",
                                      "zTMIEN", "zPFPOA", "zOPPF", "zINATX", "fbname"})
                        .Row({"B", 1.5, 0.9, 0.2, 0.6, 3.2, 500, -100, 50, "分部"})
                        .Build();
    // Saves all three documents and joins their bytes. The bodyless builder is outside the
    // session, so it is saved on its own.
    const auto saved = [&] {
      session.Save();
      EXPECT_TRUE(bodyless->SaveXml());
      return test_support::ReadFileBytes(session.data_path()) +
             test_support::ReadFileBytes(session.style_path()) +
             test_support::ReadFileBytes(bodyless_path);
    };
    // The snapshot is taken after a save, so a later difference can only come from the call.
    const std::string before = saved();

    CapturedDiagnostics diagnostics;
    const Result result = Call([&] { return c.call(session.business(), rst); });
    EXPECT_EQ(result.outcome, c.outcome);
    if (c.outcome == Outcome::kRaised) {
      EXPECT_EQ(result.raised, ErrorKind::kFileError);
    }
    std::vector<std::string> expected;
    if (!c.message.empty()) {
      std::string message = c.message;
      if (const std::size_t at = message.find("<file>"); at != std::string::npos) {
        message.replace(at, 6, held_path);
      }
      expected.push_back(message);
    }
    EXPECT_EQ(diagnostics.messages(), expected);
    // A succeeding case may write its verdict into text, so the unchanged checks apply only to
    // failures.
    if (c.outcome == Outcome::kTrue) continue;
    // The refused call left no filter set on the recordset.
    EXPECT_EQ(rst.Filter(), "");
    EXPECT_EQ(text, "untouched");
    EXPECT_EQ(standard, "U01");
    // Saving again gives the same bytes, so no document changed.
    EXPECT_EQ(saved(), before);
  }
}

// The builder says why one of its own operations failed when the host
// calls it.
TEST(MethodBoundaryTest, BuilderSaysWhyAnOperationFailed) {
  CapturedDiagnostics diagnostics;
  // Never loaded, so StrToXml must fail.
  CXml unloaded;
  EXPECT_FALSE(unloaded.StrToXml("REPORTCONTENT", "R1", "ONEOFREPORT", "说明"));
  // A stylesheet whose xsl:output stands before the template has no body
  // where the writers look for it.
  LoadedBuilder style(
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      "<xsl:output method=\"html\"/><xsl:template match=\"/\"><html><head/><body/></html>"
      "</xsl:template></xsl:stylesheet>");
  // The stylesheet is loaded but has no body where the writers look, so the display-order writer
  // fails.
  EXPECT_FALSE(style.builder().AnalyseOrgFormatOrderToXsl(
      test_support::MakeDisplayOrder({{"R", "盈利能力", "利润"}})));
  LoadedBuilder data("<ANALYSEREPORT><HEAD/><REPORTCONTENT name=\"R1\"/></ANALYSEREPORT>");
  // Two bytes that are not valid UTF-8. The message shows them as upper-case hex escapes.
  EXPECT_FALSE(data.builder().StrToXml("REPORTCONTENT", "R1", "ONEOFREPORT", "\xb3\xa4"));
  // Called directly, the builder names only its operation, with no section id, and the messages
  // arrive in call order.
  EXPECT_EQ(diagnostics.messages(),
            (std::vector<std::string>{
                "StrToXml: No document is loaded (file error)",
                "AnalyseOrgFormatOrderToXsl: The stylesheet has no body where the report goes "
                "(item not found)",
                "StrToXml: The text \"\\xB3\\xA4\" is not UTF-8 or holds a character an XML "
                "document cannot carry (invalid argument)"}));
}

}  // namespace
}  // namespace qvr
