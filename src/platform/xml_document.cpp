#include <algorithm>
#include <new>
#include <string>

#include "platform/failure_reason.h"
#include "platform/xml_dom.h"
#include "platform/xml_file.h"
#include "platform/xml_libxml.h"
#include "platform/xml_messages.h"
#include "platform/xml_parse_kept.h"
#include "platform/xml_wellformed.h"
#include "platform/xml_whitespace.h"
#include "qvr/error.h"

namespace qvr::xml {

namespace {

// No DTD is loaded (XML_PARSE_DTDLOAD is absent), entities are not expanded
// (XML_PARSE_NOENT is absent) and nothing is fetched from the network.
// Problems reach LibxmlMessages only.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// The bytes are handed to the parser piece by piece, as a file is read:
// libxml2 then judges a name or value by its own length, while from one
// block of memory it refuses a longer name found beyond the first
// 10,000,000 bytes, which a host reading the file would accept.
struct PendingBytes {
  std::string_view left;
};

int ReadPending(void* context, char* buffer, int length) {
  auto* pending = static_cast<PendingBytes*>(context);
  const std::size_t count = std::min(pending->left.size(), static_cast<std::size_t>(length));
  pending->left.copy(buffer, count);
  pending->left.remove_prefix(count);
  return static_cast<int>(count);
}

// The document the bytes hold; null where libxml2 refused it, or where the
// library's own check did, which sets `fault` to why. Raises std::bad_alloc
// where memory ran out in a way libxml2 does not report.
xmlDoc* Parse(std::string_view bytes, const std::string& path, std::string& fault) {
  xmlParserCtxt* parser = xmlNewParserCtxt();
  if (parser == nullptr) throw std::bad_alloc();
  // The parser's handlers are its own copy of libxml2's; the well-formedness
  // check runs before the check of what libxml2 kept.
  KeptCheck kept(parser);
  PendingBytes pending{bytes};
  WellFormedCheck well_formed(parser, pending.left);
  xmlDoc* doc =
      xmlCtxtReadIO(parser, ReadPending, nullptr, &pending, path.c_str(), nullptr, kParseOptions);
  xmlFreeParserCtxt(parser);
  if (kept.Lost()) {
    xmlFreeDoc(doc);
    throw std::bad_alloc();
  }
  if (doc != nullptr && well_formed.Refuses()) {
    xmlFreeDoc(doc);
    fault = well_formed.Fault();
    return nullptr;
  }
  return doc;
}

}  // namespace

Document::Document() : Document(nullptr) {}

Document::Document(xmlDoc* doc) : doc_(doc) {
  if (doc_ == nullptr) doc_ = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  if (doc_ == nullptr) throw std::bad_alloc();
  unplaced_ = xmlNewDocFragment(doc_);
  if (unplaced_ == nullptr) {
    xmlFreeDoc(doc_);
    throw std::bad_alloc();
  }
}

Document::~Document() {
  xmlFreeNode(unplaced_);
  xmlFreeDoc(doc_);
}

std::unique_ptr<Document> Document::Load(const std::string& path) {
  LibxmlMessages messages;
  try {
    const std::string bytes = ReadWholeFile(path);
    std::string fault;
    xmlDoc* doc = Parse(bytes, path, fault);
    // libxml2 stops where memory runs out: the file is not to blame.
    if (messages.RanOutOfMemory() ||
        (doc != nullptr && messages.RefusedEmptyNamespace() && LostAsEmptyNamespace(doc))) {
      xmlFreeDoc(doc);
      throw std::bad_alloc();
    }
    if (doc == nullptr || xmlDocGetRootElement(doc) == nullptr) {
      xmlFreeDoc(doc);
      // libxml2 refuses a file with an error; from 2.11 on a parse whose
      // memory ran out can stop without one.
      if (messages.FailedForMemory() || (fault.empty() && !messages.HasError())) {
        throw std::bad_alloc();
      }
      // The library's finding and libxml2's messages in one list: after
      // the finding, the ": " that starts the messages becomes "; ".
      std::string reason = fault + messages.Reason();
      if (!fault.empty() && reason.size() > fault.size()) reason[fault.size()] = ';';
      throw Error(ErrorKind::kFileError, "Not a well-formed XML document: " + path + reason);
    }
    // The document owns the tree from here, also when it cannot be made.
    std::unique_ptr<Document> document(new (std::nothrow) Document(doc));
    if (document == nullptr) {
      xmlFreeDoc(doc);
      throw std::bad_alloc();
    }
    RemoveIndentation(xmlDocGetRootElement(doc));
    return document;
  } catch (const std::bad_alloc&) {
    RaiseOutOfMemoryWhile({"loading ", path, messages.Reason()});
  }
}

Node Document::Root() {
  xmlNode* root = xmlDocGetRootElement(doc_);
  return root != nullptr ? Node(this, root) : Node();
}

Node Document::CreateElement(std::string_view name) {
  const std::string text(name);
  return CreateKnownElement(CheckedName(text));
}

Name Document::CheckedName(const std::string& name) {
  // libxml2 would take any string as a name and write a file no parser reads.
  RequireName(name, "element");
  return Name(name);
}

Node Document::CreateKnownElement(Name name) {
  xmlNode* element =
      xmlNewDocNode(doc_, nullptr, reinterpret_cast<const xmlChar*>(name.c_str()), nullptr);
  if (element == nullptr || element->name == nullptr) {
    xmlFreeNode(element);
    RaiseOutOfMemory("an element");
  }
  xmlAddChild(unplaced_, element);
  return Node(this, element);
}

void Document::Discard(Node element) {
  if (element.owner_ != this || element.node_ == nullptr || element.node_->parent != unplaced_) {
    throw Error(ErrorKind::kInvalidArgument,
                "Only a new element not yet appended can be discarded");
  }
  xmlUnlinkNode(element.node_);
  xmlFreeNode(element.node_);
}

std::string Document::Encoding() const {
  return doc_->encoding != nullptr ? reinterpret_cast<const char*>(doc_->encoding) : "";
}

}  // namespace qvr::xml
