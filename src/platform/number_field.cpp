/*
 * Checks that a text read from a number field parses as a number, turning ParseNumber's type
 * mismatch into one that names the field, the record and the recordset.
 */
#include "platform/number_field.h"

#include "platform/number_text.h"
#include "platform/recordset_error.h"
#include "qvr/error.h"

namespace qvr {

void RequireNumberValue(const Recordset& rst, const std::string& field, const Variant& value,
                        std::string_view record) {
  if (!value.IsString() || IsMissing(value)) return;
  try {
    ParseNumber(value.Text());
  } catch (const Error& error) {
    // Only a mismatch is reworded; an overflow such as "1e400" passes on as ParseNumber raised it.
    if (error.kind() != ErrorKind::kTypeMismatch) throw;
    throw RecordsetError(
        ErrorKind::kTypeMismatch, RecordsetSource(rst), "field " + field + " in ",
        std::string(record) + " holds \"" + value.Text() + "\", which is not a number");
  }
}

}  // namespace qvr
