// The report-form writers: a table of figures that the host lays out itself,
// one row per item and one value column per set of figures, each figure read
// from the report-form recordset, with optional comparison columns.
#include <string>

#include "document/array_argument.h"
#include "document/column_names.h"
#include "document/cxml_append.h"
#include "document/cxml_lookup.h"
#include "document/cxml_trap.h"
#include "document/cxml_xpath.h"
#include "document/figure_filter.h"
#include "document/number_pattern.h"
#include "document/report_form_columns.h"
#include "document/report_table.h"
#include "document/row_table.h"
#include "platform/number_field.h"
#include "platform/recordset_error.h"
#include "platform/text.h"
#include "platform/xml_dom.h"
#include "qvr/cxml.h"
#include "qvr/error.h"

namespace qvr {

namespace {

using document::ComparisonCode;
using document::ComparisonColumns;
using document::ReportFormColumns;

constexpr char kFigurePattern[] = "#,###0.####";
// The report-form recordset as the host knows it, the writer's parameter.
constexpr char kRecordsetParameter[] = "Rst";

// A figure that is no number is refused with the field, the recordset and
// the record named, so that a host finds the cell without searching: the
// record is the first of the column's record class and code. Only a text can
// fail, so a number costs no words.
void RequireFigure(const Recordset& rst, const ReportFormColumns& columns, int k,
                   const std::string& field, const Variant& figure) {
  if (!figure.IsString()) return;
  try {
    RequireNumberValue(
        rst, field, figure,
        Concat({" (RecordClass '", columns.RecordClass(k), "', code '", columns.Code(k), "')"}));
  } catch (const RecordsetError& error) {
    throw Error(error.kind(), error.DescribeAs(kRecordsetParameter));
  }
}

// The displayed figure of the row keyed `row_key` in value column k: read
// from the first record of the column's record class and code, rounded to
// four decimals; "-" when no record matches or the field is missing (Null
// or "-"). The comparisons are made from this text, so the rounding decides
// them.
std::string FigureText(Recordset& rst, const ReportFormColumns& columns, int k,
                       const std::string& row_key) {
  rst.SetFilter(document::FieldEquals("RecordClass", columns.RecordClass(k)) + " and " +
                document::FieldEquals("code", columns.Code(k)));
  if (rst.RecordCount() < 1) return std::string(kMissingMark);
  const std::string field = row_key + "_" + columns.Key(k);
  const Variant& figure = rst.Field(field);
  if (IsMissing(figure)) return std::string(kMissingMark);
  RequireFigure(rst, columns, k, field, figure);
  return FormatByPattern(figure, kFigurePattern);
}

void AppendHeaderRow(xml::Document& doc, xml::Node table, const ReportFormColumns& columns,
                     ComparisonCode code) {
  xml::Node header =
      document::AppendElement(doc, table, "TR", {{"style", document::kCaptionRowStyle}});
  document::AppendTextElement(doc, header, "TD", columns.RowTitleCaption());
  ComparisonColumns comparisons(code);
  for (int k = 1; k <= columns.ValueColumnCount(); ++k) {
    document::AppendTextElement(doc, header, "TD", columns.Caption(k));
    if (comparisons.Next(columns.Code(k)).has_comparison) {
      document::AppendTextElement(doc, header, "TD", document::ComparisonCaption(code));
    }
  }
}

void AppendCellTemplate(xml::Document& doc, xml::Node row, const std::string& cell_name) {
  document::AppendElement(doc, row, "xsl:apply-templates",
                          {{"select", document::ChildStep(doc, cell_name)}});
}

// The row-title template selects "Z" & the caption as the host passed it.
// Blanks after a name are white space to XPath, so a caption padded with
// them still selects its cells and is written unchanged.
void AppendRowTitleTemplate(xml::Document& doc, xml::Node row, const ReportFormColumns& columns) {
  const std::string select = std::string(document::kCellNamePrefix) + columns.RowTitleCaption();
  document::ChildStep(doc, RTrim(select));
  document::AppendElement(doc, row, "xsl:apply-templates", {{"select", select}});
}

// The data row: one template per cell, in the order of the header. The cell
// templates themselves are the host stylesheet's.
void AppendDataRow(xml::Document& doc, xml::Node parent, const ReportFormColumns& columns,
                   ComparisonCode code) {
  xml::Node row = document::AppendElement(doc, parent, "TR", {{"style", document::kDataRowStyle}});
  AppendRowTitleTemplate(doc, row, columns);
  ComparisonColumns comparisons(code);
  for (int k = 1; k <= columns.ValueColumnCount(); ++k) {
    AppendCellTemplate(doc, row, columns.ValueCellName(k));
    if (comparisons.Next(columns.Code(k)).has_comparison) {
      AppendCellTemplate(doc, row, document::ComparisonCellName(k));
    }
  }
}

}  // namespace

bool CXml::TableToXmlForReportForm(const std::string& ParentTagID,
                                   const std::string& ParentTagIDAttr, const std::string& ElementID,
                                   const std::string& ElementIDAttr,
                                   const Array<std::string>& ChildElementAsColName,
                                   const Array<std::string>& ElementAsRowValue,
                                   const std::string& sCalc, Recordset& Rst) {
  return document::RunTrapped("TableToXmlForReportForm", *this, [&] {
    xml::Document& doc = LoadedDocument();
    document::RequireDimensions(ChildElementAsColName, 2, "ChildElementAsColName");
    document::RequireDimensions(ElementAsRowValue, 2, "ElementAsRowValue");
    const ReportFormColumns columns(ChildElementAsColName);
    const int value_columns = columns.ValueColumnCount();
    const int rows = ElementAsRowValue.UBound(2);
    const ComparisonCode code = document::ParseComparisonCode(sCalc);
    xml::Node section = document::FindSection(document::RootElement(doc), ParentTagID,
                                              ParentTagIDAttr, document::IdMatch::kAsIs);
    if (!section) return;
    if (rows < 1) return;
    const std::string row_name = UCase(ElementID);
    const std::string tab_id = UCase(ElementIDAttr);
    const xml::Name row_element = doc.CheckedName(row_name);
    document::ColumnNames value_names(doc, value_columns,
                                      [&](int k) { return columns.ValueCellName(k); });
    document::ColumnNames comparison_names(doc, value_columns, document::ComparisonCellName);
    for (int i = 1; i <= rows; ++i) {
      xml::Node row = document::AppendElement(doc, section, row_element, {{"tabID", tab_id}});
      document::AppendTextElement(doc, row, document::kRowTitleCellName,
                                  Trim(ElementAsRowValue(document::kRowCaptionEntry, i)));
      ComparisonColumns comparisons(code);
      std::string previous;  // the figure of the column before, in the same group
      for (int k = 1; k <= value_columns; ++k) {
        const std::string row_key = Trim(ElementAsRowValue(document::kRowKeyEntry, i));
        const std::string figure = FigureText(Rst, columns, k, row_key);
        // The base is read again for every column, and its filter is the one
        // the recordset keeps.
        const std::string base = code == ComparisonCode::kBase
                                     ? FigureText(Rst, columns, value_columns, row_key)
                                     : std::string();
        const ComparisonColumns::Column column = comparisons.Next(columns.Code(k));
        if (column.begins_group) previous = figure;
        document::AppendTextElement(doc, row, value_names(k), figure);
        if (!column.has_comparison) continue;
        const std::string comparison = code == ComparisonCode::kBase
                                           ? document::ComparisonText(code, figure, base)
                                           : document::ComparisonText(code, previous, figure);
        document::AppendTextElement(doc, row, comparison_names(k), comparison);
        previous = figure;
      }
    }
  });
}

bool CXml::AnalysePartForReportFormToXsl(const std::string& ParentTagID,
                                         const Array<std::string>& ElementTableColName,
                                         const std::string& CalCol) {
  return document::RunTrapped("AnalysePartForReportFormToXsl", *this, [&] {
    xml::Document& doc = LoadedDocument();
    document::RequireDimensions(ElementTableColName, 2, "ElementTableColName");
    const ReportFormColumns columns(ElementTableColName);
    const ComparisonCode code = document::ParseComparisonCode(CalCol);
    const std::string id = document::NormalisedId(ParentTagID);
    // Every matching division gets the table, not only the first.
    for (xml::Node division :
         document::FindSectionDivisions(document::StylesheetBody(doc), ParentTagID)) {
      // The empty paragraph spaces the table from what stands above it; HTML
      // allows no table inside a paragraph.
      document::AppendElement(doc, division, "p");
      xml::Node table = document::AppendReportTable(doc, division);
      AppendHeaderRow(doc, table, columns, code);
      // The report form is the section's only table: its tabID is the
      // section id itself, with no table number.
      xml::Node rows = document::AppendElement(doc, table, "xsl:for-each",
                                               {{"select", document::TableRowSelect(id)}});
      AppendDataRow(doc, rows, columns, code);
    }
  });
}

}  // namespace qvr
