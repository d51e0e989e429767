#include "document/cxml_append.h"

namespace qvr::document {

namespace {

// Creates the element, lets `fill` give it what it holds and appends it; an
// element that cannot be filled or appended is freed.
template <typename Fill>
xml::Node AppendFilled(xml::Document& doc, xml::Node parent, xml::Name name, Fill fill) {
  xml::Node element = doc.CreateKnownElement(name);
  try {
    fill(element);
    parent.AppendChild(element);
  } catch (...) {
    doc.Discard(element);
    throw;
  }
  return element;
}

void SetAttributes(xml::Node element, AttributeList attributes) {
  for (const auto& [attribute, value] : attributes) element.SetKnownAttribute(attribute, value);
}

}  // namespace

xml::Node AppendElement(xml::Document& doc, xml::Node parent, xml::Name name,
                        AttributeList attributes) {
  return AppendFilled(doc, parent, name,
                      [&](xml::Node element) { SetAttributes(element, attributes); });
}

xml::Node AppendTextElement(xml::Document& doc, xml::Node parent, xml::Name name,
                            std::string_view text, AttributeList attributes) {
  return AppendFilled(doc, parent, name, [&](xml::Node element) {
    SetAttributes(element, attributes);
    element.SetText(text);
  });
}

}  // namespace qvr::document
