// Memory that runs out in the library's own C++ allocations: a section is
// written with one of its allocations through operator new failing, and is
// complete or untouched whichever fails, with no crash and no error
// escaping the method.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "memory_faults/allocation_sweep.h"

namespace {

// Constant-initialised, so operator new may count before main.
qvr::test_support::FaultCounter new_allocations;

}  // namespace

// Every form that allocates with malloc is replaced, so that each block is
// freed by the form that made it (a sanitizer replaces each form of its own).
void* operator new(std::size_t size) {
  if (new_allocations.NextFails()) throw std::bad_alloc();
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept {
  return operator new(size, nothrow);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

namespace qvr {
namespace {

TEST(OperatorNewTest, CompanySection) {
  test_support::ReportSession session({{"A", "财务比率分析", "偿债能力分析"}});
  test_support::SolvencySection section;
  session.Save();
  test_support::SweepAllocations(
      session, new_allocations, [&] { return section.Write(session); },
      test_support::SectionCompleteOrUntouched);
}

}  // namespace
}  // namespace qvr
