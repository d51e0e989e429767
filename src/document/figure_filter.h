#ifndef QVR_DOCUMENT_FIGURE_FILTER_H_
#define QVR_DOCUMENT_FIGURE_FILTER_H_

#include <string>
#include <string_view>

#include "qvr/recordset.h"

// The filters the report-form and graph writers set on the host's recordsets
// to pick the record of one figure.
namespace qvr::document {

// "field='value'", the value quoted so that one holding an apostrophe still
// selects its own records. Hosts read the filter left on their recordsets, so
// each writer keeps its own spelling of the field names and of "and".
inline std::string FieldEquals(std::string_view field, const std::string& value) {
  return std::string(field) + "=" + FilterLiteral(value);
}

}  // namespace qvr::document

#endif  // QVR_DOCUMENT_FIGURE_FILTER_H_
