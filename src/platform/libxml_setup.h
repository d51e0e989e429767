#ifndef QVR_PLATFORM_LIBXML_SETUP_H_
#define QVR_PLATFORM_LIBXML_SETUP_H_

// What a public call needs of the process and of its thread before it does
// anything: libxml2 set up, and the per-thread state of the library, of the
// C++ run-time and of libxml2 made. This header names no libxml2 type.
namespace qvr::xml {

// Makes all of that, where it is not made yet; a check once it is. False
// when memory is too short for libxml2's part (its one-time set-up, or its
// state for this thread): the call must then fail as memory that ran out
// without touching libxml2, and the thread's next call tries again. Every
// public function and method runs it first, so that one call of any of them
// prepares a thread for all later ones (the library's and the C++
// run-time's thread-local storage, which glibc allocates at a thread's first
// use where the library came in with dlopen, and ends the process when it
// cannot).
bool PrepareThread() noexcept;

}  // namespace qvr::xml

#endif  // QVR_PLATFORM_LIBXML_SETUP_H_
