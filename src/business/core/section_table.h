#ifndef QVR_BUSINESS_CORE_SECTION_TABLE_H_
#define QVR_BUSINESS_CORE_SECTION_TABLE_H_

#include <cstddef>
#include <string>
#include <vector>

#include "qvr/collection.h"
#include "qvr/cxml.h"

// A section's table handed to the builder a block of rows at a time, as the
// rows are made: a table of tens of thousands of rows is never held whole,
// and the document's new nodes reuse the memory of the rows already written.
namespace qvr {

// Where the rows of a table go as they are made, cells in key order.
class TableRowSink {
 public:
  virtual void Add(std::vector<std::string> row) = 0;

 protected:
  ~TableRowSink() = default;
};

// The texts moved into a collection; `texts` gives up its storage.
Collection TakeCollection(std::vector<std::string>& texts);

// Rows handed to the builder at a time.
inline constexpr std::size_t kRowsPerBlock = 256;

// Table `table_number` of the section `section_id`. The builder gives every
// row of a block the width of the block's first row, so the rows of one
// writer have one width, unless one block holds them all. The builder's
// results are not read, as for every write of an analysis.
class SectionTableWriter final : public TableRowSink {
 public:
  SectionTableWriter(CXml& builder, const std::string& section_id, int table_number,
                     std::vector<std::string> keys, std::size_t rows_per_block = kRowsPerBlock);
  SectionTableWriter(const SectionTableWriter&) = delete;
  SectionTableWriter& operator=(const SectionTableWriter&) = delete;

  void Add(std::vector<std::string> row) override;
  // Hands over the rows still held. A table without rows still goes to the
  // builder once, which refuses it.
  void Finish();

 private:
  void WriteBlock();

  CXml& builder_;
  const std::string& section_id_;
  const std::string tab_id_;
  const Collection keys_;
  const std::size_t rows_per_block_;
  std::vector<Collection> block_;
  bool written_ = false;
};

}  // namespace qvr

#endif  // QVR_BUSINESS_CORE_SECTION_TABLE_H_
