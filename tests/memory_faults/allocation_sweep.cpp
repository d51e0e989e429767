#include "memory_faults/allocation_sweep.h"

#include <gtest/gtest.h>
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <typeinfo>

#include "qvr/diagnostics.h"
#include "qvr/error.h"
#include "support/fixtures.h"
#include "support/same_document.h"

namespace qvr::test_support {

namespace {

// The two documents of a session, as their files hold them; the same when
// each is the same document (SameDocument).
struct DocumentBytes {
  std::string data;
  std::string style;
  bool operator==(const DocumentBytes& other) const {
    return SameDocument(data, other.data) && SameDocument(style, other.style);
  }
};

DocumentBytes ReadDocuments(const ReportSession& session) {
  return {ReadFileBytes(session.data_path()), ReadFileBytes(session.style_path())};
}

// ---- What a run gave ----------------------------------------------------

struct FaultRun {
  bool result = false;
  // The qvr::Error the call raised, if it raised one.
  std::optional<Error> raised;
  std::vector<std::string> reasons;
  DocumentBytes on_disk;  // the files right after the call
  DocumentBytes saved;    // the files after both documents were saved again
  bool saved_and_loaded = false;
  std::string after_check;  // what PreparedCall::check_after found wrong
  long files_left_open = 0;  // descriptors open after the call, not before
  bool folder_changed = false;  // the documents' folder holds other names
  // The thread's libxml2 handlers after the call are those before it.
  bool handlers_back = false;
  // The last message libxml2 raised during the call; "" when none.
  std::string libxml_said;
  // The number of the last error libxml2 raised during the call, also one
  // whose message it could not keep; 0 when none.
  int libxml_raised = 0;
};

// What a run without a fault gave.
struct CleanRun {
  bool result = false;
  std::vector<std::string> reasons;
  DocumentBytes after;
};

// A host's own handler for libxml2's messages on its thread, which prints
// them as libxml2 does by default.
void HostsLibxmlHandler(void*, const char* format, ...) {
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
std::string LastLibxmlMessage() {
  const xmlError* last = xmlGetLastError();
  std::string message = last != nullptr && last->message != nullptr ? last->message : "";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return message;
}

// The file descriptors the process has open.
long OpenFiles() {
  long count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

// The names in a folder.
std::vector<std::string> Entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Runs the call with the `fail_at`-th allocation of `counter` failing, in
// `mode`, on documents whose files are reset to `before` (the child's
// builders hold them as the parent loaded them). An exception other than a
// qvr::Error escapes, after the counter is disarmed.
FaultRun RunWithFault(PreparedCall& prepared, const DocumentBytes& before, FaultCounter& counter,
                      long fail_at, FaultMode mode, long& counted) {
  ReportSession& session = *prepared.session;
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
  std::exception_ptr escaped;
  const long open_before = OpenFiles();
  const std::vector<std::string> entries_before = Entries(session.directory());
  {
    RecordedReasons reasons;
    counter.Arm(fail_at, mode);
    try {
      run.result = prepared.call();
    } catch (const Error& error) {
      run.raised = error;
    } catch (...) {
      escaped = std::current_exception();
    }
    counted = counter.Disarm();
    run.reasons = reasons.messages();
  }
  if (escaped) std::rethrow_exception(escaped);
  run.files_left_open = OpenFiles() - open_before;
  run.folder_changed = Entries(session.directory()) != entries_before;
  run.handlers_back = LibxmlHandlers() == handlers_before;
  run.libxml_said = LastLibxmlMessage();
  run.libxml_raised = xmlGetLastError() != nullptr ? xmlGetLastError()->code : 0;
  if (prepared.check_after) run.after_check = prepared.check_after(run.result);
  run.on_disk = ReadDocuments(session);
  const bool saved = session.data().SaveXml() && session.style().SaveXml();
  run.saved = ReadDocuments(session);
  CXml data, style;
  run.saved_and_loaded =
      saved && data.LoadXml(session.data_path()) && style.LoadXml(session.style_path());
  return run;
}

// ---- Judging a run ------------------------------------------------------

// True when the tree `part` is the tree `whole` cut short: the same node,
// its attributes among those of `whole` with the same values, and its
// children the first children of `whole`, each of them cut short or whole.
bool IsLeadingPart(const xmlNode* part, const xmlNode* whole) {
  if (part->type != whole->type || !xmlStrEqual(part->name, whole->name)) return false;
  if (part->type != XML_ELEMENT_NODE) return xmlStrEqual(part->content, whole->content);
  for (const xmlAttr* attribute = part->properties; attribute != nullptr;
       attribute = attribute->next) {
    xmlChar* own = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(attribute));
    xmlChar* other = xmlGetProp(whole, attribute->name);
    const bool same = other != nullptr && xmlStrEqual(own, other);
    xmlFree(own);
    xmlFree(other);
    if (!same) return false;
  }
  const xmlNode* other = whole->children;
  for (const xmlNode* child = part->children; child != nullptr; child = child->next) {
    if (other == nullptr || !IsLeadingPart(child, other)) return false;
    other = other->next;
  }
  return true;
}

// IsLeadingPart of the documents' roots.
bool IsLeadingPart(const std::string& part, const std::string& whole) {
  xmlDoc* part_doc = xmlReadMemory(part.data(), static_cast<int>(part.size()), nullptr, nullptr,
                                   XML_PARSE_NONET);
  xmlDoc* whole_doc = xmlReadMemory(whole.data(), static_cast<int>(whole.size()), nullptr, nullptr,
                                    XML_PARSE_NONET);
  const bool leading = part_doc != nullptr && whole_doc != nullptr &&
                       IsLeadingPart(xmlDocGetRootElement(part_doc), xmlDocGetRootElement(whole_doc));
  xmlFreeDoc(part_doc);
  xmlFreeDoc(whole_doc);
  return leading;
}

std::string Quoted(const std::vector<std::string>& reasons) {
  std::string text;
  for (const std::string& reason : reasons) text += "\n  \"" + reason + "\"";
  return text;
}

// What is wrong with the one reason of a failure, "" when nothing is: it
// names the operation and ends with the error's kind, and memory that ran
// out is what it says.
std::string WrongReason(const PreparedCall& prepared, const FaultRun& run, FaultMode mode) {
  if (run.reasons.size() != 1) {
    return "failed with " + std::to_string(run.reasons.size()) + " reasons" + Quoted(run.reasons);
  }
  const std::string& reason = run.reasons[0];
  // Where an allocator's failure leaves errno alone, a failure libxml2
  // reports as another error than memory cannot be told from that error:
  // the reason may give it, but only where libxml2 reported one.
  if (LeavesErrnoAlone(mode) && run.libxml_raised != 0 &&
      reason.starts_with(prepared.operation + ": ") && !reason.ends_with(" (overflow)")) {
    return "";
  }
  if (!reason.starts_with(prepared.operation + ": ") || reason.find("out of memory") == std::string::npos ||
      !reason.ends_with(" (overflow)")) {
    return "the reason is not the operation's out of memory (overflow): \"" + reason +
           "\" (libxml2's last error: " + std::to_string(run.libxml_raised) + ")";
  }
  if (run.raised) {
    if (run.raised->kind() != ErrorKind::kOverflow) return "raised an error that is no overflow";
    if (reason != prepared.operation + ": " + run.raised->what() + " (overflow)") {
      return "raised \"" + std::string(run.raised->what()) + "\", which the reason \"" + reason +
             "\" does not give";
    }
  }
  // A failure's reason carries libxml2's last message where it gave one,
  // unless it came after the first few, which the reason counts instead, or
  // memory stayed out so that only the fallback's words could be sent (a
  // load that raised a message on its way, then ran out for good).
  const bool counted = reason.find(" more (overflow)") != std::string::npos;
  const bool fallback = reason == prepared.operation + ": out of memory (overflow)";
  if (!run.libxml_said.empty() && reason.find(run.libxml_said) == std::string::npos && !counted &&
      !fallback) {
    return "the reason does not carry libxml2's \"" + run.libxml_said + "\": " + reason;
  }
  return "";
}

std::string Judge(const PreparedCall& prepared, const FaultRun& run, const DocumentBytes& before,
                  const CleanRun& clean, FaultMode mode) {
  if (!run.handlers_back) return "the thread's libxml2 handlers were not put back";
  if (!run.after_check.empty()) return run.after_check;
  if (run.folder_changed) return "left a file beside the documents";
  if (run.files_left_open != 0) {
    return "left " + std::to_string(run.files_left_open) + " more files open than before";
  }
  const bool whole = !run.raised && run.result == clean.result && run.reasons == clean.reasons;
  if (prepared.kind == CallKind::kSave) {
    if (!run.saved_and_loaded || run.saved != clean.after) return "the document does not save and load";
    if (whole) return run.on_disk == clean.after ? "" : "a true partial save";
  } else if (!run.saved_and_loaded) {
    return "a document does not save and load";
  }
  if (whole) {
    if (prepared.kind == CallKind::kLoad || run.saved == clean.after) return "";
    return "gave what it gives without a fault, but wrote other documents:\n" + run.saved.data;
  }
  if (run.raised && !prepared.raises) return "raised from a call that traps every error";
  if (!run.raised && prepared.raises) {
    return std::string("a method that traps nothing returned ") + (run.result ? "true" : "false") +
           " with" + Quoted(run.reasons);
  }
  if (run.result) return "true with other reasons than without a fault:" + Quoted(run.reasons);
  if (std::string wrong = WrongReason(prepared, run, mode); !wrong.empty()) return wrong;
  switch (prepared.kind) {
    case CallKind::kBusinessMethod:
      return run.saved == before ? "" : "failed, but the documents changed: " + run.reasons[0];
    case CallKind::kWriter:
      if (!IsLeadingPart(before.data, run.saved.data) ||
          !IsLeadingPart(run.saved.data, clean.after.data) ||
          !IsLeadingPart(before.style, run.saved.style) ||
          !IsLeadingPart(run.saved.style, clean.after.style)) {
        return "kept what is no first part of its writes:\n" + run.saved.data + "\n" +
               run.saved.style;
      }
      return "";
    case CallKind::kSave:
    case CallKind::kLoad:
      return run.on_disk == before ? "" : "a failed call changed the file";
  }
  return "";
}

// ---- Runs in forked children ----------------------------------------------

// What a child tells the parent, its fields separated by NUL characters
// (no reason holds one).
struct ChildReport {
  long counted = 0;
  bool result = false;
  std::string verdict;
  std::vector<std::string> reasons;
};

std::string Encode(const ChildReport& report) {
  std::string text = std::to_string(report.counted) + '\0' + (report.result ? "1" : "0") + '\0' +
                     report.verdict + '\0';
  for (const std::string& reason : report.reasons) text += reason + '\0';
  return text;
}

std::optional<ChildReport> Decode(const std::string& text) {
  std::vector<std::string> fields;
  for (std::size_t start = 0, end; (end = text.find('\0', start)) != std::string::npos;
       start = end + 1) {
    fields.push_back(text.substr(start, end - start));
  }
  if (fields.size() < 3) return std::nullopt;
  return ChildReport{std::stol(fields[0]), fields[1] == "1", fields[2],
                     std::vector<std::string>(fields.begin() + 3, fields.end())};
}

// What `file` got from `offset` on; moves `offset` past it.
std::string ReadFrom(std::FILE* file, long& offset) {
  std::fflush(file);
  std::fseek(file, offset, SEEK_SET);
  std::string text;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
    text.append(buffer, got);
  }
  offset = std::ftell(file);
  return text;
}

// Runs the call, in a child, with the `fail_at`-th allocation failing (none
// for 0) and judges it against `clean` (unless it is the clean run). What
// the run printed, in `standard_error` from `printed_from` on, is wrong too.
ChildReport RunInChild(PreparedCall& prepared, const DocumentBytes& before, const CleanRun* clean,
                       FaultCounter& counter, long fail_at, FaultMode mode,
                       std::FILE* standard_error, long& printed_from) {
  ChildReport report;
  try {
    const FaultRun run = RunWithFault(prepared, before, counter, fail_at, mode, report.counted);
    report.result = run.result;
    report.reasons = run.reasons;
    if (clean != nullptr) {
      report.verdict = Judge(prepared, run, before, *clean, mode);
    } else if (run.raised) {
      report.verdict = std::string("raised without a fault: ") + run.raised->what();
    }
  } catch (const std::exception& error) {
    report.verdict = std::string("raised ") + typeid(error).name() + ": " + error.what();
  } catch (...) {
    report.verdict = "raised something that is no std::exception";
  }
  std::fflush(stderr);
  const std::string printed = ReadFrom(standard_error, printed_from);
  if (report.verdict.empty() && !printed.empty()) {
    report.verdict = "printed on standard error: " + printed;
  }
  return report;
}

// Forks a child that makes the runs `fail_at` in turn. Returns what it
// reported of each, up to the first it did not report, whose report says
// how the child ended.
std::vector<ChildReport> ForkRuns(PreparedCall& prepared, const DocumentBytes& before,
                                  const CleanRun* clean, FaultCounter& counter,
                                  const std::vector<long>& fail_at, FaultMode mode) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return {{0, false, "no pipe", {}}};
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    std::FILE* standard_error = std::tmpfile();
    if (standard_error == nullptr || dup2(fileno(standard_error), 2) < 0) _exit(3);
    long printed_from = 0;
    for (long k : fail_at) {
      const std::string report = Encode(
          RunInChild(prepared, before, clean, counter, k, mode, standard_error, printed_from));
      // Each report after its length: reports hold NUL characters.
      const std::string record = std::to_string(report.size()) + '\n' + report;
      if (write(pipe_ends[1], record.data(), record.size()) < 0) _exit(2);
    }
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
  std::vector<ChildReport> reports;
  for (std::size_t at = 0; reports.size() < fail_at.size();) {
    const std::size_t length_end = message.find('\n', at);
    if (length_end == std::string::npos) break;
    const std::size_t length = std::stoul(message.substr(at, length_end - at));
    if (length_end + 1 + length > message.size()) break;
    std::optional<ChildReport> report = Decode(message.substr(length_end + 1, length));
    reports.push_back(report ? *report : ChildReport{0, false, "no answer", {}});
    at = length_end + 1 + length;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    if (reports.size() == fail_at.size()) reports.pop_back();
    reports.push_back({0, false, "crashed (status " + std::to_string(status) + ")", {}});
  } else if (reports.size() < fail_at.size()) {
    reports.push_back({0, false, "no answer", {}});
  }
  return reports;
}

// The k to fail out of `count` allocations: all of them under
// QVR_EVERY_ALLOCATION=1 or for a call that asks for it, otherwise the first
// few and some more spread evenly over the rest, and the last.
// QVR_EVERY_ALLOCATION=0 samples the calls that ask for every k too (CI
// runs every k with Debian's libxml2 and samples with the other releases);
// QVR_SAMPLED_ALLOCATIONS=N spreads N (for every call, those that ask for
// every allocation too, so that a slow machine can shorten a sweep), 16
// without it.
std::vector<long> AllocationsToFail(long count, bool every_allocation) {
  const char* every = std::getenv("QVR_EVERY_ALLOCATION");
  const std::string setting = every != nullptr ? every : "";
  const char* sampled = std::getenv("QVR_SAMPLED_ALLOCATIONS");
  const long spread = sampled != nullptr ? std::max(1L, std::atol(sampled)) : 16;
  const bool all = setting == "1" || (every_allocation && setting != "0" && sampled == nullptr);
  constexpr long kFirst = 6;
  const long step = all ? 1 : std::max(1L, count / spread);
  std::vector<long> chosen;
  for (long k = 1; k <= count; k += (k < kFirst ? 1 : step)) chosen.push_back(k);
  if (count > 0 && chosen.back() != count) chosen.push_back(count);
  return chosen;
}

}  // namespace

SweepCounts SweepAllocations(PreparedCall& prepared, FaultCounter& counter, FaultMode mode) {
  SweepCounts counts;
  // The documents as their files hold them, which each call's preparation
  // saved (all but the change a save under test is to write).
  const DocumentBytes before = ReadDocuments(*prepared.session);
  const ChildReport without_fault = ForkRuns(prepared, before, nullptr, counter, {0}, mode).front();
  EXPECT_EQ(without_fault.verdict, "") << "without a fault";
  if (!without_fault.verdict.empty()) return counts;
  EXPECT_EQ(without_fault.result, prepared.result_without_fault) << "without a fault";
  EXPECT_EQ(without_fault.reasons.size(), prepared.reason_without_fault ? 1u : 0u)
      << "without a fault:" << Quoted(without_fault.reasons);
  // The clean run saved both documents as the call left them.
  const CleanRun clean{without_fault.result, without_fault.reasons,
                       ReadDocuments(*prepared.session)};
  EXPECT_EQ(clean.after != before, prepared.writes)
      << (prepared.writes ? "the call writes nothing, so the sweep tests nothing"
                          : "the call writes into the documents");
  counts.allocations = without_fault.counted;
  const std::vector<long> chosen = AllocationsToFail(counts.allocations, prepared.every_allocation);
  int wrong = 0;
  for (std::size_t next = 0; next < chosen.size() && wrong < 5;) {
    const auto first = chosen.begin() + static_cast<std::ptrdiff_t>(next);
    const std::vector<long> batch(first, prepared.runs_share_child ? chosen.end() : first + 1);
    for (ChildReport& run : ForkRuns(prepared, before, &clean, counter, batch, mode)) {
      const long k = chosen[next++];
      ++counts.runs;
      const bool failed = run.result != clean.result || run.reasons != clean.reasons;
      if (failed) ++counts.failed_calls;
      // Where no allocation fails, the call has no cause to.
      if (failed && run.verdict.empty() && mode == FaultMode::kErrnoLeftFromThenOn) {
        run.verdict =
            std::string("failed though every allocation succeeded:") + Quoted(run.reasons);
      }
      if (run.verdict.empty()) continue;
      ADD_FAILURE() << "allocation " << k << " of " << counts.allocations << " ("
                    << ::testing::PrintToString(mode) << "): " << run.verdict;
      if (++wrong == 5) break;
    }
  }
  return counts;
}

}  // namespace qvr::test_support
