/*
 * Runs test code, or a whole program, in a forked child and gathers what it reports into a
 * ChildOutcome. The child's standard error goes to a temporary file, and its messages come back
 * over a pipe. In RunInChild, each line is tagged "S" (from Say) or "M" (from the forwarding sink)
 * and sent with one write. Collect reads the pipe to its end, sorts the lines by tag, waits for
 * the child, then reads the file back from the start. WrongWholeOrFailed then judges an outcome
 * against a call count and a ReasonForm, and SweepFindings folds per-byte-count verdicts into
 * runs.
 */
#include "memory_limits/limited_child.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <exception>
#include <ostream>
#include <utility>

#include "qvr/diagnostics.h"

namespace qvr::test_support {

namespace {

// In a child: the write end of the pipe to the parent.
int to_parent = -1;

// One line to the parent, "<tag>\t<text>", in a single write so that lines
// from two threads do not mix.
void SendLine(char tag, const char* text) {
  char line[2048];
  // snprintf returns the length it wanted, so a text longer than the buffer holds is cut to 2047
  // bytes by the min below.
  const int length = std::snprintf(line, sizeof line, "%c\t%s\n", tag, text);
  if (length <= 0) return;
  const std::size_t size = std::min(static_cast<std::size_t>(length), sizeof line - 1);
  // A failed write ends the child with status 2, which the parent reports as "exited with status
  // 2".
  if (write(to_parent, line, size) < 0) _exit(2);
}

std::string ReadAll(int file) {
  std::string text;
  char buffer[4096];
  // Returns once read gives 0 (every write end closed) or -1.
  for (ssize_t got; (got = read(file, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

// Splits on '\n' and skips empty lines, so "a\n\nb" gives {"a", "b"}; a last line without '\n' is
// kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

std::string Ended(int status) {
  if (WIFEXITED(status)) {
    return WEXITSTATUS(status) == 0 ? ""
                                    : "exited with status " + std::to_string(WEXITSTATUS(status));
  }
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    // The child set alarm(), so SIGALRM means it ran out of time rather than crashed.
    if (signal == SIGALRM) return "hung: killed by its alarm";
    return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
  }
  return "ended with status " + std::to_string(status);
}

// Waits for the child `pid`, reading what it sends on `from_child` and,
// once it ended, what it wrote to `standard_error`. `tagged`: the lines are
// SendLine's, else all of them are said.
ChildOutcome Collect(pid_t pid, int from_child, std::FILE* standard_error, bool tagged) {
  ChildOutcome outcome;
  // Tagged lines with any tag but S or M are dropped.
  for (const std::string& line : Lines(ReadAll(from_child))) {
    if (!tagged) {
      outcome.said.push_back(line);
    } else if (line.starts_with("S\t")) {
      outcome.said.push_back(line.substr(2));
    } else if (line.starts_with("M\t")) {
      outcome.sink.push_back(line.substr(2));
    }
  }
  close(from_child);
  int status = 0;
  // The child is reaped only after the pipe is drained, so a child writing more than a pipe holds
  // never blocks on a parent that waits for it.
  waitpid(pid, &status, 0);
  outcome.ended = Ended(status);
  // After fork, the child's fd 2 shares the file's offset with this FILE, so the offset sits at
  // the end of what the child wrote until rewound.
  std::rewind(standard_error);
  outcome.standard_error = ReadAll(fileno(standard_error));
  std::fclose(standard_error);
  return outcome;
}

// The texts quoted, a text repeated in a row given once with its count.
std::string Quoted(const std::vector<std::string>& texts) {
  std::string quoted;
  // Runs of equal texts collapse: {"a", "a", "b"} gives "a" (2 times), "b".
  for (std::size_t at = 0, repeated; at < texts.size(); at += repeated) {
    repeated = 1;
    while (at + repeated < texts.size() && texts[at + repeated] == texts[at]) ++repeated;
    quoted += (quoted.empty() ? "\"" : ", \"") + texts[at] + "\"";
    if (repeated > 1) quoted += " (" + std::to_string(repeated) + " times)";
  }
  return quoted.empty() ? "nothing" : quoted;
}

}  // namespace

void PrintTo(LimitKind kind, std::ostream* out) { *out << LimitName(kind); }

// Gives 0, 128, …, 1920 (16 sizes), then 4096, 8192, …, 40960 (10 sizes).
std::vector<std::size_t> BytesLeft() {
  std::vector<std::size_t> sizes;
  for (std::size_t left = 0; left < 2048; left += 128) sizes.push_back(left);
  for (std::size_t left = 4096; left <= 40 * 1024; left += 4096) sizes.push_back(left);
  return sizes;
}

std::vector<std::string> ChildOutcome::Reasons() const {
  // All sink messages come before all standard-error lines, whatever order they were given in.
  std::vector<std::string> reasons = sink;
  for (std::string& line : Lines(standard_error)) reasons.push_back(std::move(line));
  return reasons;
}

std::string ChildOutcome::Describe() const {
  return (ended.empty() ? "ended normally" : ended) + "; said " + Quoted(said) + "; sink got " +
         Quoted(sink) + "; standard error held " + Quoted(Lines(standard_error));
}

ChildOutcome RunInChild(const std::function<void()>& body) {
  int pipe_ends[2];
  std::FILE* standard_error = std::tmpfile();
  // Setup failures come back through `ended`, so callers see them like any abnormal end.
  if (standard_error == nullptr || pipe(pipe_ends) != 0) return {"no pipe or file", {}, {}, {}};
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t pid = fork();
  if (pid < 0) return {"no child", {}, {}, {}};
  if (pid == 0) {
    // A body that hangs is killed by SIGALRM after kChildSeconds, which Ended reports as hung.
    alarm(kChildSeconds);
    close(pipe_ends[0]);
    to_parent = pipe_ends[1];
    if (dup2(fileno(standard_error), 2) < 0) _exit(3);
    // An escaping exception becomes an extra said line rather than a crash.
    try {
      body();
    } catch (const std::exception& error) {
      Say("escaped: %s", error.what());
    } catch (...) {
      Say("escaped: something that is no std::exception");
    }
    // _exit skips atexit handlers, static destructors and stdio flushing, so the child leaves
    // nothing of the parent's to run.
    _exit(0);
  }
  // Without this close, the parent's own write end would keep ReadAll from ever seeing end of
  // file.
  close(pipe_ends[1]);
  return Collect(pid, pipe_ends[0], standard_error, true);
}

ChildOutcome RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environment, unsigned seconds) {
  // execv takes non-const char pointers, and these point into `program` and `arguments`, which
  // outlive the exec.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int pipe_ends[2];
  std::FILE* standard_error = std::tmpfile();
  if (standard_error == nullptr || pipe(pipe_ends) != 0) return {"no pipe or file", {}, {}, {}};
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return {"no child", {}, {}, {}};
  if (pid == 0) {
    alarm(seconds);  // kept across exec
    // The program's standard output becomes the pipe, so every line it prints counts as said.
    if (dup2(pipe_ends[1], 1) < 0 || dup2(fileno(standard_error), 2) < 0) _exit(3);
    for (const std::string& change : environment) {
      const std::size_t equals = change.find('=');
      if (equals == std::string::npos) {
        unsetenv(change.c_str());
      } else {
        // "NAME=" sets the variable to an empty value; only the text after the first '=' is the
        // value.
        setenv(change.substr(0, equals).c_str(), change.substr(equals + 1).c_str(), 1);
      }
    }
    // After dup2, only fd 1 keeps the write end, so the parent sees end of file when the program
    // exits.
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    execv(program.c_str(), argv.data());
    // Reached only if execv failed; it shows as "exited with status 127".
    _exit(127);
  }
  close(pipe_ends[1]);
  return Collect(pid, pipe_ends[0], standard_error, false);
}

void Say(const char* format, ...) {
  char text[1024];
  va_list arguments;
  va_start(arguments, format);
  // Text past 1023 bytes is cut.
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  SendLine('S', text);
}

void InstallForwardingSink() {
  SetDiagnosticsSink([](const std::string& message) { SendLine('M', message.c_str()); });
}

ReasonForm OutOfMemoryReason(std::string prefix) {
  return [prefix = std::move(prefix)](const std::string& reason) {
    // With prefix "StrToXml: ", "StrToXml: out of memory (overflow)" matches, and so does the bare
    // reason.
    return reason == "out of memory (overflow)" ||
           (reason.starts_with(prefix) && reason.find("out of memory") != std::string::npos &&
            reason.ends_with("(overflow)"));
  };
}

ReasonForm ExactlyOrBare(std::string exact) {
  return [exact = std::move(exact)](const std::string& reason) {
    return reason == exact || reason == "out of memory (overflow)";
  };
}

std::string WrongWholeOrFailed(const ChildOutcome& outcome, const ReasonForm& form,
                               std::size_t calls) {
  const std::vector<std::string> reasons = outcome.Reasons();
  const auto failed = static_cast<std::size_t>(
      std::count(outcome.said.begin(), outcome.said.end(), std::string("failed")));
  const auto whole = static_cast<std::size_t>(
      std::count(outcome.said.begin(), outcome.said.end(), std::string("whole")));
  std::string wrong;
  // Checks in order: a normal end with one said line per call, each "whole" or "failed", no reason
  // when none failed, one reason per failure, and every reason of `form`. For example, 2 calls
  // saying {"whole", "failed"} with one matching reason give "".
  if (!outcome.ended.empty() || outcome.said.size() != calls) {
    wrong = calls == 1 ? "no single result" : "not one result per call";
  } else if (whole + failed != calls) {
    wrong = "neither whole nor failed";
  } else if (failed == 0) {
    if (!reasons.empty()) wrong = "whole, but with a reason";
  } else if (reasons.size() != failed) {
    wrong = std::to_string(failed) + " failed with " + std::to_string(reasons.size()) + " reasons";
  } else if (!std::all_of(reasons.begin(), reasons.end(), form)) {
    wrong = "failed with a reason that is not the call's out of memory";
  }
  return wrong.empty() ? "" : wrong + ": " + outcome.Describe();
}

void SweepFindings::Add(std::size_t left, const std::string& verdict) {
  const bool right = verdict.empty();
  // runs_.back() exists here because last_was_right_ starts true and turns false only after a run
  // is pushed.
  if (!right && !last_was_right_ && runs_.back().verdict == verdict) {
    // A run grows only over consecutive wrong verdicts: Add(0, "x"), Add(128, "x"), Add(256, ""),
    // Add(384, "x") gives runs 0 to 128 and 384.
    runs_.back().last = left;
  } else if (!right) {
    runs_.push_back({left, left, verdict});
  }
  last_was_right_ = right;
}

std::string SweepFindings::Text() const {
  std::string text;
  for (const Run& run : runs_) {
    text += "\n  " + std::to_string(run.first);
    // A run of one byte count prints without "to".
    if (run.last != run.first) text += " to " + std::to_string(run.last);
    text += " bytes left: " + run.verdict;
  }
  return text;
}

}  // namespace qvr::test_support
