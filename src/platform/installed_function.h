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
template <typename Function>
class InstalledFunction {
 public:
  std::shared_ptr<const Function> Current() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return function_;
  }

  // Installs `function` and returns the one installed before.
  Function Replace(Function function) {
    auto installed = std::make_shared<const Function>(std::move(function));
    std::lock_guard<std::mutex> lock(mutex_);
    std::swap(function_, installed);
    return *installed;
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const Function> function_ = std::make_shared<const Function>();
};

}  // namespace qvr

#endif  // QVR_PLATFORM_INSTALLED_FUNCTION_H_
