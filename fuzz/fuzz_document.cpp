// A document loaded from any bytes, written to and saved. A failed load
// changes nothing on disk; a loaded document takes what the writers accept
// (the fuzzed name as an element's and an attribute's), saves, and reads
// back with it, by the library and by libxml2 alike.
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "platform/xml_dom.h"
#include "qvr/error.h"

namespace {

namespace fs = std::filesystem;

// One scratch directory for the whole run, in memory where there is one:
// every save flushes its file to disk.
const fs::path& ScratchDirectory() {
  static const fs::path directory = [] {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "qvr_fuzz_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    std::atexit([] { fs::remove_all(ScratchDirectory()); });
    return fs::path(pattern);
  }();
  return directory;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool HasOnlyFile(const fs::path& file) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    if (entry.path() != file) return false;
    ++count;
  }
  return count == 1;
}

// Load drops texts made only of these, so such a text does not come back.
bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The name of the root's last child element as libxml2 reads the file,
// prefix included; "" when the file does not load.
std::string LastChildNameAsLibxmlReadsIt(const fs::path& path) {
  xmlDoc* doc =
      xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  const xmlNode* root = doc != nullptr ? xmlDocGetRootElement(doc) : nullptr;
  const xmlNode* last = nullptr;
  for (const xmlNode* child = root != nullptr ? root->children : nullptr; child;
       child = child->next) {
    if (child->type == XML_ELEMENT_NODE) last = child;
  }
  std::string name;
  if (last != nullptr) {
    if (last->ns != nullptr && last->ns->prefix != nullptr) {
      name = reinterpret_cast<const char*>(last->ns->prefix) + std::string(":");
    }
    name += reinterpret_cast<const char*>(last->name);
  }
  xmlFreeDoc(doc);
  return name;
}

// Tries a writer; the only acceptable refusal is one of the component's
// errors saying the name or text is not for XML.
template <typename Write>
bool Accepted(Write write) {
  try {
    write();
    return true;
  } catch (const qvr::Error& error) {
    if (error.kind() != qvr::ErrorKind::kInvalidXmlName &&
        error.kind() != qvr::ErrorKind::kInvalidArgument) {
      std::abort();
    }
    return false;
  }
}

}  // namespace

// Input: the file, then after the last 0xFF byte (when there is one) the
// text written into it, and after its first "=" the name of the element.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.rfind('\xff');
  const std::string_view file_bytes = split == std::string_view::npos ? input : input.substr(0, split);
  const std::string_view extra = split == std::string_view::npos ? "" : input.substr(split + 1);
  const std::size_t equals = extra.find('=');
  const std::string text(extra.substr(0, equals));
  const std::string name(equals == std::string_view::npos ? "FUZZ" : extra.substr(equals + 1));

  const fs::path path = ScratchDirectory() / "doc.xml";
  WriteFile(path, file_bytes);

  std::unique_ptr<qvr::xml::Document> doc;
  try {
    doc = qvr::xml::Document::Load(path);
  } catch (const qvr::Error& error) {
    if (error.kind() != qvr::ErrorKind::kFileError) std::abort();
    if (ReadFile(path) != file_bytes || !HasOnlyFile(path)) std::abort();
    return 0;
  }

  // Read the whole tree as a host would.
  qvr::xml::Node root = doc->Root();
  for (const qvr::xml::Node& child : root.Children()) {
    (void)child.Name();
    for (int i = 0; i < child.AttributeCount(); ++i) (void)child.AttributeValue(i);
  }
  (void)root.Text();

  qvr::xml::Node added;
  if (!Accepted([&] { added = doc->CreateElement(name); })) added = doc->CreateElement("FUZZ");
  const bool text_taken = Accepted([&] { added.SetText(text); });
  const bool attribute_taken = Accepted([&] { added.SetAttribute("value", text); });
  const bool attribute_name_taken =
      name != "value" && Accepted([&] { added.SetAttribute(name, "n"); });
  root.AppendChild(added);
  const std::string saved_name = added.Name();

  try {
    doc->Save(path);
  } catch (const qvr::Error& error) {
    // A name or a declared encoding the file cannot carry so that it reads
    // back is refused, and the file stays as it was.
    if (error.kind() != qvr::ErrorKind::kFileError) std::abort();
    if (ReadFile(path) != file_bytes || !HasOnlyFile(path)) std::abort();
    return 0;
  }
  if (!HasOnlyFile(path)) std::abort();

  // A true save reads back, by the library's loader and by libxml2's own
  // file reader, with the names as they were written.
  std::unique_ptr<qvr::xml::Document> reread;
  try {
    reread = qvr::xml::Document::Load(path);
  } catch (const qvr::Error&) {
    std::abort();
  }
  const auto elements = reread->Root().ChildElements();
  if (elements.empty() || elements.back().Name() != saved_name) std::abort();
  if (text_taken && !IsBlank(text) && elements.back().Text() != text) std::abort();
  if (attribute_taken && elements.back().Attribute("value") != text) std::abort();
  if (attribute_name_taken && elements.back().Attribute(name) != "n") std::abort();
  if (LastChildNameAsLibxmlReadsIt(path) != saved_name) std::abort();
  return 0;
}
