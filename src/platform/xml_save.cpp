#include <strings.h>

#include <climits>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <libxml/encoding.h>
#include <libxml/xmlsave.h>

#include "platform/failure_reason.h"
#include "platform/xml_dom.h"
#include "platform/xml_file.h"
#include "platform/xml_libxml.h"
#include "platform/xml_messages.h"
#include "qvr/error.h"

namespace qvr::xml {

namespace {

[[noreturn]] void RaiseCannotWrite(const std::string& what, const std::string& path) {
  throw Error(ErrorKind::kFileError, what + ": " + path);
}

// For a step of libxml2 that failed. libxml2 says why it cannot write or
// read a document, but from 2.11 on fails without a word where memory ran
// out: a step that failed with no message at all ran out of memory.
void RequireWorded(const LibxmlMessages& messages) {
  if (!messages.HasError()) throw std::bad_alloc();
}

// Every distinct element name, attribute name and namespace prefix of the
// document. libxml2 keeps one copy of each name of a document, so most
// repeats are caught by address before any text is copied.
std::vector<std::string> DistinctNames(xmlNode* root) {
  std::unordered_set<const xmlChar*> seen;
  std::vector<std::string> names;
  const auto add = [&](const xmlChar* name) {
    if (name != nullptr && seen.insert(name).second) {
      names.emplace_back(reinterpret_cast<const char*>(name));
    }
  };
  // Walks the tree without recursion: a document can be deeper than the
  // stack.
  for (xmlNode* node = root; node != nullptr;) {
    if (node->type == XML_ELEMENT_NODE) {
      add(node->name);
      if (node->ns != nullptr) add(node->ns->prefix);
      for (xmlAttr* attribute = node->properties; attribute != nullptr;
           attribute = attribute->next) {
        add(attribute->name);
        if (attribute->ns != nullptr) add(attribute->ns->prefix);
      }
    }
    if (node->type == XML_ELEMENT_NODE && node->children != nullptr) {
      node = node->children;
      continue;
    }
    while (node != root && node->next == nullptr) node = node->parent;
    node = node == root ? nullptr : node->next;
  }
  return names;
}

using HeldConverter = std::unique_ptr<xmlCharEncodingHandler, int (*)(xmlCharEncodingHandler*)>;

// The converter of an encoding a document was just written in
// (RequireReadableEncoding): it fails to open only for lack of memory.
HeldConverter ConverterOfWritten(const std::string& encoding) {
  HeldConverter handler(xmlFindCharEncodingHandler(encoding.c_str()), xmlCharEncCloseFunc);
  if (handler == nullptr) throw std::bad_alloc();
  return handler;
}

// `text` through the encoder and back, with a character the encoding lacks
// written as libxml2 writes it, a reference; nothing when the converter
// refuses the text.
std::optional<std::string> Converted(xmlCharEncodingHandler* handler, const std::string& text) {
  using HeldBuffer = std::unique_ptr<xmlBuffer, void (*)(xmlBuffer*)>;
  const HeldBuffer utf8(xmlBufferCreate(), xmlBufferFree);
  const HeldBuffer encoded(xmlBufferCreate(), xmlBufferFree);
  const HeldBuffer decoded(xmlBufferCreate(), xmlBufferFree);
  if (utf8 == nullptr || encoded == nullptr || decoded == nullptr ||
      xmlBufferAdd(utf8.get(), XmlChars(text), static_cast<int>(text.size())) != 0) {
    throw std::bad_alloc();
  }
  if (xmlCharEncOutFunc(handler, encoded.get(), utf8.get()) < 0 ||
      xmlCharEncInFunc(handler, decoded.get(), encoded.get()) < 0) {
    return std::nullopt;
  }
  return std::string(reinterpret_cast<const char*>(xmlBufferContent(decoded.get())),
                     static_cast<std::size_t>(xmlBufferLength(decoded.get())));
}

// `text` through the encoder and back; "" when a converter refuses it.
std::string RoundTrip(xmlCharEncodingHandler* handler, const std::string& text,
                      const LibxmlMessages& messages) {
  std::optional<std::string> back = Converted(handler, text);
  if (!back) RequireWorded(messages);
  return back ? std::move(*back) : std::string();
}

// libxml2 writes a character its output encoding lacks as a character
// reference, which reads back in a text but breaks a name. So every name
// must come back whole from the encoding: a reference would not. (UTF-8
// carries every name.)
void RequireNamesWritable(xmlDoc* doc, const std::string& encoding, const std::string& path,
                          const LibxmlMessages& messages) {
  const HeldConverter handler = ConverterOfWritten(encoding);
  // One line per name: a line feed survives every encoding and appears in
  // no name, so the lines stay aligned.
  std::string names;
  for (const std::string& name : DistinctNames(xmlDocGetRootElement(doc))) names += name + '\n';
  const bool too_long = names.size() > static_cast<std::size_t>(INT_MAX);
  const std::string back = too_long ? std::string() : RoundTrip(handler.get(), names, messages);
  if (back == names) return;
  std::size_t at = 0;
  while (at < names.size() && at < back.size() && names[at] == back[at]) ++at;
  const std::size_t start = names.rfind('\n', at == 0 ? 0 : at - 1);
  const std::size_t first = start == std::string::npos || at == 0 ? 0 : start + 1;
  RaiseCannotWrite("The name " + names.substr(first, names.find('\n', first) - first) +
                       " cannot be written in the encoding " + encoding,
                   path);
}

// The characters of the probe: from every plane, and the ones XML escapes.
constexpr char kProbe[] = "a\u00e9\u4e2d\ud55c\U0001f600&<>\"'\r\n\tz";

// True when the converter loses one of the probe's characters without a
// word: each one alone, written and read back, must come back as itself or
// as the reference written for a character the encoding lacks. Some
// libxml2 builds hand encoding names to ICU, whose converter swallows a
// character it cannot write, so that neither it nor a reference is
// written. The buffers are made before any conversion and hold a
// character and its reference without growing, so what is lost here is
// the converter's, not memory's.
bool ConverterLosesCharacters(const std::string& encoding) {
  const HeldConverter handler = ConverterOfWritten(encoding);
  const std::string probe(kProbe);
  for (std::size_t at = 0; at < probe.size();) {
    int length = static_cast<int>(probe.size() - at);
    const int code = xmlGetUTF8Char(XmlChars(probe) + at, &length);
    const std::string character = probe.substr(at, static_cast<std::size_t>(length));
    at += static_cast<std::size_t>(length);
    const std::optional<std::string> back = Converted(handler.get(), character);
    if (!back || (*back != character && *back != "&#" + std::to_string(code) + ";")) return true;
  }
  return false;
}

// True when `doc` is the probe: a root "a" whose attribute "b" and text
// both hold kProbe.
bool IsProbe(xmlDoc* doc) {
  xmlNode* root = doc != nullptr ? xmlDocGetRootElement(doc) : nullptr;
  xmlAttr* attribute = root != nullptr ? xmlHasProp(root, BAD_CAST "b") : nullptr;
  return attribute != nullptr && xmlStrEqual(root->name, BAD_CAST "a") &&
         ContentOf(reinterpret_cast<xmlNode*>(attribute)) == kProbe && ContentOf(root) == kProbe;
}

using HeldDoc = std::unique_ptr<xmlDoc, void (*)(xmlDoc*)>;

// The probe as a document of its own. libxml2 makes a node and then its
// name and text without checking each step, so only a probe that holds
// what it was given was made whole: where it does not, memory ran out.
HeldDoc MadeProbe() {
  HeldDoc probe(xmlNewDoc(BAD_CAST "1.0"), xmlFreeDoc);
  if (probe == nullptr) throw std::bad_alloc();
  xmlNode* root = xmlNewDocNode(probe.get(), nullptr, BAD_CAST "a", nullptr);
  xmlDocSetRootElement(probe.get(), root);
  xmlSetProp(root, BAD_CAST "b", BAD_CAST kProbe);
  xmlNode* text = xmlNewDocText(probe.get(), BAD_CAST kProbe);
  if (xmlAddChild(root, text) == nullptr) xmlFreeNode(text);
  if (!IsProbe(probe.get())) throw std::bad_alloc();
  return probe;
}

// Some encodings libxml2 writes cannot be read back: in UTF-7 even the
// declaration is encoded, so no reader finds it, and some converters stop
// at the first character they lack instead of writing a reference to it.
// A small document in the encoding, with characters from every plane and
// the ones XML escapes, shows whether the reader gets back what the writer
// wrote; the document's own texts then fare alike.
void RequireReadableEncoding(const std::string& encoding, const std::string& path,
                             const LibxmlMessages& messages) {
  xmlChar* bytes = nullptr;
  int size = 0;
  xmlDocDumpMemoryEnc(MadeProbe().get(), &bytes, &size, encoding.c_str());
  if (bytes == nullptr) RequireWorded(messages);
  const HeldDoc reread(bytes == nullptr ? nullptr
                                        : xmlReadMemory(reinterpret_cast<const char*>(bytes), size,
                                                        nullptr, nullptr, XML_PARSE_NONET),
                       xmlFreeDoc);
  const bool written = bytes != nullptr;
  xmlFree(bytes);
  if (written && reread == nullptr) RequireWorded(messages);
  if (IsProbe(reread.get())) return;
  // An encoding that cannot carry the probe makes libxml2 say so as it
  // writes or reads it back, or has a converter that loses characters
  // without a word; a probe that came back otherwise lost part of itself
  // where memory ran out.
  if (!messages.HasError() && !ConverterLosesCharacters(encoding)) throw std::bad_alloc();
  RaiseCannotWrite("A document in the encoding " + encoding + " cannot be read back", path);
}

// Where libxml2's serializer sends the document: straight to the file, in
// the pieces it produces. An error cannot cross libxml2's C code, so it
// waits here until libxml2 has returned.
struct FileOutput {
  ReplacementFile* file;
  std::exception_ptr failure;

  static int Write(void* context, const char* bytes, int size) {
    auto* output = static_cast<FileOutput*>(context);
    try {
      output->file->Write(std::string_view(bytes, static_cast<std::size_t>(size)));
      return size;
    } catch (...) {
      output->failure = std::current_exception();
      return -1;
    }
  }
};

// Writes `doc` into its file in `encoding`.
void WriteDocument(xmlDoc* doc, const std::string& encoding, const std::string& path,
                   const std::string& named_as, const LibxmlMessages& messages) {
  if (::strcasecmp(encoding.c_str(), "UTF-8") != 0) {
    RequireReadableEncoding(encoding, named_as, messages);
    RequireNamesWritable(doc, encoding, named_as, messages);
  }

  // The writers accept only text XML can carry, so nothing else can keep the
  // written file from reading back.
  ReplacementFile file(path, named_as);
  FileOutput output{&file, nullptr};
  xmlSaveCtxt* context =
      xmlSaveToIO(&FileOutput::Write, nullptr, &output, encoding.c_str(), XML_SAVE_AS_XML);
  if (context == nullptr) {
    RequireWorded(messages);
    RaiseCannotWrite("Cannot write the encoding " + encoding + messages.Reason(), named_as);
  }
  const long dumped = xmlSaveDoc(context, doc);
  const int flushed = xmlSaveClose(context);
  if (output.failure) std::rethrow_exception(output.failure);
  if (dumped < 0 || flushed < 0) RequireWorded(messages);
  if (dumped < 0 || flushed < 0 || messages.HasError()) {
    RaiseCannotWrite("Cannot write the document in the encoding " + encoding + messages.Reason(),
                     named_as);
  }
  file.Commit();
}

}  // namespace

void Document::Save(const std::string& path, const std::string& named_as) const {
  if (xmlDocGetRootElement(doc_) == nullptr) {
    RaiseCannotWrite("A document without a root element is not saved", named_as);
  }
  LibxmlMessages messages;
  try {
    // Without a declared encoding libxml2 would write every non-ASCII
    // character as a reference; UTF-8 is what such a document means.
    WriteDocument(doc_, doc_->encoding != nullptr ? Encoding() : "UTF-8", path, named_as, messages);
    return;
  } catch (const std::bad_alloc&) {
  } catch (const Error&) {
    // Where memory runs out, libxml2 fails in ways that look like a refusal
    // of the encoding or of the file.
    if (!messages.FailedForMemory()) throw;
  }
  RaiseOutOfMemoryWhile({"saving ", named_as, messages.Reason()});
}

}  // namespace qvr::xml
