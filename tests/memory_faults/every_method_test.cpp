// Memory that runs out inside any public method: each call is run with its
// allocations failing from the k-th on, through the C++ allocator, through
// libxml2's and through the C library's (which the other two and the C
// library itself allocate from), the k-th alone and every one from it, and
// never gives a true that lost a write, a false or an error without its
// reason, an error of another type, a document that does not save and
// load, or a crash. And where every allocation succeeds but errno is left at ENOMEM,
// as glibc's malloc leaves it after a second try, the calls in which
// libxml2 can hide an allocation that failed give exactly what they give
// untouched.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <cstdio>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "memory_faults/allocation_sweep.h"
#include "memory_faults/public_calls.h"
#include "support/fixed_clock.h"

namespace qvr {
namespace {

using test_support::FaultCounter;
using test_support::FaultMode;
using test_support::PublicCall;
using test_support::PublicCalls;

enum class Allocator { kCpp, kLibxml, kCLibrary };

// GoogleTest prints a case's parameters after its name in the test list, and
// so in each ctest entry: words rather than a byte dump.
void PrintTo(Allocator allocator, std::ostream* out) {
  switch (allocator) {
    case Allocator::kCpp:
      *out << "operator new";
      return;
    case Allocator::kLibxml:
      *out << "libxml2";
      return;
    case Allocator::kCLibrary:
      *out << "malloc";
      return;
  }
}

FaultCounter& CounterOf(Allocator allocator) {
  switch (allocator) {
    case Allocator::kCpp:
      return test_support::NewAllocations();
    case Allocator::kLibxml:
      return test_support::LibxmlAllocations();
    case Allocator::kCLibrary:
      break;
  }
  return test_support::CLibraryAllocations();
}

using Case = std::tuple<std::size_t, Allocator, FaultMode>;

class EveryMethodTest : public ::testing::TestWithParam<Case> {};

// Sweeps the public call `index` with the allocator's allocations touched in
// `mode`, every one of them in turn where `every_allocation` says so.
void Sweep(std::size_t index, Allocator allocator, FaultMode mode, bool every_allocation) {
  ASSERT_TRUE(test_support::LibxmlAllocatorInstalled());
  if (allocator == Allocator::kCLibrary && !test_support::CLibraryAllocatorReplaced()) {
    GTEST_SKIP() << "the sanitizer keeps the C library's allocator for itself";
  }
  // The layout writes the time: every run writes the same.
  test_support::FixedClock clock({2024, 3, 31, 9, 30, 0});
  test_support::PreparedCall call = PublicCalls()[index].prepare();
  call.every_allocation = call.every_allocation || every_allocation;
  const test_support::SweepCounts counts =
      test_support::SweepAllocations(call, CounterOf(allocator), mode);
  std::printf("swept %ld runs of %ld allocations, %ld of them failing the call\n", counts.runs,
              counts.allocations, counts.failed_calls);
  ::testing::Test::RecordProperty("runs", static_cast<int>(counts.runs));
  ::testing::Test::RecordProperty("allocations", static_cast<int>(counts.allocations));
  ::testing::Test::RecordProperty("failed_calls", static_cast<int>(counts.failed_calls));
}

TEST_P(EveryMethodTest, WholeOrFailedWithItsReason) {
  const auto [index, allocator, mode] = GetParam();
  Sweep(index, allocator, mode, /*every_allocation=*/false);
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  const auto [index, allocator, mode] = info.param;
  std::string name = test_support::TestNameOf(PublicCalls()[index]);
  switch (allocator) {
    case Allocator::kCpp:
      name += "_Cpp";
      break;
    case Allocator::kLibxml:
      name += "_Libxml";
      break;
    case Allocator::kCLibrary:
      name += "_CLibrary";
      break;
  }
  return name + test_support::FaultModeSuffix(mode);
}

INSTANTIATE_TEST_SUITE_P(
    PublicMethods, EveryMethodTest,
    ::testing::Combine(::testing::Range<std::size_t>(0, PublicCalls().size()),
                       ::testing::Values(Allocator::kCpp, Allocator::kLibxml),
                       ::testing::Values(FaultMode::kOne, FaultMode::kFromThenOn)),
    CaseName);

// The same calls with the C library's allocations failing: those of the C
// library itself too (the working directory read for a relative name, a
// symbolic link resolved, a converter opened, the time zone read), which
// it may report as another failure than memory. A sweep of its own, as
// the target c_library_fault_sweep runs every k of it.
INSTANTIATE_TEST_SUITE_P(CLibraryCalls, EveryMethodTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, PublicCalls().size()),
                                            ::testing::Values(Allocator::kCLibrary),
                                            ::testing::Values(FaultMode::kOne,
                                                              FaultMode::kFromThenOn)),
                         CaseName);

// The index of the public call named `name`.
std::size_t CallNamed(const std::string& name) {
  const std::vector<PublicCall>& calls = PublicCalls();
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].name == name) return i;
  }
  throw std::invalid_argument("no public call " + name);
}

// The loads and saves: where an allocation fails, libxml2 stops them
// with a message, or, from 2.11 on, often without a word.
std::vector<std::size_t> LoadsAndSaves() {
  std::vector<std::size_t> found;
  const std::vector<PublicCall>& calls = PublicCalls();
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].name.starts_with("LoadXml") || calls[i].name.starts_with("SaveXml")) {
      found.push_back(i);
    }
  }
  return found;
}

// A host's allocator for libxml2 (xmlMemSetup) whose failures leave errno as
// it was: the library cannot tell memory from another error libxml2 reports
// then, but a step of libxml2 that failed without reporting anything ran
// out of memory, and the load or save says so.
INSTANTIATE_TEST_SUITE_P(ErrnoAlone, EveryMethodTest,
                         ::testing::Combine(::testing::ValuesIn(LoadsAndSaves()),
                                            ::testing::Values(Allocator::kLibxml),
                                            ::testing::Values(FaultMode::kOneErrnoAlone,
                                                              FaultMode::kFromThenOnErrnoAlone)),
                         CaseName);

// glibc's malloc can leave errno at ENOMEM after an allocation it served at
// a second try, so errno says nothing of a call whose allocations all
// succeeded. The calls swept here run libxml2 where it can hide an
// allocation that failed (a save into an encoding other than UTF-8; a
// lookup of an id put together from an entity reference; a load during
// which libxml2 raises an error and still reads the file whole): each gives
// what it gives untouched wherever errno is left so, at every k.
class ErrnoLeftTest : public ::testing::TestWithParam<Case> {};

TEST_P(ErrnoLeftTest, WholeAsUntouched) {
  const auto [index, allocator, mode] = GetParam();
  Sweep(index, allocator, mode, /*every_allocation=*/true);
}

INSTANTIATE_TEST_SUITE_P(
    SucceedingAllocations, ErrnoLeftTest,
    ::testing::Combine(::testing::Values(CallNamed("SaveXml in GB2312"),
                                         CallNamed("StrToXml into an id with an entity"),
                                         CallNamed("LoadXml with an undeclared prefix")),
                       ::testing::Values(Allocator::kCpp, Allocator::kLibxml),
                       ::testing::Values(FaultMode::kErrnoLeftFromThenOn)),
    CaseName);

// libxml2 hashes a document's names with a seed that each of its
// dictionaries draws in turn from a sequence it starts from the clock, and
// a name whose slot is taken costs one allocation more: which allocation of
// a load puts together the name of an undeclared prefix changes from run to
// run, and in most runs none does. The load is swept under successive
// seeds, each drawn by a dictionary made and dropped before its sweep
// (whose forked runs go on from there), with each allocation failing alone
// so that the load goes on past it: about one seed in six meets that
// allocation, so a prefix dropped without a word fails nearly every run.
constexpr int kDictionarySeeds = 32;

TEST(UndeclaredPrefixTest, KeptOrLoadFailedUnderSuccessiveDictionarySeeds) {
  ASSERT_TRUE(test_support::LibxmlAllocatorInstalled());
  const std::size_t index = CallNamed("LoadXml with undeclared prefixes in sections");
  for (int seed = 1; seed <= kDictionarySeeds && !HasFailure(); ++seed) {
    SCOPED_TRACE("dictionary seed " + std::to_string(seed));
    xmlDictFree(xmlDictCreate());
    Sweep(index, Allocator::kLibxml, FaultMode::kOne, /*every_allocation=*/true);
  }
}

}  // namespace
}  // namespace qvr
