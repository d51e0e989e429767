/*
 * Rows are turned into collections as they arrive and handed to the builder in blocks. Add fills
 * the block and writes it once rows_per_block_ rows are held, and Finish writes what remains.
 * WriteBlock moves the block into a one-based array and calls TableToXmlNew with the table's fixed
 * id and keys.
 */
#include "business/core/section_table.h"

#include <utility>

#include "document/report_table.h"
#include "qvr/array.h"

namespace qvr {

Collection TakeCollection(std::vector<std::string>& texts) {
  Collection collection;
  for (std::string& text : texts) collection.Add(std::move(text));
  // Swapping with an empty vector releases the storage, where clear would keep its capacity.
  std::vector<std::string>().swap(texts);
  return collection;
}

SectionTableWriter::SectionTableWriter(CXml& builder, const std::string& section_id,
                                       int table_number, std::vector<std::string> keys,
                                       std::size_t rows_per_block)
    : builder_(builder),
      section_id_(section_id),
      tab_id_(document::SectionTableId(section_id, table_number)),
      keys_(TakeCollection(keys)),
      rows_per_block_(rows_per_block) {}

void SectionTableWriter::Add(std::vector<std::string> row) {
  block_.push_back(TakeCollection(row));
  if (block_.size() >= rows_per_block_) WriteBlock();
}

void SectionTableWriter::Finish() {
  // With 300 rows at 256 per block, Add writes 256 and Finish writes 44. A writer that never wrote
  // writes one empty block.
  if (!block_.empty() || !written_) WriteBlock();
}

void SectionTableWriter::WriteBlock() {
  Array<Collection> rows(1, static_cast<int>(block_.size()));
  for (std::size_t i = 0; i < block_.size(); ++i)
    rows(static_cast<int>(i) + 1) = std::move(block_[i]);
  block_.clear();
  written_ = true;
  builder_.TableToXmlNew("REPORTCONTENT", section_id_, "secondofreport", tab_id_, keys_, rows);
}

}  // namespace qvr
