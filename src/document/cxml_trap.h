#ifndef QVR_DOCUMENT_CXML_TRAP_H_
#define QVR_DOCUMENT_CXML_TRAP_H_

#include <exception>

#include "platform/failure_reason.h"

namespace qvr::document {

// Runs the body of the public CXml operation `operation`. An error of any
// kind ends the operation with false and reaches no further; what the body
// appended before the error stays in the document. The reason goes to the
// diagnostics sink unless `method_reports` (a business method writing
// through the builder reports its own failures).
template <typename Body>
bool RunTrapped(const char* operation, bool method_reports, Body&& body) noexcept {
  try {
    body();
    return true;
  } catch (...) {
    if (!method_reports) ReportFailure(operation, DescribeException(std::current_exception()));
    return false;
  }
}

}  // namespace qvr::document

#endif  // QVR_DOCUMENT_CXML_TRAP_H_
