#ifndef QVR_TESTS_MEMORY_FAULTS_ALLOCATION_SWEEP_H_
#define QVR_TESTS_MEMORY_FAULTS_ALLOCATION_SWEEP_H_

// Runs one call of the library again and again, each time in a forked child
// in which exactly the k-th allocation of one allocator fails, and judges
// what the call gave and what its documents hold afterwards.
//
// CI runs a sample of k; QVR_EVERY_ALLOCATION=1 runs every k (the target
// memory_fault_sweep does so; it takes minutes).
//
// libxml2's messages are the call's own: none reaches the child's standard
// error (every other child runs with a host's handler of its own on the
// thread, which prints there too, and gets it back after the call), and a
// failure's reason carries what libxml2 said last.

#include <gtest/gtest.h>
#include <libxml/globals.h>
#include <libxml/xmlerror.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "qvr/cxml.h"
#include "support/captured_diagnostics.h"
#include "support/fixtures.h"
#include "support/recordset_builder.h"
#include "support/report_session.h"

namespace qvr::test_support {

// Counts the allocations of one allocator while armed and makes the
// `fail_at`-th of them (from 1) fail, and with `every_later` each one after
// it too (memory that stays out); 0 fails none. A child runs one thread, so
// plain counters do.
class FaultCounter {
 public:
  void Arm(long fail_at, bool every_later = false) {
    count_ = 0;
    fail_at_ = fail_at;
    every_later_ = every_later;
    armed_ = true;
  }
  // Stops counting; returns how many allocations were counted.
  long Disarm() {
    armed_ = false;
    return count_;
  }
  // Called by the allocator: true when this allocation is to fail.
  bool NextFails() {
    if (!armed_) return false;
    ++count_;
    return fail_at_ != 0 && (count_ == fail_at_ || (every_later_ && count_ > fail_at_));
  }

 private:
  bool armed_ = false;
  bool every_later_ = false;
  long count_ = 0;
  long fail_at_ = 0;
};

// The two documents of a session, as their files hold them.
struct DocumentBytes {
  std::string data;
  std::string style;
  bool operator==(const DocumentBytes&) const = default;
};

// What one run gave.
struct FaultRun {
  bool result = false;
  std::vector<std::string> reasons;
  DocumentBytes on_disk;  // the files right after the call
  DocumentBytes saved;    // the files after both documents were saved again
  bool saved_and_loaded = false;
  // The thread's libxml2 handlers after the call are those before it.
  bool handlers_back = false;
  // The last message libxml2 raised during the call; "" when none.
  std::string libxml_said;
};

// Judges a run against the documents before the call and after a run
// without a fault; returns what is wrong, "" when nothing is.
using FaultJudge = std::function<std::string(const FaultRun& run, const DocumentBytes& before,
                                             const DocumentBytes& after)>;

inline DocumentBytes ReadDocuments(const ReportSession& session) {
  return {ReadFileBytes(session.data_path()), ReadFileBytes(session.style_path())};
}

// A host's own handler for libxml2's messages on its thread, which prints
// them as libxml2 does by default.
inline void HostsLibxmlHandler(void*, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stderr, format, arguments);
  va_end(arguments);
}

// The thread's libxml2 handlers.
struct LibxmlHandlers {
  LibxmlHandlers()
      : structured(xmlStructuredError),
        structured_context(xmlStructuredErrorContext),
        generic(xmlGenericError),
        generic_context(xmlGenericErrorContext) {}
  bool operator==(const LibxmlHandlers&) const = default;

  xmlStructuredErrorFunc structured;
  void* structured_context;
  xmlGenericErrorFunc generic;
  void* generic_context;
};

// What libxml2 said last, without the line end.
inline std::string LastLibxmlMessage() {
  const xmlError* last = xmlGetLastError();
  std::string message = last != nullptr && last->message != nullptr ? last->message : "";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return message;
}

inline FaultRun RunWithFault(ReportSession& session, const DocumentBytes& before,
                             FaultCounter& counter, long fail_at, const std::function<bool()>& call,
                             long& counted) {
  WriteFileBytes(session.data_path(), before.data);
  WriteFileBytes(session.style_path(), before.style);
  FaultRun run;
  // Odd runs have a host's handler on the thread, even ones libxml2's
  // default handler, given at once the context it picks when it first prints
  // (stderr), so that the pick is no change of handler.
  if (fail_at % 2 == 1) {
    xmlSetGenericErrorFunc(&run, &HostsLibxmlHandler);
  } else {
    xmlSetGenericErrorFunc(stderr, nullptr);
  }
  const LibxmlHandlers handlers_before;
  xmlResetLastError();
  {
    CapturedDiagnostics diagnostics;
    counter.Arm(fail_at);
    run.result = call();
    counted = counter.Disarm();
    run.reasons = diagnostics.messages();
  }
  run.handlers_back = LibxmlHandlers() == handlers_before;
  run.libxml_said = LastLibxmlMessage();
  run.on_disk = ReadDocuments(session);
  const bool saved = session.data().SaveXml() && session.style().SaveXml();
  run.saved = ReadDocuments(session);
  CXml data, style;
  run.saved_and_loaded =
      saved && data.LoadXml(session.data_path()) && style.LoadXml(session.style_path());
  return run;
}

// What libxml2 said is wrong with a run: a handler of the thread replaced,
// or a failure whose reason does not carry libxml2's last message.
inline std::string LibxmlMessagesMisplaced(const FaultRun& run) {
  if (!run.handlers_back) return "the thread's libxml2 handlers were not put back";
  if (run.result || run.libxml_said.empty()) return "";
  for (const std::string& reason : run.reasons) {
    if (reason.find(run.libxml_said) != std::string::npos) return "";
  }
  return "the reason does not carry libxml2's \"" + run.libxml_said +
         "\": " + (run.reasons.empty() ? "" : run.reasons[0]);
}

// The whole of a file.
inline std::string ReadAll(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
    text.append(buffer, got);
  }
  return text;
}

// Forks a child that runs `call` with the `fail_at`-th allocation failing
// and judges it; returns the child's verdict ("" when all is well) and, in
// `counted`, the allocations the call made.
inline std::string ForkRun(ReportSession& session, const DocumentBytes& before,
                           const DocumentBytes& after, FaultCounter& counter, long fail_at,
                           const std::function<bool()>& call, const FaultJudge& judge,
                           long& counted) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    std::FILE* standard_error = std::tmpfile();
    if (standard_error == nullptr || dup2(fileno(standard_error), 2) < 0) _exit(3);
    long made = 0;
    std::string verdict;
    try {
      const FaultRun run = RunWithFault(session, before, counter, fail_at, call, made);
      verdict = fail_at == 0 ? (run.result && run.reasons.empty() ? "" : "fails without a fault")
                             : judge(run, before, after);
      if (verdict.empty()) verdict = LibxmlMessagesMisplaced(run);
    } catch (const std::exception& error) {
      verdict = std::string("raised: ") + error.what();
    }
    std::fflush(stderr);
    const std::string printed = ReadAll(standard_error);
    if (verdict.empty() && !printed.empty()) verdict = "printed on standard error: " + printed;
    const std::string message = std::to_string(made) + "\n" + verdict;
    if (write(pipe_ends[1], message.data(), message.size()) < 0) _exit(2);
    _exit(0);
  }
  close(pipe_ends[1]);
  std::string message;
  char buffer[4096];
  for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
    message.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "crashed (status " + std::to_string(status) + ")";
  }
  const std::size_t line_end = message.find('\n');
  if (line_end == std::string::npos) return "no answer";
  counted = std::stol(message.substr(0, line_end));
  return message.substr(line_end + 1);
}

// The k to fail out of `count` allocations: all of them under
// QVR_EVERY_ALLOCATION, otherwise the first ones and about a hundred more
// spread evenly over the rest.
inline std::vector<long> AllocationsToFail(long count) {
  const char* every = std::getenv("QVR_EVERY_ALLOCATION");
  const bool all = every != nullptr && std::string(every) == "1";
  const long step = all ? 1 : std::max(1L, count / 100);
  std::vector<long> chosen;
  for (long k = 1; k <= count; k += (k < 16 ? 1 : step)) chosen.push_back(k);
  if (chosen.empty() || chosen.back() != count) chosen.push_back(count);
  return chosen;
}

// Sweeps `call` on `session`, whose documents are saved as they are before
// the call: a run without a fault gives the documents after it, then each
// chosen k is judged.
inline void SweepAllocations(ReportSession& session, FaultCounter& counter,
                             const std::function<bool()>& call, const FaultJudge& judge) {
  const DocumentBytes before = ReadDocuments(session);
  long count = 0;
  ASSERT_EQ(ForkRun(session, before, {}, counter, 0, call, judge, count), "");
  ASSERT_GT(count, 0);
  const DocumentBytes after = ReadDocuments(session);
  int failures = 0;
  for (long k : AllocationsToFail(count)) {
    long ignored = 0;
    const std::string verdict = ForkRun(session, before, after, counter, k, call, judge, ignored);
    if (verdict.empty()) continue;
    ADD_FAILURE() << "allocation " << k << " of " << count << " failing: " << verdict;
    if (++failures == 5) return;
  }
}

// A company's solvency section, as AnalyseDebt writes it into A1 of a
// session laid out with one "A" entry.
struct SolvencySection {
  static Recordset Figures(double scale) {
    return RecordsetBuilder({"RecordClass", "zCURRTO", "zQKRTO2", "zCFRTCL", "zTDR", "zTMIEN"})
        .Row({"B", 1.32 * scale, 0.91 * scale, 0.18 * scale, 0.55, 4.2 * scale})
        .Row({"G", 1.50, 1.00, 0.20, 0.50, 5.0})
        .Build();
  }
  bool Write(ReportSession& session) {
    return session.business().AnalyseDebt("A1", current, "2023年", previous, "2022年", "B", "B",
                                          standard);
  }

  Recordset current = Figures(1);
  Recordset previous = Figures(0.9);
  std::string standard = "G";
};

// A business method's section is complete or untouched: true with exactly
// the documents of a run without a fault, or false with one reason and the
// documents as before. Either way both save and load.
inline std::string SectionCompleteOrUntouched(const FaultRun& run, const DocumentBytes& before,
                                              const DocumentBytes& after) {
  if (!run.saved_and_loaded) return "a document does not save and load";
  if (run.result) {
    if (!run.reasons.empty()) return "true with a reason: " + run.reasons[0];
    return run.saved == after ? "" : "true without the whole section:\n" + run.saved.data;
  }
  if (run.reasons.size() != 1)
    return "false with " + std::to_string(run.reasons.size()) + " reasons";
  return run.saved == before ? "" : "false, but the documents changed: " + run.reasons[0];
}

}  // namespace qvr::test_support

#endif  // QVR_TESTS_MEMORY_FAULTS_ALLOCATION_SWEEP_H_
