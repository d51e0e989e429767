/*
 * Gives tests the paths of fixture files, a temporary directory that takes copies of them,
 * whole-file binary reads and writes, and a check that substrings appear in order.
 * ScratchDirectory makes its directory in the constructor and builds every path it hands out from
 * it. Its destructor deletes the whole tree, so copies and written files are gone once the object
 * goes.
 */
#include "support/fixtures.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace qvr::test_support {

namespace fs = std::filesystem;

std::string FixturePath(const std::string& name) {
  // The base directory is the QVR_FIXTURES_DIR macro, fixed when this file is compiled; `name` is
  // appended as a relative path.
  return (fs::path(QVR_FIXTURES_DIR) / name).string();
}

ScratchDirectory::ScratchDirectory() {
  std::string pattern = (fs::temp_directory_path() / "qvr_test_XXXXXX").string();
  // mkdtemp rewrites the trailing XXXXXX inside the string's own buffer and creates the directory,
  // so `pattern` holds the real path only after it succeeds.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a scratch directory");
  }
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  // The error_code overload keeps a failed removal from throwing out of the destructor; anything
  // left over is left silently.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string ScratchDirectory::File(const std::string& name) const { return (path_ / name).string(); }

std::string ScratchDirectory::CopyFixture(const std::string& fixture,
                                          const std::string& name) const {
  // An empty `name` keeps the fixture's own file name, and an existing file of that name is
  // replaced.
  const std::string copy = File(name.empty() ? fixture : name);
  fs::copy_file(FixturePath(fixture), copy, fs::copy_options::overwrite_existing);
  return copy;
}

std::vector<std::string> ScratchDirectory::Entries() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives no fixed order, so the names are sorted to compare against expected
  // lists.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Success is judged only after the flush, so a file that failed to open is reported here too.
  if (!file.flush()) throw std::runtime_error("cannot write " + path);
}

::testing::AssertionResult ContainsInOrder(std::string_view text,
                                           const std::vector<std::string>& parts) {
  std::size_t from = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::size_t at = text.find(parts[i], from);
    if (at == std::string_view::npos) {
      return ::testing::AssertionFailure()
             << "part " << i << " \"" << parts[i] << "\" not found after offset " << from
             << " in:\n" << text;
    }
    // Each search starts past the end of the last match, so parts cannot overlap: in "abab",
    // {"ab","ab"} matches at 0 and 2, but {"aba","ab"} fails because the search resumes at 3.
    from = at + parts[i].size();
  }
  return ::testing::AssertionSuccess();
}

}  // namespace qvr::test_support
