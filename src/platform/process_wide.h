#ifndef QVR_PLATFORM_PROCESS_WIDE_H_
#define QVR_PLATFORM_PROCESS_WIDE_H_

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <utility>

// What the library keeps for the whole process. A host may call the library
// from its own static initialisers, which can run before the library's, and
// from destructors that run after main: what a call reads is there in both.
namespace qvr {

// A process-wide object that is made before any code runs (constant
// initialisation) and never destroyed, so it is there for a call before the
// library's own initialisers and after its statics would be destroyed.
//
// Declare one as `QVR_NEVER_DESTROYED constinit NeverDestroyed<T> name;`:
// constinit makes the compiler refuse a T that cannot be made at compile
// time, and the attribute tells clang, whose build checks that nothing the
// library keeps is destroyed at exit, that the empty destructor is meant.
template <typename T>
class NeverDestroyed {
 public:
  template <typename... Arguments>
  constexpr explicit NeverDestroyed(Arguments&&... arguments)
      : value_(std::forward<Arguments>(arguments)...) {}
  // Leaves the value as it is: a call after main still finds it whole.
  constexpr ~NeverDestroyed() {}
  NeverDestroyed(const NeverDestroyed&) = delete;
  NeverDestroyed& operator=(const NeverDestroyed&) = delete;

  T& operator*() { return value_; }
  T* operator->() { return &value_; }

 private:
  // A union member is neither made nor destroyed by the union itself.
  union {
    T value_;
  };
};

// A process-wide object that cannot be made at compile time (it holds
// memory), made at the first moment memory allows it and then kept, never
// destroyed. It is constant-initialised itself (a null pointer), so a
// caller before the library's own initialisers, or after main, finds it as
// it is: made, or not yet.
template <typename T>
class MadeOnceKept {
 public:
  constexpr MadeOnceKept() = default;

  // The object, made from `arguments` if it is not yet; null while memory
  // is too short to make it. Several threads may ask at once: one object
  // is kept.
  template <typename... Arguments>
  const T* Get(const Arguments&... arguments) noexcept {
    if (const T* kept = kept_.load(std::memory_order_acquire)) return kept;
    // Asked of the C library first. The C++ run-time raises std::bad_alloc
    // in memory it sets aside when the process starts; where memory was too
    // short even for that (a limit just above what loading the program
    // takes), raising it ends the process, so it must not be raised at all
    // there. Once a block larger than the object's few allocations was had
    // and given back, they are served from it.
    void* const room = std::malloc(kRoomToMake);
    if (room == nullptr) return nullptr;
    std::free(room);
    const T* made = nullptr;
    try {
      made = new T(arguments...);
    } catch (...) {
      return nullptr;
    }
    const T* expected = nullptr;
    if (kept_.compare_exchange_strong(expected, made, std::memory_order_acq_rel)) return made;
    delete made;  // another thread made it first
    return expected;
  }

 private:
  static constexpr std::size_t kRoomToMake = 4096;

  std::atomic<const T*> kept_{nullptr};
};

}  // namespace qvr

#if defined(__clang__)
#define QVR_NEVER_DESTROYED [[clang::no_destroy]]
#else
#define QVR_NEVER_DESTROYED
#endif

// Declares `name`, a bool initialised by `set_up` when the library is loaded:
// the few set-ups that are meant to run then, while memory is there (clang's
// build refuses any other initialiser that runs at load).
#if defined(__clang__)
#define QVR_SET_UP_AT_LOAD(name, set_up)                                   \
  _Pragma("clang diagnostic push")                                        \
  _Pragma("clang diagnostic ignored \"-Wglobal-constructors\"")           \
  [[maybe_unused]] const bool name = (set_up);                            \
  _Pragma("clang diagnostic pop")
#else
#define QVR_SET_UP_AT_LOAD(name, set_up) [[maybe_unused]] const bool name = (set_up)
#endif

#endif  // QVR_PLATFORM_PROCESS_WIDE_H_
