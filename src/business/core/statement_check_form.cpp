/*
 * Runs and presents statement checks. RunStatementCheck writes the title and introduction when
 * given a builder, selects the record class's row and reads every item into parallel values,
 * cells, shown amounts and phrases. It writes them as a one-row table, then lets the check's
 * judgeable and judge functions close the narrative. The presentation calls gather each table's
 * keys, captions and title into one-based arrays for AnalysePartTableToXsl.
 */
#include "business/core/statement_check_form.h"

#include <algorithm>
#include <utility>

#include "business/core/display_helpers.h"
#include "business/core/displayed_amount.h"
#include "business/core/method_boundary.h"
#include "business/core/section_table.h"
#include "business/core/sentence_helpers.h"
#include "platform/text.h"

namespace qvr {

namespace {

constexpr char kRecordClassField[] = "RecordClass";
constexpr char kListSeparator[] = "、";

// The four outputs are pushed together in item order, so a judge can index values, cells and shown
// by item position.
CheckReading ReadItems(const StatementCheck& check, Recordset& rst,
                       const std::string& record_class) {
  SelectRecordClass(rst, kRecordClassField, record_class);
  CheckReading reading;
  for (const CheckItem& item : check.items) {
    Variant value = FieldOrNull(rst, item.field);
    std::string cell = FormatOrDash(value, kAmountPattern);
    std::string phrase;
    // A missing item gets its own phrase, so DescribeItemAmount never sees the "-" cell.
    if (value.IsNull()) {
      phrase = std::string(item.name) + "为空" + "，";
    } else {
      DescribeItemAmount(cell, item.name, phrase);
    }
    reading.values.push_back(std::move(value));
    reading.shown.push_back(ShownAmount(cell));
    reading.cells.push_back(std::move(cell));
    reading.item_text += phrase;
  }
  return reading;
}

// Names of the Null items in item order, joined by "、". The list is built twice, once for the
// narrative and once for the failure message.
std::string MissingItemList(const StatementCheck& check, const CheckReading& reading) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < check.items.size(); ++i) {
    if (reading.values[i].IsNull()) names.push_back(check.items[i].name);
  }
  return Join(names, kListSeparator);
}

std::vector<std::string> ItemNames(const StatementCheck& check) {
  std::vector<std::string> names;
  for (const CheckItem& item : check.items) names.push_back(item.name);
  return names;
}

}  // namespace

void RunStatementCheck(const StatementCheck& check, const std::string& section_id, Recordset& rst,
                       const std::string& period, const std::string& record_class,
                       std::string& anomaly, CXml* builder) {
  if (builder != nullptr) {
    WriteSectionTitle(*builder, section_id, check.title);
    WriteSectionIntroduction(*builder, section_id, check.introduction);
  }
  CheckReading reading = ReadItems(check, rst, record_class);
  std::string narrative = "该公司" + period + "的" + reading.item_text;
  // The table goes in whether or not the data allow a verdict.
  if (builder != nullptr) {
    WriteSectionTable(*builder, section_id, 1, ItemNames(check), {reading.cells});
  }

  bool judged = check.judgeable(reading);
  if (!judged) {
    // The item text keeps its closing "，", so "由于" follows it directly.
    narrative += "由于" + MissingItemList(check, reading) + "为空" + check.missing_data_ending;
  } else {
    CheckVerdict verdict = check.judge(reading);
    // A continuation that opens with "，" first drops the item text's closing comma, so the comma
    // is not doubled.
    if (verdict.cut_closing_comma) narrative = DropLast(narrative);
    narrative += verdict.continuation;
    // An empty phrase still overwrites anomaly; only an unset one leaves it alone.
    if (verdict.anomaly) anomaly = *verdict.anomaly;
  }
  if (builder != nullptr) WriteSectionNarrative(*builder, section_id, narrative);
  // ReturnFalse comes last, so the section is fully written before the method ends.
  if (!judged) {
    ReturnFalse(rst, " holds no value for " + MissingItemList(check, reading) +
                         ", so the check reaches no verdict");
  }
}

void PresentStatementCheck(const StatementCheck& check, const std::string& section_id,
                           CXml& builder) {
  TablePresentation table{ItemNames(check), {}, check.table_title};
  for (const CheckItem& item : check.items) {
    table.captions.push_back(item.caption != nullptr ? item.caption : item.name);
  }
  PresentSectionTable(builder, section_id, std::move(table));
}

void SelectRecordClassWithTrailingBlank(Recordset& rst, const std::string& field,
                                        const std::string& record_class) {
  // Record class "A" becomes the filter value "A ".
  SelectRecordClass(rst, field, record_class + " ");
}

void WriteSectionTitle(CXml& builder, const std::string& section_id, const std::string& text) {
  builder.StrToXml("ReportContent", section_id, "REPORTCONTENTTITLE", text);
}

void WriteSectionIntroduction(CXml& builder, const std::string& section_id,
                              const std::string& text) {
  builder.StrToXml("ReportContent", section_id, "ONEOFREPORT", text);
}

void WriteSectionTable(CXml& builder, const std::string& section_id, int table_number,
                       std::vector<std::string> keys, std::vector<std::vector<std::string>> rows) {
  // A table whose rows differ in width goes in one block, as one table.
  const bool even = std::all_of(rows.begin(), rows.end(), [&rows](const auto& row) {
    return row.size() == rows.front().size();
  });
  SectionTableWriter table(builder, section_id, table_number, std::move(keys),
                           even ? kRowsPerBlock : rows.size());
  for (std::vector<std::string>& row : rows) table.Add(std::move(row));
  table.Finish();
}

void WriteSectionNarrative(CXml& builder, const std::string& section_id, const std::string& text) {
  builder.StrToXml("REPORTCONTENT", section_id, "thirdofreport", text);
}

void PresentSectionTables(CXml& builder, const std::string& section_id,
                          std::vector<TablePresentation> tables) {
  // Array indices start at 1, hence tables[f - 1].
  int count = static_cast<int>(tables.size());
  Array<Collection> keys(1, count);
  Array<Collection> captions(1, count);
  Collection titles;
  for (int f = 1; f <= count; ++f) {
    TablePresentation& table = tables[f - 1];
    keys(f) = TakeCollection(table.keys);
    captions(f) = TakeCollection(table.captions);
    titles.Add(std::move(table.title));
  }
  builder.AnalysePartTableToXsl(section_id, keys, captions, titles);
}

void PresentSectionTable(CXml& builder, const std::string& section_id, TablePresentation table) {
  std::vector<TablePresentation> tables;
  tables.push_back(std::move(table));
  PresentSectionTables(builder, section_id, std::move(tables));
}

}  // namespace qvr
