/*
 * Wraps libxml2 nodes behind the Node handle so callers can read names, children, attributes and
 * text, and can write attributes, text and appended elements. Reads raise kInvalidArgument on a
 * null handle, or on a non-element where an element is required. The listing reads (children,
 * attribute count, attribute lookup) return empty for a non-element instead. Writes first have the
 * owning document check the name and the text's length and validity, then call libxml2, and report
 * a half-built node as out of memory through the owner.
 */
#include <string>
#include <string_view>

#include "platform/xml_dom.h"
#include "platform/xml_libxml.h"
#include "qvr/error.h"

namespace qvr::xml {

namespace {

// Joins the namespace prefix and the local name when the namespace has a prefix: prefix "xsl" and
// name "template" give "xsl:template", and no namespace gives "template".
std::string QualifiedName(const xmlNs* ns, const xmlChar* name) {
  std::string qualified;
  if (ns != nullptr && ns->prefix != nullptr) {
    qualified = reinterpret_cast<const char*>(ns->prefix);
    qualified += ':';
  }
  qualified += reinterpret_cast<const char*>(name);
  return qualified;
}

xmlAttr* AttributeAt(xmlNode* element, int index) {
  xmlAttr* attribute = element->properties;
  // Steps `index` times along the attribute list. With two attributes and index 2, it steps twice
  // and reaches null, which the check below rejects. A negative index skips the loop and is
  // rejected by the same check.
  for (int i = 0; attribute != nullptr && i < index; ++i) attribute = attribute->next;
  if (index < 0 || attribute == nullptr) {
    throw Error(ErrorKind::kSubscriptOutOfRange,
                "Subscript out of range: attribute " + std::to_string(index));
  }
  return attribute;
}

std::string AttributeText(xmlAttr* attribute) {
  return ContentOf(reinterpret_cast<xmlNode*>(attribute));
}

// libxml2's constructors allocate a node and then its name and text
// without checking the second step: a node that ran out of memory half-way
// has a null name or text, which would be saved as an empty text or an
// attribute without a name. True when `text_node` holds `text` whole (no
// node at all is whole only for the empty text, which needs none).
bool HoldsText(const xmlNode* text_node, std::string_view text) {
  if (text_node == nullptr) return text.empty();
  return text.empty() || text_node->content != nullptr;
}

[[noreturn]] void RaiseMisuse(const std::string& what) {
  throw Error(ErrorKind::kInvalidArgument, what);
}

}  // namespace

xmlNode* Node::ElementOrRaise() const {
  // A null handle and a non-element both raise the same misuse error, so callers cannot tell the
  // two apart.
  if (node_ == nullptr || node_->type != XML_ELEMENT_NODE) RaiseMisuse("The node is not an element");
  return node_;
}

NodeKind Node::Kind() const {
  if (node_ == nullptr) RaiseMisuse("The node handle is null");
  switch (node_->type) {
    case XML_ELEMENT_NODE: return NodeKind::kElement;
    case XML_TEXT_NODE: return NodeKind::kText;
    case XML_CDATA_SECTION_NODE: return NodeKind::kCData;
    case XML_COMMENT_NODE: return NodeKind::kComment;
    case XML_PI_NODE: return NodeKind::kProcessingInstruction;
    default: return NodeKind::kOther;
  }
}

std::string Node::Name() const {
  switch (Kind()) {
    case NodeKind::kElement: return QualifiedName(node_->ns, node_->name);
    case NodeKind::kText: return "#text";
    case NodeKind::kCData: return "#cdata-section";
    case NodeKind::kComment: return "#comment";
    case NodeKind::kProcessingInstruction:
    case NodeKind::kOther:
      break;
  }
  // Processing instructions and other kinds report libxml2's own name, and an empty string when
  // they have none.
  return node_->name != nullptr ? reinterpret_cast<const char*>(node_->name) : "";
}

std::string Node::LocalName() const {
  // Drops the prefix, so "xsl:template" gives "template".
  return reinterpret_cast<const char*>(ElementOrRaise()->name);
}

std::string Node::NamespaceUri() const {
  const xmlNs* ns = ElementOrRaise()->ns;
  return ns != nullptr && ns->href != nullptr ? reinterpret_cast<const char*>(ns->href) : "";
}

std::vector<Node> Node::Children() const {
  std::vector<Node> children;
  // A null handle or a non-element yields an empty list, not an error.
  if (!IsElement()) return children;
  for (xmlNode* child = node_->children; child != nullptr; child = child->next) {
    children.push_back(Wrap(child));
  }
  return children;
}

std::vector<Node> Node::ChildElements() const {
  std::vector<Node> elements;
  if (!IsElement()) return elements;
  for (xmlNode* child = node_->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) elements.push_back(Wrap(child));
  }
  return elements;
}

Node Node::FirstChildElement() const {
  if (!IsElement()) return Node();
  xmlNode* child = node_->children;
  while (child != nullptr && child->type != XML_ELEMENT_NODE) child = child->next;
  // Skips text, comments and other non-elements, and returns a null handle when no child is an
  // element.
  return child != nullptr ? Wrap(child) : Node();
}

Node Node::NextSiblingElement() const {
  if (node_ == nullptr) RaiseMisuse("The node handle is null");
  xmlNode* sibling = node_->next;
  while (sibling != nullptr && sibling->type != XML_ELEMENT_NODE) sibling = sibling->next;
  return sibling != nullptr ? Wrap(sibling) : Node();
}

Node Node::Parent() const {
  if (node_ == nullptr) RaiseMisuse("The node handle is null");
  xmlNode* parent = node_->parent;
  // A parent that is not an element, such as the document node above the root, gives a null
  // handle, so the root element reports no parent.
  if (parent == nullptr || parent->type != XML_ELEMENT_NODE) return Node();
  return Wrap(parent);
}

int Node::AttributeCount() const {
  if (!IsElement()) return 0;
  int count = 0;
  for (xmlAttr* attribute = node_->properties; attribute != nullptr; attribute = attribute->next) {
    ++count;
  }
  return count;
}

bool Node::HasAttributes() const { return IsElement() && node_->properties != nullptr; }

std::string_view Node::NameView(std::string& scratch) const {
  // An unprefixed element's view points straight into libxml2's name without copying. Every other
  // case builds the full name into `scratch`, so the view lives only as long as `scratch` and the
  // node.
  if (IsElement() && (node_->ns == nullptr || node_->ns->prefix == nullptr)) {
    return reinterpret_cast<const char*>(node_->name);
  }
  scratch = Name();
  return scratch;
}

std::string_view Node::AttributeValueView(int index, std::string& scratch) const {
  return AttributeValueOf(AttributeAt(ElementOrRaise(), index), scratch);
}

std::string Node::AttributeName(int index) const {
  xmlAttr* attribute = AttributeAt(ElementOrRaise(), index);
  return QualifiedName(attribute->ns, attribute->name);
}

std::string Node::AttributeValue(int index) const {
  return AttributeText(AttributeAt(ElementOrRaise(), index));
}

std::optional<std::string> Node::Attribute(std::string_view name) const {
  if (!IsElement()) return std::nullopt;
  for (xmlAttr* attribute = node_->properties; attribute != nullptr; attribute = attribute->next) {
    // Matches by qualified name, so "xml:lang" matches only when written with its prefix. The
    // first match wins.
    if (QualifiedName(attribute->ns, attribute->name) == name) return AttributeText(attribute);
  }
  return std::nullopt;
}

void Node::SetAttribute(std::string_view name, std::string_view value) {
  // Called only for its check, so a non-element fails before the name is validated.
  ElementOrRaise();
  const std::string name_text(name);
  owner_->RequireName(name_text, "attribute");
  SetKnownAttribute(xml::Name(name_text), value);
}

void Node::SetKnownAttribute(xml::Name name, std::string_view value) {
  xmlNode* element = ElementOrRaise();
  owner_->RequireText(value, kMaxAttributeValueBytes);
  // xmlSetProp stores the value as one text node, never reading entity
  // references out of it.
  const std::string value_text(value);
  xmlAttr* attribute =
      xmlSetProp(element, reinterpret_cast<const xmlChar*>(name.c_str()), XmlChars(value_text));
  if (attribute == nullptr) owner_->RaiseOutOfMemory("an attribute");
  // A null name, or a missing text for a non-empty value, means libxml2 ran out of memory
  // part-way. Removing the attribute keeps a nameless or empty one from being saved.
  if (attribute->name == nullptr || !HoldsText(attribute->children, value)) {
    xmlRemoveProp(attribute);
    owner_->RaiseOutOfMemory("an attribute");
  }
}

std::string Node::Text() const {
  if (node_ == nullptr) RaiseMisuse("The node handle is null");
  return ContentOf(node_);
}

void Node::SetText(std::string_view text) {
  xmlNode* element = ElementOrRaise();
  owner_->RequireText(text, kMaxTextBytes);
  // Not xmlNodeSetContent: it would read "&...;" in the text as references.
  for (xmlNode* child = element->children; child != nullptr;) {
    xmlNode* next = child->next;
    xmlUnlinkNode(child);
    xmlFreeNode(child);
    child = next;
  }
  // Empty text leaves the element with no children at all.
  if (text.empty()) return;
  xmlNode* text_node = xmlNewDocTextLen(element->doc, reinterpret_cast<const xmlChar*>(text.data()),
                                        static_cast<int>(text.size()));
  // A node that failed to be added is freed here, since nothing else owns it.
  if (!HoldsText(text_node, text) || xmlAddChild(element, text_node) == nullptr) {
    xmlFreeNode(text_node);
    owner_->RaiseOutOfMemory("the text of an element");
  }
}

void Node::AppendChild(Node child) {
  xmlNode* parent = ElementOrRaise();
  // The child must come from the same document and still sit under the owner's unplaced holder. A
  // second append of the same element fails because it no longer has that parent.
  if (child.owner_ != owner_ || child.node_ == nullptr ||
      child.node_->parent != owner_->unplaced_) {
    RaiseMisuse("Only a new element of the same document can be appended");
  }
  // Rejects appending an element under itself or under one of its descendants, which would form a
  // cycle.
  for (xmlNode* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent) {
    if (ancestor == child.node_) RaiseMisuse("An element cannot be appended inside itself");
  }
  // Grows the record before the tree is touched. A failed allocation then throws with the tree
  // unchanged, and the noexcept RecordAppend can store its single entry without growing.
  owner_->ReserveRecord();
  xmlUnlinkNode(child.node_);
  xmlAddChild(parent, child.node_);
  owner_->RecordAppend(parent, child.node_);
}

}  // namespace qvr::xml
