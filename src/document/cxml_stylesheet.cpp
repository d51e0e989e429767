// The stylesheet section writers: the presentation of a report section,
// written into its division of the stylesheet body as HTML elements and XSLT
// instructions that select the section's content in the data document.
#include <optional>
#include <string>
#include <string_view>

#include "document/array_argument.h"
#include "document/cxml_append.h"
#include "document/cxml_lookup.h"
#include "document/cxml_trap.h"
#include "document/cxml_xpath.h"
#include "document/report_table.h"
#include "platform/xml_dom.h"
#include "qvr/cxml.h"

namespace qvr {

namespace {

constexpr std::string_view kIndentStyle = "text-indent: 24px;";
constexpr std::string_view kTableTitleStyle =
    "text-align:right;color:red;font-family:宋体;font-size:12px;";
// The column key of the indicator names that the row filter compares.
constexpr std::string_view kIndicatorNameKey = "指标名称";

// The tables of a section: table f (1 to the upper bound of the keys) has
// the column keys keys(f), the captions captions(f) and the title item f of
// titles.
struct SectionTables {
  const Array<Collection>& keys;
  const Array<Collection>& captions;
  const Collection& titles;
};

void AppendApplyTemplates(xml::Document& doc, xml::Node parent, const std::string& select) {
  document::AppendElement(doc, parent, "xsl:apply-templates", {{"select", select}});
}

// An xsl:for-each over the section's REPORTCONTENT holding an indented
// block; returns the block.
xml::Node AppendIndentedSectionBlock(xml::Document& doc, xml::Node parent, const std::string& id) {
  xml::Node section = document::AppendElement(doc, parent, "xsl:for-each",
                                              {{"select", document::SectionSelect(id)}});
  return document::AppendElement(doc, section, "div", {{"style", kIndentStyle}});
}

// Table `f`: its title, its caption row, and one data row per row of the
// table in the data document, kept only where `row_filter` (an XPath test on
// the row) holds when there is one. The data cells come from the host
// stylesheet's templates for the cell elements. The title is the table's
// caption, right-aligned over the table: HTML allows no division directly in
// a row, and browsers move one out of the table, away from its table.
void AppendTable(xml::Document& doc, xml::Node parent, const std::string& id, int f,
                 const SectionTables& tables, const std::optional<std::string>& row_filter) {
  xml::Node table = document::AppendReportTable(doc, parent);
  document::AppendTextElement(doc, table, "CAPTION", tables.titles.Item(f).ToString(),
                              {{"style", kTableTitleStyle}});
  const Collection& keys = tables.keys(f);
  const Collection& captions = tables.captions(f);
  xml::Node caption_row =
      document::AppendElement(doc, table, "TR", {{"style", document::kCaptionRowStyle}});
  for (int j = 1; j <= keys.Count(); ++j) {
    document::AppendTextElement(doc, caption_row, "TD", captions.Item(j).ToString());
  }
  xml::Node rows = document::AppendElement(
      doc, table, "xsl:for-each",
      {{"select", document::TableRowSelect(document::SectionTableId(id, f))}});
  if (row_filter) rows = document::AppendElement(doc, rows, "xsl:if", {{"test", *row_filter}});
  xml::Node data_row =
      document::AppendElement(doc, rows, "TR", {{"style", document::kDataRowStyle}});
  for (int j = 1; j <= keys.Count(); ++j) {
    AppendApplyTemplates(doc, data_row, document::ChildStep(doc, keys.Item(j).ToString()));
  }
}

// The whole presentation of a section into `parent`: title, indented
// introduction, tables 1 to `table_count`, then the indented narrative after
// an empty paragraph.
void AppendSectionLayout(xml::Document& doc, xml::Node parent, const std::string& id,
                         int table_count, const SectionTables& tables,
                         const std::optional<std::string>& row_filter) {
  document::AppendElement(doc, parent, "p");
  xml::Node head = document::AppendElement(doc, parent, "xsl:for-each",
                                           {{"select", document::SectionSelect(id)}});
  AppendApplyTemplates(doc, head, "REPORTCONTENTTITLE");
  xml::Node introduction = document::AppendElement(doc, head, "div", {{"style", kIndentStyle}});
  AppendApplyTemplates(doc, introduction, "ONEOFREPORT");
  for (int f = 1; f <= table_count; ++f) AppendTable(doc, parent, id, f, tables, row_filter);
  xml::Node narrative = AppendIndentedSectionBlock(doc, parent, id);
  document::AppendElement(doc, narrative, "p");
  AppendApplyTemplates(doc, narrative, "THIRDOFREPORT");
}

// The test that keeps the rows whose indicator name is one of `names`
// (trimmed and upper-cased); no name keeps no row.
std::string IndicatorNameTest(const Collection& names) {
  if (names.Count() == 0) return "false()";
  std::string test;
  for (int r = 1; r <= names.Count(); ++r) {
    if (r > 1) test += " or ";
    test += std::string(kIndicatorNameKey) + "=" +
            document::XPathLiteral(document::NormalisedId(names.Item(r).ToString()));
  }
  return test;
}

}  // namespace

bool CXml::AnalysePartTableToXsl(const std::string& ParentTagID,
                                 const Array<Collection>& ElementTableColName,
                                 const Array<Collection>& ElementTableColNameForDisplay,
                                 const Collection& ElementTableTitleName) {
  return document::RunTrapped("AnalysePartTableToXsl", *this, [&] {
    xml::Document& doc = LoadedDocument();
    document::RequireDimensions(ElementTableColName, 1, "ElementTableColName");
    document::RequireDimensions(ElementTableColNameForDisplay, 1, "ElementTableColNameForDisplay");
    const int table_count = ElementTableColName.UBound(1);
    xml::Node division = document::FindSectionDivision(document::StylesheetBody(doc), ParentTagID);
    if (!division) return;
    AppendSectionLayout(doc, division, document::NormalisedId(ParentTagID), table_count,
                        {ElementTableColName, ElementTableColNameForDisplay, ElementTableTitleName},
                        std::nullopt);
  });
}

bool CXml::AnalysePartStrToXsl(const std::string& ParentTagID) {
  return document::RunTrapped("AnalysePartStrToXsl", *this, [&] {
    xml::Document& doc = LoadedDocument();
    xml::Node division = document::FindSectionDivision(document::StylesheetBody(doc), ParentTagID);
    if (!division) return;
    document::AppendElement(doc, division, "p");
    xml::Node introduction =
        AppendIndentedSectionBlock(doc, division, document::NormalisedId(ParentTagID));
    AppendApplyTemplates(doc, introduction, "ONEOFREPORT");
  });
}

bool CXml::AnalysePartToXslForOutput(const std::string& ParentTagID, const std::string& ChildTagID,
                                     const Collection& ElementTableRowName,
                                     const Array<Collection>& ElementTableColName,
                                     const Array<Collection>& ElementTableColNameForDisplay,
                                     const Collection& ElementTableTitleName) {
  return document::RunTrapped("AnalysePartToXslForOutput", *this, [&] {
    xml::Document& doc = LoadedDocument();
    document::RequireDimensions(ElementTableColName, 1, "ElementTableColName");
    document::RequireDimensions(ElementTableColNameForDisplay, 1, "ElementTableColNameForDisplay");
    const int table_count = ElementTableColName.UBound(1);
    const std::string row_filter = IndicatorNameTest(ElementTableRowName);
    // The first matching division that holds the sub-division gets the
    // presentation; the sub-division's own name is not looked at.
    for (xml::Node division :
         document::FindSectionDivisions(document::StylesheetBody(doc), ParentTagID)) {
      for (xml::Node child : document::AttributedChildElements(division)) {
        if (!document::FirstAttributeMatches(child, ChildTagID, document::IdMatch::kAsIs)) continue;
        AppendSectionLayout(
            doc, child, document::NormalisedId(ChildTagID), table_count,
            {ElementTableColName, ElementTableColNameForDisplay, ElementTableTitleName},
            row_filter);
        return;
      }
    }
  });
}

}  // namespace qvr
