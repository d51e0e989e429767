// The clock and the diagnostics sink replaced while reports run on other
// threads: every report reads one of the installed clocks whole, and every
// message reaches one of the installed sinks, on the thread of its report.

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "qvr/clock.h"
#include "qvr/diagnostics.h"
#include "support/loaded_builder.h"
#include "support/recordset_builder.h"
#include "support/report_session.h"
#include "support/text_table.h"

namespace qvr {
namespace {

using test_support::LoadedBuilder;
using test_support::RecordsetBuilder;
using test_support::TextTable;

constexpr int kThreads = 4;
constexpr int kReportsPerThread = 40;

const DateTime kFirstTime{2004, 1, 2, 3, 4, 5};
const DateTime kSecondTime{2010, 11, 12, 13, 14, 15};
const std::string kFirstStamp = "<GENERALTIME>2004-01-02 03:04:05</GENERALTIME>";
const std::string kSecondStamp = "<GENERALTIME>2010-11-12 13:14:15</GENERALTIME>";
const std::string kGraphFailure = "DVZQ图形输出时出错:";

// The report the calling thread is writing, as a host keeps it to tell its
// reports' messages apart.
thread_local std::string current_report;

// The messages one sink received, each with the report whose thread sent it.
class SinkLog {
 public:
  DiagnosticsSink Sink() {
    return [this](const std::string& message) {
      std::lock_guard<std::mutex> lock(mutex_);
      messages_.emplace_back(current_report, message);
    };
  }
  std::vector<std::pair<std::string, std::string>> messages() {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<std::string, std::string>> messages_;  // (report, message)
};

// A report in small: the layout stamps the generation time into the header,
// and a graph whose axis table names no usable class column reports its
// failure to the sink. Returns the saved document.
std::string WriteReport() {
  LoadedBuilder data("<ANALYSEREPORT><HEAD/><REPORTCONTENT name=\"G1\"/></ANALYSEREPORT>");
  if (!data.builder().AnalyseOrgBlankDataToXml(
          test_support::MakeDisplayOrder({{"T", "说明", ""}}), "")) {
    return "layout failed";
  }
  Recordset figures = RecordsetBuilder({"recordclass", "Code", "m1_r1"}).Row({"B", "C01", 1}).Build();
  Array<std::string> rows = TextTable({{"", "r1"}, {"x-1-1", "收入"}});
  Array<std::string> axis = TextTable({{"C01", "m1", "B"}, {"三", "本期", "决算"}});
  data.builder().GraphDataToXml_For_Q470DVZQ("REPORTCONTENT", "G1", "", "", axis, rows, "XB",
                                             figures, "", "");
  return data.SavedMarkup();
}

TEST(ClockAndSinkTest, ReplacedWhileReportsRun) {
  SinkLog first_log, second_log;
  ClockFunction previous_clock = SetClock([] { return kFirstTime; });
  DiagnosticsSink previous_sink = SetDiagnosticsSink(first_log.Sink());

  std::vector<std::vector<std::string>> saved(kThreads);
  std::atomic<int> running = kThreads;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int r = 0; r < kReportsPerThread; ++r) {
        current_report = std::to_string(t) + "-" + std::to_string(r);
        saved[t].push_back(WriteReport());
      }
      --running;
    });
  }
  for (int swap = 0; running > 0; ++swap) {
    const bool first = swap % 2 == 1;
    SetClock([first] { return first ? kFirstTime : kSecondTime; });
    SetDiagnosticsSink(first ? first_log.Sink() : second_log.Sink());
    std::this_thread::yield();
  }
  for (std::thread& thread : threads) thread.join();
  SetClock(previous_clock);
  SetDiagnosticsSink(previous_sink);

  for (int t = 0; t < kThreads; ++t) {
    for (int r = 0; r < kReportsPerThread; ++r) {
      const std::string& markup = saved[t][r];
      EXPECT_TRUE(markup.find(kFirstStamp) != std::string::npos ||
                  markup.find(kSecondStamp) != std::string::npos)
          << "report " << t << "-" << r << ": " << markup;
    }
  }
  // Each report sent exactly one message, from its own thread.
  std::map<std::string, int> messages_per_report;
  for (SinkLog* log : {&first_log, &second_log}) {
    for (const auto& [report, message] : log->messages()) {
      ++messages_per_report[report];
      EXPECT_EQ(message.rfind(kGraphFailure, 0), 0u) << message;
    }
  }
  EXPECT_EQ(messages_per_report.size(), static_cast<std::size_t>(kThreads * kReportsPerThread));
  for (const auto& [report, count] : messages_per_report) EXPECT_EQ(count, 1) << report;
}

}  // namespace
}  // namespace qvr
