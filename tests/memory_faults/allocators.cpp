#include "memory_faults/allocators.h"

#include <libxml/xmlmemory.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>

namespace qvr::test_support {

namespace {

// Constant-initialised, so operator new may count before main.
FaultCounter new_allocations;
FaultCounter libxml_allocations;

// Makes a block with `allocate` unless libxml2's counter fails it. A failed
// allocation sets errno to ENOMEM, as the C library's malloc does, and so
// does one made where the counter leaves errno behind.
template <typename Allocate>
auto Counted(Allocate allocate) -> decltype(allocate()) {
  const Allocation allocation = libxml_allocations.Next();
  const auto block = allocation == Allocation::kFailed ? nullptr : allocate();
  if (allocation != Allocation::kMade) errno = ENOMEM;
  return block;
}

void* FailingMalloc(std::size_t size) {
  return Counted([=] { return std::malloc(size); });
}
void* FailingRealloc(void* block, std::size_t size) {
  return Counted([=] { return std::realloc(block, size); });
}
char* FailingStrdup(const char* text) {
  return Counted([=] { return ::strdup(text); });
}

// Installed before libxml2's first use, as its documentation asks.
const bool kLibxmlInstalled =
    xmlMemSetup(std::free, FailingMalloc, FailingRealloc, FailingStrdup) == 0;

}  // namespace

void PrintTo(FaultMode mode, std::ostream* out) {
  switch (mode) {
    case FaultMode::kOne:
      *out << "the k-th alone";
      return;
    case FaultMode::kFromThenOn:
      *out << "from the k-th on";
      return;
    case FaultMode::kErrnoLeftFromThenOn:
      *out << "none failing, errno left at ENOMEM from the k-th on";
      return;
  }
}

FaultCounter& NewAllocations() { return new_allocations; }
FaultCounter& LibxmlAllocations() { return libxml_allocations; }
bool LibxmlAllocatorInstalled() { return kLibxmlInstalled; }

}  // namespace qvr::test_support

// Every form that allocates with malloc is replaced, so that each block is
// freed by the form that made it (a sanitizer replaces each form of its own).
void* operator new(std::size_t size) {
  using qvr::test_support::Allocation;
  const Allocation allocation = qvr::test_support::NewAllocations().Next();
  if (allocation == Allocation::kFailed) throw std::bad_alloc();
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  if (allocation == Allocation::kMadeLeavingEnomem) errno = ENOMEM;
  return block;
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
