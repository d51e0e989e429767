#ifndef QVR_TESTS_MEMORY_FAULTS_FORKED_CHILD_H_
#define QVR_TESTS_MEMORY_FAULTS_FORKED_CHILD_H_

#include <functional>
#include <string>

namespace qvr::test_support {

// Runs `child` in a forked child, which ends after it; returns what `child`
// returned, or how the child ended when it did not end normally.
std::string InChild(const std::function<std::string()>& child);

}  // namespace qvr::test_support

#endif  // QVR_TESTS_MEMORY_FAULTS_FORKED_CHILD_H_
