#ifndef QVR_PLATFORM_INSTALLED_FUNCTION_H_
#define QVR_PLATFORM_INSTALLED_FUNCTION_H_

#include <memory>
#include <mutex>
#include <utility>

namespace qvr {

// A process-wide function that a host may replace at any time while reports
// on other threads call it. A caller takes the function installed at that
// moment and holds it through its call, so every call runs either the old
// function or the new one, whole, and a function replaced during a call
// lives until that call returns. The lock guards only the exchange of the
// pointer, never a call.
//
// Made at compile time (nothing is installed then), so that it can be kept
// in a NeverDestroyed and used before and after main.
template <typename Function>
class InstalledFunction {
 public:
  constexpr InstalledFunction() = default;

  // The installed function; null while none is (never installed, or an
  // empty function installed last).
  std::shared_ptr<const Function> Current() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return function_;
  }

  // Installs `function` and returns the one installed before (empty for
  // none). When memory runs out this raises std::bad_alloc and installs
  // nothing.
  Function Replace(Function function) {
    std::shared_ptr<const Function> installed = Held(std::move(function));
    std::lock_guard<std::mutex> lock(mutex_);
    Function previous = function_ ? *function_ : Function();
    function_.swap(installed);
    return previous;
  }

  // Installs `function` and hands back the one installed before as it is
  // held, for PutBack. Raises std::bad_alloc, installing nothing, when
  // memory runs out.
  std::shared_ptr<const Function> Install(Function function) {
    return PutBack(Held(std::move(function)));
  }

  // Installs a function as Install handed it back and returns the one it
  // replaces. Allocates nothing, so it serves where memory is gone.
  std::shared_ptr<const Function> PutBack(std::shared_ptr<const Function> function) noexcept {
    std::lock_guard<std::mutex> lock(mutex_);
    function_.swap(function);
    return function;
  }

 private:
  // The function as it is kept; null for an empty one.
  static std::shared_ptr<const Function> Held(Function function) {
    return function ? std::make_shared<const Function>(std::move(function)) : nullptr;
  }

  mutable std::mutex mutex_;
  std::shared_ptr<const Function> function_;
};

}  // namespace qvr

#endif  // QVR_PLATFORM_INSTALLED_FUNCTION_H_
