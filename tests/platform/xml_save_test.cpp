// How a save replaces its file when something goes wrong: a step that fails,
// a process killed half way, a file the process may not write.
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "platform/xml_dom.h"
#include "platform/xml_file.h"
#include "qvr/error.h"
#include "support/fixtures.h"
#include "support/raised_kind.h"
#include "support/save_fault.h"

namespace qvr::xml {
namespace {

using test_support::InjectedFault;
using test_support::RaisedKind;
using test_support::ReadFileBytes;
using test_support::ScratchDirectory;

// An ASCII text in UTF-16, low byte first.
std::string Utf16LittleEndian(const std::string& ascii) {
  std::string wide;
  for (char c : ascii) wide += {c, '\0'};
  return wide;
}

class XmlSaveTest : public ::testing::TestWithParam<bool> {
 protected:
  XmlSaveTest() : path_(dir_.CopyFixture("report_data.xml")), original_(ReadFileBytes(path_)) {}

  // The loaded report with one element more, so that a save changes the
  // file; its long text makes the serializer write while it works.
  std::unique_ptr<Document> ChangedReport() const {
    auto doc = Document::Load(path_);
    Node added = doc->CreateElement("ADDED");
    added.SetAttribute("text", std::string(200000, 'x'));
    doc->Root().AppendChild(added);
    return doc;
  }

  bool NoUnnamedFiles() const { return GetParam(); }

  // A temporary file that has a name from the start is never named later.
  std::vector<SaveStep> Steps() const {
    if (NoUnnamedFiles()) return {SaveStep::kOpen, SaveStep::kWrite, SaveStep::kFlush, SaveStep::kRename};
    return {SaveStep::kOpen, SaveStep::kWrite, SaveStep::kFlush, SaveStep::kName, SaveStep::kRename};
  }

  void ExpectOriginalAlone() const {
    EXPECT_EQ(ReadFileBytes(path_), original_);
    EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"report_data.xml"});
  }

  ScratchDirectory dir_;
  std::string path_;
  std::string original_;
};

TEST_P(XmlSaveTest, FailureAtAnyStepLeavesTheOldFileWholeAndNoTemporaryFile) {
  for (SaveStep step : Steps()) {
    SCOPED_TRACE(static_cast<int>(step));
    auto doc = ChangedReport();
    {
      InjectedFault fault({.step = step, .no_unnamed_files = NoUnnamedFiles()});
      EXPECT_EQ(RaisedKind([&] { doc->Save(path_); }), ErrorKind::kFileError);
    }
    ExpectOriginalAlone();
  }
}

TEST_P(XmlSaveTest, SaveKilledAtAnyStepLeavesTheOldFileWholeAndNothingTheNextSaveKeeps) {
  for (SaveStep step : Steps()) {
    SCOPED_TRACE(static_cast<int>(step));
    auto doc = ChangedReport();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      InjectedFault fault({.step = step, .kill = true, .no_unnamed_files = NoUnnamedFiles()});
      doc->Save(path_);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(ReadFileBytes(path_), original_);

    // A temporary file named before the kill is the next save's to remove.
    doc->Save(path_);
    EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"report_data.xml"});
    EXPECT_NE(ReadFileBytes(path_).find("<ADDED text=\"xxx"), std::string::npos);
    test_support::WriteFileBytes(path_, original_);
  }
}

// `count` times the text `piece`.
std::string Repeated(const std::string& piece, int count) {
  std::string repeated;
  for (int i = 0; i < count; ++i) repeated += piece;
  return repeated;
}

// Every name the file system takes saves, up to its 255 bytes, ASCII or
// not: the temporary file's name does not grow with the target's.
TEST_P(XmlSaveTest, EveryNameThatLoadsSaves) {
  const std::string names[] = {Repeated("a", 200), Repeated("b", 238), Repeated("c", 239),
                               Repeated("d", 240), Repeated("e", 255), Repeated("报", 85),
                               "f" + Repeated("报", 84) + "g"};
  for (const std::string& name : names) {
    SCOPED_TRACE(std::to_string(name.size()) + " bytes");
    const std::string path = dir_.File(name);
    test_support::WriteFileBytes(path, original_);
    auto doc = Document::Load(path);
    doc->Root().AppendChild(doc->CreateElement("ADDED"));
    {
      InjectedFault no_fault({.step = std::nullopt, .no_unnamed_files = NoUnnamedFiles()});
      EXPECT_NO_THROW(doc->Save(path));
    }
    EXPECT_NE(ReadFileBytes(path).find("<ADDED/>"), std::string::npos);
    std::filesystem::remove(path);
    ExpectOriginalAlone();
  }
}

INSTANTIATE_TEST_SUITE_P(UnnamedOrNamedTemporaryFile, XmlSaveTest, ::testing::Bool());

// The file holds exactly what libxml2 itself writes for the same tree.
TEST(XmlSaveBytesTest, SavedBytesAreLibxml2sOwnSerialisation) {
  ScratchDirectory dir;
  for (const char* fixture : {"report_data.xml", "report_data_gb2312.xml", "report_style.xsl"}) {
    SCOPED_TRACE(fixture);
    const std::string path = dir.CopyFixture(fixture);
    auto doc = Document::Load(path);
    Node added = doc->CreateElement("ADDED");
    added.SetAttribute("v", "a&b<c>\"d\" 한 \r\n");
    added.SetText(" 中文 & <x> 한 \r\n");
    doc->Root().AppendChild(added);
    doc->Save(path);

    const std::string saved = ReadFileBytes(path);
    xmlDoc* reread = xmlReadMemory(saved.data(), static_cast<int>(saved.size()), path.c_str(),
                                   nullptr, XML_PARSE_NONET);
    ASSERT_NE(reread, nullptr);
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(reread, &text, &size, doc->Encoding().c_str(), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)), saved);
    xmlFree(text);
    xmlFreeDoc(reread);
  }
}

// libxml2 would write a character the encoding lacks as a reference, which
// no parser reads back in a name; and it writes UTF-7 files no parser reads.
TEST(XmlSaveBytesTest, WhatTheEncodingCannotCarryIsRefused) {
  struct Case {
    const char* encoding;
    const char* element;
    const char* attribute;
    bool saved;
    // The file may be refused at load already, with a file error.
    bool load_may_refuse = false;
  };
  const Case cases[] = {
      {"GB2312", "한", "a", false},
      {"GB2312", "a", "한", false},
      {"GB2312", "a", "p:한", false},
      {"ISO-8859-1", "中", "a", false},
      {"GB2312", "中文", "属性", true},
      {"ISO-8859-1", "é", "ü", true},
      {"UTF-16", "中", "한", true},
      {"UTF-7", "a", "b", false},
      // iconv takes this name but stops at the first character it lacks;
      // a libxml2 that looks encoding names up otherwise does not take it
      // and refuses the file.
      {"ISO8-859-1", "a", "b", false, true},
      // A libxml2 built with ICU takes this name for GB2312, and its
      // converter swallows a character GB2312 lacks without a word; others
      // refuse the file.
      {"GB23.12", "a", "b", false, true},
  };
  ScratchDirectory dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.encoding) + " " + c.element + " " + c.attribute);
    const std::string path = dir.File("doc.xml");
    const std::string original =
        std::string("<?xml version=\"1.0\" encoding=\"") + c.encoding + "\"?>\n<r/>\n";
    std::string bytes = original;
    if (std::string(c.encoding) == "UTF-16") bytes = "\xff\xfe" + Utf16LittleEndian(original);
    test_support::WriteFileBytes(path, bytes);
    std::unique_ptr<Document> doc;
    const std::optional<ErrorKind> refused = RaisedKind([&] { doc = Document::Load(path); });
    if (c.load_may_refuse && refused == ErrorKind::kFileError) continue;
    ASSERT_EQ(refused, std::nullopt);
    Node element = doc->CreateElement(c.element);
    element.SetAttribute(c.attribute, "v");
    doc->Root().AppendChild(element);
    if (!c.saved) {
      EXPECT_EQ(RaisedKind([&] { doc->Save(path); }), ErrorKind::kFileError);
      EXPECT_EQ(ReadFileBytes(path), bytes);
      continue;
    }
    doc->Save(path);
    auto saved = Document::Load(path);
    Node reloaded = saved->Root().ChildElements().at(0);
    EXPECT_EQ(reloaded.Name(), c.element);
    EXPECT_EQ(reloaded.AttributeName(0), c.attribute);
  }
}

// A protected file stays protected, as a user without root rights meets it.
// Root may write any file, so under root a child process takes the rights
// of the unprivileged user "nobody" for the check.
TEST(XmlSaveProtectionTest, WriteProtectedFileIsNotReplaced) {
  ScratchDirectory dir;
  const std::string protected_path = dir.CopyFixture("report_data.xml", "protected.xml");
  const std::string open_path = dir.CopyFixture("report_data.xml", "open.xml");
  const std::string original = ReadFileBytes(protected_path);
  ASSERT_EQ(::chmod(protected_path.c_str(), 0444), 0);

  // 0: refused and untouched, and the writable file saved; 1: not so.
  const auto check = [&] {
    auto doc = Document::Load(protected_path);
    doc->Root().AppendChild(doc->CreateElement("ADDED"));
    const bool refused = RaisedKind([&] { doc->Save(protected_path); }) == ErrorKind::kFileError;
    doc->Save(open_path);
    return refused && ReadFileBytes(protected_path) == original ? 0 : 1;
  };
  if (::geteuid() != 0) {
    EXPECT_EQ(check(), 0);
    return;
  }

  constexpr uid_t kNobody = 65534;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  ASSERT_EQ(::chown(protected_path.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chown(open_path.c_str(), kNobody, kNobody), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
      ::_exit(2);
    }
    ::_exit(check());
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot take the rights of the user nobody";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFileBytes(protected_path), original);
  EXPECT_NE(ReadFileBytes(open_path).find("<ADDED/>"), std::string::npos);
}

}  // namespace
}  // namespace qvr::xml
