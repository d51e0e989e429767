// The report skeleton: before any analysis runs, the host lays out the
// stylesheet body (headings, subheadings, empty section divisions) and the
// data document (header texts, empty report sections) from its display order.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "document/array_argument.h"
#include "document/cxml_append.h"
#include "document/cxml_lookup.h"
#include "document/cxml_trap.h"
#include "document/number_pattern.h"
#include "platform/text.h"
#include "platform/xml_dom.h"
#include "qvr/clock.h"
#include "qvr/cxml.h"

namespace qvr {

namespace {

// Rows of an entry of the display order.
constexpr int kKindRow = 1;
constexpr int kHeadingRow = 3;
constexpr int kTitleRow = 4;

constexpr std::string_view kHeadingStyle =
    "text-align:left; color:red; font-family:宋体; font-size:14px;";
constexpr std::string_view kSubheadingStyle =
    "text-align:left;text-indent: 24px; color:red; font-family:宋体; font-size:14px;";
constexpr std::string_view kSubheadingMark = "◆";
constexpr std::string_view kSectionElement = "REPORTCONTENT";

// The titles of kind "A" that make several report sections, one per part
// letter; the stylesheet names the parts in lower case, the data document in
// upper case.
struct MultiPartTitle {
  std::string_view title;
  std::string_view part_letters;
};
constexpr std::array<MultiPartTitle, 5> kMultiPartTitles = {{
    {"异常财务情况分析", "abcdef"},
    {"集团销售和利润分布情况的分析", "ghij"},
    {"集团财务比率和增长率分布情况的分析", "klmn"},
    {"业务分部报告的分析", "op"},
    {"地区分部报告的分析", "qr"},
}};

enum class PartLetterCase { kLower, kUpper };

bool IsSectionKind(std::string_view kind) {
  return kind == "T" || kind == "R" || kind == "G" || kind == "A";
}

// A display order of another shape is refused by name, with the shape it
// needs, where it falls short.
[[noreturn]] void RefuseOrderShape(const Array<std::string>& order) {
  document::RefuseArrayShape(order, "aDispOrder",
                             "a two-dimensional array holding rows 1 to 4 (kind, heading, title) "
                             "and entries 1 to n");
}

// Row `row` of entry `entry` of the display order.
const std::string& OrderCell(const Array<std::string>& order, int row, int entry) {
  if (order.Dimensions() != 2 || row < order.LBound(1) || row > order.UBound(1) ||
      entry < order.LBound(2) || entry > order.UBound(2)) {
    RefuseOrderShape(order);
  }
  return order(row, entry);
}

// The section ids of entry `position`: kind & position, followed for a
// multi-part "A" title by one part letter per section. Another kind has none.
std::vector<std::string> SectionIds(const Array<std::string>& order, int position,
                                    PartLetterCase letter_case) {
  const std::string& kind = OrderCell(order, kKindRow, position);
  if (!IsSectionKind(kind)) return {};
  const std::string id = kind + std::to_string(position);
  if (kind != "A") return {id};
  const std::string& title = OrderCell(order, kTitleRow, position);
  for (const MultiPartTitle& multi_part : kMultiPartTitles) {
    if (title != multi_part.title) continue;
    std::string letters(multi_part.part_letters);
    if (letter_case == PartLetterCase::kUpper) letters = UCase(letters);
    std::vector<std::string> ids;
    for (char letter : letters) ids.push_back(id + letter);
    return ids;
  }
  return {id};
}

// The entries are read from position 1 to the upper bound of the second
// dimension; entry 0 and entries below it are never read.
int LastEntry(const Array<std::string>& order) {
  if (order.Dimensions() != 2) RefuseOrderShape(order);
  return order.UBound(2);
}

void AppendParagraphBlock(xml::Document& doc, xml::Node body, std::string_view style,
                          const std::string& text) {
  xml::Node block = document::AppendElement(doc, body, "div", {{"style", style}});
  document::AppendTextElement(doc, block, "p", text);
}

// The empty report sections of the data document, one per section id.
void AppendReportSections(xml::Document& doc, const Array<std::string>& order) {
  xml::Node root = document::RootElement(doc);
  const int last = LastEntry(order);
  for (int i = 1; i <= last; ++i) {
    for (const std::string& id : SectionIds(order, i, PartLetterCase::kUpper)) {
      document::AppendElement(doc, root, kSectionElement, {{"name", id}});
    }
  }
}

}  // namespace

bool CXml::AnalyseOrgFormatOrderToXsl(const Array<std::string>& aDispOrder) {
  return document::RunTrapped("AnalyseOrgFormatOrderToXsl", *this, [&] {
    xml::Document& doc = LoadedDocument();
    xml::Node body = document::StylesheetBody(doc);
    const int last = LastEntry(aDispOrder);
    int heading_number = 1;
    // The last heading text written for each kind: consecutive entries of a
    // kind under one heading text share the heading, whatever lies between.
    std::string last_heading_r, last_heading_g, last_heading_a;
    auto append_heading = [&](const std::string& heading) {
      AppendParagraphBlock(doc, body, kHeadingStyle,
                           std::to_string(heading_number) + "." + heading);
      ++heading_number;
    };
    for (int i = 1; i <= last; ++i) {
      const std::string& kind = OrderCell(aDispOrder, kKindRow, i);
      if (!IsSectionKind(kind)) continue;
      if (kind == "T") {
        append_heading(OrderCell(aDispOrder, kHeadingRow, i));
      } else {
        std::string& last_heading =
            kind == "R" ? last_heading_r : kind == "G" ? last_heading_g : last_heading_a;
        const std::string& heading = OrderCell(aDispOrder, kHeadingRow, i);
        if (heading != last_heading) {
          append_heading(heading);
          last_heading = heading;
        }
        AppendParagraphBlock(doc, body, kSubheadingStyle,
                             std::string(kSubheadingMark) + OrderCell(aDispOrder, kTitleRow, i));
      }
      for (const std::string& id : SectionIds(aDispOrder, i, PartLetterCase::kLower)) {
        document::AppendElement(doc, body, "div", {{"id", id}});
      }
    }
  });
}

bool CXml::AnalyseOrgBlankDataToXml(const Array<std::string>& aDispOrder,
                                    const std::string& AnalyseTaget) {
  return document::RunTrapped("AnalyseOrgBlankDataToXml", *this, [&] {
    xml::Document& doc = LoadedDocument();
    xml::Node header = document::HeaderBlock(doc);
    document::AppendTextElement(doc, header, "ANALYSETARGET", AnalyseTaget);
    document::AppendTextElement(doc, header, "GENERALTIME",
                                FormatDateTime(Now(), "yyyy-mm-dd hh:mm:ss"));
    AppendReportSections(doc, aDispOrder);
  });
}

bool CXml::AnalyseOrgBlankDataToXmlNew(const Array<std::string>& aDispOrder,
                                       bool bIsPeriodorCompany,
                                       const std::string& sANALYSECOMPANY,
                                       const std::string& sANALYSEPERIOD,
                                       const std::string& sCOMPAREOBJECT,
                                       const std::string& sCOMPARESTANDARD,
                                       const std::string& sANALYSETEMPLATEID) {
  return document::RunTrapped("AnalyseOrgBlankDataToXmlNew", *this, [&] {
    xml::Document& doc = LoadedDocument();
    struct HeaderField {
      std::string_view name;
      std::string text;
    };
    const std::array<HeaderField, 5> fields = {{
        {"ANALYSECOMPANY", "分析公司：" + Trim(sANALYSECOMPANY)},
        {"ANALYSEPERIOD", "分析期间：" + Trim(sANALYSEPERIOD)},
        {"COMPAREOBJECT",
         (bIsPeriodorCompany ? "对比期间：" : "对比公司：") + Trim(sCOMPAREOBJECT)},
        {"COMPARESTANDARD", "比较标准：" + Trim(sCOMPARESTANDARD)},
        {"ANALYSETEMPLATEID", "分析模板：" + Trim(sANALYSETEMPLATEID)},
    }};
    // The host prepares the fields; one it left out is not created, and one
    // it wrote twice is filled twice.
    for (xml::Node child : document::HeaderBlock(doc).ChildElements()) {
      for (const HeaderField& field : fields) {
        if (child.Name() == field.name) child.SetText(field.text);
      }
    }
    AppendReportSections(doc, aDispOrder);
  });
}

}  // namespace qvr
