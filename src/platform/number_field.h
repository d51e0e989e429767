#ifndef QVR_PLATFORM_NUMBER_FIELD_H_
#define QVR_PLATFORM_NUMBER_FIELD_H_

#include <string>
#include <string_view>

#include "qvr/recordset.h"
#include "qvr/variant.h"

namespace qvr {

// Checks `value`, just read from the number field `field` of `rst`: a text
// that is no number raises a type mismatch naming the field, the recordset
// and, when the caller gives them, the words that single out the record
// (" (RecordClass 'B', code 'u101')"), as a field that is not there is
// named, rather than where the value is used, far from where it came from.
// The recordset's name is the parameter the host handed it in, put in by
// whoever catches the error (RecordsetError). Null, the missing mark "-"
// and every value that is no text pass.
void RequireNumberValue(const Recordset& rst, const std::string& field, const Variant& value,
                        std::string_view record = {});

}  // namespace qvr

#endif  // QVR_PLATFORM_NUMBER_FIELD_H_
