#ifndef QVR_DOCUMENT_CXML_APPEND_H_
#define QVR_DOCUMENT_CXML_APPEND_H_

#include <initializer_list>
#include <string_view>

#include "platform/xml_dom.h"

// How the document builder adds to a document: it only ever appends.
namespace qvr::document {

// The names are the builder's own constants, or names from outside checked
// once by xml::Document::CheckedName: the document does not check them on
// every element. Values and texts are checked on every write.
struct Attribute {
  xml::Name name;
  std::string_view value;
};
// Attributes in the order they are set, which is the order they are saved.
using AttributeList = std::initializer_list<Attribute>;

// Creates the element `name` with `attributes`, appends it as the last child
// of `parent` and returns it. An element whose attributes are refused is
// not appended, and freed at once: a refused write keeps nothing.
xml::Node AppendElement(xml::Document& doc, xml::Node parent, xml::Name name,
                        AttributeList attributes = {});

// The same with a text, refused as the attributes are.
xml::Node AppendTextElement(xml::Document& doc, xml::Node parent, xml::Name name,
                            std::string_view text, AttributeList attributes = {});

}  // namespace qvr::document

#endif  // QVR_DOCUMENT_CXML_APPEND_H_
