#ifndef QVR_BUSINESS_GROUP_GROUP_SECTION_H_
#define QVR_BUSINESS_GROUP_GROUP_SECTION_H_

#include <string>
#include <vector>

#include "business/core/section_table.h"
#include "qvr/cxml.h"

// The section of a group analysis, written while it is computed: its empty
// title and its introduction just before the first row of its table, the
// rows a block at a time as they are made, then its narrative. A group
// table has a row per member, and holding thousands of rows whole until the
// end cost more memory than the document they went into. The methods that
// write so take their writes back on any error (MethodCall's
// writes_as_it_computes), so the section is still complete or untouched;
// one that finds nothing to write before its first row writes nothing.
namespace qvr {

class GroupSection final : public TableRowSink {
 public:
  GroupSection(CXml& builder, const std::string& section_id, const char* introduction,
               std::vector<std::string> keys);

  void Add(std::vector<std::string> row) override;
  // The rest of the table, then the narrative.
  void Finish(const std::string& narrative);

 private:
  void Open();

  CXml& builder_;
  const std::string& section_id_;
  const char* introduction_;
  SectionTableWriter table_;
  bool opened_ = false;
};

}  // namespace qvr

#endif  // QVR_BUSINESS_GROUP_GROUP_SECTION_H_
