#include "memory_faults/allocators.h"

#include <libxml/xmlmemory.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>

#include "support/shadow_memory.h"

namespace qvr::test_support {

namespace {

// Constant-initialised, so operator new and malloc may count before main.
FaultCounter new_allocations;
FaultCounter libxml_allocations;
FaultCounter c_library_allocations;

// Makes a block with `allocate` unless `counter` fails it. A failed
// allocation sets errno to ENOMEM, as the C library's malloc does, unless
// the counter leaves errno alone, and so does one made where the counter
// leaves errno behind.
template <typename Allocate>
auto Counted(FaultCounter& counter, Allocate allocate) -> decltype(allocate()) {
  const Allocation allocation = counter.Next();
  const auto block = Fails(allocation) ? nullptr : allocate();
  if (allocation == Allocation::kFailed || allocation == Allocation::kMadeLeavingEnomem) {
    errno = ENOMEM;
  }
  return block;
}

void* FailingMalloc(std::size_t size) {
  return Counted(libxml_allocations, [=] { return std::malloc(size); });
}
void* FailingRealloc(void* block, std::size_t size) {
  return Counted(libxml_allocations, [=] { return std::realloc(block, size); });
}
char* FailingStrdup(const char* text) {
  return Counted(libxml_allocations, [=] { return ::strdup(text); });
}

// Installed before libxml2's first use, as its documentation asks.
const bool kLibxmlInstalled =
    xmlMemSetup(std::free, FailingMalloc, FailingRealloc, FailingStrdup) == 0;

}  // namespace

const char* FaultModeSuffix(FaultMode mode) {
  switch (mode) {
    case FaultMode::kOne:
      return "_One";
    case FaultMode::kFromThenOn:
      return "_FromThenOn";
    case FaultMode::kErrnoLeftFromThenOn:
      return "_ErrnoLeft";
    case FaultMode::kOneErrnoAlone:
      return "_One_ErrnoAlone";
    case FaultMode::kFromThenOnErrnoAlone:
      return "_FromThenOn_ErrnoAlone";
  }
  return "";
}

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
    case FaultMode::kOneErrnoAlone:
      *out << "the k-th alone, errno left alone";
      return;
    case FaultMode::kFromThenOnErrnoAlone:
      *out << "from the k-th on, errno left alone";
      return;
  }
}

FaultCounter& NewAllocations() { return new_allocations; }
FaultCounter& LibxmlAllocations() { return libxml_allocations; }
bool LibxmlAllocatorInstalled() { return kLibxmlInstalled; }
FaultCounter& CLibraryAllocations() { return c_library_allocations; }
bool CLibraryAllocatorReplaced() { return !QVR_SHADOW_MEMORY_BUILD; }

}  // namespace qvr::test_support

// The C library's allocator: the C library calls these by name too, so its
// own allocations (reading the working directory, resolving a link,
// opening a converter, reading the time zone) come here as well. A block
// is made by glibc's own functions, so glibc's free takes it back. A failed
// allocation sets errno to ENOMEM, as glibc's does.
#if !QVR_SHADOW_MEMORY_BUILD
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
}

using qvr::test_support::CLibraryAllocations;
using qvr::test_support::Counted;

extern "C" void* malloc(std::size_t size) noexcept {
  return Counted(CLibraryAllocations(), [=] { return __libc_malloc(size); });
}
extern "C" void* calloc(std::size_t count, std::size_t size) noexcept {
  return Counted(CLibraryAllocations(), [=] { return __libc_calloc(count, size); });
}
extern "C" void* realloc(void* block, std::size_t size) noexcept {
  // A block reallocated to nothing is freed: no allocation.
  if (block != nullptr && size == 0) return __libc_realloc(block, size);
  return Counted(CLibraryAllocations(), [=] { return __libc_realloc(block, size); });
}
#endif

// Every form that allocates with malloc is replaced, so that each block is
// freed by the form that made it (a sanitizer replaces each form of its own).
void* operator new(std::size_t size) {
  using qvr::test_support::Allocation;
  const Allocation allocation = qvr::test_support::NewAllocations().Next();
  if (Fails(allocation)) throw std::bad_alloc();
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
