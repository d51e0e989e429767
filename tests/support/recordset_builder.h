#ifndef QVR_TESTS_SUPPORT_RECORDSET_BUILDER_H_
#define QVR_TESTS_SUPPORT_RECORDSET_BUILDER_H_

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "qvr/recordset.h"
#include "qvr/variant.h"

// A host recordset written out in a test:
//
//   Recordset rst = RecordsetBuilder({"RecordClass", "zPFPOA", "zINATX"})
//                       .Row({"B", 1234.5, kNull})
//                       .Row({"G", 1000, 0.25})
//                       .Build();
//
// Build() gives an open recordset, unfiltered, on its first row; BuildShared()
// the same behind a shared_ptr, as the self-defined standard recordset is
// handed to the business object. A recordset that was never opened (never
// handed over by the host) is simply `Recordset()`.
namespace qvr::test_support {

// Null, for rows written inline.
inline const Variant kNull = Variant::Null();

class RecordsetBuilder {
 public:
  explicit RecordsetBuilder(std::vector<std::string> field_names)
      : field_names_(std::move(field_names)) {}

  // One row, its values in the order of the field names.
  RecordsetBuilder& Row(std::vector<Variant> values) {
    if (values.size() != field_names_.size()) {
      throw std::invalid_argument("RecordsetBuilder: row has " + std::to_string(values.size()) +
                                  " values for " + std::to_string(field_names_.size()) +
                                  " fields");
    }
    rows_.push_back(std::move(values));
    return *this;
  }

  Recordset Build() const { return Recordset(field_names_, rows_); }
  std::shared_ptr<Recordset> BuildShared() const { return std::make_shared<Recordset>(Build()); }

 private:
  std::vector<std::string> field_names_;
  std::vector<std::vector<Variant>> rows_;
};

}  // namespace qvr::test_support

#endif  // QVR_TESTS_SUPPORT_RECORDSET_BUILDER_H_
