/*
 * Writes or copies a document into the scratch directory, loads it into the builder, and reads
 * back what the builder saves, turning a failed load or save into an exception.
 */
#include "support/loaded_builder.h"

#include <stdexcept>

namespace qvr::test_support {

namespace {

void Load(CXml& builder, const std::string& path) {
  if (!builder.LoadXml(path)) throw std::runtime_error("LoadXml failed for " + path);
}

}  // namespace

// path_ can be built from directory_ only because directory_ is declared first in the class.
LoadedBuilder::LoadedBuilder(const std::string& xml) : path_(directory_.File("document.xml")) {
  WriteFileBytes(path_, xml);
  Load(builder_, path_);
}

LoadedBuilder::LoadedBuilder(const FixtureFile& fixture)
    : path_(directory_.CopyFixture(fixture.name)) {
  Load(builder_, path_);
}

std::string LoadedBuilder::SavedMarkup() {
  if (!builder_.SaveXml()) throw std::runtime_error("SaveXml failed for " + path_);
  std::string text = ReadFileBytes(path_);
  // If the declaration has no line break, find gives npos, and npos + 1 wraps to 0, so nothing is
  // erased.
  if (text.rfind("<?xml", 0) == 0) text.erase(0, text.find('\n') + 1);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace qvr::test_support
