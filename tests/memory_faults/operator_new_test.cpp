// Memory that runs out in the library's own C++ allocations: a section is
// written with one of its allocations through operator new failing, and is
// complete or untouched whichever fails, with no crash and no error
// escaping the method.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <utility>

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

// Memory that stays out once it ran out: every allocation from the k-th on
// fails, so the words of the failure cannot be made either. A method whose
// memory runs out, whose text is refused or whose entry guard finds no row,
// and then memory with it, raises nothing and is complete or untouched:
// false with the documents as they were, or true, when memory ran out only
// once the section was written, with the whole section.
TEST(OperatorNewTest, NoMemoryLeftForTheReason) {
  test_support::ReportSession session({{"A", "财务比率分析", "偿债能力分析"}});
  test_support::SolvencySection section;
  session.Save();
  const test_support::DocumentBytes before = test_support::ReadDocuments(session);
  Recordset no_row = test_support::RecordsetBuilder({"RecordClass", "zCURRTO"}).Build();
  const std::pair<const char*, std::function<bool()>> calls[] = {
      {"a whole section", [&] { return section.Write(session); }},
      {"a refused text",
       [&] {
         return session.business().AnalyseDebt("A1", section.current, "2023\x01年",
                                               section.previous, "2022年", "B", "B",
                                               section.standard);
       }},
      {"an entry guard",
       [&] {
         return session.business().AnalyseGrowth("A1", no_row, "2023年", no_row, "2022年", "B", "B",
                                                 section.standard);
       }},
  };
  for (const auto& [what, call] : calls) {
    SCOPED_TRACE(what);
    long count = 0;
    bool whole = false;
    {
      test_support::CapturedDiagnostics diagnostics;
      new_allocations.Arm(0);
      whole = call();
      count = new_allocations.Disarm();
    }
    ASSERT_TRUE(session.data().SaveXml() && session.style().SaveXml());
    const test_support::DocumentBytes after = test_support::ReadDocuments(session);
    for (long k : test_support::AllocationsToFail(count)) {
      const pid_t child = fork();
      if (child == 0) {
        test_support::WriteFileBytes(session.data_path(), before.data);
        test_support::WriteFileBytes(session.style_path(), before.style);
        // The count's run above wrote into the documents.
        if (!session.data().LoadXml(session.data_path()) ||
            !session.style().LoadXml(session.style_path())) {
          _exit(3);
        }
        test_support::CapturedDiagnostics diagnostics;
        bool result = true;
        new_allocations.Arm(k, /*every_later=*/true);
        try {
          result = call();
        } catch (...) {
          _exit(4);
        }
        new_allocations.Disarm();
        if (result && !whole) _exit(5);
        const bool saved = session.data().SaveXml() && session.style().SaveXml();
        _exit(saved && test_support::ReadDocuments(session) == (result ? after : before) ? 0 : 6);
      }
      int status = 0;
      waitpid(child, &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << "allocations from " << k << " of " << count << " failing: status " << status;
    }
  }
}

}  // namespace
}  // namespace qvr
