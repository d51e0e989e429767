// Worker threads a host started before memory ran out and that have not
// allocated since: glibc has no arena for them, so each of their
// allocations first tries to make one, fails, and is served by a mapping of
// its own (or by another thread's arena once MALLOC_ARENA_MAX is reached);
// a preloaded allocator has no cache for them. Whatever the allocator hands
// out, a worker's first call is whole, as it is with memory there, or fails
// with its one reason; the process never ends. Each run is a program of its
// own (fresh_process/idle_workers.cpp), so that the allocator's settings
// apply as a host makes them.
#include <glob.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "memory_limits/exhausted_memory.h"
#include "memory_limits/limited_child.h"

namespace qvr {
namespace {

using test_support::ChildOutcome;
using test_support::LimitKind;

// ---- The allocators a host runs with ---------------------------------------

struct Allocator {
  const char* name;
  // The environment the program runs in: MALLOC_ARENA_MAX as a host sets
  // it; a preloaded allocator's library, found when the test runs.
  std::vector<std::string> environment;
  const char* preloaded = nullptr;  // a file name pattern, for glob()
};
void PrintTo(const Allocator& allocator, std::ostream* out) { *out << allocator.name; }

const Allocator kAllocators[] = {
    {"Glibc", {"MALLOC_ARENA_MAX", "LD_PRELOAD"}},
    {"GlibcArenaMax2", {"MALLOC_ARENA_MAX=2", "LD_PRELOAD"}},
    {"GlibcArenaMax1", {"MALLOC_ARENA_MAX=1", "LD_PRELOAD"}},
    // Debian's libtcmalloc-minimal4.
    {"Tcmalloc", {"MALLOC_ARENA_MAX"}, "/usr/lib/*/libtcmalloc_minimal.so.4"},
};

// The environment for `allocator`; "" in `missing` when it can be had, else
// why not.
std::vector<std::string> EnvironmentOf(const Allocator& allocator, std::string& missing) {
  std::vector<std::string> environment = allocator.environment;
  if (allocator.preloaded == nullptr) return environment;
  glob_t found{};
  if (glob(allocator.preloaded, 0, nullptr, &found) != 0 || found.gl_pathc == 0) {
    missing = std::string("no ") + allocator.preloaded + " is installed";
  } else {
    environment.push_back(std::string("LD_PRELOAD=") + found.gl_pathv[0]);
  }
  globfree(&found);
  return environment;
}

// Every 128 bytes up to 2 kB, where a thread's first allocations fail one
// after another, then a page apart up to 64 kB, where a call's work fails
// at one step or another: each allocation of a thread without an arena
// takes a page or more.
std::vector<std::size_t> Headrooms() {
  std::vector<std::size_t> sizes;
  for (std::size_t left = 0; left < 2048; left += 128) sizes.push_back(left);
  for (std::size_t left = 4096; left <= 64 * 1024; left += 4096) sizes.push_back(left);
  return sizes;
}

// Every kB up to 64 kB, then every 32 kB up to 1 MB: where the first
// workers' calls fail and the last ones' succeed, each worker's first store
// under a key past the first 32 is met at some level.
std::vector<std::size_t> KeyBlockHeadrooms() {
  std::vector<std::size_t> sizes;
  for (std::size_t left = 0; left <= 64 * 1024; left += 1024) sizes.push_back(left);
  for (std::size_t left = 96 * 1024; left <= 1024 * 1024; left += 32 * 1024) sizes.push_back(left);
  return sizes;
}

// ---- What a run gave -------------------------------------------------------

struct CallRun {
  int kind = -1;  // test_support::CallKind
  bool raises = false;
  std::string operation;
  std::string result;  // whole, false, raised overflow, ...
  std::vector<std::string> reasons;
  std::string before;  // the documents' hash before the call
  std::string after;   // and after the run
};

struct ProgramRun {
  std::string problem;  // "" when the program ran as it should
  std::map<long, CallRun> calls;
  std::vector<long> order;
};

// The fields of a tab-separated line.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

// Standard error without the lines a preloaded tcmalloc writes of its own
// when an allocation fails ("src/central_freelist.cc:330] tcmalloc:
// allocation failed 8192").
std::string WithoutAllocatorsLines(const std::string& text) {
  std::string kept;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.find("] tcmalloc: ") == std::string::npos) kept += line + "\n";
  }
  return kept;
}

ProgramRun RunIdleWorkers(const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment) {
  const ChildOutcome outcome =
      test_support::RunProgram(QVR_IDLE_WORKERS_PROGRAM, arguments, environment, 120);
  ProgramRun run;
  const std::string standard_error = WithoutAllocatorsLines(outcome.standard_error);
  if (!outcome.ended.empty() || !standard_error.empty()) {
    run.problem =
        outcome.ended.empty() ? "standard error held \"" + standard_error + "\"" : outcome.ended;
  }
  for (const std::string& line : outcome.said) {
    const std::vector<std::string> fields = Fields(line);
    if (fields.size() < 3) {
      if (run.problem.empty()) run.problem = "said \"" + line + "\"";
      continue;
    }
    const long index = std::stol(fields[1]);
    CallRun& call = run.calls[index];
    if (fields[0] == "C" && fields.size() == 7) {
      call.kind = std::stoi(fields[2]);
      call.raises = fields[3] == "1";
      call.operation = fields[6];
      run.order.push_back(index);
    } else if (fields[0] == "M") {
      call.reasons.push_back(fields[2]);
    } else if (fields[0] == "R") {
      call.result = fields[2];
    } else if (fields[0] == "B") {
      call.before = fields[2];
    } else if (fields[0] == "D") {
      call.after = fields[2];
    }
  }
  return run;
}

constexpr int kBusinessMethod = 0;  // test_support::CallKind::kBusinessMethod

// What is wrong with `call` beside the same call with memory there; "" when
// it is whole as then, or failed with one reason of memory that ran out
// (and a business method's documents as before the call).
std::string Wrong(const CallRun& call, const CallRun& clean) {
  if (call.result == clean.result && call.reasons == clean.reasons && call.after == clean.after) {
    return "";
  }
  const std::string method = call.operation.substr(0, call.operation.find(' '));
  const bool failed = call.raises ? call.result == "raised overflow" : call.result == "false";
  std::string wrong;
  if (!failed) {
    wrong = call.result.empty() ? "no result" : "\"" + call.result + "\", not as without a limit";
  } else if (call.reasons.size() != 1) {
    wrong = "failed with " + std::to_string(call.reasons.size()) + " reasons";
  } else if (!test_support::OutOfMemoryReason(method + " ")(call.reasons[0]) &&
             !test_support::OutOfMemoryReason(method + ":")(call.reasons[0])) {
    wrong = "failed with a reason that is not its out of memory";
  } else if (call.kind == kBusinessMethod && call.after != call.before) {
    wrong = "failed, but its documents changed";
  }
  if (wrong.empty()) return "";
  std::string reasons;
  for (const std::string& reason : call.reasons) reasons += " \"" + reason + "\"";
  return call.operation + ": " + wrong + " (reasons:" + (reasons.empty() ? " none" : reasons) + ")";
}

// What went wrong in `run` beside `clean`, the run without a limit, for the
// calls from `first` on that `run` was asked to make.
std::string Wrong(const ProgramRun& run, const ProgramRun& clean, long first, long count) {
  if (!run.problem.empty()) return run.problem;
  std::string wrong;
  for (long n = 0; n < count; ++n) {
    const long index = (first + n) % static_cast<long>(clean.order.size());
    const auto found = run.calls.find(index);
    const std::string verdict = found == run.calls.end()
                                    ? "call " + std::to_string(index) + " was not made"
                                    : Wrong(found->second, clean.calls.at(index));
    if (!verdict.empty()) wrong += (wrong.empty() ? "" : "; ") + verdict;
  }
  return wrong;
}

// The levels at which a worker that only allocates ends the process under
// `environment`: there no library can help, and its cases are not run.
std::vector<std::size_t> AllocatorFailsAlone(const std::vector<std::string>& environment,
                                             LimitKind kind,
                                             const std::vector<std::size_t>& headrooms) {
  std::vector<std::size_t> failing;
  for (const std::size_t headroom : headrooms) {
    const ProgramRun control = RunIdleWorkers(
        {test_support::LimitName(kind), std::to_string(headroom), "0", "2", "control"},
        environment);
    if (!control.problem.empty()) failing.push_back(headroom);
  }
  return failing;
}

// The index of the public call `name` in the program's list.
long CallIndex(const std::string& name) {
  static const std::vector<std::string> names =
      test_support::RunProgram(QVR_IDLE_WORKERS_PROGRAM, {"list"}).said;
  for (std::size_t at = 0; at < names.size(); ++at) {
    if (names[at] == name) return static_cast<long>(at);
  }
  return -1;
}

long CallCount() {
  static const long count =
      static_cast<long>(test_support::RunProgram(QVR_IDLE_WORKERS_PROGRAM, {"list"}).said.size());
  return count;
}

// Runs `count` calls from `first` on idle workers at every headroom under
// `kind`, beside a run without a limit, and judges each level. `host` adds
// to the allocator's environment.
void SweepHeadrooms(const Allocator& allocator, LimitKind kind, long first, long count,
                    const std::vector<std::size_t>& headrooms = Headrooms(),
                    const std::vector<std::string>& host = {}) {
  if (test_support::kShadowMemoryBuild) GTEST_SKIP() << "shadow memory cannot live under a limit";
  std::string missing;
  std::vector<std::string> environment = EnvironmentOf(allocator, missing);
  if (!missing.empty()) GTEST_SKIP() << missing;
  environment.insert(environment.end(), host.begin(), host.end());
  ASSERT_GE(first, 0) << "no such public call";
  std::vector<std::size_t> skipped;
  if (allocator.preloaded != nullptr) skipped = AllocatorFailsAlone(environment, kind, headrooms);
  if (!skipped.empty()) {
    std::printf("%zu levels left out: there a thread that only allocates ends the process\n",
                skipped.size());
  }
  // A sweep that left out most of its levels tested too little to pass.
  EXPECT_LE(2 * skipped.size(), headrooms.size())
      << skipped.size() << " of " << headrooms.size() << " levels left out under " << allocator.name
      << " and " << test_support::LimitName(kind)
      << ": there a thread that only allocates ends the process";
  if (skipped.size() == headrooms.size()) return;
  // Every call without a limit, for the pools' calls to be judged by.
  const ProgramRun clean =
      RunIdleWorkers({"none", "0", "0", std::to_string(CallCount())}, environment);
  ASSERT_EQ(clean.problem, "");
  ASSERT_EQ(clean.order.size(), static_cast<std::size_t>(CallCount()));
  test_support::SweepFindings wrong;
  long turn = 0;
  for (const std::size_t headroom : headrooms) {
    if (std::find(skipped.begin(), skipped.end(), headroom) != skipped.end()) continue;
    // A pool starts at another call at each level, so that each comes
    // first, where the most memory is left, at some level.
    const long start = count == 1 ? first : (first + 7 * turn++) % CallCount();
    const ProgramRun run = RunIdleWorkers({test_support::LimitName(kind), std::to_string(headroom),
                                           std::to_string(start), std::to_string(count)},
                                          environment);
    wrong.Add(headroom, Wrong(run, clean, start, count));
  }
  EXPECT_TRUE(wrong.empty()) << "idle workers' first calls under " << allocator.name << " and "
                             << test_support::LimitName(kind) << ":" << wrong.Text();
}

std::string LimitPart(LimitKind kind) { return test_support::LimitCaseSuffix(kind); }

// ---- A pool whose workers each make another public call -------------------

using PoolCase = std::tuple<Allocator, LimitKind>;

class IdleWorkerPoolTest : public ::testing::TestWithParam<PoolCase> {};

TEST_P(IdleWorkerPoolTest, EachFirstCallWholeOrFailedWithItsReason) {
  const auto& [allocator, kind] = GetParam();
  SweepHeadrooms(allocator, kind, 0, CallCount());
}

INSTANTIATE_TEST_SUITE_P(EveryPublicCall, IdleWorkerPoolTest,
                         ::testing::Combine(::testing::ValuesIn(kAllocators),
                                            ::testing::Values(LimitKind::kAddressSpace,
                                                              LimitKind::kData)),
                         [](const ::testing::TestParamInfo<PoolCase>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  LimitPart(std::get<1>(info.param));
                         });

// ---- A pool whose host made keys before loading the library --------------

// The host made this many keys before the library and libxml2 were set up,
// which puts libxml2's key at either edge of a range of 32 keys, or inside
// one: glibc allocates a thread's block for a range at its first store of a
// key there.
using HostKeysCase = std::tuple<int, LimitKind>;

class HostKeysPoolTest : public ::testing::TestWithParam<HostKeysCase> {};

TEST_P(HostKeysPoolTest, EachFirstCallWholeOrFailedWithItsReason) {
  const auto& [keys, kind] = GetParam();
  SweepHeadrooms(kAllocators[0], kind, 0, 8, KeyBlockHeadrooms(),
                 {"QVR_HOST_KEYS_BEFORE_LOAD=" + std::to_string(keys)});
}

INSTANTIATE_TEST_SUITE_P(KeysBeforeLoad, HostKeysPoolTest,
                         ::testing::Combine(::testing::Values(0, 30, 31, 32, 40, 62, 63, 64),
                                            ::testing::Values(LimitKind::kAddressSpace,
                                                              LimitKind::kData)),
                         [](const ::testing::TestParamInfo<HostKeysCase>& info) {
                           return "Keys" + std::to_string(std::get<0>(info.param)) +
                                  LimitPart(std::get<1>(info.param));
                         });

// ---- One worker alone ------------------------------------------------------

using AloneCase = std::tuple<std::string, Allocator, LimitKind>;

class IdleWorkerAloneTest : public ::testing::TestWithParam<AloneCase> {};

TEST_P(IdleWorkerAloneTest, FirstCallWholeOrFailedWithItsReason) {
  const auto& [call, allocator, kind] = GetParam();
  SweepHeadrooms(allocator, kind, CallIndex(call), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, IdleWorkerAloneTest,
    ::testing::Combine(::testing::Values(std::string("AnalyseDebt"), std::string("StrToXml"),
                                         std::string("lobjCxml")),
                       ::testing::ValuesIn(kAllocators),
                       ::testing::Values(LimitKind::kAddressSpace, LimitKind::kData)),
    [](const ::testing::TestParamInfo<AloneCase>& info) {
      return std::get<0>(info.param) + "_" + std::get<1>(info.param).name +
             LimitPart(std::get<2>(info.param));
    });

// ---- Memory there, but every allocation said to have failed first ----------

// A thread without an arena under an address-space limit whose requests all
// fit: glibc serves each by a mapping of its own after it failed to make an
// arena, and leaves errno at ENOMEM although nothing failed. The calls that
// read back what libxml2 put together are whole all the same.
TEST(IdleWorkerWithRoomTest, EveryAllocationSucceedsAndTheCallIsWhole) {
  if (test_support::kShadowMemoryBuild) GTEST_SKIP() << "shadow memory cannot live under a limit";
  for (const char* name : {"StrToXml into an id with an entity", "SaveXml in GB2312"}) {
    const long index = CallIndex(name);
    ASSERT_GE(index, 0) << name;
    const std::vector<std::string> environment = {"MALLOC_ARENA_MAX", "LD_PRELOAD"};
    const ProgramRun clean = RunIdleWorkers({"none", "0", std::to_string(index), "1"}, environment);
    ASSERT_EQ(clean.problem, "");
    const ProgramRun run = RunIdleWorkers(
        {"RLIMIT_AS", std::to_string(16u << 20), std::to_string(index), "1"}, environment);
    ASSERT_EQ(run.problem, "") << name;
    const CallRun& call = run.calls.at(index);
    const CallRun& expected = clean.calls.at(index);
    EXPECT_EQ(call.result, expected.result) << name;
    EXPECT_EQ(call.reasons, expected.reasons) << name;
    EXPECT_EQ(call.after, expected.after) << name;
  }
}

}  // namespace
}  // namespace qvr
