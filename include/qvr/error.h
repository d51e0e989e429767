#ifndef QVR_ERROR_H_
#define QVR_ERROR_H_

#include <stdexcept>
#include <string>

namespace qvr {

// The kinds of run-time error the component raises. A public method that
// traps errors turns any of them into a false result; one that traps nothing
// lets the exception reach the host.
enum class ErrorKind {
  kTypeMismatch,
  kInvalidUseOfNull,
  kDivisionByZero,
  kOverflow,
  kSubscriptOutOfRange,
  kItemNotFound,
  kNoCurrentRecord,
  kRecordsetClosed,
  kBadFilter,
  kInvalidXmlName,
  kFileError,
  kInvalidArgument,
};

class Error : public std::runtime_error {
 public:
  Error(ErrorKind kind, const std::string& description)
      : std::runtime_error(description), kind_(kind) {}

  ErrorKind kind() const { return kind_; }
  std::string description() const { return what(); }

 private:
  ErrorKind kind_;
};

}  // namespace qvr

#endif  // QVR_ERROR_H_
