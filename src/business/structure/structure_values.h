#ifndef QVR_BUSINESS_STRUCTURE_STRUCTURE_VALUES_H_
#define QVR_BUSINESS_STRUCTURE_STRUCTURE_VALUES_H_

#include <optional>
#include <string>

#include "qvr/recordset.h"
#include "qvr/variant.h"

// What the expense and segment analyses share beyond the core helpers: how
// they select their rows and rank their values. None traps errors.
namespace qvr {

// The key by which the exchange sorts rank a value: the number it shows,
// or nothing for the missing mark.
std::optional<double> SortKey(const Variant& value);

// Selects the rows of a record class: RecordClass='code ' with the code
// trimmed. Leaves the filter set, on the first selected row.
void SelectClassRows(Recordset& rst, const std::string& record_class);

// Selects the comparison-period row of one item:
// name_field='name' and RecordClass='code', name and code trimmed, each
// quoted so that an apostrophe in a name finds its own row. The filter is
// cleared first and stays set afterwards. A Null name raises: the row
// cannot be looked up.
void SelectComparisonRow(Recordset& rst, const std::string& name_field, const Variant& name,
                         const std::string& record_class);

}  // namespace qvr

#endif  // QVR_BUSINESS_STRUCTURE_STRUCTURE_VALUES_H_
