#include <strings.h>

#include <climits>
#include <exception>
#include <memory>
#include <new>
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

// `text` through the encoder and back; "" when a converter fails outright.
std::string RoundTrip(xmlCharEncodingHandler* handler, const std::string& text) {
  xmlBuffer* utf8 = xmlBufferCreate();
  xmlBuffer* encoded = xmlBufferCreate();
  xmlBuffer* decoded = xmlBufferCreate();
  std::string result;
  if (utf8 != nullptr && encoded != nullptr && decoded != nullptr &&
      xmlBufferAdd(utf8, XmlChars(text), static_cast<int>(text.size())) == 0 &&
      xmlCharEncOutFunc(handler, encoded, utf8) >= 0 &&
      xmlCharEncInFunc(handler, decoded, encoded) >= 0) {
    result.assign(reinterpret_cast<const char*>(xmlBufferContent(decoded)),
                  static_cast<std::size_t>(xmlBufferLength(decoded)));
  }
  xmlBufferFree(utf8);
  xmlBufferFree(encoded);
  xmlBufferFree(decoded);
  return result;
}

// libxml2 writes a character its output encoding lacks as a character
// reference, which reads back in a text but breaks a name. So every name
// must come back whole from the encoding: a reference would not. (UTF-8
// carries every name.)
void RequireNamesWritable(xmlDoc* doc, const std::string& encoding, const std::string& path) {
  xmlCharEncodingHandler* handler = xmlFindCharEncodingHandler(encoding.c_str());
  if (handler == nullptr) RaiseCannotWrite("Unknown encoding " + encoding, path);
  // One line per name: a line feed survives every encoding and appears in
  // no name, so the lines stay aligned.
  std::string names;
  for (const std::string& name : DistinctNames(xmlDocGetRootElement(doc))) names += name + '\n';
  const bool too_long = names.size() > static_cast<std::size_t>(INT_MAX);
  const std::string back = too_long ? std::string() : RoundTrip(handler, names);
  xmlCharEncCloseFunc(handler);
  if (back == names) return;
  std::size_t at = 0;
  while (at < names.size() && at < back.size() && names[at] == back[at]) ++at;
  const std::size_t start = names.rfind('\n', at == 0 ? 0 : at - 1);
  const std::size_t first = start == std::string::npos || at == 0 ? 0 : start + 1;
  RaiseCannotWrite("The name " + names.substr(first, names.find('\n', first) - first) +
                       " cannot be written in the encoding " + encoding,
                   path);
}

// Some encodings libxml2 writes cannot be read back: in UTF-7 even the
// declaration is encoded, so no reader finds it, and some converters stop
// at the first character they lack instead of writing a reference to it.
// A small document in the encoding, with characters from every plane and
// the ones XML escapes, shows whether the reader gets back what the writer
// wrote; the document's own texts then fare alike.
void RequireReadableEncoding(const std::string& encoding, const std::string& path,
                             const LibxmlMessages& messages) {
  static constexpr char kProbe[] = "a\u00e9\u4e2d\ud55c\U0001f600&<>\"'\r\n\tz";
  const std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> probe(xmlNewDoc(BAD_CAST "1.0"), xmlFreeDoc);
  if (probe == nullptr) throw std::bad_alloc();
  xmlNode* root = xmlNewDocNode(probe.get(), nullptr, BAD_CAST "a", nullptr);
  if (root == nullptr) throw std::bad_alloc();
  xmlDocSetRootElement(probe.get(), root);
  xmlNode* text = xmlNewDocText(probe.get(), BAD_CAST kProbe);
  if (text == nullptr) throw std::bad_alloc();
  xmlAddChild(root, text);
  if (xmlSetProp(root, BAD_CAST "b", BAD_CAST kProbe) == nullptr) throw std::bad_alloc();
  // libxml2 says why it cannot write or read an encoding; from 2.11 on a
  // step that ran out of memory fails without a word.
  const bool had_error = messages.HasError();
  const auto failed_silently = [&] { return !had_error && !messages.HasError(); };
  xmlChar* bytes = nullptr;
  int size = 0;
  xmlDocDumpMemoryEnc(probe.get(), &bytes, &size, encoding.c_str());
  if (bytes == nullptr && failed_silently()) throw std::bad_alloc();
  const bool dumped = bytes != nullptr;
  xmlDoc* reread = dumped ? xmlReadMemory(reinterpret_cast<const char*>(bytes), size, nullptr,
                                          nullptr, XML_PARSE_NONET)
                          : nullptr;
  xmlFree(bytes);
  const std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> held(reread, xmlFreeDoc);
  if (dumped && reread == nullptr && failed_silently()) throw std::bad_alloc();
  xmlNode* back = reread != nullptr ? xmlDocGetRootElement(reread) : nullptr;
  xmlAttr* attribute = back != nullptr ? xmlHasProp(back, BAD_CAST "b") : nullptr;
  const bool readable = attribute != nullptr && xmlStrEqual(back->name, BAD_CAST "a") &&
                        ContentOf(reinterpret_cast<xmlNode*>(attribute)) == kProbe &&
                        ContentOf(back) == kProbe;
  if (readable) return;
  // An encoding that cannot carry the probe makes libxml2 say so as it
  // writes or reads it back; a probe that came back otherwise without a
  // word lost part of itself where memory ran out.
  if (failed_silently()) throw std::bad_alloc();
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
    RequireNamesWritable(doc, encoding, named_as);
  }

  // The writers accept only text XML can carry, so nothing else can keep the
  // written file from reading back.
  ReplacementFile file(path, named_as);
  FileOutput output{&file, nullptr};
  xmlSaveCtxt* context =
      xmlSaveToIO(&FileOutput::Write, nullptr, &output, encoding.c_str(), XML_SAVE_AS_XML);
  if (context == nullptr) {
    RaiseCannotWrite("Cannot write the encoding " + encoding + messages.Reason(), named_as);
  }
  const long dumped = xmlSaveDoc(context, doc);
  const int flushed = xmlSaveClose(context);
  if (output.failure) std::rethrow_exception(output.failure);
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
