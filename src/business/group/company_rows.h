#ifndef QVR_BUSINESS_GROUP_COMPANY_ROWS_H_
#define QVR_BUSINESS_GROUP_COMPANY_ROWS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "qvr/recordset.h"
#include "qvr/variant.h"

// The rows of a recordset by company code, gathered in one pass. A table
// that reads one row per member company would otherwise set a filter per
// member (build its text, parse it, select its rows): the larger part of the
// work per member in a group of thousands.
namespace qvr {

class CompanyRows {
 public:
  // Walks the selected rows of `rows` to their end and keeps, for each code
  // (field "code"), the values of number fields `fields` in its first row:
  // the row that a filter on that code would make current. The values stay
  // in the host's rows, which do not change while an analysis runs; a
  // missing value ("-" as well as Null) is kept as Null.
  CompanyRows(Recordset& rows, const std::vector<const char*>& fields);
  // Neither copied nor moved: a missing value points at the object's own
  // Null.
  CompanyRows(const CompanyRows&) = delete;
  CompanyRows& operator=(const CompanyRows&) = delete;

  // The values, in the order of `fields`, of the first row whose code
  // matches `code` as a filter on it would (ignoring ASCII case and trailing
  // blanks); nullptr when no row has it.
  const Variant* const* Find(std::string_view code) const;

 private:
  std::unordered_map<std::string, std::size_t> first_by_code_;  // into values_
  std::vector<const Variant*> values_;
  // What every missing value points at: the object's own, so that no
  // static object needs building before a call or destroying after one.
  const Variant missing_value_ = Variant::Null();
};

}  // namespace qvr

#endif  // QVR_BUSINESS_GROUP_COMPANY_ROWS_H_
