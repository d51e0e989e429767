/*
 * Builds what a section's table needs: the TABLE element with the report's fixed attributes, the
 * id its rows carry, and the path that selects those rows. The writer of the rows and the reader
 * of the table must both use SectionTableId.
 */
#include "document/report_table.h"

#include "document/cxml_append.h"
#include "document/cxml_lookup.h"
#include "document/cxml_xpath.h"

namespace qvr::document {

xml::Node AppendReportTable(xml::Document& doc, xml::Node parent) {
  return AppendElement(doc, parent, "TABLE",
                       {{"border", "1"},
                        {"cellspacing", "0"},
                        {"cellpadding", "0"},
                        {"bgcolor", "66cccc"},
                        {"bordercolor", "ffffff"}});
}

std::string SectionTableId(std::string_view section_id, int table_number) {
  return NormalisedId(section_id) + std::to_string(table_number);
}

std::string TableRowSelect(std::string_view table_id) {
  // Rows are found by their tabID attribute, so the id must be spelled as SectionTableId spelled
  // it when the rows were written.
  return "ANALYSEREPORT/REPORTCONTENT/SECONDOFREPORT[@tabID=" + XPathLiteral(table_id) + "]";
}

}  // namespace qvr::document
