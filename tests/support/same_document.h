#ifndef QVR_TESTS_SUPPORT_SAME_DOCUMENT_H_
#define QVR_TESTS_SUPPORT_SAME_DOCUMENT_H_

#include <string>

namespace qvr::test_support {

// True when the saved document `saved` is `expected`: byte for byte under
// libxml2 2.9 (Debian's), which writes a document alike however its
// allocations went; under the later releases, which can write a character
// as a reference where an allocation failed, in the encoding it declares
// and in canonical form.
bool SameDocument(const std::string& saved, const std::string& expected);

}  // namespace qvr::test_support

#endif  // QVR_TESTS_SUPPORT_SAME_DOCUMENT_H_
