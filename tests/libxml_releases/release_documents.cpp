/*
 * Gives the libxml2 release tests a folder of their own and the builder calls they make.
 * ScratchFolder creates a unique temporary folder and removes it, files and all, when destroyed;
 * SectionDocument writes the one-section document into it. SmallThreadStacks must run before the
 * threads it is meant for are started.
 */
#include "libxml_releases/release_documents.h"

#include <pthread.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "memory_limits/limited_child.h"

namespace qvr::test_support {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "qvr_libxml_releases_XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, so `pattern` then names the created folder.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  // This overload cannot throw, which a destructor needs; a folder that cannot be removed is left
  // behind.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string ScratchFolder::File(const std::string& name) const {
  return (fs::path(path_) / name).string();
}

std::string ScratchFolder::SectionDocument(const std::string& name) const {
  const std::string file = File(name);
  // trunc resets a reused name to the bare document.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << kSectionDocument;
  return file;
}

std::string LoadWriteSave(CXml& builder, const std::string& file, const std::string& text) {
  if (!builder.LoadXml(file)) return "LoadXml of " + file + " returned false";
  if (!builder.StrToXml("SECTION", "A1", "P", text)) return "StrToXml returned false";
  if (!builder.SaveXml()) return "SaveXml returned false";
  std::ifstream saved(file, std::ios::binary);
  const std::string content{std::istreambuf_iterator<char>(saved), {}};
  if (content.find("<P>" + text + "</P>") == std::string::npos) {
    return "the saved file lacks <P>" + text + "</P>: " + content;
  }
  return "";
}

void WriteWithMemoryGone(CXml& builder) {
  Say(builder.StrToXml("SECTION", "A1", "P", "text") ? "whole" : "failed");
}

void SmallThreadStacks() {
  pthread_attr_t stack;
  pthread_attr_init(&stack);
  pthread_attr_setstacksize(&stack, 256 * 1024);
  // Only threads created after this call get the smaller stack.
  pthread_setattr_default_np(&stack);
  pthread_attr_destroy(&stack);
}

}  // namespace qvr::test_support
