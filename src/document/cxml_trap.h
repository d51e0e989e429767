#ifndef QVR_DOCUMENT_CXML_TRAP_H_
#define QVR_DOCUMENT_CXML_TRAP_H_

#include <exception>
#include <new>

#include "platform/failure_reason.h"
#include "platform/xml_messages.h"
#include "qvr/cxml.h"

namespace qvr::document {

// What a failed operation of `builder` does with its error: the reason, with
// libxml2's `messages` of the call, goes to the diagnostics sink, unless a
// business method writes through the builder; the method reports it then,
// and memory that ran out is noted in its recording so that the method takes
// its section back. Memory that runs out again here leaves the reason in
// the words ReserveFallbackReason made room for.
void SettleFailure(const char* operation, CXml& builder, const std::exception_ptr& error,
                   const xml::CallMessages& messages) noexcept;

// Runs the body of the public CXml operation `operation` of `builder`. An
// error of any kind ends the operation with false and reaches no further;
// what the body appended before the error stays in the document. What
// libxml2 says meanwhile is part of the failure's reason, never printed.
template <typename Body>
bool RunTrapped(const char* operation, CXml& builder, Body&& body) noexcept {
  ReserveFallbackReason({operation, {}});
  const xml::CallMessages messages;
  try {
    // Nothing may touch libxml2 on a thread whose state it could not make.
    if (!messages.Ready()) throw std::bad_alloc();
    body();
    return true;
  } catch (...) {
    SettleFailure(operation, builder, std::current_exception(), messages);
    return false;
  }
}

}  // namespace qvr::document

#endif  // QVR_DOCUMENT_CXML_TRAP_H_
