/*
 * Writes a group section as it is computed. The first Add or Finish writes the empty title and the
 * introduction, rows pass straight to the table writer, and Finish closes the table before the
 * narrative.
 */
#include "business/group/group_section.h"

#include <utility>

#include "business/core/statement_check_form.h"

namespace qvr {

// section_id is kept by reference, so the caller's string must outlive the section.
GroupSection::GroupSection(CXml& builder, const std::string& section_id, const char* introduction,
                           std::vector<std::string> keys)
    : builder_(builder),
      section_id_(section_id),
      introduction_(introduction),
      table_(builder, section_id, 1, std::move(keys)) {}

void GroupSection::Add(std::vector<std::string> row) {
  Open();
  table_.Add(std::move(row));
}

void GroupSection::Finish(const std::string& narrative) {
  Open();
  table_.Finish();
  WriteSectionNarrative(builder_, section_id_, narrative);
}

void GroupSection::Open() {
  if (opened_) return;
  opened_ = true;
  WriteSectionTitle(builder_, section_id_, "");
  WriteSectionIntroduction(builder_, section_id_, introduction_);
}

}  // namespace qvr
