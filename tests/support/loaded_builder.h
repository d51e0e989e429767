#ifndef QVR_TESTS_SUPPORT_LOADED_BUILDER_H_
#define QVR_TESTS_SUPPORT_LOADED_BUILDER_H_

#include <string>

#include "qvr/cxml.h"
#include "support/fixtures.h"

// A document builder loaded from its own copy of a document, for tests of
// the writers:
//
//   LoadedBuilder data("<ANALYSEREPORT><HEAD/><REPORTCONTENT name=\"R2\"/></ANALYSEREPORT>");
//   data.builder().StrToXml("REPORTCONTENT", "R2", "ONEOFREPORT", "引言");
//   EXPECT_EQ(data.SavedMarkup(), "<ANALYSEREPORT><HEAD/><REPORTCONTENT name=\"R2\">"
//                                 "<ONEOFREPORT>引言</ONEOFREPORT></REPORTCONTENT></ANALYSEREPORT>");
//
// The copy lives in a scratch directory removed with the object.
namespace qvr::test_support {

// Names a fixture of tests/fixtures/ to load a copy of.
struct FixtureFile {
  std::string name;
};

class LoadedBuilder {
 public:
  // A document the test writes out (UTF-8 unless it declares otherwise).
  explicit LoadedBuilder(const std::string& xml);
  // A copy of a fixture.
  explicit LoadedBuilder(const FixtureFile& fixture);
  LoadedBuilder(const LoadedBuilder&) = delete;
  LoadedBuilder& operator=(const LoadedBuilder&) = delete;

  CXml& builder() { return builder_; }
  const std::string& path() const { return path_; }
  const ScratchDirectory& directory() const { return directory_; }

  // Saves through the builder (throws when SaveXml fails) and returns the
  // saved file's text after its XML declaration line, without the final line
  // break: with no indentation added, the whole tree on one line.
  std::string SavedMarkup();

 private:
  ScratchDirectory directory_;
  std::string path_;
  CXml builder_;
};

}  // namespace qvr::test_support

#endif  // QVR_TESTS_SUPPORT_LOADED_BUILDER_H_
