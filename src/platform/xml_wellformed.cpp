#include "platform/xml_wellformed.h"

#include <libxml/xmlIO.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <numeric>
#include <utility>

namespace qvr::xml {

namespace {

// Up to this many attributes are compared each with each; more are sorted,
// so that an element of thousands of attributes costs no more than libxml2's
// own look at them.
constexpr int kComparedPairwise = 16;

// The first attribute of the `count` that `attributes` lists (the parser's
// list: five pointers each, local name and prefix first) whose prefix and
// local name another has too; null when there is none. The parser takes
// every name from its dictionary, which holds each text once: equal names
// are equal pointers, as libxml2's own check compares them.
const xmlChar** RepeatedAttribute(const xmlChar** attributes, int count) {
  const auto name = [&](int i) {
    return std::pair(reinterpret_cast<std::uintptr_t>(attributes[5 * i]),
                     reinterpret_cast<std::uintptr_t>(attributes[5 * i + 1]));
  };
  // Where memory is too short to sort, the names are compared each with each.
  std::unique_ptr<int[]> order;
  if (count > kComparedPairwise) order.reset(new (std::nothrow) int[count]);
  if (order == nullptr) {
    for (int i = 1; i < count; ++i) {
      for (int j = 0; j < i; ++j) {
        if (name(i) == name(j)) return attributes + 5 * i;
      }
    }
    return nullptr;
  }
  int* const end = order.get() + count;
  std::iota(order.get(), end, 0);
  std::sort(order.get(), end, [&](int a, int b) { return name(a) < name(b); });
  const int* repeated =
      std::adjacent_find(order.get(), end, [&](int a, int b) { return name(a) == name(b); });
  return repeated != end ? attributes + 5 * *repeated : nullptr;
}

// True when the parser has read all the characters of the file. Where it
// stopped early (at what follows the root, libxml2 having gone quiet), some
// are left in its buffer, or bytes in the file.
bool ReadAllCharacters(const xmlParserCtxt* parser, std::string_view unread) {
  return parser->input->cur == parser->input->end && unread.empty();
}

// True when bytes are left over in the parser's buffer of bytes still to
// convert from the file's encoding: the file ends inside a character.
bool EndsInsideACharacter(const xmlParserCtxt* parser) {
  const xmlParserInputBuffer* buffer = parser->input->buf;
  return buffer != nullptr && buffer->encoder != nullptr && buffer->raw != nullptr &&
         xmlBufUse(buffer->raw) > 0;
}

}  // namespace

// libxml2 calls these from its C code: no exception may leave them.
struct WellFormedCheck::Handlers {
  static WellFormedCheck& Of(void* context) {
    return *static_cast<WellFormedCheck*>(static_cast<xmlParserCtxt*>(context)->sax->_private);
  }

  static void StartElement(void* context, const xmlChar* local_name, const xmlChar* prefix,
                           const xmlChar* uri, int namespace_count, const xmlChar** namespaces,
                           int attribute_count, int defaulted_count, const xmlChar** attributes) {
    WellFormedCheck& check = Of(context);
    // The defaulted attributes, which a document type adds, follow those
    // the file writes.
    if (const xmlChar** repeated =
            RepeatedAttribute(attributes, attribute_count - defaulted_count)) {
      check.Refuse(static_cast<xmlParserCtxt*>(context), "attribute written twice: ", repeated[1],
                   repeated[0]);
    }
    check.start_element_(context, local_name, prefix, uri, namespace_count, namespaces,
                         attribute_count, defaulted_count, attributes);
  }

  static void EndDocument(void* context) {
    WellFormedCheck& check = Of(context);
    const auto* parser = static_cast<xmlParserCtxt*>(context);
    check.ended_ = true;
    // The tree builder's open element.
    if (const xmlNode* open = parser->node) {
      check.Refuse(parser, "the file ends inside element ",
                   open->ns != nullptr ? open->ns->prefix : nullptr, open->name);
    } else if (!ReadAllCharacters(parser, check.unread_)) {
      check.Refuse(parser,
                   "more than comments, processing instructions and white space follows the "
                   "root element",
                   nullptr, nullptr);
    } else if (EndsInsideACharacter(parser)) {
      check.Refuse(parser, "the file ends inside a character", nullptr, nullptr);
    }
    check.end_document_(context);
  }
};

WellFormedCheck::WellFormedCheck(xmlParserCtxt* parser, const std::string_view& unread)
    : unread_(unread),
      start_element_(parser->sax->startElementNs),
      end_document_(parser->sax->endDocument) {
  parser->sax->_private = this;
  parser->sax->startElementNs = Handlers::StartElement;
  parser->sax->endDocument = Handlers::EndDocument;
}

std::string WellFormedCheck::Fault() const {
  return ended_ || refused_ ? fault_ : ": the parse stopped before the end of the file";
}

void WellFormedCheck::Refuse(const xmlParserCtxt* parser, const char* what, const xmlChar* prefix,
                             const xmlChar* name) noexcept {
  if (refused_) return;
  refused_ = true;
  try {
    fault_ = ": line " + std::to_string(parser->input->line) + ": " + what;
    if (name == nullptr) return;
    // As the file writes it: "prefix:local" or "local".
    std::string written;
    if (prefix != nullptr) written = reinterpret_cast<const char*>(prefix) + std::string(":");
    fault_ += QuotedForMessage(written + reinterpret_cast<const char*>(name));
  } catch (...) {
    fault_.clear();
  }
}

}  // namespace qvr::xml
