// Opens each sample page in headless Chromium and checks, from the DOM the
// browser built, that the page renders in standards mode, that every section
// shows its title, introduction, tables (each with its title inside it) and
// narrative, and that every chart picture loaded, with the page and its
// pictures copied to another folder than the one they were written to.
//
// The page is opened inside a small frame page whose script, once the report
// and its pictures have loaded, notes the page's rendering mode and each
// picture's natural width on their elements and puts the report's DOM in its
// own place, which --dump-dom then prints. Skipped when the build found no
// Chromium.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sample_pages.h"
#include "support/fixtures.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;
using sample_test::CompanyPage;
using sample_test::ExpectSections;
using sample_test::GroupPage;
using sample_test::Page;
using sample_test::RunCommand;
using sample_test::RunResult;
using sample_test::SamplePage;
using test_support::ReadFileBytes;
using test_support::ScratchDirectory;
using test_support::WriteFileBytes;

std::string FrameFor(const std::string& page_path) {
  return R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"></head><body>
<iframe id="report"></iframe>
<script>
var frame = document.getElementById('report');
frame.onload = function () {
  var page = frame.contentDocument;
  page.documentElement.setAttribute('data-compat-mode', page.compatMode);
  for (var i = 0; i < page.images.length; ++i) {
    page.images[i].setAttribute('data-natural-width', String(page.images[i].naturalWidth));
  }
  document.replaceChild(document.importNode(page.documentElement, true),
                        document.documentElement);
};
frame.src = ')" + std::string("file://") + page_path + R"(';
</script>
</body></html>
)";
}

// The flags keep a headless browser from reaching the network, updating
// itself or keeping state between runs.
std::vector<std::string> ChromiumFlags(const ScratchDirectory& scratch) {
  return {"--headless",
          "--no-sandbox",
          "--disable-gpu",
          "--disable-quic",
          "--no-first-run",
          "--disable-background-networking",
          "--disable-component-update",
          "--disable-sync",
          "--user-data-dir=" + scratch.File("profile"),
          // The frame page reads the report page, another file.
          "--allow-file-access-from-files",
          "--virtual-time-budget=20000"};
}

class BrowserTest : public ::testing::TestWithParam<const SamplePage*> {};

TEST_P(BrowserTest, ShowsEverySectionAndPicture) {
  if (std::string(QVR_CHROMIUM).empty()) GTEST_SKIP() << "no chromium found by the build";
  const SamplePage& expected = *GetParam();
  ScratchDirectory scratch;
  const fs::path out_dir = fs::absolute(scratch.File("report"));
  std::vector<std::string> args = expected.args;
  args.push_back(out_dir.string());
  ASSERT_EQ(RunCommand(QVR_SAMPLE_REPORT_PROGRAM, args, scratch).exit_code, 0);

  // The page travels with its pictures, as a mailed or served report does;
  // nothing is left where they were written.
  const fs::path moved_dir = fs::absolute(scratch.File("moved"));
  fs::create_directory(moved_dir);
  for (const fs::directory_entry& file : fs::directory_iterator(out_dir)) {
    const std::string name = file.path().filename().string();
    if (name == "report.html" || file.path().extension() == ".svg") {
      fs::copy_file(file.path(), moved_dir / name);
    }
  }
  fs::remove_all(out_dir);

  const std::string frame = fs::absolute(scratch.File("frame.html")).string();
  WriteFileBytes(frame, FrameFor(moved_dir.string() + "/report.html"));
  std::vector<std::string> browser_args = ChromiumFlags(scratch);
  browser_args.push_back("--dump-dom");
  browser_args.push_back("file://" + frame);
  const RunResult browser = RunCommand(QVR_CHROMIUM, browser_args, scratch);
  ASSERT_EQ(browser.exit_code, 0) << browser.err;

  const Page page = Page::Html(browser.out);
  ASSERT_NE(page.Texts("//div[@class='report-header']"), std::vector<std::string>{})
      << "the frame page did not take the report's DOM:\n"
      << browser.out << browser.err;
  EXPECT_EQ(page.Texts("/html/@data-compat-mode"), std::vector<std::string>{"CSS1Compat"})
      << "the page renders in quirks mode";
  ExpectSections(page, expected, moved_dir.string(), true);
}

INSTANTIATE_TEST_SUITE_P(SamplePages, BrowserTest, ::testing::Values(&CompanyPage(), &GroupPage()),
                         [](const auto& info) {
                           return info.param->args.empty() ? "Company" : "Group";
                         });

}  // namespace
}  // namespace qvr
