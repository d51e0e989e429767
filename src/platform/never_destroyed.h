#ifndef QVR_PLATFORM_NEVER_DESTROYED_H_
#define QVR_PLATFORM_NEVER_DESTROYED_H_

#include <utility>

namespace qvr {

// A process-wide object that is made before any code runs (constant
// initialisation) and never destroyed. A host may call the library from its
// own static initialisers, which can run before the library's, and from
// destructors that run after main, after the library's statics would have
// been destroyed; an object of this kind is there in both.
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

}  // namespace qvr

#if defined(__clang__)
#define QVR_NEVER_DESTROYED [[clang::no_destroy]]
#else
#define QVR_NEVER_DESTROYED
#endif

#endif  // QVR_PLATFORM_NEVER_DESTROYED_H_
