// A diagnostics sink that calls the library: a call it makes that fails
// reports to standard error rather than back into the sink, so the sink
// cannot recurse; and a document already in a call on another thread fails
// the second call with a reason instead of ending the process.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/method_writes.h"
#include "qvr/diagnostics.h"
#include "qvr/error.h"
#include "qvr/report_business.h"
#include "support/captured_diagnostics.h"
#include "support/loaded_builder.h"
#include "support/recordset_builder.h"
#include "support/report_session.h"

namespace qvr {
namespace {

using test_support::CapturedDiagnostics;
using test_support::LoadedBuilder;
using test_support::RecordsetBuilder;
using test_support::ReportSession;

constexpr char kLogDocument[] = "<ANALYSEREPORT><REPORTCONTENT name=\"LOG\"/></ANALYSEREPORT>";

Recordset NoRows() { return RecordsetBuilder({"RecordClass"}).Build(); }

// A growth analysis of a recordset without rows: a false with a reason.
bool FailingAnalysis(CReportBusiness& business) {
  Recordset empty = NoRows();
  std::string standard = "G";
  return business.AnalyseGrowth("A1", empty, "2023年", empty, "2022年", "B", "B", standard);
}

// A sink that hands each message to `inner` (a call into the library) and
// keeps what it was sent and what the inner calls returned. It calls at most
// a few times deep, so that a sink sent its own failure ends even where the
// library would recurse.
class CallingSink {
 public:
  explicit CallingSink(std::function<bool(const std::string&)> inner)
      : inner_(std::move(inner)),
        previous_(SetDiagnosticsSink([this](const std::string& m) { Take(m); })) {}
  ~CallingSink() { SetDiagnosticsSink(previous_); }
  CallingSink(const CallingSink&) = delete;
  CallingSink& operator=(const CallingSink&) = delete;

  const std::vector<std::string>& messages() const { return messages_; }
  const std::vector<bool>& inner_results() const { return inner_results_; }

 private:
  void Take(const std::string& message) {
    messages_.push_back(message);
    if (depth_ == 3) return;
    ++depth_;
    inner_results_.push_back(inner_(message));
    --depth_;
  }

  std::function<bool(const std::string&)> inner_;
  int depth_ = 0;
  std::vector<std::string> messages_;
  std::vector<bool> inner_results_;
  DiagnosticsSink previous_;
};

struct SinkCase {
  const char* what;
  std::function<bool(const std::string&)> inner;
  // The start of the reason the inner call writes to standard error; empty
  // for an inner call that succeeds.
  std::string inner_reason;
};

struct OuterCase {
  const char* what;
  std::function<bool()> call;
};

// Each failing call, with each sink: the outer call keeps its false and its
// one reason, the sink is called once, and a failing inner call returns its
// false and reports on standard error.
TEST(SinkCallsTest, ACallTheSinkMakesReportsToStandardError) {
  CXml unloaded;
  LoadedBuilder log(kLogDocument);
  CReportBusiness failing_logger;
  auto logger_document = std::make_shared<CXml>();
  ASSERT_TRUE(logger_document->LoadXml(log.path()));
  failing_logger.setObjCxml(logger_document);
  const SinkCase sinks[] = {
      {"logs into a document never loaded",
       [&](const std::string& m) { return unloaded.StrToXml("REPORTCONTENT", "LOG", "ENTRY", m); },
       "StrToXml: No document is loaded (file error)"},
      {"logs under a name the document refuses",
       [&](const std::string& m) {
         return log.builder().StrToXml("REPORTCONTENT", "LOG", "LOG ENTRY", m);
       },
       "StrToXml: Invalid element name: \"LOG ENTRY\""},
      {"runs a failing business call",
       [&](const std::string&) { return FailingAnalysis(failing_logger); },
       "AnalyseGrowth A1: Rst holds no row"},
      {"logs into a document that takes it",
       [&](const std::string& m) {
         return log.builder().StrToXml("REPORTCONTENT", "LOG", "ENTRY", m);
       },
       ""},
  };
  ReportSession session({{"A", "分析", "说明"}});
  const OuterCase outers[] = {
      {"StrToXml without a document",
       [&] { return unloaded.StrToXml("REPORTCONTENT", "R1", "ONEOFREPORT", "说明"); }},
      {"AnalyseGrowth of no rows", [&] { return FailingAnalysis(session.business()); }},
  };
  std::string logged;
  for (const OuterCase& outer : outers) {
    std::vector<std::string> plain_reasons;
    {
      CapturedDiagnostics plain;
      EXPECT_FALSE(outer.call());
      plain_reasons = plain.messages();
    }
    ASSERT_EQ(plain_reasons.size(), 1u);
    logged += "<ENTRY>" + plain_reasons[0] + "</ENTRY>";
    for (const SinkCase& sink_case : sinks) {
      SCOPED_TRACE(std::string(outer.what) + ", a sink that " + sink_case.what);
      testing::internal::CaptureStderr();
      std::vector<std::string> messages;
      std::vector<bool> inner_results;
      {
        CallingSink sink(sink_case.inner);
        EXPECT_FALSE(outer.call());
        messages = sink.messages();
        inner_results = sink.inner_results();
      }
      const std::string standard_error = testing::internal::GetCapturedStderr();
      EXPECT_EQ(messages, plain_reasons);
      EXPECT_EQ(inner_results, std::vector<bool>{sink_case.inner_reason.empty()});
      if (sink_case.inner_reason.empty()) {
        EXPECT_EQ(standard_error, "");
      } else {
        EXPECT_EQ(standard_error.rfind(sink_case.inner_reason, 0), 0u) << standard_error;
        EXPECT_EQ(std::count(standard_error.begin(), standard_error.end(), '\n'), 1);
      }
    }
  }
  EXPECT_EQ(log.SavedMarkup(), "<ANALYSEREPORT><REPORTCONTENT name=\"LOG\">" + logged +
                                   "</REPORTCONTENT></ANALYSEREPORT>");
}

// A sink may install another: the messages after it returns reach the new
// one, as they always have.
TEST(SinkCallsTest, ASinkThatInstallsAnotherHandsOverTheNextMessages) {
  CXml unloaded;
  const auto fail = [&] { return unloaded.StrToXml("REPORTCONTENT", "R1", "ONEOFREPORT", "x"); };
  CapturedDiagnostics next;
  std::vector<std::string> first;
  DiagnosticsSink replaced_by_next = SetDiagnosticsSink([&](const std::string& m) {
    first.push_back(m);
    SetDiagnosticsSink(
        [&next_messages = first](const std::string& n) { next_messages.push_back("next: " + n); });
  });
  EXPECT_FALSE(fail());
  EXPECT_FALSE(fail());
  SetDiagnosticsSink(replaced_by_next);
  EXPECT_EQ(first,
            (std::vector<std::string>{"StrToXml: No document is loaded (file error)",
                                      "next: StrToXml: No document is loaded (file error)"}));
  EXPECT_TRUE(next.messages().empty());
}

struct BusyCase {
  const char* what;
  std::function<bool(CReportBusiness&)> call;
  bool traps;
};

// A document serves one call at a time. A call that finds the document
// already recording another call's writes (a host writing one document from
// two threads) fails with a reason, and the call in progress keeps its
// recording.
TEST(SinkCallsTest, ADocumentAlreadyInACallFailsTheSecondCall) {
  const BusyCase cases[] = {
      {"BrowsPs", [](CReportBusiness& b) { return b.BrowsPs("T1", "说明"); }, true},
      {"AnalyseGrowth", FailingAnalysis, true},
      {"EffAssess",
       [](CReportBusiness& b) {
         Recordset rows = NoRows();
         std::string grade;
         return b.EffAssess("T1", rows, rows, rows, rows, "", grade, true, 25, 25, 30, 20, "I1",
                            "S1");
       },
       false},
  };
  for (const BusyCase& c : cases) {
    SCOPED_TRACE(c.what);
    ReportSession session({{"T", "概述", "说明"}, {"A", "分析", "说明"}});
    session.Save();
    const std::string before = test_support::ReadFileBytes(session.data_path());
    CapturedDiagnostics diagnostics;
    {
      document::MethodWrites in_progress(session.data());
      if (c.traps) {
        EXPECT_FALSE(c.call(session.business()));
      } else {
        try {
          c.call(session.business());
          ADD_FAILURE() << "no error raised";
        } catch (const Error& error) {
          EXPECT_EQ(error.kind(), ErrorKind::kInvalidArgument);
        }
      }
      EXPECT_TRUE(session.data().StrToXml("REPORTCONTENT", "T1", "ONEOFREPORT", "进行中"));
      in_progress.Undo();
    }
    session.Save();
    EXPECT_EQ(test_support::ReadFileBytes(session.data_path()), before);
    const std::string id = std::string(c.what) == "AnalyseGrowth" ? "A1" : "T1";
    EXPECT_EQ(diagnostics.messages(),
              std::vector<std::string>{std::string(c.what) + " " + id +
                                       ": the document is already in a call; a document serves "
                                       "one call at a time (invalid argument)"});
  }
}

}  // namespace
}  // namespace qvr
