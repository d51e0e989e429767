#include "document/cxml_append.h"

namespace qvr::document {

namespace {

xml::Node CreateElement(xml::Document& doc, xml::Name name, AttributeList attributes) {
  xml::Node element = doc.CreateKnownElement(name);
  for (const auto& [attribute, value] : attributes) element.SetKnownAttribute(attribute, value);
  return element;
}

}  // namespace

xml::Node AppendElement(xml::Document& doc, xml::Node parent, xml::Name name,
                        AttributeList attributes) {
  xml::Node element = CreateElement(doc, name, attributes);
  parent.AppendChild(element);
  return element;
}

xml::Node AppendTextElement(xml::Document& doc, xml::Node parent, xml::Name name,
                            std::string_view text, AttributeList attributes) {
  xml::Node element = CreateElement(doc, name, attributes);
  element.SetText(text);
  parent.AppendChild(element);
  return element;
}

}  // namespace qvr::document
