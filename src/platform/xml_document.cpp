#include <climits>
#include <new>
#include <string>

#include "platform/xml_dom.h"
#include "platform/xml_file.h"
#include "platform/xml_libxml.h"
#include "platform/xml_whitespace.h"
#include "qvr/error.h"

namespace qvr::xml {

namespace {

// No DTD is loaded (XML_PARSE_DTDLOAD is absent), entities are not expanded
// (XML_PARSE_NOENT is absent), nothing is fetched from the network, and
// problems are reported through the result rather than printed.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

xmlDoc* Parse(std::string_view bytes, const std::string& path) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
  return xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), path.c_str(), nullptr,
                       kParseOptions);
}

}  // namespace

Document::Document() : Document(nullptr) {}

Document::Document(xmlDoc* doc) : doc_(doc) {
  InitialiseLibxml();
  if (doc_ == nullptr) doc_ = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  if (doc_ == nullptr) throw std::bad_alloc();
}

Document::~Document() {
  for (xmlNode* element : unplaced_) xmlFreeNode(element);
  xmlFreeDoc(doc_);
}

std::unique_ptr<Document> Document::Load(const std::string& path) {
  InitialiseLibxml();
  xmlDoc* doc = Parse(ReadWholeFile(path), path);
  if (doc == nullptr || xmlDocGetRootElement(doc) == nullptr) {
    xmlFreeDoc(doc);
    throw Error(ErrorKind::kFileError, "Not a well-formed XML document: " + path);
  }
  std::unique_ptr<Document> document(new Document(doc));
  RemoveIndentation(xmlDocGetRootElement(doc));
  return document;
}

Node Document::Root() {
  xmlNode* root = xmlDocGetRootElement(doc_);
  return root != nullptr ? Node(this, root) : Node();
}

Node Document::CreateElement(std::string_view name) {
  // libxml2 would take any string as a name and write a file no parser reads.
  if (!IsValidName(name)) {
    throw Error(ErrorKind::kInvalidXmlName, "Invalid element name: " + std::string(name));
  }
  const std::string name_text(name);
  xmlNode* element = xmlNewDocNode(doc_, nullptr, XmlChars(name_text), nullptr);
  if (element == nullptr) throw std::bad_alloc();
  unplaced_.insert(element);
  return Node(this, element);
}

std::string Document::Encoding() const {
  return doc_->encoding != nullptr ? reinterpret_cast<const char*>(doc_->encoding) : "";
}

void Document::Save(const std::string& path) const {
  if (xmlDocGetRootElement(doc_) == nullptr) {
    throw Error(ErrorKind::kFileError, "A document without a root element is not saved: " + path);
  }
  // Without a declared encoding libxml2 would write every non-ASCII character
  // as a reference; UTF-8 is what such a document means.
  const std::string encoding = doc_->encoding != nullptr ? Encoding() : "UTF-8";
  xmlChar* text = nullptr;
  int size = 0;
  xmlDocDumpFormatMemoryEnc(doc_, &text, &size, encoding.c_str(), /*format=*/0);
  if (text == nullptr) {
    throw Error(ErrorKind::kFileError, "Cannot write a document in the encoding " + encoding);
  }
  const std::string bytes(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
  xmlFree(text);
  // A character the encoding lacks is written as a reference, which is fine
  // in a text but breaks a name: such a file must not replace a good one.
  xmlDoc* reread = Parse(bytes, path);
  if (reread == nullptr) {
    throw Error(ErrorKind::kFileError,
                "The document cannot be written in its encoding " + encoding + ": " + path);
  }
  xmlFreeDoc(reread);
  ReplacementFile file(path);
  file.Write(bytes);
  file.Commit();
}

}  // namespace qvr::xml
