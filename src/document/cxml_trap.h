#ifndef QVR_DOCUMENT_CXML_TRAP_H_
#define QVR_DOCUMENT_CXML_TRAP_H_

namespace qvr::document {

// Runs the body of a public CXml operation. An error of any kind ends the
// operation with false and reaches no further; what the body appended before
// the error stays in the document.
template <typename Body>
bool RunTrapped(Body&& body) noexcept {
  try {
    body();
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace qvr::document

#endif  // QVR_DOCUMENT_CXML_TRAP_H_
