/*
 * Gives a baseline of libxml2 work alone. ParseAndSave reads a file and writes it back, either
 * straight to the target or through SaveSafely. LibxmlTable holds one parsed tree, appends row and
 * cell elements under its root, and saves it the safe way. Each tree lives in a DocPtr, so
 * xmlFreeDoc runs even when Fail throws. Saves use the declared encoding, or UTF-8, with no
 * formatting.
 */
#include "libxml_floor.h"

#include <fcntl.h>
#include <unistd.h>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <memory>
#include <stdexcept>

namespace qvr::bench {

namespace {

// The library's load options: no DTD, no entity expansion, no network, no
// messages printed.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

[[noreturn]] void Fail(const std::string& what, const std::string& path) {
  throw std::runtime_error(what + " " + path);
}

const char* EncodingOf(const xmlDoc& doc) {
  return doc.encoding != nullptr ? reinterpret_cast<const char*>(doc.encoding) : "UTF-8";
}

// Writes to a sibling file, then renames it over target, so target never holds a half-written
// document. Every step runs before any check, so the descriptor is closed even when no save
// context was made; fsync comes before the rename.
void SaveSafely(xmlDoc* doc, const std::string& target) {
  const std::string temporary = target + ".floor-saving";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) Fail("cannot create", temporary);
  xmlSaveCtxt* save = xmlSaveToFd(fd, EncodingOf(*doc), /*options=*/0);
  const bool written = save != nullptr && xmlSaveDoc(save, doc) >= 0;
  // xmlSaveClose flushes the context's buffered output, so it must come before fsync.
  const bool closed = save != nullptr && xmlSaveClose(save) >= 0;
  const bool flushed = ::fsync(fd) == 0;
  if (::close(fd) != 0 || !written || !closed || !flushed) Fail("cannot write", temporary);
  if (::rename(temporary.c_str(), target.c_str()) != 0) Fail("cannot replace", target);
}

}  // namespace

void ParseAndSave(const std::string& source, const std::string& target, SaveMode mode) {
  // A null encoding lets libxml2 detect it from the document.
  DocPtr doc(xmlReadFile(source.c_str(), nullptr, kParseOptions));
  if (doc == nullptr) Fail("cannot parse", source);
  if (mode == SaveMode::kSafe) {
    SaveSafely(doc.get(), target);
  } else if (xmlSaveFormatFileEnc(target.c_str(), doc.get(), EncodingOf(*doc), /*format=*/0) < 0) {
    Fail("cannot write", target);
  }
}

// Defined here so the header needs no libxml2 types.
struct LibxmlTable::Document {
  DocPtr doc;
};

LibxmlTable::LibxmlTable(const std::string& path) : document_(std::make_unique<Document>()) {
  document_->doc.reset(xmlReadFile(path.c_str(), nullptr, kParseOptions));
  if (document_->doc == nullptr) Fail("cannot parse", path);
}

// Defined where Document is complete, as unique_ptr's deleter requires.
LibxmlTable::~LibxmlTable() = default;

void LibxmlTable::Save(const std::string& target) const { SaveSafely(document_->doc.get(), target); }

// Each row becomes a row_name element with tabID, appended to the root in input order, and cell j
// becomes an element named keys[j] holding one text node. The inner loop stops at the shorter of
// keys and cells: with 3 keys and a 2-cell row only 2 cells are made, and an empty row gives a
// bare element.
void LibxmlTable::Append(const std::string& row_name, const std::string& tab_id,
                         const std::vector<std::string>& keys,
                         const std::vector<std::vector<std::string>>& rows) {
  xmlDoc* doc = document_->doc.get();
  xmlNode* root = xmlDocGetRootElement(doc);
  auto name = [](const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); };
  for (const std::vector<std::string>& cells : rows) {
    xmlNode* row = xmlNewDocNode(doc, nullptr, name(row_name), nullptr);
    xmlSetProp(row, name("tabID"), name(tab_id));
    xmlAddChild(root, row);
    for (std::size_t j = 0; j < keys.size() && j < cells.size(); ++j) {
      xmlNode* cell = xmlNewDocNode(doc, nullptr, name(keys[j]), nullptr);
      xmlAddChild(cell, xmlNewDocTextLen(doc, name(cells[j]), static_cast<int>(cells[j].size())));
      xmlAddChild(row, cell);
    }
  }
}

}  // namespace qvr::bench
