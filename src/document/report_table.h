#ifndef QVR_DOCUMENT_REPORT_TABLE_H_
#define QVR_DOCUMENT_REPORT_TABLE_H_

#include <string>
#include <string_view>

#include "platform/xml_dom.h"

// The HTML table a stylesheet writer puts into a section's division: how it
// looks, and which rows of the data document it shows. Every table of the
// report looks the same, whichever writer made it.
namespace qvr::document {

inline constexpr std::string_view kCaptionRowStyle =
    "background-color:#000000;font-family:宋体;font-size:12px;color:#ffffff";
inline constexpr std::string_view kDataRowStyle =
    "background-color:#66cccc;font-family:宋体;font-size:12px;";

// Appends an empty TABLE with the report's table attributes to `parent`.
xml::Node AppendReportTable(xml::Document& doc, xml::Node parent);

// The id under which the rows of table `table_number` of the section
// `section_id` are written and selected: the section id trimmed and
// upper-cased, followed by the number. The analysis and its presentation
// both spell it here, so a padded or lower-case section id still finds its
// rows.
std::string SectionTableId(std::string_view section_id, int table_number);

// The select of the row elements of the table `table_id` anywhere in the
// data document's report sections.
std::string TableRowSelect(std::string_view table_id);

}  // namespace qvr::document

#endif  // QVR_DOCUMENT_REPORT_TABLE_H_
