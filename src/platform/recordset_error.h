#ifndef QVR_PLATFORM_RECORDSET_ERROR_H_
#define QVR_PLATFORM_RECORDSET_ERROR_H_

#include <string>
#include <utility>

#include "qvr/error.h"
#include "qvr/recordset.h"

namespace qvr {

// An error a recordset raises about itself. It carries the identity of the
// rows it came from (shared by copies and clones), so that the public method
// that catches it can name the recordset by the parameter the host handed it
// in: "field zCURRTO not found in Rst".
class RecordsetError : public Error {
 public:
  // The description is `before` + the recordset's name + `after`; on its
  // own the recordset is called "the recordset".
  RecordsetError(ErrorKind kind, const void* source, std::string before, std::string after)
      : Error(kind, before + "the recordset" + after),
        source_(source),
        before_(std::move(before)),
        after_(std::move(after)) {}

  const void* source() const { return source_; }
  std::string DescribeAs(const std::string& name) const { return before_ + name + after_; }

 private:
  const void* source_;
  std::string before_;
  std::string after_;
};

// The identity that the errors of `recordset` carry: its rows, or the
// recordset itself while it is closed.
const void* RecordsetSource(const Recordset& recordset);

}  // namespace qvr

#endif  // QVR_PLATFORM_RECORDSET_ERROR_H_
