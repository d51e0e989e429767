#ifndef QVR_TESTS_SUPPORT_RAISED_KIND_H_
#define QVR_TESTS_SUPPORT_RAISED_KIND_H_

#include <functional>
#include <optional>

#include "qvr/error.h"

namespace qvr::test_support {

// The kind of the qvr::Error that `action` raises, or nothing when it raises
// none; compare it with EXPECT_EQ(RaisedKind(...), ErrorKind::k...).
inline std::optional<ErrorKind> RaisedKind(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& error) {
    return error.kind();
  }
  return std::nullopt;
}

}  // namespace qvr::test_support

#endif  // QVR_TESTS_SUPPORT_RAISED_KIND_H_
