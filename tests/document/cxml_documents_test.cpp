#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/xml_dom.h"
#include "qvr/array.h"
#include "qvr/collection.h"
#include "qvr/cxml.h"
#include "support/captured_diagnostics.h"
#include "support/fixtures.h"

namespace qvr {
namespace {

using test_support::ReadFileBytes;
using test_support::ScratchDirectory;
using test_support::WriteFileBytes;

// Every writer of the builder, called with arguments that would write
// something into a loaded copy of the fixtures; true when any of them
// reported success.
bool AnyWriterSucceeds(CXml& builder) {
  Array<std::string> order(0, 4, 0, 1);
  order(1, 1) = "T";
  Array<Collection> keys(0, 1);
  keys(1) = Collection{"a"};
  const Collection titles{"表"};
  Array<Collection> rows(0, 1);
  rows(1) = Collection{"甲"};
  return builder.StrToXml("ANALYSEREPORT", "", "ONEOFREPORT", "引言") ||
         builder.TableToXmlNew("", "ANALYSEREPORT", "SECONDOFREPORT", "T11", Collection{"a"},
                               rows) ||
         builder.AnalyseOrgFormatOrderToXsl(order) ||
         builder.AnalyseOrgBlankDataToXml(order, "目标") ||
         builder.AnalyseOrgBlankDataToXmlNew(order, true, "", "", "", "", "") ||
         builder.AnalysePartTableToXsl("T1", keys, keys, titles) ||
         builder.AnalysePartStrToXsl("T1") ||
         builder.AnalysePartToXslForOutput("T1", "T1", titles, keys, keys, titles);
}

class CxmlDocumentsTest : public ::testing::Test {
 protected:
  ScratchDirectory dir_;
};

TEST_F(CxmlDocumentsTest, NewBuilderWritesAndSavesNothing) {
  CXml builder;
  EXPECT_FALSE(AnyWriterSucceeds(builder));
  EXPECT_FALSE(builder.SaveXml());
}

TEST_F(CxmlDocumentsTest, LoadedFixturesAcceptEveryWriter) {
  // The counterpart of the refusals below: the same calls do write.
  CXml data, style;
  ASSERT_TRUE(data.LoadXml(dir_.CopyFixture("report_data.xml")));
  ASSERT_TRUE(style.LoadXml(dir_.CopyFixture("report_style.xsl")));
  EXPECT_TRUE(AnyWriterSucceeds(data));
  EXPECT_TRUE(AnyWriterSucceeds(style));
}

TEST_F(CxmlDocumentsTest, FileThatDoesNotLoadLeavesABuilderThatRefusesToWriteOrSave) {
  const std::string malformed = dir_.File("malformed.xml");
  WriteFileBytes(malformed, "<ANALYSEREPORT><REPORTHEAD>");
  for (const std::string& path : {dir_.File("missing.xml"), malformed}) {
    SCOPED_TRACE(path);
    CXml builder;
    EXPECT_FALSE(builder.LoadXml(path));
    EXPECT_FALSE(AnyWriterSucceeds(builder));
    EXPECT_FALSE(builder.SaveXml());
  }
  // The host's file is neither emptied nor created.
  EXPECT_EQ(ReadFileBytes(malformed), "<ANALYSEREPORT><REPORTHEAD>");
  EXPECT_FALSE(std::filesystem::exists(dir_.File("missing.xml")));
}

TEST_F(CxmlDocumentsTest, FailedReloadDropsThePreviousDocument) {
  const std::string path = dir_.CopyFixture("report_data.xml");
  const std::string original = ReadFileBytes(path);
  CXml builder;
  ASSERT_TRUE(builder.LoadXml(path));
  ASSERT_TRUE(builder.StrToXml("ANALYSEREPORT", "", "ONEOFREPORT", "未保存"));
  EXPECT_FALSE(builder.LoadXml(dir_.File("missing.xml")));
  EXPECT_FALSE(AnyWriterSucceeds(builder));
  EXPECT_FALSE(builder.SaveXml());
  EXPECT_EQ(ReadFileBytes(path), original);
}

TEST_F(CxmlDocumentsTest, SaveWritesToTheFileOfTheLastLoad) {
  const std::string first = dir_.CopyFixture("report_data.xml", "first.xml");
  const std::string second = dir_.CopyFixture("report_data.xml", "second.xml");
  const std::string untouched = ReadFileBytes(first);
  {
    CXml builder;
    ASSERT_TRUE(builder.LoadXml(first));
    ASSERT_TRUE(builder.StrToXml("ANALYSEREPORT", "", "ONEOFREPORT", "丢弃"));
    // A new load discards the unsaved change; a builder going away saves nothing.
    ASSERT_TRUE(builder.LoadXml(second));
    ASSERT_TRUE(builder.StrToXml("ANALYSEREPORT", "", "ONEOFREPORT", "保存"));
    EXPECT_TRUE(builder.SaveXml());
    EXPECT_TRUE(builder.SaveXml());
    ASSERT_TRUE(builder.StrToXml("ANALYSEREPORT", "", "THIRDOFREPORT", "不保存"));
  }
  EXPECT_EQ(ReadFileBytes(first), untouched);
  const std::string saved = ReadFileBytes(second);
  EXPECT_NE(saved.find("<ONEOFREPORT>保存</ONEOFREPORT></ANALYSEREPORT>"), std::string::npos);
  EXPECT_EQ(saved.find("不保存"), std::string::npos);
}

// Makes `directory` the working directory while it lives.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::filesystem::path& directory)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory);
  }
  ~WorkingDirectory() { std::filesystem::current_path(previous_); }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

// A relative name is made absolute when the file is loaded: the save goes to
// the file loaded, whatever the working directory became since, and a
// symbolic link (resolved only when saving) still names the file replaced.
// Another directory's file of the same name stays as it was.
TEST_F(CxmlDocumentsTest, SaveGoesToTheLoadedFileWhateverTheWorkingDirectoryBecame) {
  namespace fs = std::filesystem;
  struct Case {
    const char* label;
    std::string name;   // as the host passes it, from the directory "host" ("HOST" = its path)
    std::string saved;  // the file the save must change, under "host"
  };
  const std::vector<Case> cases = {
      {"a plain name", "report.xml", "report.xml"},
      {"a path through a sub-directory", "./sub/../sub/report.xml", "sub/report.xml"},
      {"a link to a file elsewhere", "link.xml", "sub/report.xml"},
      {"a link through a linked directory", "linked/report.xml", "sub/report.xml"},
      {"an absolute name", "HOST/report.xml", "report.xml"},
  };
  const std::string original = ReadFileBytes(test_support::FixturePath("report_data.xml"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ScratchDirectory dir;
    const fs::path host = dir.path() / "host";
    const fs::path elsewhere = dir.path() / "elsewhere";
    std::string name = c.name;
    if (name.starts_with("HOST")) name.replace(0, 4, host.string());
    // Both directories hold the same names, so a save into the wrong one
    // would find its file.
    for (const fs::path& directory : {host, elsewhere}) {
      fs::create_directories(directory / "sub");
      WriteFileBytes((directory / "report.xml").string(), original);
      WriteFileBytes((directory / "sub/report.xml").string(), original);
      fs::create_symlink("sub/report.xml", directory / "link.xml");
      fs::create_directory_symlink("sub", directory / "linked");
    }
    CXml builder;
    {
      WorkingDirectory in_host(host);
      ASSERT_TRUE(builder.LoadXml(name));
    }
    ASSERT_TRUE(builder.StrToXml("ANALYSEREPORT", "", "ONEOFREPORT", "保存"));
    {
      WorkingDirectory in_elsewhere(elsewhere);
      EXPECT_TRUE(builder.SaveXml());
    }
    for (const char* file : {"report.xml", "sub/report.xml"}) {
      SCOPED_TRACE(file);
      EXPECT_EQ(ReadFileBytes((elsewhere / file).string()), original);
      EXPECT_EQ(ReadFileBytes((host / file).string()) != original, file == std::string(c.saved));
    }
    EXPECT_TRUE(fs::is_symlink(host / "link.xml"));
    EXPECT_TRUE(fs::is_symlink(host / "linked"));
  }
}

// A save's reason names the file as the host named it.
TEST_F(CxmlDocumentsTest, SaveReasonNamesTheFileAsGiven) {
  dir_.CopyFixture("report_data_gb2312.xml");
  CXml builder;
  {
    WorkingDirectory in_scratch(dir_.path());
    ASSERT_TRUE(builder.LoadXml("report_data_gb2312.xml"));
  }
  Array<Collection> rows(0, 1);
  rows(1) = Collection{"甲"};
  ASSERT_TRUE(builder.TableToXmlNew("", "ANALYSEREPORT", "SECONDOFREPORT", "R1",
                                    Collection{"한"}, rows));
  test_support::CapturedDiagnostics diagnostics;
  EXPECT_FALSE(builder.SaveXml());
  EXPECT_EQ(diagnostics.messages(),
            std::vector<std::string>{"SaveXml: The name 한 cannot be written in the encoding "
                                     "GB2312: report_data_gb2312.xml (file error)"});
}

TEST_F(CxmlDocumentsTest, Gb2312HostFileStaysGb2312AndReadable) {
  const std::string path = dir_.CopyFixture("report_data_gb2312.xml");
  // "한" and "€" are not in GB2312: they can only be saved as references.
  const std::string narrative = "净利润增长12.5%，\r\n& <高于> 行业 한 €";
  CXml builder;
  ASSERT_TRUE(builder.LoadXml(path));
  ASSERT_TRUE(builder.StrToXml("analysereport", "", "THIRDOFREPORT", narrative));
  ASSERT_TRUE(builder.SaveXml());

  EXPECT_EQ(ReadFileBytes(path).rfind("<?xml version=\"1.0\" encoding=\"GB2312\"?>", 0), 0u);
  auto reloaded = xml::Document::Load(path);
  EXPECT_EQ(reloaded->Encoding(), "GB2312");
  const auto children = reloaded->Root().ChildElements();
  EXPECT_EQ(children[0].ChildElements()[0].Text(), "分析公司：示例机械股份有限公司");
  EXPECT_EQ(children.back().Text(), narrative);
}

TEST_F(CxmlDocumentsTest, FailedSaveLeavesTheHostFileWhole) {
  const std::string path = dir_.CopyFixture("report_data_gb2312.xml");
  const std::string original = ReadFileBytes(path);
  CXml builder;
  ASSERT_TRUE(builder.LoadXml(path));
  // A valid element name that GB2312 cannot write.
  Array<Collection> rows(0, 1);
  rows(1) = Collection{"甲"};
  ASSERT_TRUE(builder.TableToXmlNew("", "ANALYSEREPORT", "SECONDOFREPORT", "R1",
                                    Collection{"한"}, rows));
  EXPECT_FALSE(builder.SaveXml());
  EXPECT_EQ(ReadFileBytes(path), original);
}

}  // namespace
}  // namespace qvr
