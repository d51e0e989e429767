// libxml2's own messages: part of the failure they explain, never printed by
// libxml2 on the process's standard error.
#include <fcntl.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <libxml/xmlerror.h>

#include "platform/xml_dom.h"
#include "platform/xml_libxml.h"
#include "platform/xml_messages.h"
#include "qvr/error.h"
#include "support/fixtures.h"

namespace qvr::xml {
namespace {

using test_support::ScratchDirectory;
using test_support::WriteFileBytes;

// What the process writes to its standard error while the object lives.
class CapturedStandardError {
 public:
  CapturedStandardError() : saved_(::dup(2)) {
    ::fflush(stderr);
    const int file = ::open(dir_.File("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, 2);
    ::close(file);
  }
  ~CapturedStandardError() { Restore(); }

  std::string Text() {
    Restore();
    return test_support::ReadFileBytes(dir_.File("stderr"));
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    ::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
  }

  ScratchDirectory dir_;
  int saved_;
};

// Another libxml2 user of the process, with its own handler on this thread.
int other_user_calls = 0;
void OtherUsersHandler(void*, internal::LibxmlError) { ++other_user_calls; }

// The first message libxml2 itself gives for a parse of `bytes`, whose words
// differ from release to release.
std::string LibxmlsFirstMessage(const std::string& bytes) {
  std::vector<std::string> messages;
  xmlSetStructuredErrorFunc(&messages, [](void* context, internal::LibxmlError error) {
    if (error->message == nullptr) return;
    static_cast<std::vector<std::string>*>(context)->push_back(error->message);
  });
  xmlFreeDoc(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                           XML_PARSE_NONET));
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  std::string first = messages.empty() ? "" : messages.front();
  while (!first.empty() && (first.back() == '\n' || first.back() == ' ')) first.pop_back();
  return first;
}

TEST(LibxmlMessagesTest, ALoadFailureCarriesLibxmlsMessagesAndPrintsNothing) {
  ScratchDirectory dir;
  const std::string path = dir.File("bad.xml");
  // 0xFF 0xFE is no GB2312 character: libxml2 cannot convert the input.
  const std::string bytes = "<?xml version=\"1.0\" encoding=\"GB2312\"?><r>ab\xff\xfe</r>";
  WriteFileBytes(path, bytes);
  const std::string said = LibxmlsFirstMessage(bytes);
  ASSERT_NE(said, "");
  xmlSetStructuredErrorFunc(nullptr, &OtherUsersHandler);

  CapturedStandardError standard_error;
  std::string reason;
  try {
    Document::Load(path);
  } catch (const Error& error) {
    reason = error.description();
  }
  EXPECT_EQ(standard_error.Text(), "");
  EXPECT_NE(reason.find("Not a well-formed XML document: " + path + ": "), std::string::npos);
  EXPECT_NE(reason.find(said), std::string::npos) << reason << "\nlacks libxml2's: " << said;

  // The other user's handler was neither called nor replaced.
  EXPECT_EQ(other_user_calls, 0);
  EXPECT_EQ(xmlStructuredError, &OtherUsersHandler);
  xmlSetStructuredErrorFunc(nullptr, nullptr);
}

TEST(LibxmlMessagesTest, ManyMessagesAreCutToTheFirstFew) {
  ScratchDirectory dir;
  // Each undeclared prefix is one message; the missing end tag ends the load.
  std::string broken = "<r>";
  for (int i = 0; i < 50; ++i) broken += "<p" + std::to_string(i) + ":a/>";
  WriteFileBytes(dir.File("broken.xml"), broken);
  try {
    Document::Load(dir.File("broken.xml"));
    FAIL() << "loaded";
  } catch (const Error& error) {
    EXPECT_LT(error.description().size(), 1000u) << error.description();
    // How many are cut depends on what the loaded libxml2 reports beside the
    // library's own finding of the missing end tag.
    EXPECT_TRUE(std::regex_search(error.description(), std::regex("; and [1-9][0-9] more$")))
        << error.description();
  }
}

}  // namespace
}  // namespace qvr::xml
