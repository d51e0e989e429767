/*
 * Builds the texts the stylesheet writers embed in XSLT attributes: XPath string literals quoted
 * to suit their content, the select of a report section, child steps checked as unprefixed names,
 * and attribute value templates with braces doubled.
 */
#include "document/cxml_xpath.h"

#include <vector>

#include "platform/text.h"
#include "platform/xml_dom.h"
#include "qvr/error.h"

namespace qvr::document {

std::string XPathLiteral(std::string_view text) {
  if (text.find('\'') == std::string_view::npos) return Concat({"'", text, "'"});
  if (text.find('"') == std::string_view::npos) return Concat({"\"", text, "\""});
  // XPath 1.0 has no escape inside a literal: the apostrophes go between
  // quotation marks of their own.
  std::string joined = "concat(";
  // Splitting on apostrophes leaves pieces free of them, so each can sit between apostrophes even
  // if it holds quotation marks: a'b"c gives concat('a', "'", 'b"c').
  const std::vector<std::string> pieces = Split(text, "'");
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) joined += ", \"'\", ";
    joined += "'" + pieces[i] + "'";
  }
  return joined + ")";
}

std::string SectionSelect(std::string_view id) {
  return "ANALYSEREPORT/REPORTCONTENT[@name=" + XPathLiteral(id) + "]";
}

std::string ChildStep(xml::Document& doc, std::string_view name) {
  if (!xml::IsValidName(name) || name.find(':') != std::string_view::npos) {
    doc.RefuseName("Not an element name a stylesheet can select", name);
  }
  return std::string(name);
}

std::string AttributeValueTemplateLiteral(std::string_view text) {
  std::string literal;
  literal.reserve(text.size());
  for (const char c : text) {
    // Each brace is written twice, so a{b} becomes a{{b}}.
    if (c == '{' || c == '}') literal += c;
    literal += c;
  }
  return literal;
}

}  // namespace qvr::document
