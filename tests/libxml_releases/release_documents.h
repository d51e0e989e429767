#ifndef QVR_TESTS_LIBXML_RELEASES_RELEASE_DOCUMENTS_H_
#define QVR_TESTS_LIBXML_RELEASES_RELEASE_DOCUMENTS_H_

#include <string>

#include "qvr/cxml.h"

// What the libxml2 release tests share: small documents of their own in a
// temporary folder, and a builder's round of load, write and save. Only the
// public headers and libxml2: this program links neither libxslt nor the
// shared test support, so that it builds against every release.
namespace qvr::test_support {

// The document every case writes into: a root with the one section A1.
inline constexpr char kSectionDocument[] = R"(<REPORT><SECTION id="A1"/></REPORT>)";

// A folder of its own under the temporary folder, removed with its files.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The path of the file `name` of the folder.
  std::string File(const std::string& name) const;
  // The file `name` of the folder, (re)written to hold kSectionDocument.
  std::string SectionDocument(const std::string& name) const;

 private:
  std::string path_;
};

// LoadXml of `file`, StrToXml of `text` into section A1 as a P element,
// SaveXml: "" when all three returned true and the saved file holds `text`,
// else what went wrong.
std::string LoadWriteSave(CXml& builder, const std::string& file, const std::string& text);

// The call a case makes once memory is gone, into section A1 of the
// document `builder` holds: its arguments are short enough to be held
// without allocating. Says "whole" or "failed" to the parent (in a child of
// RunInChild).
void WriteWithMemoryGone(CXml& builder);

// In a child of RunInChild: the threads it starts from now on get a stack of
// 256 kB, which every call fits in, so that a call recursing until its stack
// runs out (libxml2 before 2.12 where it cannot make a thread's state) ends
// within the child's time rather than after 8 MB of it.
void SmallThreadStacks();

}  // namespace qvr::test_support

#endif  // QVR_TESTS_LIBXML_RELEASES_RELEASE_DOCUMENTS_H_
