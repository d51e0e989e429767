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

// A failed allocation sets errno to ENOMEM, as the C library's malloc does.
template <typename Block>
Block* Failed() {
  errno = ENOMEM;
  return nullptr;
}

void* FailingMalloc(std::size_t size) {
  return libxml_allocations.NextFails() ? Failed<void>() : std::malloc(size);
}
void* FailingRealloc(void* block, std::size_t size) {
  return libxml_allocations.NextFails() ? Failed<void>() : std::realloc(block, size);
}
char* FailingStrdup(const char* text) {
  return libxml_allocations.NextFails() ? Failed<char>() : ::strdup(text);
}

// Installed before libxml2's first use, as its documentation asks.
const bool kLibxmlInstalled =
    xmlMemSetup(std::free, FailingMalloc, FailingRealloc, FailingStrdup) == 0;

}  // namespace

void PrintTo(FaultMode mode, std::ostream* out) {
  *out << (mode == FaultMode::kOne ? "the k-th alone" : "from the k-th on");
}

FaultCounter& NewAllocations() { return new_allocations; }
FaultCounter& LibxmlAllocations() { return libxml_allocations; }
bool LibxmlAllocatorInstalled() { return kLibxmlInstalled; }

}  // namespace qvr::test_support

// Every form that allocates with malloc is replaced, so that each block is
// freed by the form that made it (a sanitizer replaces each form of its own).
void* operator new(std::size_t size) {
  if (qvr::test_support::NewAllocations().NextFails()) throw std::bad_alloc();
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
