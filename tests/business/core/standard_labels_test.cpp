/*
 * Tests GetStandardLabel, which turns a standard code into the label the sentences use, and the
 * reasons the analyses give when a code has no label. Sixteen codes have fixed labels, matched in
 * any letter case. Other codes, including those with blanks, count as user-defined: they are named
 * from the stand_name field of the self-defined standard recordset at its current row, trimmed and
 * put in brackets. The last test runs several CReportBusiness analyses with a host code and checks
 * that each one-line reason names the parameter that carried it.
 */
#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "business/core/sentence_helpers.h"
#include "qvr/error.h"
#include "qvr/report_business.h"
#include "support/captured_diagnostics.h"
#include "support/recordset_builder.h"
#include "support/raised_kind.h"
#include "support/report_session.h"

namespace qvr {
namespace {

using test_support::CapturedDiagnostics;
using test_support::kNull;
using test_support::RecordsetBuilder;
using test_support::ReportSession;

using test_support::RaisedKind;

struct LabelCase {
  std::string code;
  std::string label;
};

// Every fixed code with its label; the tests loop over this table both as given and in lower case.
const std::vector<LabelCase> kFixedLabels = {
    {"A", "公司预算值"},        {"B", "公司决算值"},       {"C", "评价"},
    {"D", "内部平均标准值"},    {"E", "部类平均标准值"},   {"F", "部类排名"},
    {"G", "行业平均标准值"},    {"H", "行业排名"},         {"Z", "合并报表的工作底稿"},
    {"C1", "优秀标准值"},       {"C2", "良好标准值"},      {"C3", "平均标准值"},
    {"C4", "较差标准值"},       {"C5", "很差标准值"},      {"X", "行业公司数目"},
    {"Y", "部类公司数目"},
};

TEST(GetStandardLabelTest, EveryCodeOfTheTable) {
  // The fixed table never reads the self-defined standard recordset, so a
  // recordset that was never handed over does not matter.
  Recordset never_opened;
  for (const LabelCase& c : kFixedLabels) {
    EXPECT_EQ(GetStandardLabel(c.code, "IndusStandard", never_opened), c.label) << c.code;
  }
}

TEST(GetStandardLabelTest, LowerCaseCodesAreTheSame) {
  Recordset never_opened;
  for (const LabelCase& c : kFixedLabels) {
    std::string lower = c.code;
    // Each byte is lowered through unsigned char, so tolower never sees a negative value.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(GetStandardLabel(lower, "IndusStandard", never_opened), c.label) << lower;
  }
}

class UserDefinedLabelTest : public ::testing::Test {
 protected:
  // Three rows in order: a name with outer blanks, a plain name and a Null name; the cursor starts
  // on the first.
  Recordset self_stand_ = RecordsetBuilder({"stand_code", "stand_name"})
                              .Row({"U01", "  集团标准  "})
                              .Row({"U02", "省内标准"})
                              .Row({"U03", kNull})
                              .Build();
};

TEST_F(UserDefinedLabelTest, CurrentRowNamesTheStandard) {
  EXPECT_EQ(GetStandardLabel("U", "IndusStandard", self_stand_), "自定义标准(集团标准)");
  // The code chooses no row: whatever row is current names the standard.
  EXPECT_EQ(GetStandardLabel("U02", "IndusStandard", self_stand_), "自定义标准(集团标准)");
  // After one move the name changes, even though the code passed is U01.
  self_stand_.MoveNext();
  EXPECT_EQ(GetStandardLabel("U01", "IndusStandard", self_stand_), "自定义标准(省内标准)");
  // The Null stand_name on the third row gives empty brackets rather than raising.
  self_stand_.MoveNext();
  EXPECT_EQ(GetStandardLabel("U", "IndusStandard", self_stand_),
            "自定义标准()");  // Null stand_name
}

TEST_F(UserDefinedLabelTest, CodesOutsideTheTable) {
  // Not trimmed: "C1 " is another code, as are "" and "CC".
  for (const std::string code : {"C1 ", " G", "", "CC", "C6", "u"}) {
    // Each of these codes falls outside the table, so each reads the current row and gets 集团标准.
    EXPECT_EQ(GetStandardLabel(code, "IndusStandard", self_stand_), "自定义标准(集团标准)")
        << "[" << code << "]";
  }
}

TEST_F(UserDefinedLabelTest, FilteredRecordsetIsReadAtItsCurrentRow) {
  // The filter leaves only U02, so the current row is the one named 省内标准.
  self_stand_.SetFilter("stand_code='U02'");
  EXPECT_EQ(GetStandardLabel("U", "IndusStandard", self_stand_), "自定义标准(省内标准)");
}

TEST_F(UserDefinedLabelTest, NoCurrentRowRaises) {
  // Three moves pass the last of three rows and reach Eof; with no current row the label raises
  // kNoCurrentRecord, unlike a recordset that has no rows at all.
  self_stand_.MoveNext();
  self_stand_.MoveNext();
  self_stand_.MoveNext();
  ASSERT_TRUE(self_stand_.Eof());
  EXPECT_EQ(RaisedKind([&] { GetStandardLabel("U", "IndusStandard", self_stand_); }),
            ErrorKind::kNoCurrentRecord);
}

TEST(GetStandardLabelTest, UserDefinedStandardWithoutRowsIsEmpty) {
  // An open recordset with no rows, or whose filter leaves none, gives an empty label without
  // brackets rather than an error.
  Recordset empty = RecordsetBuilder({"stand_name"}).Build();
  EXPECT_EQ(GetStandardLabel("U", "IndusStandard", empty), "");
  Recordset filtered_empty = RecordsetBuilder({"stand_name"}).Row({"集团标准"}).Build();
  filtered_empty.SetFilter("stand_name='无'");
  EXPECT_EQ(GetStandardLabel("U", "IndusStandard", filtered_empty), "");
}

TEST(GetStandardLabelTest, RecordsetNeverHandedOverRaises) {
  // A recordset never opened raises kRecordsetClosed once a code needs it, including "c1 ", which
  // its trailing blank puts outside the table.
  Recordset never_opened;
  EXPECT_EQ(RaisedKind([&] { GetStandardLabel("U", "IndusStandard", never_opened); }),
            ErrorKind::kRecordsetClosed);
  EXPECT_EQ(RaisedKind([&] { GetStandardLabel("c1 ", "IndusStandard", never_opened); }),
            ErrorKind::kRecordsetClosed);
}

TEST(GetStandardLabelTest, RecordsetWithoutStandNameRaises) {
  // An open recordset without the stand_name field raises kItemNotFound.
  Recordset wrong = RecordsetBuilder({"name"}).Row({"集团标准"}).Build();
  EXPECT_EQ(RaisedKind([&] { GetStandardLabel("U", "IndusStandard", wrong); }),
            ErrorKind::kItemNotFound);
}

// A host's own code ("ACTUAL", a scenario of its planning system) passed as
// a standard, with no self-defined standard recordset handed over: the call
// fails as it always did, and the reason names the parameter that holds the
// code, whichever method labels it.
TEST(StandardCodeReasonTest, NamesTheParameterHoldingTheCode) {
  using B = CReportBusiness;
  using Call = std::function<bool(B&)>;
  // Field lists for the ratio and expense recordsets; their rows carry B or the host code ACTUAL
  // in RecordClass.
  const std::vector<std::string> solvency = {"RecordClass", "zCURRTO", "zQKRTO2",
                                             "zCFRTCL",     "zTDR",    "zTMIEN"};
  const std::vector<std::string> expenses = {"RecordClass", "fyname", "fymx", "ntsl"};
  Recordset ratios = RecordsetBuilder(solvency)
                         .Row({"B", 1.5, 0.9, 0.2, 0.6, 3.2})
                         .Row({"ACTUAL", 1.4, 0.8, 0.2, 0.6, 3.0})
                         .Build();
  Recordset previous_ratios = RecordsetBuilder(solvency).Row({"B", 1.2, 0.9, 0.2, 0.5, 4}).Build();
  Recordset spent = RecordsetBuilder(expenses).Row({"B", "运输费", 400, 10000}).Build();
  Recordset planned = RecordsetBuilder(expenses).Row({"ACTUAL", "运输费", 200, 8000}).Build();
  Recordset segments = RecordsetBuilder({"RecordClass", "fbname"}).Row({"B", "华东"}).Build();
  const struct {
    bool presentation;  // written into the stylesheet
    Call call;
    std::string reason;  // before ", which is none of the fixed codes ..."
  } cases[] = {
      {true, [](B& b) { return b.AnalyseDebtXSL("R1", "2024年", "2023年", "ACTUAL", "B", "G"); },
       "AnalyseDebtXSL R1: AnalyseStandard holds \"ACTUAL\""},
      {true, [](B& b) { return b.AnalyseNpmXSL("R1", "2024年", "2023年", "B", "ACTUAL", "G"); },
       "AnalyseNpmXSL R1: CompareStandard holds \"ACTUAL\""},
      {true, [](B& b) { return b.AnalyseTatXSL("R1", "2024年", "2023年", "B", "B", "ACTUAL"); },
       "AnalyseTatXSL R1: IndusStandard holds \"ACTUAL\""},
      {true, [](B& b) { return b.AnalyseSaleXSL("R1", "2024年", "2023年", "ACTUAL", "B"); },
       "AnalyseSaleXSL R1: AnalyseStandard holds \"ACTUAL\""},
      {true,
       [&](B& b) { return b.AnalyseFbXSL("R1", "2024年", "2023年", "B", "ACTUAL", segments, 0); },
       "AnalyseFbXSL R1: CompareStandard holds \"ACTUAL\""},
      {false,
       [&](B& b) {
         std::string standard = "ACTUAL";
         return b.AnalyseDebt("R1", ratios, "2024年", previous_ratios, "2023年", "B", "B",
                              standard);
       },
       "AnalyseDebt R1: IndusStandard holds \"ACTUAL\""},
      {false,
       [&](B& b) { return b.AnalyseSale("R1", spent, "2024年", planned, "2023年", "B", "ACTUAL"); },
       "AnalyseSale R1: CompareStandard holds \"ACTUAL\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    // Each case gets a fresh session, a style builder for the XSL methods and its own capture, so
    // the single message checked comes from that call alone.
    ReportSession session({{"R", "分析", "分析"}});
    if (c.presentation) session.UseStyleBuilder();
    CapturedDiagnostics diagnostics;
    EXPECT_FALSE(c.call(session.business()));
    // The expected reason is the case text followed by one fixed clause that lists the fixed codes
    // and ends in (recordset closed).
    EXPECT_EQ(diagnostics.messages(),
              std::vector<std::string>{c.reason +
                                       ", which is none of the fixed codes (A-H, Z, C1-C5, X, Y), "
                                       "and no open self-defined standard recordset was handed "
                                       "over to name it (recordset closed)"});
  }
}

}  // namespace
}  // namespace qvr
