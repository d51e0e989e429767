#ifndef QVR_PLATFORM_LIBXML_SETUP_H_
#define QVR_PLATFORM_LIBXML_SETUP_H_

// What a public call needs of the process and of its thread before it does
// anything. This header names no libxml2 type.
namespace qvr::xml {

// Prepares this thread for every later call of the library: the library's
// and the C++ run-time's thread-local storage (which glibc allocates at a
// thread's first use where the library came in with dlopen, and ends the
// process when it cannot), the room for the thread's reason of memory, and,
// where memory allows, libxml2's set-up and its state for this thread. Every
// public function and method runs it, or LibxmlReady, first, so that one
// call of any of them prepares a thread for all later ones.
void PrepareThread() noexcept;

// PrepareThread, then whether libxml2 is set up and holds its state for this
// thread. False when memory is too short for either: the call must then fail
// as memory that ran out without touching libxml2, and the thread's next
// call tries again. Every call that uses libxml2 asks it first.
[[nodiscard]] bool LibxmlReady() noexcept;

}  // namespace qvr::xml

#endif  // QVR_PLATFORM_LIBXML_SETUP_H_
