#ifndef QVR_DOCUMENT_CXML_XPATH_H_
#define QVR_DOCUMENT_CXML_XPATH_H_

#include <string>
#include <string_view>

#include "platform/xml_dom.h"

// The XPath texts the stylesheet writers put into select and test
// attributes, and the literal values they give attributes of the page's own
// elements. Whatever a caller passes, they keep the stylesheet valid XSLT.
namespace qvr::document {

// An XPath string literal for `text`: between apostrophes (so an ordinary
// text gives exactly "'" & text & "'"), between quotation marks when the text
// holds an apostrophe, and a concat() of pieces when it holds both.
std::string XPathLiteral(std::string_view text);

// The select of the report section `id` (a normalised section id) among the
// data document's sections.
std::string SectionSelect(std::string_view id);

// `name` as a step that selects the children of that name, to be written
// into `doc`. The document refuses it (see xml::Document::RefuseName) when
// it is not a valid XML name without a prefix: such a select would make the
// whole stylesheet unusable, and no element could match it.
std::string ChildStep(xml::Document& doc, std::string_view name);

// `text` as the value of an attribute of a page element in the stylesheet
// (an img's src, say), which XSLT reads as an attribute value template: each
// "{" and "}" doubled, so the page shows `text` as it stands instead of
// taking a part of it for an expression.
std::string AttributeValueTemplateLiteral(std::string_view text);

}  // namespace qvr::document

#endif  // QVR_DOCUMENT_CXML_XPATH_H_
