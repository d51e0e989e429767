#ifndef QVR_BUSINESS_CORE_STATEMENT_CHECK_FORM_H_
#define QVR_BUSINESS_CORE_STATEMENT_CHECK_FORM_H_

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "qvr/cxml.h"
#include "qvr/recordset.h"
#include "qvr/variant.h"

// The form every statement check shares: a few amounts of one record class
// shown in a one-row table and judged in one narrative sentence, and the
// presentation of that table. A check states its items, texts and verdict
// rules; the form does the reading, the writing and the bookkeeping.
namespace qvr {

// One amount a check reads.
struct CheckItem {
  const char* field;
  // The item's name in the sentences, which is also its column key.
  const char* name;
  // The column caption in the presentation; null when it is the name.
  const char* caption = nullptr;
};

// What a check read, as its rules see it; one entry per item, in item order.
struct CheckReading {
  std::vector<Variant> values;     // as read; Null when missing
  std::vector<std::string> cells;  // the table texts: amount or "-"
  // The amounts as their cells show them (ShownAmount): the rules take
  // every sign and zero test on these; Null when missing.
  std::vector<Variant> shown;
  std::string item_text;           // the item phrases joined; ends with "，"
};

// What a check's rules decide once its data allow a verdict.
struct CheckVerdict {
  bool cut_closing_comma = false;      // drop the item text's closing "，" first
  std::string continuation;            // appended to the narrative
  std::optional<std::string> anomaly;  // the phrase for isHaveError, when set
};

struct StatementCheck {
  const char* title;
  const char* introduction;
  std::span<const CheckItem> items;
  // Closes the narrative when the data do not allow a verdict.
  const char* missing_data_ending;
  // The title of the table in the presentation.
  const char* table_title;
  bool (*judgeable)(const CheckReading& reading);
  CheckVerdict (*judge)(const CheckReading& reading);
};

// Runs a check on the row of `record_class` in `rst`. When data were
// missing it reaches no verdict and, once its section is written, ends the
// method with ReturnFalse naming the missing items. `builder` is where the
// section is written; null asks for the verdict only. `anomaly` receives
// the verdict's anomaly phrase and is otherwise left alone. The filter stays
// set on `rst`. Errors raise.
void RunStatementCheck(const StatementCheck& check, const std::string& section_id, Recordset& rst,
                       const std::string& period, const std::string& record_class,
                       std::string& anomaly, CXml* builder);

// Presents a check's one table: its item names as keys, its captions and its
// table title.
void PresentStatementCheck(const StatementCheck& check, const std::string& section_id,
                           CXml& builder);

// Selects the rows of a record class by the filter field='code ' (a blank
// before the closing apostrophe), the form the two checks that write at the
// end leave on the host's recordsets. The selection ignores trailing blanks,
// so it selects the same rows as the plain form.
void SelectRecordClassWithTrailingBlank(Recordset& rst, const std::string& field,
                                        const std::string& record_class);

// The calls by which every statement check fills its report section.
// Their results are not read: a section that is not there stays unwritten.
void WriteSectionTitle(CXml& builder, const std::string& section_id, const std::string& text);
void WriteSectionIntroduction(CXml& builder, const std::string& section_id,
                              const std::string& text);
// Table `table_number` of the section: keys and rows of cells in key order.
// The keys and rows are taken over: a caller that is done with them moves
// them in.
void WriteSectionTable(CXml& builder, const std::string& section_id, int table_number,
                       std::vector<std::string> keys, std::vector<std::vector<std::string>> rows);
void WriteSectionNarrative(CXml& builder, const std::string& section_id, const std::string& text);

// One table of a presentation.
struct TablePresentation {
  std::vector<std::string> keys;
  std::vector<std::string> captions;
  std::string title;
};

// The tables are taken over, their texts moved to the writer: a caller that
// is done with them moves them in.
void PresentSectionTables(CXml& builder, const std::string& section_id,
                          std::vector<TablePresentation> tables);
// A presentation of one table. A braced list of one table would copy it.
void PresentSectionTable(CXml& builder, const std::string& section_id, TablePresentation table);

}  // namespace qvr

#endif  // QVR_BUSINESS_CORE_STATEMENT_CHECK_FORM_H_
