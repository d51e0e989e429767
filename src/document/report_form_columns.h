#ifndef QVR_DOCUMENT_REPORT_FORM_COLUMNS_H_
#define QVR_DOCUMENT_REPORT_FORM_COLUMNS_H_

#include <string>
#include <string_view>

#include "qvr/array.h"

// What the data and presentation writers of a report form must agree on: the
// column table, the comparison code and the code groups, and the names of the
// cells. Both writers go through these helpers so that every template of the
// presentation finds its cell in the data.
namespace qvr::document {

// The comparison code, read upper-cased and untrimmed.
enum class ComparisonCode {
  kNone,     // "": no comparison columns
  kBase,     // "BASECOMP": every value column against the last one
  kChange,   // "CHANGCOMP": change rate against the previous column of the group
  kRing,     // "RINGCOMP": ratio to the previous column of the group
  kUnknown,  // anything else: empty comparison columns where a group has them
};
ComparisonCode ParseComparisonCode(std::string_view code);

// The caption above a comparison column.
std::string_view ComparisonCaption(ComparisonCode code);

// The comparison cell's text from the displayed figures `a` and `b` ("-" for
// a missing one): the value column against the base for kBase, the previous
// column against this one otherwise.
std::string ComparisonText(ComparisonCode code, const std::string& a, const std::string& b);

// The column table a host passes to both writers: the second index runs over
// the columns, 0 the row-title column and 1 to ValueColumnCount() the value
// columns; the first index selects the property. Entries are read only when
// asked for, so a table too small fails where the writer needs the entry.
class ReportFormColumns {
 public:
  // Raises when `table` is not two-dimensional.
  explicit ReportFormColumns(const Array<std::string>& table);

  int ValueColumnCount() const { return value_columns_; }

  // Row-title column: its caption, as passed.
  const std::string& RowTitleCaption() const;

  // Value column k, all trimmed: the code of its figures (also its group
  // key), its column key, its record class, and its caption, the three
  // caption pieces joined.
  std::string Code(int k) const;
  std::string Key(int k) const;
  std::string RecordClass(int k) const;
  std::string Caption(int k) const;

  // "Z" & key & record class & k.
  std::string ValueCellName(int k) const;

 private:
  std::string Trimmed(int property, int k) const;

  const Array<std::string>& table_;
  int value_columns_;
};

// "Z计算列" & k.
std::string ComparisonCellName(int k);

// The row-title cell of the data; the presentation selects "Z" & the
// row-title caption, which finds it when that caption is 项目.
inline constexpr std::string_view kRowTitleCellName = "Z项目";
inline constexpr std::string_view kCellNamePrefix = "Z";

// Walks the value columns from the first on and tells which are followed by
// a comparison column. A code group is a run of consecutive columns with the
// same trimmed code (letter case counts); within a group every column after
// the first has one. With kBase every column has one; with kNone none does.
class ComparisonColumns {
 public:
  explicit ComparisonColumns(ComparisonCode code) : code_(code) {}

  struct Column {
    bool begins_group;
    bool has_comparison;
  };
  // The next value column, given its trimmed code.
  Column Next(const std::string& column_code);

 private:
  ComparisonCode code_;
  std::string group_code_;
  int position_in_group_ = 0;
};

}  // namespace qvr::document

#endif  // QVR_DOCUMENT_REPORT_FORM_COLUMNS_H_
