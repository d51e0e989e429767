#ifndef QVR_TESTS_MEMORY_FAULTS_ALLOCATORS_H_
#define QVR_TESTS_MEMORY_FAULTS_ALLOCATORS_H_

#include <iosfwd>

#include "support/captured_diagnostics.h"

// The allocators a memory-fault test makes fail: the C++ one (operator
// new, replaced for the whole test program), libxml2's (installed with
// xmlMemSetup before its first use) and the C library's (malloc, calloc
// and realloc, defined by the test program in glibc's place, so that the
// C library's own allocations, libxml2's and the C++ ones reach them too).
// Each counts its allocations while armed and fails the ones it is told
// to, or leaves errno behind as if they had nearly failed.
namespace qvr::test_support {

// How the allocations of a run fail, or nearly fail.
enum class FaultMode {
  kOne,          // the k-th alone: memory that runs out for a moment
  kFromThenOn,   // the k-th and every one after it: memory that stays out
  // None fails, but the k-th and every one after it leave errno at ENOMEM,
  // as glibc's malloc does where it found memory at a second try (the main
  // arena's sbrk refused and mmap served; a thread's first arena could not
  // be made under an address-space limit).
  kErrnoLeftFromThenOn,
  // As kOne and kFromThenOn, but a failure leaves errno as it was, as the
  // allocator of a host that accounts libxml2's memory (xmlMemSetup) may:
  // libxml2's allocations only.
  kOneErrnoAlone,
  kFromThenOnErrnoAlone,
};

// True for the modes whose failures leave errno as it was.
inline bool LeavesErrnoAlone(FaultMode mode) {
  return mode == FaultMode::kOneErrnoAlone || mode == FaultMode::kFromThenOnErrnoAlone;
}

// What an allocator does with one allocation.
enum class Allocation {
  kMade,
  kFailed,
  kMadeLeavingEnomem,  // made, with errno set to ENOMEM afterwards
  kFailedErrnoAlone,   // failed, errno left as it was
};

// True when the allocation is to fail.
inline bool Fails(Allocation allocation) {
  return allocation == Allocation::kFailed || allocation == Allocation::kFailedErrnoAlone;
}

// In words, for GoogleTest's listing and failure messages of a test that
// takes the mode as a parameter (a byte dump otherwise).
void PrintTo(FaultMode mode, std::ostream* out);

// The mode at the end of a test's name: "_One", "_FromThenOn", ...
const char* FaultModeSuffix(FaultMode mode);

// Counts the allocations of one allocator while armed and makes the
// `fail_at`-th of them (from 1) fail, and in the from-then-on modes each
// one after it too; in FaultMode::kErrnoLeftFromThenOn those succeed and
// leave errno at ENOMEM instead. 0 touches none. While paused it neither
// counts nor touches any (the test's own diagnostics sink runs paused). A
// child runs one thread, so plain counters do.
class FaultCounter {
 public:
  void Arm(long fail_at, FaultMode mode) {
    count_ = 0;
    fail_at_ = fail_at;
    mode_ = mode;
    armed_ = true;
  }
  // Stops counting; returns how many allocations were counted.
  long Disarm() {
    armed_ = false;
    return count_;
  }
  void Pause() { paused_ = true; }
  void Resume() { paused_ = false; }

  // Called by the allocator: what it is to do with this allocation.
  Allocation Next() {
    if (!armed_ || paused_) return Allocation::kMade;
    ++count_;
    const bool alone = mode_ == FaultMode::kOne || mode_ == FaultMode::kOneErrnoAlone;
    const bool touched = fail_at_ != 0 && (count_ == fail_at_ || (!alone && count_ > fail_at_));
    if (!touched) return Allocation::kMade;
    if (mode_ == FaultMode::kErrnoLeftFromThenOn) return Allocation::kMadeLeavingEnomem;
    return LeavesErrnoAlone(mode_) ? Allocation::kFailedErrnoAlone : Allocation::kFailed;
  }

 private:
  bool armed_ = false;
  bool paused_ = false;
  FaultMode mode_ = FaultMode::kOne;
  long count_ = 0;
  long fail_at_ = 0;
};

// operator new and its forms.
FaultCounter& NewAllocations();
// libxml2's malloc, realloc and strdup.
FaultCounter& LibxmlAllocations();
// False when libxml2 took no allocator of the test's.
bool LibxmlAllocatorInstalled();
// The C library's malloc, calloc and realloc: every allocation of the
// process.
FaultCounter& CLibraryAllocations();
// False in a build whose sanitizer keeps the C library's allocator for
// itself (AddressSanitizer, ThreadSanitizer): the test's is not defined.
bool CLibraryAllocatorReplaced();

// Pauses every counter while it lives.
class CountersPaused {
 public:
  CountersPaused() {
    NewAllocations().Pause();
    LibxmlAllocations().Pause();
    CLibraryAllocations().Pause();
  }
  ~CountersPaused() {
    NewAllocations().Resume();
    LibxmlAllocations().Resume();
    CLibraryAllocations().Resume();
  }
  CountersPaused(const CountersPaused&) = delete;
  CountersPaused& operator=(const CountersPaused&) = delete;
};

// Records what the library sends to the diagnostics sink, with the fault
// counters paused: the test's own sink is no part of the call.
using RecordedReasons = CapturedDiagnosticsWith<CountersPaused>;

}  // namespace qvr::test_support

#endif  // QVR_TESTS_MEMORY_FAULTS_ALLOCATORS_H_
