// The content writers: every analysis fills its report section of the data
// document through these two.
#include "qvr/cxml.h"

#include <string>
#include <string_view>

#include "document/array_argument.h"
#include "document/cxml_append.h"
#include "document/column_names.h"
#include "document/cxml_lookup.h"
#include "document/cxml_trap.h"
#include "platform/text.h"
#include "platform/xml_dom.h"

namespace qvr {

namespace {

// The text of a table cell: a text cell's own, without a copy; any other
// value's in `scratch`.
std::string_view CellText(const Variant& cell, std::string& scratch) {
  if (cell.IsString()) return cell.Text();
  scratch = cell.ToString();
  return scratch;
}

}  // namespace

bool CXml::StrToXml(const std::string& ParentTagID, const std::string& ParentAttrID,
                    const std::string& ElementName, const std::string& ElementValue) {
  return document::RunTrapped("StrToXml", *this, [&] {
    xml::Document& doc = LoadedDocument();
    xml::Node root = document::RootElement(doc);
    xml::Node parent = document::NamesRootParent(ParentTagID)
                           ? root
                           : document::FindSection(root, ParentTagID, ParentAttrID,
                                                   document::IdMatch::kTrimmed);
    if (!parent) return;
    const std::string name = UCase(ElementName);
    document::AppendTextElement(doc, parent, doc.CheckedName(name), ElementValue);
  });
}

bool CXml::TableToXmlNew(const std::string& ParentTagID, const std::string& ParentAttrID,
                         const std::string& ElementName, const std::string& ElementAttrTabIdValue,
                         const Collection& ElementChildName, const Array<Collection>& ElementValue) {
  return document::RunTrapped("TableToXmlNew", *this, [&] {
    xml::Document& doc = LoadedDocument();
    document::RequireDimensions(ElementValue, 1, "ElementValue");
    // Both counts are taken before anything is written: an array without an
    // element 1 fails here. Row 1 decides the column count of every row.
    const int row_count = ElementValue.UBound(1);
    const int column_count = ElementValue(1).Count();
    xml::Node root = document::RootElement(doc);
    // Under the root the cell names are upper-cased like every other name;
    // in a section they stay as the caller spelled the column keys.
    const bool under_root = document::NamesRootParent(ParentAttrID);
    xml::Node parent = under_root ? root
                                  : document::FindSection(root, ParentTagID, ParentAttrID,
                                                          document::IdMatch::kAsIs);
    if (!parent) return;
    const std::string row_name = UCase(ElementName);
    const std::string tab_id = UCase(ElementAttrTabIdValue);
    document::ColumnNames cell_names(doc, column_count, [&](int j) {
      const std::string key = ElementChildName.Item(j).ToString();
      return under_root ? UCase(key) : key;
    });
    const xml::Name row_element = doc.CheckedName(row_name);  // there is a row 1
    std::string cell_text;
    for (int i = 1; i <= row_count; ++i) {
      const Collection& cells = ElementValue(i);
      xml::Node row = document::AppendElement(doc, parent, row_element, {{"tabID", tab_id}});
      for (int j = 1; j <= column_count; ++j) {
        document::AppendTextElement(doc, row, cell_names(j), CellText(cells.Item(j), cell_text));
      }
    }
  });
}

}  // namespace qvr
