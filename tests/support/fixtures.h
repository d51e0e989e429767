#ifndef QVR_TESTS_SUPPORT_FIXTURES_H_
#define QVR_TESTS_SUPPORT_FIXTURES_H_

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

// Files for tests: the fixtures in tests/fixtures/, a scratch directory to
// copy them into, and checks on what a test wrote.
namespace qvr::test_support {

// The path of a file in tests/fixtures/.
std::string FixturePath(const std::string& name);

// A fresh temporary directory, removed with its content when the object goes.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of the file `name` in the directory (which need not exist).
  std::string File(const std::string& name) const;
  // Copies the fixture `fixture` into the directory, as `name` when given,
  // and returns the copy's path.
  std::string CopyFixture(const std::string& fixture, const std::string& name = "") const;
  // The names of the entries of the directory, sorted.
  std::vector<std::string> Entries() const;

 private:
  std::filesystem::path path_;
};

// The bytes of a file; throws when it cannot be read.
std::string ReadFileBytes(const std::string& path);
// Writes a file with exactly these bytes; throws when it cannot.
void WriteFileBytes(const std::string& path, std::string_view bytes);

// Success when every one of `parts` occurs in `text`, each after the end of
// the one before; the failure names the first part not found in its place.
::testing::AssertionResult ContainsInOrder(std::string_view text,
                                           const std::vector<std::string>& parts);

}  // namespace qvr::test_support

#endif  // QVR_TESTS_SUPPORT_FIXTURES_H_
