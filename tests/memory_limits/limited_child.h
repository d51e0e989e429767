#ifndef QVR_TESTS_MEMORY_LIMITS_LIMITED_CHILD_H_
#define QVR_TESTS_MEMORY_LIMITS_LIMITED_CHILD_H_

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "memory_limits/exhausted_memory.h"

// Child processes for the memory-limit tests: each runs out of memory for
// good, so it runs in a process of its own that ends after its call, and
// tells the parent what happened through a pipe and a file without
// allocating.
namespace qvr::test_support {

// Test names and failures name the limit: "RLIMIT_AS".
void PrintTo(LimitKind kind, std::ostream* out);

// How long a child may take before it counts as hung.
inline constexpr unsigned kChildSeconds = 10;

// The bytes a sweep leaves a call once memory is gone: every 128 bytes up
// to 2 kB, where the first allocations of a call (the thread's own state)
// fail one after the other, then a page apart up to 40 kB, where its work
// fails at one step or another.
std::vector<std::size_t> BytesLeft();

// How a child ended and what reached the parent.
struct ChildOutcome {
  // "" when it exited with status 0, else how it ended ("killed by signal 6
  // (Aborted)", "exited with status 3", "hung: ...").
  std::string ended;
  // The lines it sent with Say (a program's lines on standard output).
  std::vector<std::string> said;
  // The messages the forwarding sink got, in order.
  std::vector<std::string> sink;
  // All it wrote to its standard error.
  std::string standard_error;

  // The reasons a host was given: the sink's messages and the lines on
  // standard error together.
  std::vector<std::string> Reasons() const;
  // All of it in words, for a failure message.
  std::string Describe() const;
};

// Runs `body` in a forked child, bounded by alarm(), with its standard
// error in a temporary file; the child ends when `body` returns.
ChildOutcome RunInChild(const std::function<void()>& body);

// Runs `program` with `arguments` as a new process, bounded by alarm() to
// `seconds`, its standard output read as `said` and its standard error kept.
// `environment` changes the process's: "NAME=value" sets a variable, "NAME"
// removes it.
ChildOutcome RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environment = {},
                        unsigned seconds = kChildSeconds);

// In a child of RunInChild, on any thread: sends a line to the parent,
// formatted on the stack (nothing is allocated).
void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));

// In a child of RunInChild, before memory runs out: installs a diagnostics
// sink that sends each message on to the parent as it comes, without
// allocating (so a message still arrives when the child crashes later).
void InstallForwardingSink();

// A reason a call may give when memory is gone.
using ReasonForm = std::function<bool(const std::string&)>;
// "<prefix>...out of memory...(overflow)", or "out of memory (overflow)" as
// a thread gives it that never made room for a longer one.
ReasonForm OutOfMemoryReason(std::string prefix);
// Exactly `reason`, or "out of memory (overflow)".
ReasonForm ExactlyOrBare(std::string reason);

// What is wrong with a child whose `calls` calls (one per line it says,
// from as many threads) are each to be whole or to fail for memory: "" when
// it ended normally and said "whole" or "failed" for each, with exactly one
// reason of `form` per call that failed and none besides.
std::string WrongWholeOrFailed(const ChildOutcome& outcome, const ReasonForm& form,
                               std::size_t calls = 1);

// What went wrong in a sweep, one line per run of neighbouring byte counts
// that went wrong alike ("  0 to 1024 bytes left: ..."); "" when nothing did.
class SweepFindings {
 public:
  // `verdict` is what went wrong with `left` bytes left, "" for nothing.
  void Add(std::size_t left, const std::string& verdict);
  bool empty() const { return runs_.empty(); }
  std::string Text() const;

 private:
  struct Run {
    std::size_t first;
    std::size_t last;
    std::string verdict;
  };
  std::vector<Run> runs_;
  bool last_was_right_ = true;
};

}  // namespace qvr::test_support

#endif  // QVR_TESTS_MEMORY_LIMITS_LIMITED_CHILD_H_
