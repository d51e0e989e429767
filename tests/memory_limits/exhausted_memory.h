#ifndef QVR_TESTS_MEMORY_LIMITS_EXHAUSTED_MEMORY_H_
#define QVR_TESTS_MEMORY_LIMITS_EXHAUSTED_MEMORY_H_

#include <cstddef>

#include "support/shadow_memory.h"

// Memory run out the way a host meets it: under an address-space or data
// limit, with the heap filled, so that every allocation fails (glibc's and
// libxml2's own too) and nothing of the allocator is replaced. Used by the
// memory-limit tests and by the program they start as a fresh process.
namespace qvr::test_support {

// AddressSanitizer and ThreadSanitizer keep shadow memory that cannot live
// under such a limit: their builds skip these tests.
inline constexpr bool kShadowMemoryBuild = QVR_SHADOW_MEMORY_BUILD;

enum class LimitKind {
  kAddressSpace,  // RLIMIT_AS (ulimit -v)
  kData,          // RLIMIT_DATA (ulimit -d)
};

// "RLIMIT_AS" or "RLIMIT_DATA".
const char* LimitName(LimitKind kind);
// The limit LimitName gives `name` to: how a program started as a fresh
// process reads the limit from its arguments.
LimitKind LimitNamed(const char* name);

// For a program started as a fresh process: writes `text` and a line feed
// to standard output without allocating. Returns 0, or 2 (an exit status)
// where it cannot.
int SayLine(const char* text);
// The kind as the end of a test's name: "_AddressSpace" or "_Data".
const char* LimitCaseSuffix(LimitKind kind);

// Lets the calling thread's next allocations have about `left` bytes, and
// no more, for good: sets the limit `kind` to what the process holds now
// plus a few MB, fills the heap with blocks of 1 MB down to 16 bytes until
// even the smallest fails, and frees a block of `left` bytes taken before
// the fill. The blocks stay taken; the process is to end after its test.
// glibc gives each thread an arena of its own, which a fill on another
// thread leaves as it is: a thread whose calls are to meet the limit runs
// this itself, or FillThreadArena after it. Returns false when the limit
// cannot be set (nothing is filled then).
bool ExhaustMemory(LimitKind kind, std::size_t left);

// A field of /proc/self/status in bytes ("VmSize:" or "VmData:"), read
// without allocating; 0 when it cannot be read.
std::size_t StatusBytes(const char* field);

// Sets the limit `kind` to what the process holds now plus `headroom`
// bytes, and fills nothing: what is left is what the C library can still
// map or grow. Deepens the calling thread's stack first, as a growth the
// limit refuses would end the process. False when it cannot be set.
bool SetLimitAbove(LimitKind kind, std::size_t headroom);

// For a thread other than the one that ran ExhaustMemory (which filled the
// main arena, cheaply, as a thread's failed allocation is tried there too):
// fills the arena this thread allocates from, then frees `kept`, a block it
// took before the limit, which also set that arena up (under the limit
// setting one up fails). Returns false when the fill did not end.
bool FillThreadArena(void* kept);

}  // namespace qvr::test_support

#endif  // QVR_TESTS_MEMORY_LIMITS_EXHAUSTED_MEMORY_H_
