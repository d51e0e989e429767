// Memory that runs out inside any public method: each call is run with its
// allocations failing from the k-th on, through the C++ allocator and
// through libxml2's, the k-th alone and every one from it, and never gives
// a true that lost a write, a false or an error without its reason, an
// error of another type, a document that does not save and load, or a
// crash.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <tuple>

#include "memory_faults/allocation_sweep.h"
#include "memory_faults/public_calls.h"
#include "support/fixed_clock.h"

namespace qvr {
namespace {

using test_support::FaultCounter;
using test_support::FaultMode;
using test_support::PublicCall;
using test_support::PublicCalls;

enum class Allocator { kCpp, kLibxml };

// GoogleTest prints a case's parameters after its name in the test list, and
// so in each ctest entry: words rather than a byte dump.
void PrintTo(Allocator allocator, std::ostream* out) {
  *out << (allocator == Allocator::kCpp ? "operator new" : "libxml2");
}

using Case = std::tuple<std::size_t, Allocator, FaultMode>;

class EveryMethodTest : public ::testing::TestWithParam<Case> {};

TEST_P(EveryMethodTest, WholeOrFailedWithItsReason) {
  const auto [index, allocator, mode] = GetParam();
  ASSERT_TRUE(test_support::LibxmlAllocatorInstalled());
  // The layout writes the time: every run writes the same.
  test_support::FixedClock clock({2024, 3, 31, 9, 30, 0});
  test_support::PreparedCall call = PublicCalls()[index].prepare();
  FaultCounter& counter = allocator == Allocator::kCpp ? test_support::NewAllocations()
                                                       : test_support::LibxmlAllocations();
  const test_support::SweepCounts counts = test_support::SweepAllocations(call, counter, mode);
  std::printf("swept %ld runs of %ld allocations, %ld of them failing the call\n", counts.runs,
              counts.allocations, counts.failed_calls);
  RecordProperty("runs", static_cast<int>(counts.runs));
  RecordProperty("allocations", static_cast<int>(counts.allocations));
  RecordProperty("failed_calls", static_cast<int>(counts.failed_calls));
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  const auto [index, allocator, mode] = info.param;
  std::string name = test_support::TestNameOf(PublicCalls()[index]);
  name += allocator == Allocator::kCpp ? "_Cpp" : "_Libxml";
  name += mode == FaultMode::kOne ? "_One" : "_FromThenOn";
  return name;
}

INSTANTIATE_TEST_SUITE_P(
    PublicMethods, EveryMethodTest,
    ::testing::Combine(::testing::Range<std::size_t>(0, PublicCalls().size()),
                       ::testing::Values(Allocator::kCpp, Allocator::kLibxml),
                       ::testing::Values(FaultMode::kOne, FaultMode::kFromThenOn)),
    CaseName);

}  // namespace
}  // namespace qvr
